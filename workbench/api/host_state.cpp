#include "workbench/api/host_state.h"

#include <chrono>
#include <memory>

#include "contract/short_string.hpp"
#include "workbench/api/host_controls.h"
#include "workbench/drawing/document.h"

namespace arvena::wb {

namespace {

struct HostState {
  HostSetup setup;
  // Made once and never replaced: a new or loaded drawing is swapped into it, so that the saved
  // variables record PGSavevar hands out keeps its address.
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::array<int32_t, 4> version{22, 0, 0, 0};
  std::chrono::steady_clock::time_point clockSet = std::chrono::steady_clock::now();
};

HostState& state() {
  static HostState s;
  return s;
}

}  // namespace

void resetHost(const HostSetup& setup) {
  HostState& s = state();
  s.setup = setup;
  s.clockSet = std::chrono::steady_clock::now();
  Document fresh;
  s.doc->swap(fresh);
  dcal::assign(s.doc->saved().sympath, setup.symbolsDir);
  s.version = {22, 0, 0, 0};
}

Document& document() {
  return *state().doc;
}

double hostClock() {
  const HostState& s = state();
  if (!s.setup.clockRuns) return s.setup.clock;
  const std::chrono::duration<double, std::ratio<86400>> since =
      std::chrono::steady_clock::now() - s.clockSet;
  return s.setup.clock + since.count();
}

HostSetup& hostSetup() {
  return state().setup;
}

void setHostVersion(const std::array<int32_t, 4>& version) {
  state().version = version;
}

std::array<int32_t, 4> hostVersion() {
  return state().version;
}

}  // namespace arvena::wb
