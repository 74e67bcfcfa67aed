#include "workbench/geometry/text_increment.h"

namespace arvena::wb::geometry {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isCounting(char c) {
  return isDigit(c) || isLower(c) || isUpper(c);
}

// The first value of a character's kind, and the character inserted when a carry runs past it.
char firstOf(char c) {
  return isDigit(c) ? '0' : isLower(c) ? 'a' : 'A';
}
char leadOf(char c) {
  return isDigit(c) ? '1' : isLower(c) ? 'a' : 'A';
}
char lastOf(char c) {
  return isDigit(c) ? '9' : isLower(c) ? 'z' : 'Z';
}

}  // namespace

std::string incrementText(std::string_view text) {
  std::string s(text);
  if (s.empty() || !isCounting(s.back())) return s + "1";
  std::size_t i = s.size();
  while (i > 0 && isCounting(s[i - 1])) {
    char& c = s[i - 1];
    if (c != lastOf(c)) {
      ++c;
      return s;
    }
    c = firstOf(c);
    --i;
  }
  // The carry ran past the first character of the run.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(i), leadOf(s[i]));
  return s;
}

}  // namespace arvena::wb::geometry
