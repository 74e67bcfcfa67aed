// A fresh host with a MacroLocals block, the settings store open and the message that the tag
// expander may show, for the tests that go through the drawing and the settings.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/menu_state.h"

namespace arvena::testing {

class FormattingHost : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    std::memset(static_cast<void*>(&locals_), 0, sizeof locals_);
    processState().locals = &locals_;
    processState().messageLines.assign(130, "");
    processState().messageLines[126 - 1] = "The label needs a polyline.";
    model::InitSettings("Arvena");
    wb::session::resetMenuState();
  }

  void TearDown() override {
    processState().locals = nullptr;
    processState().messageLines.clear();
    HostTest::TearDown();
  }

  savevar& SavedVariables() { return *host().PGSavevar(); }

  // Adds an attribute of the given kind to the drawing (system) or to an entity.
  static attrib NewAttribute(std::string_view name, int32_t kind) {
    attrib a{};
    host().atr_init(&a, kind);
    dcal::assign(a.name, name);
    return a;
  }

  MacroLocals locals_;
};

}  // namespace arvena::testing
