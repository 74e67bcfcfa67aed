/*
 * Makes the tags that tie a space's family together, and keeps the counter they use. NewSpaceTag
 * turns the host clock into six characters, appends a counter stored as a system attribute of the
 * drawing, and checks the result against the entities of the drawing. CurrentTagCounter and
 * RestoreTagCounter let a caller take the counter's text beforehand and put it back after a
 * cancelled operation.
 */
#include "macro/model/space_tag.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::model {

namespace {

// A character's place here is the number it encodes, so a changed order would give other tags for
// the same moment.
constexpr std::string_view kAlphabet =
    "!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`{|}0123456789 ";
static_assert(kAlphabet.size() == 68);

// Wraps into 0 to 67 for negative numbers too: -1 gives index 67.
char alphabetAt(int i) {
  return kAlphabet[static_cast<std::size_t>(((i % 68) + 68) % 68)];
}

bool isThreeDigits(std::string_view s) {
  if (s.size() != 3) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Advances a three-digit counter with the host's text increment; past "999" it starts again.
std::string advanceCounter(std::string_view counter) {
  str255 text = dcal::make<str255>(counter);
  if (host().strinc) host().strinc(&text);
  std::string next = dcal::str(text);
  // Falls back to plain arithmetic when the host's result is unchanged or not three digits, as a
  // result of 1000 after 999 would be; 999 then becomes 000. A counter that is not three digits
  // counts as 0 and becomes 001.
  if (!isThreeDigits(next) || next == counter) {
    int n = isThreeDigits(counter) ? std::stoi(std::string(counter)) : 0;
    n = (n + 1) % 1000;
    next = std::string(1, char('0' + n / 100)) + char('0' + n / 10 % 10) + char('0' + n % 10);
  }
  return next;
}

bool tagInUse(const std::string& tag) {
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_lyr(&mode, lyr_all);
  const str12 name = dcal::make<str12>(tag);
  host().mode_atr(&mode, &name);
  return !dcal::isNil(host().ent_first(&mode));
}

}  // namespace

std::string_view TagAlphabet() {
  return kAlphabet;
}

TagTime TagTimeFromClock(double days) {
  TagTime t;
  if (!std::isfinite(days)) days = 0;
  // Whole milliseconds since the epoch, so that the time of day never rounds into the next day.
  const auto ms = static_cast<std::int64_t>(std::llround(days * 86400000.0));
  // Rounds down for moments before the epoch as well: ms = -1 gives day -1 and 86399999 ms within
  // it, so the time parts are not negative.
  std::int64_t day = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
  std::int64_t inDay = ms - day * 86400000;
  t.millisecond = static_cast<int>(inDay % 1000);
  inDay /= 1000;
  t.second = static_cast<int>(inDay % 60);
  t.minute = static_cast<int>(inDay / 60 % 60);
  t.hour = static_cast<int>(inDay / 3600);
  // Civil date from a day count (days since 1970-01-01), after Howard Hinnant's algorithm.
  std::int64_t z = day - 25569 + 719468;
  // Years here start in March, which puts the leap day last. Day 25569 gives z = 719468, era 4,
  // doe 135080, yoe 369, doy 306 and mp 10, which is 1 January 1970.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

std::string TagTimeChars(const TagTime& t) {
  const int y = t.year % 100;
  int h = t.hour % 24;
  // The hour character also tells parts of the second apart. At 800 ms hour 19 becomes 43 and then
  // 67, the last index, while hour 20 becomes 44 and stays there, since another 24 would run past
  // the alphabet.
  if (t.millisecond >= 500) h += 24;
  if (t.millisecond >= 751 && h < 44) h += 24;
  std::string s;
  s += alphabetAt(t.millisecond % 68);
  s += alphabetAt(t.second % 60);
  s += alphabetAt(t.minute % 60);
  s += alphabetAt(h);
  // Year and day share a character: 2023 with day 5 gives 5, 2027 with day 5 gives 36. Together
  // with the next character this tells ten years apart before the pattern repeats.
  s += alphabetAt(((y / 5) % 2) * 31 + t.day);
  s += alphabetAt(((y % 5) * 12 + t.month) % 68);
  return s;
}

std::string NextTagCounter() {
  const str12 name = dcal::make<str12>(kTagCounterName);
  attrib a{};
  if (!host().atr_sysfind(&name, &a)) {
    host().atr_init(&a, atr_str);
    a.name = name;
    dcal::assign(a.v.str_val, "000");
    host().atr_add2sys(&a);
    return "000";
  }
  std::string counter = a.atrtype == atr_str ? dcal::str(a.v.str_val) : std::string();
  if (!isThreeDigits(counter)) counter = "000";
  counter = advanceCounter(counter);
  a.atrtype = atr_str;
  // Clears the union first, so no bytes of the old value remain behind the shorter text.
  std::memset(&a.v, 0, sizeof a.v);
  dcal::assign(a.v.str_val, counter);
  host().atr_update(&a);
  return counter;
}

std::string CurrentTagCounter() {
  const str12 name = dcal::make<str12>(kTagCounterName);
  attrib a{};
  if (!host().atr_sysfind(&name, &a)) return std::string();
  return a.atrtype == atr_str ? dcal::str(a.v.str_val) : std::string();
}

void RestoreTagCounter(const std::string& counter) {
  const str12 name = dcal::make<str12>(kTagCounterName);
  attrib a{};
  if (!host().atr_sysfind(&name, &a)) return;
  // An empty text means there was no counter before, so the attribute is removed rather than left
  // blank.
  if (counter.empty()) {
    host().atr_delsys(&a);
    return;
  }
  std::memset(&a.v, 0, sizeof a.v);
  dcal::assign(a.v.str_val, counter);
  host().atr_update(&a);
}

std::string NewSpaceTag() {
  const double clock = host().host_clock ? host().host_clock() : 0.0;
  const std::string head = std::string(kTagPrefix) + TagTimeChars(TagTimeFromClock(clock));
  std::string counter = NextTagCounter();
  // Retries advance the local counter alone; the drawing keeps the value NextTagCounter saved.
  for (int retries = 0; retries < 1000 && tagInUse(head + counter); ++retries)
    counter = advanceCounter(counter);
  if (!tagInUse(head + counter)) return head + counter;
  // Every counter of this moment is taken: three characters drawn at random, seeded from the
  // clock so that a repeated run makes the same tag. A drawn tag is checked like a counted one,
  // since two spaces sharing a tag would take each other's labels and companions.
  std::mt19937 gen(static_cast<std::uint32_t>(std::llround(std::fmod(clock, 1.0) * 86400000.0)));
  std::uniform_int_distribution<int> pick(0, 67);
  constexpr int kDraws = 68 * 68 * 68;
  for (int draw = 0; draw < kDraws; ++draw) {
    counter.clear();
    for (int i = 0; i < 3; ++i) counter += alphabetAt(pick(gen));
    if (!tagInUse(head + counter)) break;
  }
  return head + counter;
}

}  // namespace arvena::model
