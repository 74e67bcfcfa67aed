/*
 * Checks how a space tag is built: the prefix "zr~", six characters made from the clock and a
 * three-character counter, twelve in all. The first tests take the parts alone, from the alphabet
 * through the time characters to the conversion of the clock. The TagCounter tests then use a
 * drawing, because the counter is stored in it and a new tag must differ from those its entities
 * already carry. They end with the case in which all thousand counter values are taken.
 */
#include "macro/model/space_tag.h"

#include <gtest/gtest.h>

#include "tests/finding_spaces/family_fixture.h"
#include "workbench/api/host_state.h"

namespace arvena::testing {
namespace {

using model::NewSpaceTag;
using model::NextTagCounter;
using model::TagAlphabet;
using model::TagTime;
using model::TagTimeChars;
using model::TagTimeFromClock;

TEST(TagAlphabetOrder, GroupsInTheirOrder) {
  const std::string_view a = TagAlphabet();
  // The groups are 15, 7, 26, 6, 3, 10 and 1 characters long, which makes 68. The "~" of the
  // prefix is not among them.
  ASSERT_EQ(a.size(), 68u);
  EXPECT_EQ(a[0], '!');
  EXPECT_EQ(a[14], '/');
  EXPECT_EQ(a[15], ':');
  EXPECT_EQ(a[21], '@');
  EXPECT_EQ(a.substr(22, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(a.substr(48, 6), "[\\]^_`");
  EXPECT_EQ(a.substr(54, 3), "{|}");
  EXPECT_EQ(a.substr(57, 10), "0123456789");
  EXPECT_EQ(a[67], ' ');
}

// The six characters stand for millisecond, second, minute, hour, day and month. The year is
// folded into the last two: the day moves up by 31 in every other block of five years, and the
// month by 12 for each year within a block. The year part therefore repeats after ten years.
TEST(TagTimeCharacters, FromTheRule) {
  struct Case {
    TagTime t;
    const char* chars;
  };
  const Case cases[] = {
      // ms 600: 600 mod 68 = 56 '}'; second 27 'F'; minute 45 'X'; hour 13 + 24 = 37 'P';
      // year 26: (26 div 5) mod 2 = 1, 31 + 15 = 46 'Y'; (26 mod 5) x 12 + 12 = 24 'C'.
      {{2026, 12, 15, 13, 45, 27, 600}, "}FXPYC"},
      // ms 800 at hour 10: 10 + 24 + 24 = 58 '1'; 800 mod 68 = 52 '_'; year 25: 31 + 1 = 32
      // 'K'; (25 mod 5) x 12 + 1 = 1 '"'.
      {{2025, 1, 1, 10, 0, 0, 800}, "_!!1K\""},
      // ms 800 at hour 23: 23 + 24 = 47 is not below 44, so 'Z'; year 30: day 30 'I', month 6.
      {{2030, 6, 30, 23, 59, 59, 800}, "_22ZI'"},
      // ms below 500: the hour as it is; year 1: day 3 '$', 12 + 2 = 14 '/'.
      {{2001, 2, 3, 0, 1, 2, 0}, "!#\"!$/"},
  };
  for (const Case& c : cases) EXPECT_EQ(TagTimeChars(c.t), c.chars) << c.chars;
}

// The whole part counts days from 30 December 1899 and the fraction is the time of day, so .75 is
// 18:00. The value for 2026 falls just short of 27.6 seconds, so milliseconds must be rounded, not
// cut off. Day 60 is 28 February 1900: day 2 is 1 January and day 33 is 1 February.
TEST(TagTimeClock, DaysSinceTheEpoch) {
  struct Case {
    double days;
    TagTime t;
  };
  const Case cases[] = {
      {0.0, {1899, 12, 30, 0, 0, 0, 0}},     {36526.0, {2000, 1, 1, 0, 0, 0, 0}},
      {36526.75, {2000, 1, 1, 18, 0, 0, 0}}, {46371.57323611111, {2026, 12, 15, 13, 45, 27, 600}},
      {60.0, {1900, 2, 28, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TagTime t = TagTimeFromClock(c.days);
    EXPECT_EQ(
        std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond),
        std::tie(c.t.year, c.t.month, c.t.day, c.t.hour, c.t.minute, c.t.second, c.t.millisecond))
        << c.days;
  }
}

class TagCounter : public FamilyTest {
 protected:
  void store(int kind, const std::string& text) {
    attrib a{};
    host().atr_init(&a, kind);
    a.name = dcal::make<str12>(model::kTagCounterName);
    // For an integer attribute the text is ignored. That case only needs a counter of the wrong
    // type.
    if (kind == atr_str)
      dcal::assign(a.v.str_val, text);
    else
      a.v.int_val = 5;
    ASSERT_TRUE(host().atr_add2sys(&a));
  }
  std::string stored() {
    attrib a{};
    const str12 n = dcal::make<str12>(model::kTagCounterName);
    EXPECT_TRUE(host().atr_sysfind(&n, &a));
    // Whatever type was there before, the counter must be written back as text.
    EXPECT_EQ(a.atrtype, atr_str);
    return dcal::str(a.v.str_val);
  }
};

TEST_F(TagCounter, MissingIsCreatedAtZero) {
  EXPECT_EQ(NextTagCounter(), "000");
  EXPECT_EQ(stored(), "000");
  EXPECT_EQ(NextTagCounter(), "001");
  EXPECT_EQ(stored(), "001");
}

// Only exactly three digits count as a valid counter. Everything else is taken as zero and then
// advanced, giving 001, unlike a missing counter, which starts at 000. After 999 it wraps to 000.
TEST_F(TagCounter, StoredValuesAdvanceOrReset) {
  struct Case {
    int kind;
    const char* text;
    const char* next;
  };
  const Case cases[] = {
      {atr_str, "041", "042"}, {atr_str, "099", "100"},  {atr_str, "1a7", "001"},
      {atr_str, "12", "001"},  {atr_str, "0012", "001"}, {atr_int, "", "001"},
      {atr_str, "999", "000"},
  };
  for (const Case& c : cases) {
    fresh();
    store(c.kind, c.text);
    EXPECT_EQ(NextTagCounter(), c.next) << c.text;
    EXPECT_EQ(stored(), c.next) << c.text;
  }
}

TEST_F(TagCounter, NewTagIsTimeAndCounterAndSkipsTagsInUse) {
  // Worked out from the same clock setting that the host uses, so the expected start of the tag
  // can be compared exactly.
  const std::string head =
      std::string("zr~") + TagTimeChars(TagTimeFromClock(wb::hostSetup().clock));
  const std::string first = NewSpaceTag();
  EXPECT_EQ(first, head + "000");
  ASSERT_EQ(first.size(), 12u);
  // Tags 002 and 003 are taken by entities: the next free one is 004.
  entity e = polyline(rect(0, 0, 10, 10));
  // One tag is held by an integer attribute and the other by a text one, since either kind makes a
  // tag taken.
  tagAttribute(e, head + "002", atr_int, 0);
  entity f = polyline(rect(20, 0, 30, 10));
  tagAttribute(f, head + "003", atr_str, 0);
  // The counter moves from 000 to 001, which is free. The next call steps over 002 and 003 and
  // stops at 004.
  EXPECT_EQ(NewSpaceTag(), head + "001");
  EXPECT_EQ(NewSpaceTag(), head + "004");
}

TEST_F(TagCounter, EveryCounterTakenFallsBackToRepeatableCharacters) {
  const std::string head =
      std::string("zr~") + TagTimeChars(TagTimeFromClock(wb::hostSetup().clock));
  entity holder = polyline(rect(0, 0, 10, 10));
  // One entity carries all the tags from 000 to 999, so no counter value is left to try.
  for (int n = 0; n < 1000; ++n) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", n);
    tagAttribute(holder, head + digits, atr_int, 0);
  }
  const std::string a = NewSpaceTag();
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a.substr(0, 9), head);
  for (char ch : a.substr(9)) EXPECT_NE(TagAlphabet().find(ch), std::string_view::npos);
  // The same drawing at the same moment makes the same tag.
  fresh();
  entity again = polyline(rect(0, 0, 10, 10));
  for (int n = 0; n < 1000; ++n) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", n);
    tagAttribute(again, head + digits, atr_int, 0);
  }
  // The three replacement characters must depend only on the drawing and the clock, so rebuilding
  // both gives the same tag.
  EXPECT_EQ(NewSpaceTag(), a);
  // A drawn tag already carried by an entity is not handed out again.
  tagAttribute(again, a, atr_int, 0);
  const std::string b = NewSpaceTag();
  EXPECT_NE(b, a);
  // Only the last three characters may change; the prefix and the time stay as they are.
  EXPECT_EQ(b.substr(0, 9), head);
}

}  // namespace
}  // namespace arvena::testing
