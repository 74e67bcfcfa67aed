/*
 * Pins the ini layer from the bottom up: text turned into numbers and booleans, then IniDocument,
 * which parses and serialises in memory, then IniFile and IniBatch working on real files. The file
 * tests run in a temporary folder set up by the IniFiles fixture. They typically write raw bytes,
 * act through IniFile, and then compare either the values read back or the bytes on disk. Reads
 * fall back to a default, while writes to a file that was not understood completely are refused,
 * and a batch holds its writes back until the outermost one closes.
 */
#include "macro/model/ini_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core_test_support.h"
#include "macro/platform/text_decoding.h"
#include "tests/support/file_activity.h"

namespace arvena::model {
namespace {

using testing::readFile;
using testing::writeFile;

// The whole text has to be one decimal number that fits 32 bits. 2147483647 is accepted, while
// 2147483648, one more, gives nothing instead of wrapping or being clamped. One leading sign is
// allowed, so "+5" is 5, but "++1" and a bare "+" are refused.
TEST(IniValues, Integers) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+5", 5},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"++1", std::nullopt},
      {"0x10", std::nullopt},
      {"+", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseIniInt(text), expected) << text;
}

// One comma may stand in for the decimal point, so "0,75" is 0.75. A second mark of either kind
// makes the text no number, as in "1,5,0" and "1.5,0". "inf", "nan" and the overflowing "1e999"
// are refused as well, so callers get the default rather than a value that is not finite.
TEST(IniValues, Reals) {
  const std::pair<const char*, std::optional<double>> cases[] = {{"0.5", 0.5},
                                                                 {"-3", -3.0},
                                                                 {"1e3", 1000.0},
                                                                 {"+2.25", 2.25},
                                                                 {"0,75", 0.75},
                                                                 {"1,5,0", std::nullopt},
                                                                 {"1.5,0", std::nullopt},
                                                                 {"", std::nullopt},
                                                                 {"abc", std::nullopt},
                                                                 {"inf", std::nullopt},
                                                                 {"nan", std::nullopt},
                                                                 {"1e999", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseIniReal(text), expected) << text;
}

// The comparison is exact, not approximate: 1.0 / 3.0 has no finite decimal form, so the text must
// carry enough digits for the parser to land on the same double again.
TEST(IniValues, RealsReadBackExactly) {
  for (double v : {0.1, 1.0 / 3.0, -1234.5678e-9, 6.02214076e23, 0.0, 144.0}) {
    const std::string text = FormatIniReal(v);
    // Stops here when the text does not parse, because the next line dereferences the optional.
    ASSERT_TRUE(ParseIniReal(text)) << text;
    EXPECT_EQ(*ParseIniReal(text), v) << text;
  }
}

// The first character alone decides, in either case. "Tomorrow" therefore counts as true, while "
// true" is false because the leading blank is not skipped.
TEST(IniValues, Booleans) {
  for (const char* t : {"t", "T", "true", "Tomorrow"}) EXPECT_TRUE(IniTextIsTrue(t)) << t;
  for (const char* t : {"", "f", "yes", "1", " true"}) EXPECT_FALSE(IniTextIsTrue(t)) << t;
}

TEST(IniDocument, NamesIgnoreCaseAndValuesRoundTrip) {
  IniDocument doc;
  ASSERT_TRUE(doc.parse("[Arvena]\nQvzrInptMode=3\n"));
  EXPECT_EQ(doc.get("ARVENA", "qvzrinptmode"), "3");
  // Setting under another spelling has to replace the parsed entry, not add a second one. After
  // the round trip the original spelling gives 4 instead of the old 3.
  doc.set("arvena", "QVZRINPTMODE", "4");
  // The value holds both "=" and ";": the first "=" in the line ends the key, and a ";" inside a
  // value does not begin a comment.
  doc.set("Arvena", "Text", "a = b ; c");
  doc.set("Arvena", "Lines", "first\nsecond");
  IniDocument back;
  ASSERT_TRUE(back.parse(doc.serialise()));
  EXPECT_EQ(back.get("Arvena", "QvzrInptMode"), "4");
  EXPECT_EQ(back.get("Arvena", "Text"), "a = b ; c");
  // An ini value is one line: line breaks are written as spaces.
  EXPECT_EQ(back.get("Arvena", "Lines"), "first second");
  // A missing key and a missing section both give an empty optional, which callers can tell apart
  // from a value that is present but empty.
  EXPECT_FALSE(back.get("Arvena", "Missing"));
  EXPECT_FALSE(back.get("Other", "Text"));
  EXPECT_TRUE(back.remove("Arvena", "text"));
  // The first call removed the key, so the second finds nothing and says so.
  EXPECT_FALSE(back.remove("Arvena", "text"));
  EXPECT_FALSE(back.get("Arvena", "Text"));
}

TEST(IniDocument, OtherEncodingsAreRead) {
  IniDocument doc;
  // The byte-order mark must be taken off before the first line is examined, or "[Arvena]" would
  // not be recognised as a section. The literal is split before "che" because "c" is a hex digit
  // and would be drawn into the escape.
  ASSERT_TRUE(
      doc.parse("\xEF\xBB\xBF[Arvena]\nName=Fl\xC3\xA4"
                "che\n"));
  EXPECT_EQ(doc.get("Arvena", "Name"), "Fläche");
  // Without a mark, E4 followed by "c" is not valid UTF-8, so the text is read in a single-byte
  // code page, where E4 is "ä".
  ASSERT_TRUE(
      doc.parse("[Arvena]\r\nName=Fl\xE4"
                "che\r\n"));
  EXPECT_EQ(doc.get("Arvena", "Name"), "Fläche");
}

TEST(IniDocument, ValuesBeginningWithAngleBracketsAreLiteral) {
  IniDocument doc;
  // A lone carriage return ends a line here, so the value is the first "<<<" and the second one
  // stands on a line of its own. Parsing still succeeds.
  ASSERT_TRUE(doc.parse("[S]\r\n2=<<<\r<<<"));
  EXPECT_EQ(doc.get("S", "2"), "<<<");
  // If "<<<END" opened a value running over several lines up to "END", the key B would be
  // swallowed by A. Both keys must be found instead.
  ASSERT_TRUE(doc.parse("[S]\nA=<<<END\nB=2\nEND\n"));
  EXPECT_EQ(doc.get("S", "A"), "<<<END");
  EXPECT_EQ(doc.get("S", "B"), "2");
  doc.set("S", "C", "<<<");
  IniDocument back;
  ASSERT_TRUE(back.parse(doc.serialise()));
  EXPECT_EQ(back.get("S", "A"), "<<<END");
  EXPECT_EQ(back.get("S", "B"), "2");
  EXPECT_EQ(back.get("S", "C"), "<<<");
}

// Text of one- and two-byte UTF-8 characters in UTF-16 little endian, with or without the
// byte-order mark.
std::string utf16Le(std::string_view text, bool mark) {
  std::string out = mark ? std::string("\xFF\xFE") : std::string();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Through unsigned char, so that bytes from 0x80 up do not become negative and spoil the masks
    // and shifts below.
    const auto c = static_cast<unsigned char>(text[i]);
    unsigned unit = c;
    // A lead byte 110xxxxx gives its low five bits and the next byte its low six. C3 A4 becomes
    // (0x03 << 6) | 0x24 = 0xE4, and the increment skips the second byte. The bounds check keeps a
    // lead byte at the very end from reading past the text.
    if ((c & 0xE0) == 0xC0 && i + 1 < text.size())
      unit = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
    // Low byte first. For an ASCII character the high byte is zero, and this is where the NUL
    // bytes in the case without a mark come from.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

// Gives a test a folder path of its own and removes whatever stands there before and after the
// test.
class IniFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and neighbouring tests apart. The folder
    // is cleared but not created, so a test starts without it; the test about creating folders
    // depends on this.
    folder_ = std::filesystem::temp_directory_path() /
              ("arvena-ini-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(IniFiles, MissingFileGivesDefaults) {
  const IniFile ini((folder_ / "none.ini").string());
  EXPECT_FALSE(ini.exists());
  EXPECT_EQ(ini.readInt("S", "k", 5), 5);
  EXPECT_EQ(ini.readReal("S", "k", 2.5), 2.5);
  // Both defaults are tried, since a reader with a fixed answer would pass one of the two.
  EXPECT_TRUE(ini.readBool("S", "k", true));
  EXPECT_FALSE(ini.readBool("S", "k", false));
  EXPECT_EQ(ini.readString("S", "k", "d"), "d");
  EXPECT_FALSE(ini.read("S", "k"));
}

// Numbers fall back to the default when the text does not parse. A boolean has no unparsable text,
// because anything not beginning with "t" is false, so its default counts just for a missing key.
TEST_F(IniFiles, DamagedValuesGiveDefaults) {
  writeFile(folder_ / "a.ini", "[S]\ni=twelve\nr=\nb=\n");
  const IniFile ini((folder_ / "a.ini").string());
  EXPECT_EQ(ini.readInt("S", "i", 5), 5);
  EXPECT_EQ(ini.readReal("S", "r", 2.5), 2.5);
  EXPECT_FALSE(ini.readBool("S", "b", true));  // present but empty reads false
}

TEST_F(IniFiles, WriteCreatesFolderAndKeepsEverythingElse) {
  IniFile ini((folder_ / "sub" / "m.ini").string());
  // Neither the test's folder nor "sub" exists yet, so this first write has to create both levels.
  ASSERT_TRUE(ini.writeInt("Arvena", "A", 1));
  ASSERT_TRUE(ini.writeReal("Arvena", "B", 0.5));
  ASSERT_TRUE(ini.writeBool("Arvena", "C", true));
  EXPECT_EQ(ini.readInt("Arvena", "A", 0), 1);
  EXPECT_EQ(ini.readReal("Arvena", "B", 0), 0.5);
  EXPECT_TRUE(ini.readBool("Arvena", "C", false));
  EXPECT_EQ(ini.read("Arvena", "C"), "true");

  // The file is replaced behind the same IniFile object. The write below must start from what is
  // on disk now, or the comment and the Lumetta section would be lost.
  writeFile(ini.path(), "; comment\n[Lumetta]\nX=1\n[Arvena]\nA=1\n");
  ASSERT_TRUE(ini.write("Arvena", "A", "2"));
  const std::string text = readFile(ini.path());
  EXPECT_NE(text.find("; comment"), std::string::npos) << text;
  EXPECT_EQ(ini.read("Lumetta", "X"), "1");
  EXPECT_EQ(ini.read("Arvena", "A"), "2");
  ASSERT_TRUE(ini.remove("Arvena", "A"));
  EXPECT_FALSE(ini.read("Arvena", "A"));
  EXPECT_EQ(ini.read("Lumetta", "X"), "1");
  // Removing a key that is not there counts as success for a file, unlike IniDocument::remove,
  // which returns false in that case.
  EXPECT_TRUE(ini.remove("Arvena", "Never"));
}

TEST_F(IniFiles, FailedWriteLeavesTheFileAndSaysWhy) {
  // A folder standing at the file's path makes the write fail whatever rights the user running the
  // test has.
  std::filesystem::create_directories(folder_ / "m.ini");
  IniFile ini((folder_ / "m.ini").string());
  std::string error;
  EXPECT_FALSE(ini.write("Arvena", "A", "1", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "m.ini"));
}

// A rewrite would drop or alter the parts that were not understood, perhaps another macro's
// settings, so write and remove must both refuse and leave the bytes as they were. The reason
// names the first line in trouble, counted from 1.
TEST_F(IniFiles, FilesThatCannotBeReadCompletelyAreNeverWrittenAndSayWhy) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // the whole reason the write is refused with
  };
  // Texts with a NUL byte need an explicit length, since a std::string built from a plain literal
  // would end at the NUL. The surrogate case ends in D800 without its partner, and the odd length
  // leaves half a unit. E4 after a UTF-8 mark is refused because the mark rules out the code page.
  // Section names are trimmed and compared without case, so "[ s ]" continues "[S]", and "[ ]"
  // continues the keys before the first section.
  const Case cases[] = {
      {"NUL byte", std::string("[Arvena]\nA=1\n\0[Lumetta]\nX=1\n", 28), "line 3: a NUL byte"},
      {"NUL byte after CR LF lines", std::string("[A]\r\nB=1\r\nC=\0\r\n", 15),
       "line 3: a NUL byte"},
      {"UTF-16 without mark", utf16Le("[Lumetta]\r\nX=1\r\n[Arvena]\r\nA=1\r\n", false),
       "line 1: text in an encoding that is not recognised (NUL bytes between the characters, "
       "as in UTF-16 without a byte-order mark)"},
      {"lone UTF-16 surrogate", utf16Le("[Arvena]\nA=1\n", true) + std::string("\x00\xD8", 2),
       "line 3: bytes that are not text in an encoding that is recognised"},
      {"odd UTF-16 length", utf16Le("[Arvena]\nA=1\n", true) + "x",
       "line 3: bytes that are not text in an encoding that is recognised"},
      {"byte without a character", "[Lumetta]\nX=\x81\n[Arvena]\nA=1\n",
       "line 2: bytes that are not text in an encoding that is recognised"},
      {"mark before bytes of no encoding", "\xEF\xBB\xBF[Arvena]\nA=1\r\nB=\xE4\n",
       "line 3: bytes that are not text in an encoding that is recognised"},
      {"line without =", "[Lumetta]\nX=1\n\nplain words\n[Arvena]\nA=1\n",
       "line 4: a line without \"=\""},
      {"section without ]", "[Lumetta]\nX=1\n[Arvena\nA=1\n",
       "line 3: a section name without \"]\""},
      {"key twice in a section", "[Lumetta]\r\nX=1\r\n; note\r\nx =2\r\n[Arvena]\r\nA=1\r\n",
       "line 4: the key \"x\" stands twice in the section [Lumetta] (first on line 2)"},
      {"key twice before the first section", "K=1\nk=2\n[Arvena]\nA=1\n",
       "line 2: the key \"k\" stands twice in the section without a name (first on line 1)"},
      {"key before the first section and in []", "X=1\n[Arvena]\nA=1\n[ ]\nx=1\n",
       "line 5: the key \"x\" stands twice in the section without a name (first on line 1)"},
      {"key twice in a section named twice", "[S]\nA=1\n[T]\nB=1\n[ s ]\na=1\n",
       "line 6: the key \"a\" stands twice in the section [s] (first on line 2)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = folder_ / "damaged.ini";
    writeFile(path, c.bytes);
    IniFile ini(path.string());
    EXPECT_TRUE(ini.damaged());
    // The document is parsed apart from the file to check the bare reason, which the file's error
    // text below wraps in a sentence.
    IniDocument doc;
    doc.parse(c.bytes);
    EXPECT_EQ(doc.refusal(), c.reason);
    std::string error;
    EXPECT_FALSE(ini.write("Arvena", "A", "2", &error));
    EXPECT_EQ(error,
              "The file cannot be read completely (" + c.reason + "). It is left unchanged.");
    EXPECT_FALSE(ini.remove("Arvena", "A", &error));
    EXPECT_EQ(readFile(path), c.bytes);
  }
  // The same keys once each, in different sections or in different case in different sections,
  // with comments and blank lines, are whole.
  IniDocument whole;
  // X may recur because the sections differ, and the indented "#" line counts as a comment
  // although it has no "=".
  whole.parse("; top\r\n\r\n[A]\r\nX=1\r\n[B]\r\nx=2\r\n[b2]\r\nX=3\r\n  # c\r\n");
  EXPECT_TRUE(whole.complete());
  EXPECT_EQ(whole.refusal(), "");
}

// Many settings stored at once: each file is read once and replaced once, reads in the batch see
// its writes, and an inner batch leaves the writing to the outer one.
TEST_F(IniFiles, ABatchReadsAndWritesEachFileOnce) {
  const auto one = folder_ / "one.ini";
  const auto two = folder_ / "sub" / "two.ini";  // missing, in a missing folder
  writeFile(one, "[Lumetta]\nX=1\n[Arvena]\nOld=1\nGone=2\n");
  // Watching starts after the file has been set up, so that this first write is not counted.
  testing::FileActivity activity(one);
  {
    IniBatch outer;
    IniFile a(one.string()), b(two.string());
    // False here and true further down although nothing has reached the disk: inside a batch,
    // existence follows the pending writes.
    EXPECT_FALSE(b.exists());
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(a.writeInt("Arvena", "K" + std::to_string(i), i));
    {
      // Closing the inner batch reports no failures and writes nothing. The removal and the new
      // key stay pending for the outer batch, as the unchanged bytes checked below prove.
      IniBatch inner;
      EXPECT_TRUE(a.remove("Arvena", "Gone"));
      EXPECT_TRUE(b.write("Arvena", "New", "yes"));
      EXPECT_TRUE(inner.close().empty());
    }
    EXPECT_TRUE(b.exists());
    EXPECT_EQ(a.readInt("Arvena", "K199", -1), 199);
    EXPECT_FALSE(a.read("Arvena", "Gone"));
    EXPECT_EQ(readFile(one), "[Lumetta]\nX=1\n[Arvena]\nOld=1\nGone=2\n");  // nothing written yet
    EXPECT_FALSE(std::filesystem::exists(two));
    // The outermost close writes both files and creates the missing folder for the second.
    EXPECT_TRUE(outer.close().empty());
  }
  // The counts are taken before the file is opened again below, since those reads would add to
  // them.
  const testing::FileActivity::Counts counts = activity.take();
  EXPECT_EQ(counts.opened, 1);
  EXPECT_EQ(counts.replaced, 1);
  IniFile a(one.string());
  EXPECT_EQ(a.read("Lumetta", "X"), "1");
  EXPECT_EQ(a.read("Arvena", "Old"), "1");
  EXPECT_FALSE(a.read("Arvena", "Gone"));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(a.readInt("Arvena", "K" + std::to_string(i), -1), i);
  EXPECT_EQ(IniFile(two.string()).read("Arvena", "New"), "yes");
}

TEST_F(IniFiles, ABatchWritesOverWhatAnotherProgramChangedMeanwhile) {
  const auto path = folder_ / "shared.ini";
  writeFile(path, "[Arvena]\nA=1\n");
  // The batch stays open across the other program's write, so closing it must apply the pending
  // key B to the file as it is then. Writing back the content from the batch's first read would
  // restore A=1 and lose Lumetta.
  IniBatch batch;
  IniFile ini(path.string());
  ASSERT_TRUE(ini.write("Arvena", "B", "2"));
  // Another program adds its section and changes a key of ours that the batch does not write.
  writeFile(path, "[Arvena]\nA=changed\n[Lumetta]\nX=1\n");
  EXPECT_TRUE(batch.close().empty());
  EXPECT_EQ(ini.read("Arvena", "A"), "changed");
  EXPECT_EQ(ini.read("Arvena", "B"), "2");
  EXPECT_EQ(ini.read("Lumetta", "X"), "1");
}

TEST_F(IniFiles, ABatchRefusesDamagedFilesAndReportsWhatItCouldNotWrite) {
  const auto damaged = folder_ / "damaged.ini";
  const std::string bytes = "[Arvena]\nA=1\nno equals sign\n";
  writeFile(damaged, bytes);
  const auto blocked = folder_ / "blocked.ini";
  IniBatch batch;
  IniFile d(damaged.string());
  std::string error;
  // A damaged file is refused at the write itself, not at the close, so the caller learns of it at
  // once.
  EXPECT_FALSE(d.write("Arvena", "B", "2", &error));
  EXPECT_EQ(error, UnreadableIniText("line 3: a line without \"=\""));
  EXPECT_TRUE(d.damaged());
  IniFile b(blocked.string());
  ASSERT_TRUE(b.write("Arvena", "A", "1"));
  ASSERT_TRUE(b.write("Arvena", "B", "2"));
  // Made after the two writes were accepted, so the failure can come to light only at the close.
  std::filesystem::create_directories(blocked);  // a folder where the file belongs
  const auto failures = batch.close();
  // Failures are grouped by file: the two settings lost for the blocked path make one entry with a
  // count of 2. The damaged file is not listed, since none of its writes was accepted.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].path, blocked.string());
  EXPECT_EQ(failures[0].writes, 2u);
  EXPECT_NE(failures[0].error.find("folder"), std::string::npos) << failures[0].error;
  EXPECT_EQ(readFile(damaged), bytes);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST_F(IniFiles, WritesKeepTheEncodingOfTheFile) {
  using platform::TextEncoding;
  const auto path = folder_ / "enc.ini";
  // The same text in three encodings. The umlauts stand in the section that is not written, so a
  // rewrite in another encoding or with the wrong conversion shows up there and not in the key A.
  const std::pair<TextEncoding, std::string> cases[] = {
      {TextEncoding::Utf16Le, utf16Le("[Lumetta]\nX=Gr\xC3\xB6\xC3\x9F"
                                      "e\n[Arvena]\nA=1\n",
                                      true)},
      {TextEncoding::WindowsWestern,
       "[Lumetta]\nX=Gr\xF6\xDF"
       "e\n[Arvena]\nA=1\n"},
      {TextEncoding::Utf8WithMark,
       "\xEF\xBB\xBF[Lumetta]\nX=Gr\xC3\xB6\xC3\x9F"
       "e\n[Arvena]\nA=1\n"}};
  for (const auto& [encoding, bytes] : cases) {
    SCOPED_TRACE(bytes);
    writeFile(path, bytes);
    IniFile ini(path.string());
    EXPECT_FALSE(ini.damaged());
    ASSERT_TRUE(ini.write("Arvena", "A", "2"));
    // Detected from the bytes on disk after the write, which must give the same encoding as
    // before, including the mark where there was one.
    EXPECT_EQ(platform::detectEncoding(readFile(path)), encoding);
    EXPECT_FALSE(ini.damaged());
    EXPECT_EQ(ini.read("Lumetta", "X"), "Größe");
    EXPECT_EQ(ini.read("Arvena", "A"), "2");
  }
  // A character the code page has no byte for is refused rather than stored as something else.
  writeFile(path, "[Lumetta]\nX=\xF6\n");
  // The lone F6 byte is not valid UTF-8, so the file counts as code-page text and a new value has
  // to fit that code page too.
  IniFile ini(path.string());
  std::string error;
  EXPECT_FALSE(ini.write("Arvena", "A", "\xE2\x88\x9A", &error));  // a square root sign
  EXPECT_EQ(error, kUnencodableIniText);
  EXPECT_EQ(readFile(path), "[Lumetta]\nX=\xF6\n");
}

TEST_F(IniFiles, AngleBracketValueSurvivesAWrite) {
  const auto path = folder_ / "m.ini";
  writeFile(path, "[S]\r\n2=<<<\r\n1=<<<\r\n");
  IniFile ini(path.string());
  // Writing a third key rewrites the file, so both "<<<" values pass through parsing and
  // serialising.
  ASSERT_TRUE(ini.write("S", "3", "x"));
  EXPECT_EQ(ini.read("S", "2"), "<<<");
  EXPECT_EQ(ini.read("S", "1"), "<<<");
  EXPECT_EQ(ini.read("S", "3"), "x");
  // The fuzzer's nine bytes: the value reads as text, and the stray "<<<" line after it, which a
  // rewrite would drop, keeps the file from being written.
  const std::string nine = "2=<<<\r<<<";
  writeFile(path, nine);
  // The key stands before any section, so it is read with an empty section name.
  EXPECT_EQ(ini.read("", "2"), "<<<");
  EXPECT_FALSE(ini.write("S", "3", "x"));
  EXPECT_EQ(readFile(path), nine);
}

}  // namespace
}  // namespace arvena::model
