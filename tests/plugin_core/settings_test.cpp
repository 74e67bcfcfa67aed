/*
 * Tests settings that live in two places, as attributes in the drawing and as keys in the macro's
 * ini file, with form positions and the macro folder kept in a second ini shared under the support
 * folder. A read takes the drawing first, then the ini, then the caller's default; a save goes to
 * both unless told otherwise. Further tests cover the question about taking over settings from a
 * previous macro folder, the flag string that packs many options, and the rescaling of label
 * sizes. InitSettings must run first, and running it again starts a new run.
 */
#include "macro/model/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "contract/short_string.hpp"
#include "core_test_support.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/labels/label_size_rescale.h"
#include "macro/model/form_position.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings_files.h"
#include "macro/model/space_flags.h"
#include "tests/support/host_fixture.h"
#include "workbench/geometry/plot_scales.h"

namespace arvena::model {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::RecordingPresenter;
using testing::writeFile;

// Starts the test host, initialises the settings and clears the boxes, so that a test counts just
// the ones it causes.
class Settings : public arvena::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    InitSettings("Arvena");
    boxes.shown.clear();
  }

  // A new IniFile for every check, so that no state from an earlier read is carried along.
  IniFile ini() const { return IniFile(MacroIniPath()); }
  std::optional<std::string> iniValue(std::string_view key) const {
    return ini().read("Arvena", key);
  }

  // Looks the attribute up in the host directly, past the settings code under test. An empty
  // result means the drawing has none of that name.
  std::optional<attrib> drawingAttribute(std::string_view name) {
    const str12 n = dcal::make<str12>(name);
    attrib a{};
    if (!host().atr_sysfind(&n, &a)) return std::nullopt;
    return a;
  }

  // Stores an attribute of any kind directly, as another program or an older version might.
  void putAttribute(std::string_view name, std::int32_t kind, auto fill) {
    attrib a{};
    host().atr_init(&a, kind);
    a.name = dcal::make<str12>(name);
    fill(a);
    // ASSERT leaves just this helper; the calling test goes on after a failure.
    ASSERT_TRUE(host().atr_add2sys(&a));
  }

  RecordingPresenter boxes;
};

TEST_F(Settings, IniFileLivesInTheMacroFolder) {
  EXPECT_EQ(MacroIniPath(), dir("macros") + "Arvena.ini");
  EXPECT_EQ(MakerIniPath(), dir("support") + "mervane/mervane.ini");
}

// Booleans have no kind of their own: false is the integer 0 in the drawing and the word "false"
// in the ini. Strings are stored as the 255-character kind.
TEST_F(Settings, ValuesGoToTheDrawingAndTheIni) {
  SaveInt("QvzrInptMode", 6);
  SaveRl("QvzrMaxOpeng", 1234.5);
  SaveBln("QvzrAutoPlac", false);
  SaveStr("QvzrSpaceNum", "A-101");

  // Checked first, because the lines below dereference the result.
  ASSERT_TRUE(drawingAttribute("QvzrInptMode"));
  EXPECT_EQ(drawingAttribute("QvzrInptMode")->atrtype, atr_int);
  EXPECT_EQ(drawingAttribute("QvzrInptMode")->v.int_val, 6);
  EXPECT_EQ(drawingAttribute("QvzrMaxOpeng")->atrtype, atr_rl);
  EXPECT_EQ(drawingAttribute("QvzrMaxOpeng")->v.rl_val, 1234.5);
  EXPECT_EQ(drawingAttribute("QvzrAutoPlac")->atrtype, atr_int);
  EXPECT_EQ(drawingAttribute("QvzrAutoPlac")->v.int_val, 0);
  EXPECT_EQ(drawingAttribute("QvzrSpaceNum")->atrtype, atr_str255);

  EXPECT_EQ(iniValue("QvzrInptMode"), "6");
  // Compared as a number, so the test does not depend on how the real is spelt in the file.
  EXPECT_EQ(ParseIniReal(*iniValue("QvzrMaxOpeng")), 1234.5);
  EXPECT_EQ(iniValue("QvzrAutoPlac"), "false");
  EXPECT_EQ(iniValue("QvzrSpaceNum"), "A-101");

  // The defaults differ from the saved values, so a read that missed the stored value would be
  // noticed.
  EXPECT_EQ(GetSvdInt("QvzrInptMode", 2), 6);
  EXPECT_EQ(GetSvdRl("QvzrMaxOpeng", 0.0), 1234.5);
  EXPECT_FALSE(GetSvdBln("QvzrAutoPlac", true));
  EXPECT_EQ(GetSvdStr("QvzrSpaceNum", "0"), "A-101");
}

TEST_F(Settings, DrawingWinsOverIniWhichWinsOverDefault) {
  // Nothing stored: the default.
  EXPECT_EQ(GetSvdInt("QvzrEditSel", 17), 17);
  EXPECT_EQ(GetSvdRl("QvzrKOmargin", 2.5), 2.5);
  EXPECT_TRUE(GetSvdBln("QvzrCrtSurf", true));
  EXPECT_EQ(GetSvdStr("QvzrLblLyr", "dflt"), "dflt");
  // Only in the ini file (the drawing never stored it).
  ASSERT_TRUE(ini().write("Arvena", "QvzrEditSel", "4"));
  // Written in lower case and read back under its mixed-case name, since ini keys ignore case.
  ASSERT_TRUE(ini().write("Arvena", "qvzrkomargin", "0.75"));
  ASSERT_TRUE(ini().write("Arvena", "QvzrCrtSurf", "False"));
  ASSERT_TRUE(ini().write("Arvena", "QvzrLblLyr", "Labels"));
  EXPECT_EQ(GetSvdInt("QvzrEditSel", 17), 4);
  EXPECT_EQ(GetSvdRl("QvzrKOmargin", 2.5), 0.75);
  EXPECT_FALSE(GetSvdBln("QvzrCrtSurf", true));
  EXPECT_EQ(GetSvdStr("QvzrLblLyr", "dflt"), "Labels");
  // Stored in the drawing only: the drawing's value, whatever the ini says.
  SaveInt("QvzrEditSel", 9, false);
  // The false keeps the save out of the ini file, which is why the old texts "4" and "Labels" are
  // still found there at the end.
  SaveRl("QvzrKOmargin", 3.0, false);
  SaveBln("QvzrCrtSurf", true, false);
  SaveStr("QvzrLblLyr", "Drawing layer", false);
  EXPECT_EQ(GetSvdInt("QvzrEditSel", 17), 9);
  EXPECT_EQ(GetSvdRl("QvzrKOmargin", 2.5), 3.0);
  EXPECT_TRUE(GetSvdBln("QvzrCrtSurf", false));
  EXPECT_EQ(GetSvdStr("QvzrLblLyr", "dflt"), "Drawing layer");
  EXPECT_EQ(iniValue("QvzrEditSel"), "4");
  EXPECT_EQ(iniValue("QvzrLblLyr"), "Labels");
}

// Both types use the integer kind, so one can be read as the other. Any value but 0 is true, as -7
// shows, and a saved true reads as 1.
TEST_F(Settings, IntegersAndBooleansShareKindZero) {
  putAttribute("QvzrFlag", atr_int, [](attrib& a) { a.v.int_val = -7; });
  EXPECT_TRUE(GetSvdBln("QvzrFlag", false));
  EXPECT_EQ(GetSvdInt("QvzrFlag", 0), -7);
  SaveBln("QvzrFlag", true);
  EXPECT_EQ(GetSvdInt("QvzrFlag", 0), 1);
  putAttribute("QvzrZero", atr_int, [](attrib& a) { a.v.int_val = 0; });
  EXPECT_FALSE(GetSvdBln("QvzrZero", true));
}

// An attribute of a number kind is passed over when a string is wanted, and the ini is asked next.
// The shorter string kind is accepted like the long one.
TEST_F(Settings, StringsAreReadOnlyFromStringKinds) {
  ASSERT_TRUE(ini().write("Arvena", "QvzrNum", "from ini"));
  ASSERT_TRUE(ini().write("Arvena", "QvzrReal", "from ini"));
  putAttribute("QvzrNum", atr_int, [](attrib& a) { a.v.int_val = 5; });
  putAttribute("QvzrReal", atr_rl, [](attrib& a) { a.v.rl_val = 5.0; });
  putAttribute("QvzrShort", atr_str, [](attrib& a) { a.v.str_val = dcal::make<str80>("short"); });
  EXPECT_EQ(GetSvdStr("QvzrNum", "d"), "from ini");
  EXPECT_EQ(GetSvdStr("QvzrReal", "d"), "from ini");
  EXPECT_EQ(GetSvdStr("QvzrShort", "d"), "short");
}

// The name already belongs to a string attribute. The save has to turn it into an integer, or the
// later read would not find 42 in the drawing.
TEST_F(Settings, SavingOverAnotherKindChangesTheKind) {
  putAttribute("QvzrMixed", atr_str, [](attrib& a) { a.v.str_val = dcal::make<str80>("text"); });
  SaveInt("QvzrMixed", 42);
  ASSERT_TRUE(drawingAttribute("QvzrMixed"));
  EXPECT_EQ(drawingAttribute("QvzrMixed")->atrtype, atr_int);
  EXPECT_EQ(GetSvdInt("QvzrMixed", 0), 42);
}

struct BoolText {
  const char* text;
  bool expected;
};

class IniBooleans : public Settings, public ::testing::WithParamInterface<BoolText> {};

TEST_P(IniBooleans, TrueExactlyWhenTheTextBeginsWithT) {
  ASSERT_TRUE(ini().write("Arvena", "QvzrBool", GetParam().text));
  // The default is the opposite of the expected answer, so falling back to it fails the test, also
  // for the empty text.
  EXPECT_EQ(GetSvdBln("QvzrBool", !GetParam().expected), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IniBooleans,
                         ::testing::Values(BoolText{"true", true}, BoolText{"True", true},
                                           BoolText{"t", true}, BoolText{"tomorrow", true},
                                           BoolText{"TRUE", true}, BoolText{"false", false},
                                           BoolText{"yes", false}, BoolText{"1", false},
                                           BoolText{"", false}, BoolText{"F", false}));

// A text over 255 characters does not fit an attribute, so the one from the earlier save must be
// deleted. If it stayed, "short first" would win over the ini, because the drawing is read first.
// The ini keeps all 300 characters, while a read returns the first 255.
TEST_F(Settings, LongStringsLiveInTheIniOnly) {
  SaveStr("QvzrRptTitle", "short first");
  ASSERT_TRUE(drawingAttribute("QvzrRptTitle"));
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  SaveStr("QvzrRptTitle", text);
  EXPECT_FALSE(drawingAttribute("QvzrRptTitle"));
  EXPECT_EQ(iniValue("QvzrRptTitle"), text);
  EXPECT_EQ(GetSvdStr("QvzrRptTitle", ""), text.substr(0, 255));
}

// The longest text that still goes into the drawing; one character more would live in the ini
// alone.
TEST_F(Settings, StringOfExactly255Characters) {
  const std::string text(255, 'q');
  SaveStr("QvzrRptTitle", text);
  ASSERT_TRUE(drawingAttribute("QvzrRptTitle"));
  // Element 0 is the length, not a character of the text.
  EXPECT_EQ(drawingAttribute("QvzrRptTitle")->v.long_val[0], 255);
  EXPECT_EQ(GetSvdStr("QvzrRptTitle", ""), text);
}

// With the ini ruled out there is no other place for the full text, so the first 255 characters
// are stored in the drawing.
TEST_F(Settings, LongStringForTheDrawingOnlyIsCutNotLost) {
  const std::string text(300, 'z');
  SaveStr("QvzrLblLyr", text, false);
  EXPECT_EQ(GetSvdStr("QvzrLblLyr", ""), text.substr(0, 255));
  EXPECT_FALSE(iniValue("QvzrLblLyr"));
}

TEST_F(Settings, IniStringsAreCutOnACharacterBoundary) {
  // 254 letters and a two-byte "é" make 256 bytes. A cut at 255 would leave half of the "é", so
  // the whole character goes.
  std::string text(254, 'x');
  text += "é";  // bytes 255 and 256
  ASSERT_TRUE(ini().write("Arvena", "QvzrName", text));
  EXPECT_EQ(GetSvdStr("QvzrName", ""), std::string(254, 'x'));
}

// Attribute names hold 12 characters. A longer name is refused with a box by saves and reads
// alike, and the reads return zero, false or empty text, not the caller's default and not the
// value in the ini.
TEST_F(Settings, NamesLongerThanTwelveAreReportedAndIgnored) {
  const std::string name = "QvzrThirteen1";
  ASSERT_EQ(name.size(), 13u);
  SaveInt(name, 5);
  // Nor may the value land under the shortened name, where it could collide with another setting.
  EXPECT_FALSE(drawingAttribute(name.substr(0, 12)));
  EXPECT_FALSE(ini().exists() && iniValue(name));
  ASSERT_TRUE(ini().write("Arvena", name, "5"));
  EXPECT_EQ(GetSvdInt(name, 3), 0);
  EXPECT_EQ(GetSvdRl(name, 3.0), 0.0);
  EXPECT_FALSE(GetSvdBln(name, true));
  EXPECT_EQ(GetSvdStr(name, "d"), "");
  // One box for the save and one for each of the four reads.
  ASSERT_EQ(boxes.shown.size(), 5u);
  EXPECT_EQ(boxes.shown[0].kind, MessageBoxKind::Error);
  EXPECT_EQ(boxes.shown[0].text,
            "Atr Name (QvzrThirteen1) too long\nKindly report this error to Mervane.");
  // Exactly 12 characters, so the default comes back and no further box appears.
  EXPECT_EQ(GetSvdInt("QvzrTwelve12", 3), 3);
  EXPECT_EQ(boxes.shown.size(), 5u);
}

// Both places must be cleared. With the key left in the ini, the next read would find 1 there
// instead of giving the default.
TEST_F(Settings, DeleteRemovesBothAndKeepsOtherKeys) {
  SaveInt("QvzrA", 1);
  SaveInt("QvzrB", 2);
  DelSvd("QvzrA");
  EXPECT_FALSE(drawingAttribute("QvzrA"));
  EXPECT_FALSE(iniValue("QvzrA"));
  EXPECT_EQ(GetSvdInt("QvzrA", -1), -1);
  EXPECT_EQ(GetSvdInt("QvzrB", -1), 2);
  // Deleting a setting that was not stored is no error.
  DelSvd("QvzrNever");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Settings, IniWritesKeepOtherSections) {
  writeFile(MacroIniPath(), "; made by hand\n[Other]\nKey=kept\n\n[Arvena]\nQvzrInptMode=3\n");
  SaveInt("QvzrInptMode", 4);
  SaveStr("QvzrNew", "v");
  const std::string text = readFile(MacroIniPath());
  EXPECT_NE(text.find("; made by hand"), std::string::npos) << text;
  EXPECT_EQ(ini().read("Other", "Key"), "kept");
  EXPECT_EQ(iniValue("QvzrInptMode"), "4");
  EXPECT_EQ(iniValue("QvzrNew"), "v");
  // No temporary file is left beside the ini file.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir("macros"))) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(Settings, IniOnlyOperationsLeaveTheDrawingAlone) {
  IniSaveInt("QvzrFilClr3", 12);
  IniSaveStr("QvzrX", "y");
  IniSaveBln("Qvzr_TtfFrst", true);
  EXPECT_FALSE(drawingAttribute("QvzrFilClr3"));
  EXPECT_FALSE(drawingAttribute("Qvzr_TtfFrst"));
  EXPECT_TRUE(IniGetBln("Qvzr_TtfFrst", false));
  // This key has not been stored, so the default comes back.
  EXPECT_TRUE(IniGetBln("Qvzr_ShxFrst", true));
  // The third argument writes the ini and the fourth, false, leaves the drawing out.
  SaveBln("Qvzr_ShxFrst", false, true, false);
  EXPECT_FALSE(drawingAttribute("Qvzr_ShxFrst"));
  EXPECT_FALSE(IniGetBln("Qvzr_ShxFrst", true));
  // The general read finds the value as well, because the drawing has none and the ini is next.
  EXPECT_EQ(GetSvdInt("QvzrFilClr3", 0), 12);
}

// Both saves fail on the same file but cause one box, so a dialog storing many settings does not
// bury the user in them.
TEST_F(Settings, UnwritableIniIsReportedOnce) {
  fs::create_directories(MacroIniPath());  // a folder where the file belongs
  SaveInt("QvzrA", 1);
  SaveInt("QvzrB", 2);
  EXPECT_EQ(GetSvdInt("QvzrA", 0), 1);  // the drawing still has it
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(MacroIniPath()), std::string::npos);
}

TEST_F(Settings, ABatchThatCannotWriteItsFileSaysSoOnceAndCountsEverySettingLost) {
  // The log counts on through the process, so the test compares with its state beforehand.
  const SettingsWriteFailures before = SettingsWriteFailureLog();
  {
    // Holds the ini writes back until the end of the block, which is where the failure is found
    // and reported.
    SettingsBatch batch;
    SaveInt("QvzrA", 1);
    SaveStr("QvzrB", "two");
    SaveBln("QvzrC", true);
    fs::create_directories(MacroIniPath());  // a folder where the file belongs, made meanwhile
    EXPECT_EQ(GetSvdStr("QvzrB", ""), "two");
    // No box yet: the saves themselves were accepted.
    EXPECT_TRUE(boxes.shown.empty());
  }
  // One box, but three settings counted as lost.
  EXPECT_EQ(SettingsWriteFailureLog().count, before.count + 3);
  EXPECT_EQ(SettingsWriteFailureLog().path, MacroIniPath());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(MacroIniPath()), std::string::npos);
  EXPECT_EQ(GetSvdInt("QvzrA", 0), 1);  // the drawing has it
}

TEST_F(Settings, IniThatCannotBeReadCompletelyIsLeftAloneForTheRun) {
  // Another macro's section lies behind a NUL byte.
  const std::string damaged("[Arvena]\nQvzrA=1\n\0[Lumetta]\nX=1\n", 32);
  // The NUL byte makes the file one that is not understood completely, so saving a position must
  // not rewrite it and lose Lumetta.
  writeFile(MakerIniPath(), damaged);
  SaveFormPos("fmX", {1, 2, 3, 4});
  // Refused like the first one, but without a second box.
  SaveFormPos("fmX", {5, 6, 7, 8});
  EXPECT_EQ(readFile(MakerIniPath()), damaged);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, MessageBoxKind::Error);
  EXPECT_NE(boxes.shown[0].text.find(MakerIniPath()), std::string::npos);
  EXPECT_NE(boxes.shown[0].text.find(UnreadableIniText("line 3: a NUL byte")), std::string::npos);
  // Repaired during the run, the file is still not written before the next run.
  writeFile(MakerIniPath(), "[Arvena]\n");
  SaveFormPos("fmX", {5, 6, 7, 8});
  EXPECT_EQ(readFile(MakerIniPath()), "[Arvena]\n");
  // Starts a new run, which lifts the block on the repaired file.
  InitSettings("Arvena");
  SaveFormPos("fmX", {5, 6, 7, 8});
  EXPECT_EQ(IniFile(MakerIniPath()).read("Arvena", "fmX-left"), "5");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Settings, FormPositionsOnlyWithAMakerIni) {
  // The initialisation in SetUp has written this file, so it is removed to get the state without
  // one.
  fs::remove(MakerIniPath());
  // The fields are not in the usual order: as the keys further down show, left is first, top is
  // third and height is last.
  const FormPosition current{10, 200, 20, 100};
  SaveFormPos("fmSpaceProperties", {1, 2, 3, 4});
  // Saving a position must not create the file.
  EXPECT_FALSE(fs::exists(MakerIniPath()));
  EXPECT_EQ(LoadFormPos("fmSpaceProperties", current), current);

  writeFile(MakerIniPath(), "[Other]\nfmSpaceProperties-left=99\n");
  // The key in the other section does not count.
  EXPECT_EQ(LoadFormPos("fmSpaceProperties", current), current);
  SaveFormPos("fmSpaceProperties", {5, 600, 7, 300});
  // The position goes under the macro's own section, one key for each part, and the equal key
  // under Other keeps its 99.
  const IniFile maker(MakerIniPath());
  EXPECT_EQ(maker.read("Arvena", "fmSpaceProperties-left"), "5");
  EXPECT_EQ(maker.read("Arvena", "fmSpaceProperties-height"), "300");
  EXPECT_EQ(maker.read("Other", "fmSpaceProperties-left"), "99");
  EXPECT_EQ(LoadFormPos("fmSpaceProperties", current), (FormPosition{5, 600, 7, 300}));
  // A damaged value falls back to the dialog's own.
  writeFile(MakerIniPath(), "[Arvena]\nfmX-left=abc\nfmX-top=40\n");
  // Fields fall back one by one: left is unreadable and stays 10, top is taken as 40, and the two
  // missing ones keep their current values.
  EXPECT_EQ(LoadFormPos("fmX", current), (FormPosition{10, 200, 40, 100}));
}

TEST_F(Settings, InitSettingsRecordsTheMacroFolder) {
  // SetUp has already run InitSettings; this looks at what it left behind.
  const IniFile maker(MakerIniPath());
  EXPECT_EQ(maker.read("Arvena", "PathMCR"), dir("macros"));
  EXPECT_TRUE(SettingsInitialised());
  EXPECT_TRUE(boxes.shown.empty());
}

// Sets up a macro folder that has changed. The recorded folder and the present one both hold a
// settings file, with 7 and 3 as the telling values, so the next InitSettings has to ask.
class Migration : public Settings {
 protected:
  void SetUp() override {
    Settings::SetUp();
    std::filesystem::create_directories(support() + "mervane");
    writeFile(
        dir("support") + "mervane/Arvena.msg",
        "m1\n" + std::string(30, '\n') + "Settings of $ found.\nPrevious:\nCurrent:\nCopy?\n");
    ASSERT_TRUE(LoadMessageFiles("Arvena", false));
    previous_ = dir("oldmacros");
    writeFile(previous_ + "Arvena.ini", "[Arvena]\nQvzrInptMode=7\n");
    writeFile(dir("macros") + "Arvena.ini", "[Arvena]\nQvzrInptMode=3\n");
    // Overwrites the folder that the fixture's first InitSettings recorded, so that the next call
    // sees a different one.
    writeFile(MakerIniPath(), "[Arvena]\nPathMCR=" + previous_ + "\n");
  }
  std::string support() { return dir("support"); }
  std::string previous_;
};

// The previous value 7 takes effect, the replaced file survives byte for byte under the "-old"
// name, and the present folder is recorded.
TEST_F(Migration, YesCopiesThePreviousFileAndKeepsTheCurrentAsOld) {
  boxes.answer = true;
  InitSettings("Arvena");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, MessageBoxKind::Question);
  EXPECT_EQ(boxes.shown[0].text, "Settings of Arvena found.\n\nPrevious:\n" + previous_ +
                                     "\n\nCurrent:\n" + dir("macros") + "\n\nCopy?");
  EXPECT_EQ(GetSvdInt("QvzrInptMode", 0), 7);
  EXPECT_EQ(readFile(dir("macros") + "Arvena.ini-old"), "[Arvena]\nQvzrInptMode=3\n");
  EXPECT_EQ(IniFile(MakerIniPath()).read("Arvena", "PathMCR"), dir("macros"));
}

TEST_F(Migration, NoChangesNothing) {
  boxes.answer = false;
  InitSettings("Arvena");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(GetSvdInt("QvzrInptMode", 0), 3);
  EXPECT_FALSE(fs::exists(dir("macros") + "Arvena.ini-old"));
  // Recorded after a No as well. At the next start the two folders agree, so the question does not
  // come back.
  EXPECT_EQ(IniFile(MakerIniPath()).read("Arvena", "PathMCR"), dir("macros"));
}

TEST_F(Migration, NotAskedWithoutASettingsFileInBothFolders) {
  // Without a file in the present folder nothing is asked and nothing is copied, so the read gives
  // its default 0 and not the previous folder's 7.
  fs::remove(dir("macros") + "Arvena.ini");
  InitSettings("Arvena");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(GetSvdInt("QvzrInptMode", 0), 0);
}

TEST_F(Migration, NotAskedWhenTheFolderOnlyDiffersInCase) {
  std::string same = dir("macros");
  // The cast is needed because toupper is undefined for the negative values a plain char can have.
  for (char& c : same) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  writeFile(MakerIniPath(), "[Arvena]\nPathMCR=" + same + "\n");
  InitSettings("Arvena");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Migration, FailureIsShownAndLeavesTheCurrentSettings) {
  boxes.answer = true;
  // A folder in the place of the kept old file cannot be replaced.
  writeFile(dir("macros") + "Arvena.ini-old/inside", "x");
  InitSettings("Arvena");
  // The question comes first, then the error.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].kind, MessageBoxKind::Error);
  EXPECT_NE(boxes.shown[1].text.find("Is a directory"), std::string::npos);
  // The box names the file that failed: the current folder's kept file, not the previous one.
  EXPECT_NE(boxes.shown[1].text.find(dir("macros") + "Arvena.ini-old"), std::string::npos);
  EXPECT_EQ(boxes.shown[1].text.find(previous_), std::string::npos);
  // The step that keeps the old file failed, so the previous settings must not have replaced the
  // current ones.
  EXPECT_EQ(GetSvdInt("QvzrInptMode", 0), 3);
}

// ---- zrSpaceFlags ----

TEST_F(Settings, SpaceFlagsDefaultOnlyRecalculatesReports) {
  MacroLocals l{};
  // Set to something other than the defaults, to show that loading overwrites what was there when
  // no flags are stored.
  l.Knockout.type = 3;
  l.NamesCaps = true;
  LoadSpaceFlags(l);
  MacroLocals expected{};
  expected.RecalcReportsAtStart = true;
  // Compared in encoded form, which covers all the options in the string at once.
  EXPECT_EQ(EncodeSpaceFlags(l), EncodeSpaceFlags(expected));
  EXPECT_EQ(l.Knockout.type, 0);
  EXPECT_EQ(l.LabelAlign, label_align::Left);
}

// Ties one option to its place in the string. The position counts from 1, and the letter is the
// one that means on.
struct FlagCase {
  const char* name;
  bool MacroLocals::*field;
  std::size_t pos;
  char letter;
};

class SpaceFlagBits : public ::testing::TestWithParam<FlagCase> {};

TEST_P(SpaceFlagBits, OneOptionOnePosition) {
  const FlagCase& c = GetParam();
  MacroLocals l{};
  l.*c.field = true;
  const std::string s = EncodeSpaceFlags(l);
  ASSERT_EQ(s.size(), kSpaceFlagsLength);
  // Checks the whole string, not just the option's own place, so an option that spilled into
  // another position would be noticed.
  for (std::size_t p = 1; p <= s.size(); ++p) {
    // Position 23 holds the label alignment, which is "L" for a zeroed structure; the rest show
    // "-".
    const char want = p == c.pos ? c.letter : p == 23 ? 'L' : '-';
    EXPECT_EQ(s[p - 1], want) << "position " << p;
  }
  MacroLocals back{};
  DecodeSpaceFlags(s, back);
  EXPECT_TRUE(back.*c.field);
  // Any other letter in that position reads as off.
  std::string other = s;
  // Picks a letter that differs from the right one. Where that is "X", the small "x" is used, so
  // case matters.
  other[c.pos - 1] = c.letter == 'X' ? 'x' : 'X';
  // The option is still true from the decode above, so decoding has to switch it off actively.
  DecodeSpaceFlags(other, back);
  EXPECT_FALSE(back.*c.field);
}

// Positions 23 and 28 are absent because they hold a choice of several letters, not an on or off;
// the next test covers them.
INSTANTIATE_TEST_SUITE_P(
    Table, SpaceFlagBits,
    ::testing::Values(FlagCase{"CustomFill", &MacroLocals::CustomFillColours, 1, 'X'},
                      FlagCase{"NamesCaps", &MacroLocals::NamesCaps, 3, 'X'},
                      FlagCase{"NumbersCaps", &MacroLocals::NumbersCaps, 4, 'X'},
                      FlagCase{"AltWall", &MacroLocals::AltWallArea, 16, 'X'},
                      FlagCase{"AltCeiling", &MacroLocals::AltCeilingArea, 17, 'X'},
                      FlagCase{"AltWindow", &MacroLocals::AltWindowArea, 18, 'X'},
                      FlagCase{"AltDoor", &MacroLocals::AltDoorArea, 19, 'X'},
                      FlagCase{"RefreshLabels", &MacroLocals::RefreshLabelsAtStart, 20, 'X'},
                      FlagCase{"RecalcReports", &MacroLocals::RecalcReportsAtStart, 21, 'X'},
                      FlagCase{"AddToReports", &MacroLocals::AddToReports, 22, 'X'},
                      FlagCase{"Symbol", &MacroLocals::LabelFromSymbol, 24, 'Y'},
                      FlagCase{"Recentre", &MacroLocals::RecentreLabels, 25, 'C'},
                      FlagCase{"Sorted", &MacroLocals::LayersSorted, 26, 'S'},
                      FlagCase{"VoidHeights", &MacroLocals::AskVoidHeights, 27, 'X'},
                      FlagCase{"MoveConnected", &MacroLocals::MoveConnected, 29, 'S'},
                      FlagCase{"AltUserField", &MacroLocals::AltUserFieldArea, 30, 'X'},
                      FlagCase{"SizeInside", &MacroLocals::SizeInside, 31, 'X'}),
    [](const auto& p) { return p.param.name; });

TEST(SpaceFlagsChoices, AlignmentAndKnockoutLetters) {
  const std::pair<std::uint8_t, char> aligns[] = {
      {label_align::Left, 'L'}, {label_align::Centre, 'C'}, {label_align::Right, 'R'}};
  for (const auto& [align, letter] : aligns) {
    MacroLocals l{};
    l.LabelAlign = align;
    const std::string s = EncodeSpaceFlags(l);
    // Index 22 is position 23, and index 27 below is position 28.
    EXPECT_EQ(s[22], letter);
    MacroLocals back{};
    // An alignment that none of the cases uses, so the test fails if decoding leaves the field
    // alone.
    back.LabelAlign = 9;
    DecodeSpaceFlags(s, back);
    EXPECT_EQ(back.LabelAlign, align);
  }
  // The type is the index into these letters: type 0 is "-" and type 2 is "B".
  const char knock[] = "-EBFC";
  for (std::uint8_t t = 0; t <= 4; ++t) {
    MacroLocals l{};
    l.Knockout.type = t;
    const std::string s = EncodeSpaceFlags(l);
    EXPECT_EQ(s[27], knock[t]);
    MacroLocals back{};
    back.Knockout.type = 7;
    DecodeSpaceFlags(s, back);
    EXPECT_EQ(back.Knockout.type, t);
  }
  MacroLocals l{};
  // The text ends at position 23 and has an unknown letter there. Decoding must cope with the
  // short string and choose left.
  DecodeSpaceFlags(std::string(22, '-') + "Z", l);
  EXPECT_EQ(l.LabelAlign, label_align::Left);
}

TEST_F(Settings, SpaceFlagsRoundTripThroughTheDrawing) {
  MacroLocals l{};
  l.NumbersCaps = l.AddToReports = l.MoveConnected = true;
  l.LabelAlign = label_align::Right;
  l.Knockout.type = knockout_type::BoxWithBorder;
  SaveSpaceFlags(l);
  MacroLocals back{};
  LoadSpaceFlags(back);
  EXPECT_EQ(EncodeSpaceFlags(back), EncodeSpaceFlags(l));
  // The string is stored under its name as an ordinary setting, exactly as encoded.
  EXPECT_EQ(GetSvdStr(kSpaceFlagsName, ""), EncodeSpaceFlags(l));
}

// Rewrites positions 1, 3, 4 and 26 and leaves the others alone. An option that is off becomes a
// blank here, not the "-" of the full encoding.
TEST_F(Settings, UpdateSpaceFlagsRewritesOnlyItsFourPositions) {
  const std::string stored = "-X-X---------XXXXXXXXXRYC-X-S" + std::string(51, '-');
  SaveStr(kSpaceFlagsName, stored);
  MacroLocals l{};
  l.CustomFillColours = true;
  l.LayersSorted = false;
  UpdateSpaceFlags(l);
  std::string expected = stored;
  expected[0] = 'X';
  expected[2] = ' ';
  expected[3] = ' ';
  expected[25] = ' ';
  EXPECT_EQ(GetSvdStr(kSpaceFlagsName, ""), expected);

  DelSvd(kSpaceFlagsName);
  l.LayersSorted = true;
  UpdateSpaceFlags(l);
  // With nothing stored, the update starts from a dot and 46 blanks. The fill flag then overwrites
  // the dot, and the sorted flag goes to position 26.
  std::string fresh = "." + std::string(46, ' ');
  fresh[0] = 'X';
  fresh[25] = 'S';
  EXPECT_EQ(GetSvdStr(kSpaceFlagsName, ""), fresh);
}

// ---- Label sizes follow the plot scale ----

int32_t scaleIndexOf(double factor) {
  const auto scales = wb::geometry::plotScales();
  // The factors are compared exactly, which works for a whole number like 48. Without a match the
  // result is -1, which the caller checks for.
  for (std::size_t i = 0; i < scales.size(); ++i)
    if (scales[i].factor == factor) return static_cast<int32_t>(i);
  return -1;
}

// The saved QvzrTxtScale records the state the stored sizes belong to. Sizes are converted when
// the drawing's own switch differs from it: multiplied by the plot factor when scaling goes on,
// divided when it goes off.
TEST_F(Settings, LabelSizesAreRescaledWhenTextScalingSwitches) {
  savevar* sv = host().PGSavevar();
  sv->scaleindex = scaleIndexOf(48.0);
  ASSERT_GE(sv->scaleindex, 0);
  sv->txtscale = 0;
  SaveBln("QvzrTxtScale", false);
  SaveRl("QvzrSl3Siz", 0.125);
  SaveRl("QvzrSl5Siz", 0.0);
  SaveRl("QvzrSl11Siz", 1.5);

  labels::RescaleLabelSizes();  // nothing switched
  EXPECT_EQ(GetSvdRl("QvzrSl3Siz", -1), 0.125);

  sv->txtscale = 1;
  // At factor 48 the size 0.125 becomes 6 and 1.5 becomes 72, while 0 stays 0.
  labels::RescaleLabelSizes();
  EXPECT_EQ(GetSvdRl("QvzrSl3Siz", -1), 6.0);
  EXPECT_EQ(GetSvdRl("QvzrSl5Siz", -1), 0.0);
  EXPECT_EQ(GetSvdRl("QvzrSl11Siz", -1), 72.0);
  EXPECT_EQ(GetSvdRl("QvzrSl1Siz", -1), -1);  // never stored: stays so
  // The record follows the switch, so the next call sees no difference.
  EXPECT_TRUE(GetSvdBln("QvzrTxtScale", false));
  EXPECT_EQ(ParseIniReal(*iniValue("QvzrSl3Siz")), 6.0);

  // A second multiplication would make 288 of the 6.
  labels::RescaleLabelSizes();  // already matching
  EXPECT_EQ(GetSvdRl("QvzrSl3Siz", -1), 6.0);

  sv->txtscale = 0;
  // Switching back divides by the same 48, and 6 becomes 0.125 again without loss.
  labels::RescaleLabelSizes();
  EXPECT_EQ(GetSvdRl("QvzrSl3Siz", -1), 0.125);
  EXPECT_FALSE(GetSvdBln("QvzrTxtScale", true));
}

}  // namespace
}  // namespace arvena::model
