/*
 * Provides the number-level text work for writing and reading lengths: fixed-place output, input
 * clean-up and cursor-based readers. The readers take unsigned numbers only and move pos only when
 * they succeed, which lets callers try alternatives.
 */
#include "workbench/geometry/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace arvena::wb::geometry {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string fixedText(double v, int places, bool trimZeros) {
  if (!std::isfinite(v)) v = 0;
  if (places < 0) places = 0;
  if (places > 12) places = 12;
  // Very large values need every digit: size the text first.
  const int n = std::snprintf(nullptr, 0, "%.*f", places, v);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%.*f", places, v);
  s.resize(static_cast<std::size_t>(n));
  // Without the check for a point, trimming would turn "100" written with 0 places into "1".
  if (trimZeros && s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // "-0", "-0.00": a value that rounds to zero is written without a sign.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string normalizedInput(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string s(text.substr(first, last - first + 1));
  // A lone comma is taken as a decimal point, so "3,5" becomes "3.5" and "1,234" becomes "1.234".
  // With a "." present or several commas the text stays as it is.
  if (s.find('.') == std::string::npos) {
    const auto comma = s.find(',');
    if (comma != std::string::npos && s.find(',', comma + 1) == std::string::npos) s[comma] = '.';
  }
  return s;
}

std::optional<double> readUnsigned(std::string_view s, std::size_t& pos) {
  std::size_t end = pos;
  std::size_t digits = 0;
  while (end < s.size() && isDigit(s[end])) ++end, ++digits;
  if (end < s.size() && s[end] == '.') {
    ++end;
    while (end < s.size() && isDigit(s[end])) ++end, ++digits;
  }
  // Refuses a "." with no digits around it.
  if (digits == 0) return std::nullopt;
  std::string piece(s.substr(pos, end - pos));
  // A number written "12." or ".5" is read as "12.0" or "0.5".
  if (piece.back() == '.') piece += '0';
  if (piece.front() == '.') piece.insert(piece.begin(), '0');
  double v = 0;
  const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
  // A number too large for a double is refused, and pos stays where it was.
  if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  pos = end;
  return v;
}

std::optional<double> readWhole(std::string_view s, std::size_t& pos) {
  std::size_t end = pos;
  while (end < s.size() && isDigit(s[end])) ++end;
  if (end == pos) return std::nullopt;
  // Reading into a double lets long digit runs through without integer overflow, though beyond
  // 2^53 the value may be rounded.
  double v = 0;
  const auto r = std::from_chars(s.data() + pos, s.data() + end, v);
  if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  pos = end;
  return v;
}

void skipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

}  // namespace arvena::wb::geometry
