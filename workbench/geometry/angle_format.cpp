#include <cmath>
#include <cstdint>
#include <string>

#include "workbench/geometry/angle_text.h"
#include "workbench/geometry/angles.h"
#include "workbench/geometry/number_text.h"

namespace arvena::wb::geometry {

namespace {

constexpr const char* kDegreeMark = "\xC2\xB0";

// Beyond this many degrees whole seconds no longer fit exactly in a double.
constexpr double kLargestDegrees = 1e12;

// Degrees, minutes and whole seconds of a non-negative number of degrees.
std::string degMinSec(double degrees) {
  if (degrees > kLargestDegrees) return fixedText(degrees, 0, true) + kDegreeMark;
  const auto total = static_cast<int64_t>(std::llround(degrees * 3600));
  return std::to_string(total / 3600) + kDegreeMark + std::to_string(total / 60 % 60) + "'" +
         std::to_string(total % 60) + "\"";
}

// N/S, the angle from that axis, E/W.
std::string bearing(double ang) {
  // Work in whole seconds of the direction so that the quadrant and the text agree after rounding.
  const auto full = static_cast<int64_t>(360 * 3600);
  int64_t s = std::llround(normalizeAngle(ang) * 180 / kPi * 3600) % full;
  const int64_t quarter = 90 * 3600;
  const char* ns;
  const char* ew;
  int64_t off;
  if (s <= quarter) {
    ns = "N", ew = "E", off = quarter - s;
  } else if (s <= 2 * quarter) {
    ns = "N", ew = "W", off = s - quarter;
  } else if (s < 3 * quarter) {
    ns = "S", ew = "W", off = 3 * quarter - s;
  } else {
    ns = "S", ew = "E", off = s - 3 * quarter;
  }
  return std::string(ns) + " " + degMinSec(double(off) / 3600) + " " + ew;
}

std::string signedText(double value, const std::string& magnitude) {
  const bool zero = magnitude.find_first_of("123456789") == std::string::npos;
  return std::string(value < 0 && !zero ? "-" : "") + magnitude;
}

}  // namespace

std::string formatAngle(double ang, const savevar& sv) {
  if (!std::isfinite(ang)) ang = 0;
  // Divided first: near the largest doubles, multiplying first would overflow to infinity.
  const double deg = ang / kPi * 180;
  switch (sv.angstyl) {
    case 1:
      return signedText(deg, fixedText(std::abs(deg), 2, false) + kDegreeMark);
    case 2:
      return bearing(ang);
    case 3:
      return fixedText(deg, 6, true);
    case 4:
      return fixedText(ang, 6, true) + "r";
    case 5:
      return fixedText(ang / kPi * 200, 4, true) + "g";
    default:
      return signedText(deg, degMinSec(std::abs(deg)));
  }
}

}  // namespace arvena::wb::geometry
