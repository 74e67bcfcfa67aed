#include <gtest/gtest.h>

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
