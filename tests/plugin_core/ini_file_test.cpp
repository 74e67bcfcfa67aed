#include "macro/model/ini_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core_test_support.h"

namespace arvena::model {
namespace {

using testing::readFile;
using testing::writeFile;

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

TEST(IniValues, RealsReadBackExactly) {
  for (double v : {0.1, 1.0 / 3.0, -1234.5678e-9, 6.02214076e23, 0.0, 144.0}) {
    const std::string text = FormatIniReal(v);
    ASSERT_TRUE(ParseIniReal(text)) << text;
    EXPECT_EQ(*ParseIniReal(text), v) << text;
  }
}

TEST(IniValues, Booleans) {
  for (const char* t : {"t", "T", "true", "Tomorrow"}) EXPECT_TRUE(IniTextIsTrue(t)) << t;
  for (const char* t : {"", "f", "yes", "1", " true"}) EXPECT_FALSE(IniTextIsTrue(t)) << t;
}

TEST(IniDocument, NamesIgnoreCaseAndValuesRoundTrip) {
  IniDocument doc;
  ASSERT_TRUE(doc.parse("[Arvena]\nQvzrInptMode=3\n"));
  EXPECT_EQ(doc.get("ARVENA", "qvzrinptmode"), "3");
  doc.set("arvena", "QVZRINPTMODE", "4");
  doc.set("Arvena", "Text", "a = b ; c");
  doc.set("Arvena", "Lines", "first\nsecond");
  IniDocument back;
  ASSERT_TRUE(back.parse(doc.serialise()));
  EXPECT_EQ(back.get("Arvena", "QvzrInptMode"), "4");
  EXPECT_EQ(back.get("Arvena", "Text"), "a = b ; c");
  EXPECT_EQ(back.get("Arvena", "Lines"), "first\nsecond");
  EXPECT_FALSE(back.get("Arvena", "Missing"));
  EXPECT_FALSE(back.get("Other", "Text"));
  EXPECT_TRUE(back.remove("Arvena", "text"));
  EXPECT_FALSE(back.remove("Arvena", "text"));
  EXPECT_FALSE(back.get("Arvena", "Text"));
}

TEST(IniDocument, OtherEncodingsAreRead) {
  IniDocument doc;
  ASSERT_TRUE(
      doc.parse("\xEF\xBB\xBF[Arvena]\nName=Fl\xC3\xA4"
                "che\n"));
  EXPECT_EQ(doc.get("Arvena", "Name"), "Fläche");
  ASSERT_TRUE(
      doc.parse("[Arvena]\r\nName=Fl\xE4"
                "che\r\n"));
  EXPECT_EQ(doc.get("Arvena", "Name"), "Fläche");
}

class IniFiles : public ::testing::Test {
 protected:
  void SetUp() override {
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
  EXPECT_TRUE(ini.readBool("S", "k", true));
  EXPECT_FALSE(ini.readBool("S", "k", false));
  EXPECT_EQ(ini.readString("S", "k", "d"), "d");
  EXPECT_FALSE(ini.read("S", "k"));
}

TEST_F(IniFiles, DamagedValuesGiveDefaults) {
  writeFile(folder_ / "a.ini", "[S]\ni=twelve\nr=\nb=\n");
  const IniFile ini((folder_ / "a.ini").string());
  EXPECT_EQ(ini.readInt("S", "i", 5), 5);
  EXPECT_EQ(ini.readReal("S", "r", 2.5), 2.5);
  EXPECT_FALSE(ini.readBool("S", "b", true));  // present but empty reads false
}

TEST_F(IniFiles, WriteCreatesFolderAndKeepsEverythingElse) {
  IniFile ini((folder_ / "sub" / "m.ini").string());
  ASSERT_TRUE(ini.writeInt("Arvena", "A", 1));
  ASSERT_TRUE(ini.writeReal("Arvena", "B", 0.5));
  ASSERT_TRUE(ini.writeBool("Arvena", "C", true));
  EXPECT_EQ(ini.readInt("Arvena", "A", 0), 1);
  EXPECT_EQ(ini.readReal("Arvena", "B", 0), 0.5);
  EXPECT_TRUE(ini.readBool("Arvena", "C", false));
  EXPECT_EQ(ini.read("Arvena", "C"), "true");

  writeFile(ini.path(), "; comment\n[Lumetta]\nX=1\n[Arvena]\nA=1\n");
  ASSERT_TRUE(ini.write("Arvena", "A", "2"));
  const std::string text = readFile(ini.path());
  EXPECT_NE(text.find("; comment"), std::string::npos) << text;
  EXPECT_EQ(ini.read("Lumetta", "X"), "1");
  EXPECT_EQ(ini.read("Arvena", "A"), "2");
  ASSERT_TRUE(ini.remove("Arvena", "A"));
  EXPECT_FALSE(ini.read("Arvena", "A"));
  EXPECT_EQ(ini.read("Lumetta", "X"), "1");
  EXPECT_TRUE(ini.remove("Arvena", "Never"));
}

TEST_F(IniFiles, FailedWriteLeavesTheFileAndSaysWhy) {
  std::filesystem::create_directories(folder_ / "m.ini");
  IniFile ini((folder_ / "m.ini").string());
  std::string error;
  EXPECT_FALSE(ini.write("Arvena", "A", "1", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "m.ini"));
}

}  // namespace
}  // namespace arvena::model
