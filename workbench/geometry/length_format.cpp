/*
 * Turns a length in drawing units into text in the form the scale type selects. formatLength
 * strips the sign, has magnitudeText write the magnitude, and puts the sign back only if the text
 * shows a nonzero digit. Magnitudes above kLargest skip the per-type forms and become a whole
 * number of scaleTypeUnit followed by unitMark, so the switches in those two functions must group
 * the scale types alike.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "workbench/geometry/length_text.h"
#include "workbench/geometry/number_text.h"

namespace arvena::wb::geometry {

namespace {

// Beyond this magnitude (about 26 million miles) whole-unit arithmetic would overflow; such values
// are written as whole numbers of the scale type's unit.
constexpr double kLargest = 1e15;

struct Fraction {
  int64_t num;
  int64_t den;
};

// n/32 in lowest terms.
Fraction reduced32(int64_t n) {
  // Halves both parts while the numerator is even: 24/32 becomes 12/16, 6/8, then 3/4. Callers
  // pass 1 to 31, so the denominator never drops below 2.
  Fraction f{n, 32};
  while (f.num > 0 && f.num % 2 == 0) {
    f.num /= 2;
    f.den /= 2;
  }
  return f;
}

std::string fractionText(int64_t n32) {
  const Fraction f = reduced32(n32);
  return std::to_string(f.num) + "/" + std::to_string(f.den);
}

// Feet, inches and 1/32 fractions (scale type 0).
std::string feetInchesFractions(double mag, const savevar& sv) {
  // Rounding to whole units before splitting lets the carry reach the feet: 383.6 becomes 384 and
  // prints as 1'-0", not 0'-12". For 4816, feet is 12 and rem is 208, which is 6 inches and 16/32.
  const auto n = static_cast<int64_t>(std::llround(mag));
  const int64_t feet = n / 384;
  const int64_t rem = n % 384;
  std::string s = std::to_string(feet) + "'-" + std::to_string(rem / 32);
  if (rem % 32 != 0) {
    s += sv.fraction ? ' ' : '-';
    s += fractionText(rem % 32);
  }
  return s + "\"";
}

// Inches and 1/32 fractions (scale type 4).
std::string inchesFractions(double mag, const savevar& sv) {
  const auto n = static_cast<int64_t>(std::llround(mag));
  const int64_t inches = n / 32;
  const int64_t frac = n % 32;
  if (frac == 0) return std::to_string(inches) + "\"";
  // Below one inch the fraction stands alone, without a leading zero.
  if (inches == 0) return fractionText(frac) + "\"";
  std::string s = std::to_string(inches);
  s += sv.fraction ? ' ' : '-';
  return s + fractionText(frac) + "\"";
}

// Feet and inches to the hundredth (scale type 1).
std::string feetDecimalInches(double mag) {
  // Counts whole hundredths of an inch, 1200 to the foot, so rounding carries here too: 383.9
  // units give 1200 and print as 1'-0". For 4816 units h is 15050, which splits into 12 feet and
  // 650 hundredths, or 6.5 inches.
  const auto h = static_cast<int64_t>(std::llround(mag / kUnitsPerInch * 100));
  const int64_t feet = h / 1200;
  const int64_t rem = h % 1200;
  return std::to_string(feet) + "'-" + fixedText(double(rem) / 100, 2, true) + "\"";
}

std::string metric(double value, int places, bool trim, const char* unit, bool showUnits) {
  std::string s = fixedText(value, places, trim);
  if (showUnits) s += std::string(" ") + unit;
  return s;
}

int metricPlaces(const savevar& sv) {
  return sv.dimdecpl < 0 ? 0 : sv.dimdecpl > 9 ? 9 : sv.dimdecpl;
}

std::string magnitudeText(double mag, const savevar& sv, bool showUnits) {
  switch (sv.scaletype) {
    case 1:
      return feetDecimalInches(mag);
    case 2:
      return fixedText(mag / kUnitsPerFoot, 3, true) + "'";
    case 3:
      return metric(mag / kUnitsPerMetre, metricPlaces(sv), false, "m", showUnits);
    case 4:
      return inchesFractions(mag, sv);
    case 5:
      return fixedText(mag / kUnitsPerInch, 3, true) + "\"";
    case 6:
      return metric(mag / kUnitsPerMetre * 100, metricPlaces(sv), false, "cm", showUnits);
    case 7:
      return metric(mag / kUnitsPerMetre * 1000, metricPlaces(sv), false, "mm", showUnits);
    case 8:
      return metric(mag / kUnitsPerMetre, 2, false, "m", showUnits);
    case 9:
      return metric(mag / kUnitsPerMetre, 3, false, "m", showUnits);
    case 10:
      return metric(mag / kUnitsPerMetre, 4, false, "m", showUnits);
    // Catches type 0 and any unknown type; scaleTypeUnit and unitMark likewise fall back to feet.
    default:
      return feetInchesFractions(mag, sv);
  }
}

// The mark written after a whole number of the scale type's unit.
std::string unitMark(int32_t scaletype, bool showUnits) {
  switch (scaletype) {
    case 3:
    case 8:
    case 9:
    case 10:
      return showUnits ? " m" : "";
    case 4:
    case 5:
      return "\"";
    case 6:
      return showUnits ? " cm" : "";
    case 7:
      return showUnits ? " mm" : "";
    default:
      return "'";
  }
}

}  // namespace

// parseLength also uses this for a lone number without a unit, so a change here alters both what
// is written and what is read.
double scaleTypeUnit(int32_t scaletype) {
  switch (scaletype) {
    case 3:
    case 8:
    case 9:
    case 10:
      return kUnitsPerMetre;
    case 4:
    case 5:
      return kUnitsPerInch;
    case 6:
      return kUnitsPerMetre / 100;
    case 7:
      return kUnitsPerMetre / 1000;
    default:
      return kUnitsPerFoot;
  }
}

std::string formatLength(double dis, const savevar& sv, bool showUnits) {
  // NaN and infinity are written as zero.
  if (!std::isfinite(dis)) dis = 0;
  const double mag = std::abs(dis);
  if (mag > kLargest) {
    const std::string body = fixedText(mag / scaleTypeUnit(sv.scaletype), 0, true);
    return std::string(dis < 0 ? "-" : "") + body + unitMark(sv.scaletype, showUnits);
  }
  const std::string body = magnitudeText(mag, sv, showUnits);
  // No sign on a value that is written as zero.
  const bool negative = dis < 0 && body.find_first_of("123456789") != std::string::npos;
  return negative ? "-" + body : body;
}

}  // namespace arvena::wb::geometry
