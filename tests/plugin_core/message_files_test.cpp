/*
 * Tests the loading of two text files, messages and labels, in which the line number is the entry
 * number, and the functions that fetch entries, fill in arguments and pass the result to prompts,
 * keys and boxes. The MessageFiles fixture writes the files into the test host's folders and
 * records boxes instead of showing them. Loading comes first, since the lookups work on the lines
 * it keeps for the process. A failed load shows one box and returns false.
 */
#include "macro/host/message_files.h"

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "macro/host/process_state.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/menu_state.h"

namespace arvena {
namespace {

using testing::numberedLines;
using testing::RecordingPresenter;
using testing::writeFile;

// Offers the two folders a file may come from, a shortcut that installs both files, and a loader
// that turns an unexpected box into a test failure.
class MessageFiles : public testing::HostTest {
 protected:
  std::filesystem::path installed(const std::string& file) {
    return std::filesystem::path(dir("support")) / "mervane" / file;
  }
  // The place used for a file that the support folder does not have.
  std::filesystem::path oldPlace(const std::string& file) {
    return std::filesystem::path(dir("macros")) / "mervane" / file;
  }
  void install(const std::string& msg, const std::string& lbl) {
    writeFile(installed("Arvena.msg"), msg);
    writeFile(installed("Arvena.lbl"), lbl);
  }
  // Loads both files; a failure reports the boxes that were shown.
  bool load() {
    // The second argument asks for the label file as well; with false its absence does not matter.
    const bool ok = LoadMessageFiles("Arvena", true);
    for (const auto& b : boxes.shown) ADD_FAILURE() << "box shown: " << b.text;
    return ok;
  }
  // Keeps the requested boxes in order, and its answer is what a question returns.
  RecordingPresenter boxes;
};

// Entries count from 1. Numbers outside the file, such as 0, -1 or 179 of 178, give "***" instead
// of failing, while PlainCaption gives nothing at all.
TEST_F(MessageFiles, EntryNIsLineN) {
  // The two files use different line breaks, so one load covers both CR LF and LF.
  install(numberedLines("message", 178, "\r\n"), numberedLines("label", 366, "\n"));
  ASSERT_TRUE(load());
  EXPECT_EQ(MessageText(1), "message 1");
  EXPECT_EQ(MessageText(178), "message 178");
  EXPECT_EQ(LabelText(366).label, "label 366");
  for (int n : {0, -1, 179, 100000}) EXPECT_EQ(MessageText(n), "***") << n;
  EXPECT_EQ(LabelText(367), (LabelEntry{"***", ""}));
  EXPECT_EQ(LabelText(0), (LabelEntry{"***", ""}));
  EXPECT_FALSE(PlainCaption(367).has_value());
}

TEST_F(MessageFiles, EntriesAreCutAndFilled) {
  install("Space $ of $   // two arguments\n// only a comment\n  Keep leading\nA|B\n",
          "Rect|Two corners   // comment  \nSize #$ in|hint $\n" + std::string(45, 'L') + "\n");
  ASSERT_TRUE(load());
  EXPECT_EQ(MessageText(1, {"3", "9"}), "Space 3 of 9");
  EXPECT_EQ(MessageText(1), "Space ??? of ???");
  EXPECT_EQ(MessageText(2), "");
  EXPECT_EQ(MessageText(3), "  Keep leading");
  EXPECT_EQ(MessageText(4), "A|B");
  // A bar stays a bar in plain text and becomes a line break in a box.
  EXPECT_EQ(MessageBoxText(4), std::string("A") + "\n" + "B");
  EXPECT_EQ(LabelText(1), (LabelEntry{"Rect", "Two corners"}));
  // Arguments are counted across the bar: the empty one goes to the label and "x" to the hint.
  // With an empty argument "#$" leaves a single blank, so "Size #$ in" becomes "Size in".
  EXPECT_EQ(LabelText(2, {"", "x"}), (LabelEntry{"Size in", "hint x"}));
  // A label holds at most 40 characters, so 5 of the 45 are dropped. The hint has no such limit.
  EXPECT_EQ(LabelText(3), (LabelEntry{std::string(40, 'L'), ""}));
  // PlainCaption splits at the bar but leaves the comment and the trailing blanks in place.
  EXPECT_EQ(PlainCaption(1), (LabelEntry{"Rect", "Two corners   // comment  "}));
}

TEST_F(MessageFiles, ShortStringCutOnCharacterBoundary) {
  install("ääääääääää\n", "x\n");
  ASSERT_TRUE(load());
  // Room for eight bytes, and "ä" takes two in UTF-8, so four of the ten fit.
  str8 s{};
  MessageInto(s, 1);
  EXPECT_EQ(dcal::view(s), "ääää");
}

TEST_F(MessageFiles, VeryLongLinesAreKeptWhole) {
  const std::string longLine(200000, 'm');
  install("first\n" + longLine + "\nthird\n", longLine + "|" + longLine + "\n");
  ASSERT_TRUE(load());
  EXPECT_EQ(MessageText(2), longLine);
  // Still entry 3: a long line split into several pieces would shift the numbers of the lines
  // after it.
  EXPECT_EQ(MessageText(3), "third");
  const LabelEntry e = LabelText(1);
  EXPECT_EQ(e.label, std::string(40, 'm'));
  EXPECT_EQ(e.hint, longLine);
  str255 s{};
  MessageInto(s, 2);
  EXPECT_EQ(s.len, 255);
}

// Text in UTF-16 with its byte-order mark.
std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Goes by UTF-16 units, so a character beyond U+FFFF arrives as two surrogates, written one
  // after the other.
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct EncodingCase {
  const char* name;
  std::string bytes;
  std::string firstLine;
};

class MessageFileEncodings : public MessageFiles,
                             public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(MessageFileEncodings, AreDecodedToUtf8) {
  install(GetParam().bytes, "label\n");
  ASSERT_TRUE(load());
  EXPECT_EQ(MessageText(1), GetParam().firstLine);
  // Finding the second line shows that the line break was recognised in this encoding too, with or
  // without a break at the end of the file.
  EXPECT_EQ(MessageText(2), "zwei");
}

// In the Windows case E4 is "ä" and 80 is the euro sign. The last case separates its lines with a
// lone carriage return.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageFileEncodings,
    ::testing::Values(
        EncodingCase{"Utf8", "Fläche €\nzwei\n", "Fläche €"},
        EncodingCase{"Utf8Bom",
                     "\xEF\xBB\xBF"
                     "Fläche\nzwei",
                     "Fläche"},
        EncodingCase{"WindowsWestern",
                     "Fl\xE4"
                     "che \x80\r\nzwei\r\n",
                     "Fläche €"},
        EncodingCase{"Utf16LittleEndian", utf16(u"Fl\u00e4che\nzwei", false), "Fläche"},
        EncodingCase{"Utf16BigEndian", utf16(u"Fl\u00e4che\r\nzwei", true), "Fläche"},
        EncodingCase{"Utf16Surrogates", utf16(u"\U0001F600\nzwei", false), "\U0001F600"},
        EncodingCase{"OldMacLineBreaks", "eins\rzwei\r", "eins"}),
    [](const auto& p) { return p.param.name; });

// The folder is chosen for each file separately. The message file exists in both places and the
// installed one wins; the label file exists just in the old place and is taken from there.
TEST_F(MessageFiles, FilesMayComeFromTheOldFolderEachOnItsOwn) {
  writeFile(installed("Arvena.msg"), "installed message\n");
  writeFile(oldPlace("Arvena.lbl"), "old label\n");
  writeFile(oldPlace("Arvena.msg"), "old message\n");
  ASSERT_TRUE(load());
  EXPECT_EQ(MessageText(1), "installed message");
  EXPECT_EQ(LabelText(1).label, "old label");
}

TEST_F(MessageFiles, MissingMessageFileShowsItsBoxAndFails) {
  writeFile(installed("Arvena.lbl"), "label\n");
  // Called directly, because the fixture's load() would report the expected box as a failure.
  EXPECT_FALSE(LoadMessageFiles("Arvena", true));
  ASSERT_EQ(boxes.shown.size(), 1u);
  const MessageBoxRequest& box = boxes.shown[0];
  EXPECT_EQ(box.kind, MessageBoxKind::Error);
  // rfind with position 0 tests whether the text begins with this heading; the system's reason and
  // the advice follow it.
  EXPECT_EQ(box.text.rfind("Error loading message file\n\n", 0), 0u) << box.text;
  EXPECT_NE(box.text.find("No such file or directory"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("\n\n(Macro will exit)\nIf you have recently upgraded"),
            std::string::npos);
  // A failed load leaves no entries behind.
  EXPECT_TRUE(processState().messageLines.empty());
}

TEST_F(MessageFiles, MissingLabelFileShowsItsBoxAndFails) {
  writeFile(installed("Arvena.msg"), "message\n");
  EXPECT_FALSE(LoadMessageFiles("Arvena", true));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("Error loading label file\n\n", 0), 0u);
  EXPECT_NE(boxes.shown[0].text.find("(Macro will exit)"), std::string::npos);
  // The advice about upgrading belongs to the message file's box and must not appear here.
  EXPECT_EQ(boxes.shown[0].text.find("upgraded"), std::string::npos);
}

TEST_F(MessageFiles, LabelsAreNotReadWhenNotWanted) {
  writeFile(installed("Arvena.msg"), "message\n");
  EXPECT_TRUE(LoadMessageFiles("Arvena", false));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MessageFiles, UnreadableFileShowsTheShortBox) {
  // A folder in the file's place opens but cannot be read.
  std::filesystem::create_directories(installed("Arvena.msg"));
  EXPECT_FALSE(LoadMessageFiles("Arvena", true));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error loading message file (Macro will exit)");
}

// The second file is shorter than the first. Entry 2 must be gone, not left over from the earlier
// load.
TEST_F(MessageFiles, ReloadingForgetsTheOldLines) {
  install("one\ntwo\nthree\n", "l\n");
  ASSERT_TRUE(load());
  install("only\n", "l\n");
  ASSERT_TRUE(load());
  EXPECT_EQ(MessageText(1), "only");
  EXPECT_EQ(MessageText(2), "***");
}

TEST_F(MessageFiles, HostLinesAndKeysGetTheirTexts) {
  install("Pick a point\nWrong: $\n", "Spaces\nRect|Two corners\nOn|Switch\n");
  ASSERT_TRUE(load());
  auto& menu = wb::session::menuState();
  ShowPrompt(1);
  ShowErrorLine(2, {"x"});
  ShowMenuTitle(1);
  // Key 3 gets label entry 2. Keys count from 1 and the host's array from 0, so the result is
  // found in keys[2], and key 12 in keys[11].
  SetKeyLabel(3, 2);
  SetKeyToggle(12, 3, true);
  EXPECT_EQ(menu.prompt, "Pick a point");
  EXPECT_EQ(menu.error, "Wrong: x");
  // Showing an error line sets its text but leaves the flag alone.
  EXPECT_FALSE(menu.errorFlag);
  EXPECT_EQ(menu.title, "Spaces");
  EXPECT_EQ(menu.keys[2].text, "Rect");
  EXPECT_EQ(menu.keys[2].hint, "Two corners");
  EXPECT_FALSE(menu.keys[2].toggle);
  EXPECT_EQ(menu.keys[11].text, "On");
  EXPECT_EQ(menu.keys[11].hint, "Switch");
  EXPECT_TRUE(menu.keys[11].toggle);
  EXPECT_TRUE(menu.keys[11].on);
}

TEST_F(MessageFiles, BoxesTurnBarsIntoLineBreaks) {
  install("First|Second $\nSure?\n", "l\n");
  ASSERT_TRUE(load());
  MessageError(1, {"a|b"});
  // Set before the call, since the question returns this answer at once.
  boxes.answer = true;
  EXPECT_TRUE(MessageQuestion(2));
  boxes.answer = false;
  EXPECT_FALSE(MessageQuestion(2));
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].kind, MessageBoxKind::Error);
  // An argument is inserted as it is, after the bars of the entry became line breaks.
  EXPECT_EQ(boxes.shown[0].text, "First\nSecond a|b");
  EXPECT_EQ(boxes.shown[1].kind, MessageBoxKind::Question);
}

}  // namespace
}  // namespace arvena
