// The next number or name proposed, and the recent fill colours.
#include "macro/model/next_number.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "macro/model/recent_colours.h"

namespace arvena::model {
namespace {

// The last run of digits is replaced by its value plus the step, and the text around it stays.
// Leading zeros keep the width, so "B003" less 5 is -2, written "B-002". A hyphen before the
// digits is text, not a sign: "1-2a" plus 5 gives "1-7a".
TEST(NextNumber, TrailingNumberAdvancesByTheStep) {
  struct Case {
    const char* text;
    std::int32_t step;
    const char* next;
  };
  const Case cases[] = {
      {"A009", 1, "A010"},
      {"12b", 2, "14b"},
      {"Hall", 1, "Hall"},
      {"", 1, ""},
      {"7", 0, "7"},
      {"99", 1, "100"},
      {"Room 1-2a", 5, "Room 1-7a"},  // only the last run of digits
      {"A010", -1, "A009"},
      {"3", -5, "-2"},
      {"B003", -5, "B-002"},
      {"0", 2147483647, "2147483647"},
      {"1", -2147483647 - 1, "-2147483647"},
      {"9999999999999999999999999", 1, "10000000000000000000000000"},  // beyond 64 bits
      {"x00000000000000000000000001", 1, "x00000000000000000000000002"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberAfter(c.text, c.step), c.next) << c.text << " by " << c.step;
}

TEST(RecentColours, ColourGoesFirstOnce) {
  struct Case {
    std::vector<std::int32_t> before;
    std::int32_t colour;
    std::vector<std::int32_t> after;
  };
  const Case cases[] = {
      {{1, 2, 5, 7}, 5, {5, 1, 2, 7}},  {{1, 2, 5, 7}, 9, {9, 1, 2, 5, 7}},
      {{1, 2, 5, 7}, 1, {1, 2, 5, 7}},  {{1, 2, 5, 7}, 0, {1, 2, 5, 7}},  // 0 never enters the list
      {{1, 2, 5, 7}, -3, {1, 2, 5, 7}}, {{}, 4, {4}},
  };
  for (const Case& c : cases) {
    // Unused places hold 0, which is why 0 itself can't be a listed colour.
    std::array<std::int32_t, kFillColourCount> list{};
    std::copy(c.before.begin(), c.before.end(), list.begin());
    // The result says whether the colour was acceptable, not whether the list changed: putting 1
    // first when it already leads still gives true.
    EXPECT_EQ(PutColourFirst(list, c.colour), c.colour > 0);
    std::array<std::int32_t, kFillColourCount> want{};
    std::copy(c.after.begin(), c.after.end(), want.begin());
    EXPECT_EQ(list, want) << c.colour;
  }
  // A full list drops its last entry, unless the colour was that entry.
  std::array<std::int32_t, kFillColourCount> full{};
  // The list holds 1 to 22. Adding 99 pushes 22 out and leaves 21 last; choosing 22 moves it to
  // the front, and again 21 ends up last.
  for (int i = 0; i < kFillColourCount; ++i) full[i] = i + 1;
  auto dropped = full;
  PutColourFirst(dropped, 99);
  EXPECT_EQ(dropped[0], 99);
  EXPECT_EQ(dropped[21], 21);
  auto moved = full;
  PutColourFirst(moved, 22);
  EXPECT_EQ(moved[0], 22);
  EXPECT_EQ(moved[21], 21);
}

}  // namespace
}  // namespace arvena::model
