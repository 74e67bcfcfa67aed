#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "workbench/geometry/angle_text.h"
#include "workbench/geometry/angles.h"
#include "workbench/geometry/number_text.h"

namespace arvena::wb::geometry {

namespace {

// value of which halfTurn make half a turn, in radians. Multiplied first, as always, so that
// ordinary angles keep their exact value; divided first only where multiplying would overflow.
double toRadians(double value, double halfTurn) {
  const double r = value * kPi / halfTurn;
  return std::isfinite(r) ? r : value / halfTurn * kPi;
}

enum class Mark { none, degrees, minutes, seconds, radians, grads };

// Reads the mark after a number; blanks before it are allowed.
Mark readMark(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  skipBlanks(s, p);
  if (p >= s.size()) return Mark::none;
  const char c = s[p];
  Mark m = Mark::none;
  std::size_t len = 1;
  if (s.substr(p, 2) == "\xC2\xB0" || s.substr(p, 2) == "\xC2\xBA") {
    m = Mark::degrees;
    len = 2;
  } else if (c == 'd' || c == 'D') {
    m = Mark::degrees;
  } else if (c == '\'') {
    m = Mark::minutes;
  } else if (c == '"') {
    m = Mark::seconds;
  } else if (c == 'r' || c == 'R') {
    m = Mark::radians;
  } else if (c == 'g' || c == 'G') {
    m = Mark::grads;
  }
  if (m != Mark::none) pos = p + len;
  return m;
}

// An unsigned angle in degrees-minutes-seconds, radians or grads filling all of s; the result is
// in radians. bareIsDegrees: how to read a single number without a mark.
std::optional<double> readUnsignedAngle(std::string_view s, bool bareIsDegrees, double bareUnit) {
  double parts[3] = {0, 0, 0};
  bool whole[3] = {true, true, true};
  int last = -1;  // slot of the last part read: 0 degrees, 1 minutes, 2 seconds
  int count = 0;
  bool anyMark = false;
  std::size_t pos = 0;
  skipBlanks(s, pos);
  while (pos < s.size()) {
    const auto v = readUnsigned(s, pos);
    if (!v) return std::nullopt;
    const Mark m = readMark(s, pos);
    ++count;
    if (m == Mark::radians || m == Mark::grads) {
      skipBlanks(s, pos);
      if (count != 1 || pos != s.size()) return std::nullopt;
      return m == Mark::radians ? *v : toRadians(*v, 200);
    }
    const int slot = m == Mark::degrees   ? 0
                     : m == Mark::minutes ? 1
                     : m == Mark::seconds ? 2
                                          : last + 1;
    if (m != Mark::none) anyMark = true;
    if (slot <= last || slot > 2) return std::nullopt;
    parts[slot] = *v;
    whole[slot] = std::floor(*v) == *v;
    last = slot;
    skipBlanks(s, pos);
  }
  if (count == 0) return std::nullopt;
  if (count == 1 && !anyMark && !bareIsDegrees) return parts[0] * bareUnit;
  if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
  // A fraction of a degree or minute followed by smaller parts has no meaning.
  if ((last >= 1 && !whole[0]) || (last >= 2 && !whole[1])) return std::nullopt;
  const double deg = parts[0] + parts[1] / 60 + parts[2] / 3600;
  return toRadians(deg, 180);
}

char upper(char c) {
  return char(std::toupper(static_cast<unsigned char>(c)));
}

std::optional<double> readBearing(std::string_view s) {
  const char ns = upper(s.front());
  const char ew = upper(s.back());
  const auto inner = readUnsignedAngle(s.substr(1, s.size() - 2), true, 0);
  if (!inner || *inner > kPi / 2 + 1e-12) return std::nullopt;
  const double a = *inner;
  double dir;
  if (ns == 'N')
    dir = ew == 'E' ? kPi / 2 - a : kPi / 2 + a;
  else
    dir = ew == 'W' ? 1.5 * kPi - a : 1.5 * kPi + a;
  return normalizeAngle(dir);
}

}  // namespace

std::optional<double> parseAngle(std::string_view text, int32_t flags, const savevar& sv) {
  const std::string s = normalizedInput(text);
  if (s.empty()) return std::nullopt;
  if (s.size() >= 2 && (upper(s.front()) == 'N' || upper(s.front()) == 'S') &&
      (upper(s.back()) == 'E' || upper(s.back()) == 'W')) {
    const auto b = readBearing(s);
    if (b && !std::isfinite(*b)) return std::nullopt;
    return b;
  }
  std::size_t pos = 0;
  double sign = 1;
  if (s[0] == '-' || s[0] == '+') {
    sign = s[0] == '-' ? -1 : 1;
    ++pos;
  }
  const bool styleUnit =
      (flags & kBareNumberIsDegrees) == 0 && (sv.angstyl == 4 || sv.angstyl == 5);
  const double bareUnit = sv.angstyl == 4 ? 1.0 : kPi / 200;
  const auto a = readUnsignedAngle(std::string_view(s).substr(pos), !styleUnit, bareUnit);
  // A number too large for a double reads as infinity: it names no angle. Nor does one too large
  // to be written in every style: in grads, the unit of the largest numbers, it must stay finite.
  if (!a || !std::isfinite(*a / kPi * 200)) return std::nullopt;
  return sign * *a;
}

}  // namespace arvena::wb::geometry
