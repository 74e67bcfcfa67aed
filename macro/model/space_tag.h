// Link tags. Every member of a space's family (the space polyline, its companion outline, its
// label entities) carries an attribute whose name is the space's tag, so the family can be found
// again from any member. A tag is "zr~", six characters taken from the host clock, and a
// three-digit counter kept in the drawing, 12 characters in all: exactly an attribute name.
#pragma once

#include <string>
#include <string_view>

namespace arvena::model {

inline constexpr std::string_view kTagPrefix = "zr~";
inline constexpr std::string_view kTagCounterName = "zrQv_TagNum";
inline constexpr std::size_t kTagLength = 12;

// The 68 characters the time part of a tag is written with: the punctuation of codes 33 to 47
// and 58 to 64, the capitals, codes 91 to 96, codes 123 to 125, the digits and a blank.
std::string_view TagAlphabet();

// A moment of the calendar, as the time characters need it.
struct TagTime {
  int year = 0;  // four digits
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The host clock (days since 30 December 1899, the fraction being the time of day) as a moment.
TagTime TagTimeFromClock(double days);

// The six time characters of a tag for that moment.
std::string TagTimeChars(const TagTime& t);

// The drawing's tag counter advanced and saved: created as "000" when missing; a counter that is
// not three digits of kind text is reset to "000" and then advanced; "999" wraps to "000" so that
// a tag never outgrows an attribute name. Returns the counter's new text.
std::string NextTagCounter();

// The drawing's tag counter as stored, without advancing it; empty when there is none.
std::string CurrentTagCounter();
// Puts the tag counter back to a text CurrentTagCounter gave, removing it when that was empty:
// a cancelled copy leaves the drawing's counter as it found it.
void RestoreTagCounter(const std::string& counter);

// A tag no entity of the drawing carries yet: the time characters and the next counter; while the
// tag is in use its counter is advanced (at most 1000 times); after that the counter is replaced
// by three characters drawn from the alphabet with a generator seeded from the clock, unchecked.
std::string NewSpaceTag();

}  // namespace arvena::model
