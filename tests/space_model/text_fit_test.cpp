// Cutting UTF-8 text to a field's byte capacity.
#include "macro/model/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace arvena::model {
namespace {

TEST(TextFit, CutsOnCharacterBoundaries) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string want;
  };
  const Case cases[] = {
      {"abc", 10, "abc"},
      {"abcdef", 4, "abcd"},
      {"ab\xC3\xA9", 3, "ab"},          // two-byte letter cut in two
      {"ab\xC3\xA9", 4, "ab\xC3\xA9"},  // fits exactly
      {"a\xE2\x82\xAC", 3, "a"},        // three-byte sign cut after two bytes
      {"\xF0\x9F\x99\x82x", 4, "\xF0\x9F\x99\x82"},
      {"\xF0\x9F\x99\x82x", 3, ""},
      {"ab\xCD\xCD", 4, "ab"},          // two bare lead bytes: both go
      {"ab\x80\x80", 4, "ab\x80\x80"},  // stray continuation bytes are kept as they are
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitText(c.text, c.max), c.want) << c.text << " max " << c.max;
    // A fitted text fits again unchanged.
    EXPECT_EQ(FitText(c.want, c.max), c.want) << c.text;
  }
}

}  // namespace
}  // namespace arvena::model
