#include "workbench/api/host_state.h"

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
};

HostState& state() {
  static HostState s;
  return s;
}

}  // namespace

void resetHost(const HostSetup& setup) {
  HostState& s = state();
  s.setup = setup;
  Document fresh;
  s.doc->swap(fresh);
  dcal::assign(s.doc->saved().sympath, setup.symbolsDir);
  s.version = {22, 0, 0, 0};
}

Document& document() {
  return *state().doc;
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
