#include "macro/app/entry_point.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <regex>
#include <stdexcept>

#include "contract/short_string.hpp"
#include "core_test_support.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/interaction/exit_cleanup.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings.h"
#include "macro/model/user_fields.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/menu_state.h"

namespace arvena {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::RecordingPresenter;
using testing::writeFile;

class EntryPoint : public testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    wb::session::resetMenuState();
    // A block as the host hands it over: garbage until the first call fills it.
    std::memset(static_cast<void*>(&block_), 0xA5, sizeof block_);
    std::memset(static_cast<void*>(&other_), 0x5A, sizeof other_);
  }

  // The shipped support files, dropped into the macro folder as a new installation does.
  void dropSupportFiles() {
    for (const char* f : {"Arvena.msg", "Arvena.lbl"})
      fs::copy_file(fs::path(ARVENA_SOURCE_DIR) / "support" / f, fs::path(dir("macros")) / f,
                    fs::copy_options::overwrite_existing);
  }

  // A run left open by a test ends as the host ends it, before its block goes away.
  void TearDown() override {
    if (processState().locals == &block_) MacroMain(kHostState, host_action::LastCall, &block_);
    HostTest::TearDown();
  }

  std::int32_t call(std::int32_t action, std::int32_t hostState = kHostState) {
    return MacroMain(hostState, action, &block_);
  }

  void putSystemInt(std::string_view name, std::int32_t v) {
    attrib a{};
    host().atr_init(&a, atr_int);
    a.name = dcal::make<str12>(name);
    a.v.int_val = v;
    ASSERT_TRUE(host().atr_add2sys(&a));
  }

  double currentLayerAngle() {
    layer l{};
    host().lyr_get(host().getlyrcurr(), &l);
    return l.ang;
  }
  void setCurrentLayerAngle(double a) {
    layer l{};
    ASSERT_TRUE(host().lyr_get(host().getlyrcurr(), &l));
    l.ang = a;
    ASSERT_TRUE(host().lyr_put(&l));
  }

  wb::session::MenuState& menu() { return wb::session::menuState(); }

  RecordingPresenter boxes;
  MacroLocals block_;
  MacroLocals other_;
};

TEST_F(EntryPoint, SizeRequestAnswersOneAndLeavesTheBlockAlone) {
  MacroLocals before;
  std::memcpy(static_cast<void*>(&before), &block_, sizeof block_);
  EXPECT_EQ(call(host_action::SizeRequest), 1);
  EXPECT_EQ(menu().localSize, static_cast<std::int32_t>(sizeof(MacroLocals)));
  EXPECT_EQ(std::memcmp(&before, &block_, sizeof block_), 0);
  // Only the low byte of the action counts.
  EXPECT_EQ(call(0x1200 | host_action::SizeRequest), 1);
}

TEST_F(EntryPoint, FirstCallStartsTheMainMenu) {
  dropSupportFiles();
  const std::int32_t want = call(host_action::FirstCall);
  EXPECT_NE(want, 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
  EXPECT_EQ(block_.State, kMainMenuState);
  for (std::int32_t s : block_.StateHistory) EXPECT_EQ(s, kMainMenuState);
  // The support files are installed, and the menu shows their texts.
  EXPECT_FALSE(fs::exists(dir("macros") + "Arvena.msg"));
  EXPECT_TRUE(fs::exists(dir("support") + "mervane/Arvena.msg"));
  EXPECT_TRUE(fs::exists(dir("support") + "mervane/Arvena.lbl"));
  EXPECT_FALSE(menu().title.empty());
  EXPECT_NE(menu().title, "***");
}

TEST_F(EntryPoint, FirstCallWritesTheVersionLine) {
  dropSupportFiles();
  const std::string before = menu().error;
  str255 seen{};
  // The main menu writes no error line, so the version line is the last one written.
  call(host_action::FirstCall);
  dcal::assign(seen, menu().error);
  EXPECT_TRUE(
      std::regex_match(dcal::str(seen), std::regex(R"(Arvena - Version \d+\.\d+\.\d+\.\d+)")))
      << dcal::str(seen);
  EXPECT_TRUE(menu().errorFlag);
}

TEST_F(EntryPoint, StartUpReadsTheSettings) {
  dropSupportFiles();
  model::IniFile ini(dir("macros") + "Arvena.ini");
  ASSERT_TRUE(ini.write("Arvena", "QvzrInptMode", "6"));
  ASSERT_TRUE(ini.write("Arvena", "QvzrSpaceNum", "1234567890123"));
  ASSERT_TRUE(ini.write("Arvena", "zrSpaceFlags", "X------------------XX-CY---B--X"));
  ASSERT_TRUE(ini.write("Arvena", "QvzrKOtype", "2"));
  ASSERT_TRUE(ini.write("Arvena", "QvzrLblLyrSp", "3"));
  ASSERT_TRUE(ini.write("Arvena", "QvzrLblLyr", "   "));
  ASSERT_TRUE(ini.write("Arvena", "QvzrArrwLdr", "Fillet"));
  ASSERT_TRUE(ini.write("Arvena", "QvzrOpacity", "300"));
  putSystemInt("zrQV_HArStyl", 3);  // an older name supplies the default of the newer one
  putSystemInt("zrQVTRLnClr", 5);   // read because the newer colour was never stored
  putSystemInt("QvzrFilClr22", 77);
  writeFile(dir("macros") + "arvena.names", "Office\nKitchen\n");
  setCurrentLayerAngle(0.5);
  host().PGSavevar()->wallwidth = 150.0;

  ASSERT_NE(call(host_action::FirstCall), 0);
  EXPECT_EQ(block_.InputMode, 6);
  EXPECT_EQ(block_.VoidInputMode, 2);
  EXPECT_EQ(dcal::view(block_.NextNum), "123456789");
  EXPECT_EQ(block_.NumInc, 1);
  EXPECT_TRUE(block_.AutoPlace);
  EXPECT_EQ(block_.ContourThick, 150.0);
  EXPECT_EQ(block_.WalWidth, 150.0);
  EXPECT_EQ(block_.MaxOpening, 10000.0);
  EXPECT_EQ(block_.SavedLayerAngle, 0.5);
  EXPECT_EQ(block_.RptLineColour, 5);
  EXPECT_EQ(block_.RptSubTotal, 23);
  EXPECT_EQ(dcal::view(block_.ReportAlign), "LLRRRRRRRRLL");
  EXPECT_EQ(block_.FillColours[21], 77);
  EXPECT_EQ(block_.FillColours[0], 0);
  EXPECT_TRUE(block_.CustomFillColours);
  EXPECT_TRUE(block_.RefreshLabelsAtStart);
  EXPECT_TRUE(block_.RecalcReportsAtStart);
  EXPECT_EQ(block_.LabelAlign, label_align::Centre);
  EXPECT_TRUE(block_.LabelFromSymbol);
  EXPECT_TRUE(block_.SizeInside);
  EXPECT_EQ(block_.Knockout.type, 2);  // the knock-out setting wins over the flag string
  EXPECT_EQ(block_.Knockout.enlargeX, 1.0);
  EXPECT_EQ(block_.LabelLayer.kind, 0);  // a named label layer without a name
  EXPECT_EQ(block_.Arrow.style, 3);
  EXPECT_EQ(block_.Arrow.size, 0.5);
  EXPECT_EQ(block_.Arrow.leader, leader_kind::Fillet);
  EXPECT_EQ(block_.Arrow.colour, -host().PGSavevar()->color);
  EXPECT_EQ(block_.Opacity, 255);
  EXPECT_EQ(block_.HostVersionClass, host_version_class::Unknown);
  EXPECT_EQ(dcal::str(block_.NamesFile), dir("macros") + "arvena.names");
  EXPECT_EQ(processState().proposedNames.names(), (std::vector<std::string>{"Office", "Kitchen"}));
  EXPECT_NE(block_.UserFieldDefs, nullptr);
  EXPECT_NE(block_.Categories, nullptr);
  // Number formats: the area format for labels was never stored, so it has its default unit.
  EXPECT_NE(block_.NumFormats[unitFormatIndex(QuantityKind::Area, FormatTarget::Labels)].UntDp.len,
            0);
}

TEST_F(EntryPoint, MissingMessageFileEndsTheRun) {
  const std::int32_t want = call(host_action::FirstCall);
  EXPECT_EQ(want, 0);
  EXPECT_EQ(block_.State, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("Error loading message file", 0), 0u);
  EXPECT_EQ(block_.Categories, nullptr);
}

TEST_F(EntryPoint, SupportFileFailureEndsTheRunWithTheSystemText) {
  dropSupportFiles();
  fs::create_directories(dir("support") + "mervane/Arvena.lbl");
  EXPECT_EQ(call(host_action::FirstCall), 0);
  EXPECT_EQ(block_.State, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("Is a directory"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir("macros") + "Arvena.lbl"));
}

TEST_F(EntryPoint, ForeignHostStateOnlyCleansUp) {
  dropSupportFiles();
  ASSERT_NE(call(host_action::FirstCall), 0);
  ASSERT_NE(block_.Categories, nullptr);
  setCurrentLayerAngle(1.25);  // changed during the run, as the three-point rectangle does
  MacroLocals before;
  std::memcpy(static_cast<void*>(&before), &block_, sizeof block_);
  MacroLocals otherBefore;
  std::memcpy(static_cast<void*>(&otherBefore), &other_, sizeof other_);

  EXPECT_EQ(MacroMain(8101, host_action::Input, &other_), 0);
  // The clean-up ran on the run's block; the block passed with the foreign state is untouched.
  EXPECT_EQ(std::memcmp(&otherBefore, &other_, sizeof other_), 0);
  EXPECT_EQ(currentLayerAngle(), block_.SavedLayerAngle);
  EXPECT_EQ(block_.Categories, nullptr);
  EXPECT_EQ(block_.UserFieldDefs, nullptr);
  before.Categories = nullptr;
  before.UserFieldDefs = nullptr;
  EXPECT_EQ(std::memcmp(&before, &block_, sizeof block_), 0);
}

TEST_F(EntryPoint, CleanUpTwiceReleasesNothingTwice) {
  dropSupportFiles();
  ASSERT_NE(call(host_action::FirstCall), 0);
  call(host_action::LastCall);
  EXPECT_EQ(block_.Categories, nullptr);
  interaction::ExitCleanup();
  interaction::ExitCleanup();
  call(host_action::LastCall);
  EXPECT_EQ(block_.Categories, nullptr);
  EXPECT_EQ(block_.UserFieldDefs, nullptr);
}

TEST_F(EntryPoint, AFreshBlockIsNeverReadAsAStartedOne) {
  dropSupportFiles();
  ASSERT_NE(call(host_action::FirstCall), 0);
  // The host asks for the size of a new block: the clean-up must not read its garbage.
  EXPECT_EQ(MacroMain(kHostState, host_action::SizeRequest, &other_), 1);
  MacroLocals otherBefore;
  std::memcpy(static_cast<void*>(&otherBefore), &other_, sizeof other_);
  EXPECT_EQ(MacroMain(1, 0, &other_), 0);
  EXPECT_EQ(std::memcmp(&otherBefore, &other_, sizeof other_), 0);
  // The run that owned the first block still releases its lists when that block comes back.
  EXPECT_EQ(call(host_action::SizeRequest), 1);
  ASSERT_NE(call(host_action::FirstCall), 0);
  call(host_action::LastCall);
  EXPECT_EQ(block_.Categories, nullptr);
}

TEST_F(EntryPoint, LastCallCleansUpThenRunsTheMenu) {
  dropSupportFiles();
  ASSERT_NE(call(host_action::FirstCall), 0);
  setCurrentLayerAngle(2.0);
  call(host_action::LastCall);
  EXPECT_EQ(currentLayerAngle(), block_.SavedLayerAngle);
  EXPECT_EQ(block_.Categories, nullptr);
}

TEST_F(EntryPoint, UnknownActionEndsCleanly) {
  dropSupportFiles();
  ASSERT_NE(call(host_action::FirstCall), 0);
  EXPECT_EQ(call(7), 0);
  EXPECT_EQ(block_.Categories, nullptr);
}

// A host function that throws (as a C++ host or a failing allocation inside one can) must not take
// the host down: the exception is caught at the entry point, one box tells why, the clean-up runs
// and the host is told to end the macro.
TEST_F(EntryPoint, AnExceptionNeverLeavesTheEntryPoint) {
  struct Case {
    const char* name;
    void (*raise)();
    const char* reason;
  };
  static void (*raise)() = nullptr;
  const Case cases[] = {
      {"runtime error", [] { throw std::runtime_error("disk gone"); }, "disk gone"},
      {"allocation", [] { throw std::bad_alloc(); }, "not enough memory"},
      {"foreign", [] { throw 42; }, "an error of unknown kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dropSupportFiles();
    boxes.shown.clear();
    ASSERT_NE(call(host_action::FirstCall), 0);
    ASSERT_NE(block_.Categories, nullptr);
    setCurrentLayerAngle(1.5);
    // Every menu step reads a setting from the drawing; that read is made to throw.
    const auto saved = gHost.atr_sysfind;
    raise = c.raise;
    gHost.atr_sysfind = [](const str12*, attrib*) -> dcal_bool {
      raise();
      return 0;
    };
    std::int32_t want = -1;
    EXPECT_NO_THROW(want = call(host_action::Input));
    gHost.atr_sysfind = saved;
    EXPECT_EQ(want, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(c.reason), std::string::npos) << boxes.shown[0].text;
    // The clean-up ran: lists released, the layer angle restored, the run forgotten.
    EXPECT_EQ(block_.Categories, nullptr);
    EXPECT_EQ(block_.UserFieldDefs, nullptr);
    EXPECT_EQ(currentLayerAngle(), block_.SavedLayerAngle);
    EXPECT_EQ(processState().locals, nullptr);
  }
}

TEST_F(EntryPoint, NullBlockIsAForeignCall) {
  EXPECT_EQ(MacroMain(kHostState, host_action::FirstCall, nullptr), 0);
}

}  // namespace
}  // namespace arvena
