// Letter case of single characters from the platform's tables (utf8proc on Linux, the system's on
// Windows) must agree wherever file names, ini keys and tags are compared.
#include "macro/platform/text_case.h"

#include <gtest/gtest.h>

#include <string>

#include "macro/host/case_fold.h"
#include "macro/labels/tags/tag_text.h"

namespace arvena::testing {
namespace {

TEST(TextCase, SimpleMappingsOfEveryScriptTheUsersWriteIn) {
  struct Case {
    std::int32_t upper, lower;
  };
  const Case cases[] = {
      {'A', 'a'},     {0xC4, 0xE4},   {0xD6, 0xF6},   {0x178, 0xFF},    {0x391, 0x3B1},
      {0x3A3, 0x3C3}, {0x416, 0x436}, {0x10C, 0x10D}, {0xFF21, 0xFF41}, {0x10400, 0x10428},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::lowerCaseOf(c.upper), c.lower) << std::hex << c.upper;
    EXPECT_EQ(platform::upperCaseOf(c.lower), c.upper) << std::hex << c.lower;
  }
  // Characters without case stay as they are. (ß is left out: utf8proc gives it the capital ẞ,
  // the system's tables keep it; docs/windows.md.)
  for (std::int32_t cp :
       {std::int32_t{'1'}, std::int32_t{0x5D0}, std::int32_t{0x540D}, std::int32_t{0x1F3E0}})
    EXPECT_EQ(platform::upperCaseOf(cp), cp) << std::hex << cp;
}

TEST(TextCase, DecodingKeepsInvalidBytesApart) {
  struct Case {
    std::string text;
    std::int32_t cp;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", 'a', 1},
      {"\xC3\xA4", 0xE4, 2},
      {"\xE5\x90\x8D", 0x540D, 3},
      {"\xF0\x9F\x8F\xA0", 0x1F3E0, 4},
      {"\xC0\xAF", -1, 1},
      {"\xED\xA0\x80", -1, 1},
      {"\xE5\x90", -1, 1},
      {"\xFF", -1, 1},
  };
  for (const Case& c : cases) {
    std::int32_t cp = 0;
    EXPECT_EQ(platform::decodeCharacter(c.text, 0, cp), c.length) << c.text;
    EXPECT_EQ(cp, c.cp) << c.text;
    if (c.cp >= 0) {
      std::string back;
      platform::appendCharacter(back, cp);
      EXPECT_EQ(back, c.text);
    }
  }
}

TEST(TextCase, FoldingAndCapitalsOverWholeTexts) {
  EXPECT_EQ(foldCase("GRUNDRISS Äußeres ΣΟΦΊΑ"), "grundriss äußeres σοφία");
  EXPECT_TRUE(equalsIgnoringCase("Räume.INI", "RÄUME.ini"));
  EXPECT_FALSE(equalsIgnoringCase("Räume.ini", "Raume.ini"));
  // An invalid byte is kept as it is.
  EXPECT_EQ(foldCase("A\xFF"
                     "B"),
            "a\xFF"
            "b");
  EXPECT_EQ(labels::tags::UpperCase("küche ñ"), "KÜCHE Ñ");
}

}  // namespace
}  // namespace arvena::testing
