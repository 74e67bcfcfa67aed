#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "contract/short_string.hpp"

namespace {

TEST(ShortString, CutsOnCharacterBoundary) {
  struct Case {
    std::string_view text;
    std::string_view stored;
  };
  // str12 holds 12 bytes: a two-byte character straddling the limit is dropped whole.
  const Case cases[] = {
      {"short", "short"},
      {"exactly12byt", "exactly12byt"},
      {"thirteen char", "thirteen cha"},
      {"elevenbytes\xC3\xA9", "elevenbytes"},
      {"ten bytes!\xC3\xA9", "ten bytes!\xC3\xA9"},
  };
  for (const auto& c : cases) {
    const auto s = dcal::make<str12>(c.text);
    EXPECT_EQ(dcal::view(s), c.stored) << c.text;
  }
}

// The one cutter of UTF-8 text into fixed fields, on both sides of the contract.
TEST(ShortString, Utf8CutKeepsWholeCharacters) {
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
      {"ab\xC3", 10, "ab"},             // a field read back that ends in half a letter
      {"ab\x80\x80", 4, "ab\x80\x80"},  // stray continuation bytes are kept as they are
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dcal::utf8Cut(c.text, c.max), c.want) << c.text << " max " << c.max;
    // A cut text cuts again unchanged.
    EXPECT_EQ(dcal::utf8Cut(c.want, c.max), c.want) << c.text;
  }
}

TEST(ShortString, ClampsDamagedLength) {
  str12 s{};
  s.len = 200;
  EXPECT_EQ(dcal::view(s).size(), 12u);
}

TEST(Contract, RecordsArePlainData) {
  static_assert(std::is_trivially_copyable_v<entity>);
  static_assert(std::is_trivially_copyable_v<attrib>);
  static_assert(std::is_trivially_copyable_v<pvrec>);
  static_assert(std::is_standard_layout_v<entity>);
  // The space record needs the whole 256-byte value of a long-string attribute.
  EXPECT_EQ(sizeof(attrib{}.v.long_val), 256u);
  // The second working entity doubles as eight 81-character lines.
  EXPECT_GE(sizeof(entity), 8u * 81u);
}

}  // namespace
