/*
 * Reads a typed length into drawing units, or refuses the whole text. parseLength normalizes the
 * input and takes off the sign, readTerms splits the rest into number and unit pairs, and
 * parseLength then checks the order of the units and adds the terms up. The small readers share a
 * cursor that they advance only on success, so a caller can try one form and fall back to another
 * from the same place.
 */
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/geometry/length_text.h"
#include "workbench/geometry/number_text.h"

namespace arvena::wb::geometry {

namespace {

enum class System { none, imperial, metric };

struct Unit {
  std::string_view name;
  double size;  // drawing units
  System system;
};

// Names are lower case because readUnit lowers the typed word before comparing. It compares whole
// words, so "m" cannot match the start of "mm" and the order of entries does not matter.
constexpr std::array<Unit, 12> kUnits = {{
    {"'", kUnitsPerFoot, System::imperial},
    {"ft", kUnitsPerFoot, System::imperial},
    {"foot", kUnitsPerFoot, System::imperial},
    {"feet", kUnitsPerFoot, System::imperial},
    {"\"", kUnitsPerInch, System::imperial},
    {"in", kUnitsPerInch, System::imperial},
    {"inch", kUnitsPerInch, System::imperial},
    {"inches", kUnitsPerInch, System::imperial},
    {"m", kUnitsPerMetre, System::metric},
    {"cm", kUnitsPerMetre / 100, System::metric},
    {"mm", kUnitsPerMetre / 1000, System::metric},
    {"km", kUnitsPerMetre * 1000, System::metric},
}};

// A null unit means that none was typed; parseLength decides what it stands for.
struct Term {
  double value = 0;
  const Unit* unit = nullptr;
};

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A fraction "a/b" of whole numbers at pos.
std::optional<double> readFraction(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  const auto num = readWhole(s, p);
  if (!num || p >= s.size() || s[p] != '/') return std::nullopt;
  ++p;
  const auto den = readWhole(s, p);
  if (!den || *den == 0) return std::nullopt;
  pos = p;
  return *num / *den;
}

// A number: "12", "12.5", "1/2", or a whole number and a fraction joined by blanks or "-".
std::optional<double> readMagnitude(std::string_view s, std::size_t& pos) {
  // The fraction has to be tried first, or "1/2" would be read as 1 with "/2" left over. For "1/0"
  // this fails, 1 is read, and readTerms then refuses the "/" as a unit.
  if (const auto f = readFraction(s, pos)) return f;
  std::size_t p = pos;
  const auto whole = readUnsigned(s, p);
  if (!whole) return std::nullopt;
  // Only a whole number can take a fraction: "6 1/2" and "6-1/2" both give 6.5, while "6.5 1/2"
  // stops after 6.5 and is refused later for lack of a unit.
  if (std::floor(*whole) == *whole && p < s.size() && (s[p] == ' ' || s[p] == '-')) {
    std::size_t q = p;
    if (s[q] == '-') {
      ++q;
    } else {
      skipBlanks(s, q);
      if (q < s.size() && s[q] == '-')
        ++q;  // "6 -1/2" is not a mixed number
      else if (const auto f = readFraction(s, q)) {
        pos = q;
        return *whole + *f;
      }
      // Steps back to just after the number, so in "12 ft" the blank and the unit are left for
      // readTerms.
      pos = p;
      return whole;
    }
    if (const auto f = readFraction(s, q)) {
      pos = q;
      return *whole + *f;
    }
  }
  pos = p;
  return whole;
}

const Unit* readUnit(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return nullptr;
  std::string word;
  std::size_t p = pos;
  if (s[p] == '\'' || s[p] == '"') {
    word = s[p];
    ++p;
  } else {
    while (p < s.size() && isLetter(s[p]))
      word += char(std::tolower(static_cast<unsigned char>(s[p++])));
  }
  for (const Unit& u : kUnits) {
    if (u.name == word) {
      pos = p;
      return &u;
    }
  }
  return nullptr;
}

// Splits the text into terms; nothing when anything in it is not part of a term.
std::optional<std::vector<Term>> readTerms(std::string_view s, std::size_t pos) {
  std::vector<Term> terms;
  while (true) {
    skipBlanks(s, pos);
    Term t;
    const auto mag = readMagnitude(s, pos);
    if (!mag) return std::nullopt;
    t.value = *mag;
    skipBlanks(s, pos);
    // A digit, "." or "-" here starts the next term or a separator; any other character must begin
    // a known unit.
    if (pos < s.size() && s[pos] != '-' && !(s[pos] >= '0' && s[pos] <= '9') && s[pos] != '.') {
      t.unit = readUnit(s, pos);
      if (!t.unit) return std::nullopt;
    }
    terms.push_back(t);
    if (terms.size() > 3) return std::nullopt;
    skipBlanks(s, pos);
    // The only successful exit, reached right after a complete term, so empty text or a trailing
    // "-" as in "12'-" is refused.
    if (pos >= s.size()) return terms;
    // A "-" after a unit separates feet from inches ("12'-6"); between two numbers it is not
    // a separator.
    if (s[pos] == '-') {
      if (!t.unit) return std::nullopt;
      ++pos;
    } else if (!t.unit) {
      return std::nullopt;
    }
  }
}

}  // namespace

// The sign covers the whole sum: "-12'6" gives -(12 * 384 + 6 * 32) = -4800.
std::optional<double> parseLength(std::string_view text, const savevar& sv) {
  const std::string s = normalizedInput(text);
  std::size_t pos = 0;
  double sign = 1;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
    sign = s[pos] == '-' ? -1 : 1;
    ++pos;
  }
  const auto terms = readTerms(s, pos);
  if (!terms || terms->empty()) return std::nullopt;

  static const Unit kInch{"\"", kUnitsPerInch, System::imperial};
  double total = 0;
  const Unit* previous = nullptr;
  for (std::size_t i = 0; i < terms->size(); ++i) {
    const Term& t = (*terms)[i];
    const Unit* unit = t.unit;
    if (!unit) {
      // A lone number takes the drawing's unit; a last bare number after feet is inches.
      if (terms->size() == 1) {
        total = t.value * scaleTypeUnit(sv.scaletype);
        break;
      }
      if (i + 1 != terms->size() || !previous || previous->size != kUnitsPerFoot)
        return std::nullopt;
      unit = &kInch;
    }
    // Sizes must strictly fall, so "6in 12ft" and "1ft 2ft" are refused, as is mixing systems in
    // "1m 6in".
    if (previous && (unit->system != previous->system || unit->size >= previous->size)) {
      return std::nullopt;
    }
    total += t.value * unit->size;
    previous = unit;
  }
  total *= sign;
  // Very large typed numbers can overflow once multiplied by the unit size.
  if (!std::isfinite(total)) return std::nullopt;
  return total;
}

}  // namespace arvena::wb::geometry
