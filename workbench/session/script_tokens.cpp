/*
 * Breaks script text into words and reads numbers from them. splitOutsideQuotes cuts text into
 * parts but leaves quotes and escapes as written, so that TokenLine can still resolve them in each
 * part. TokenLine does its splitting in the constructor; check error() before using the words,
 * because those found ahead of a mistake stay in the list.
 */
#include "workbench/session/script_tokens.h"

#include <charconv>
#include <cmath>

namespace arvena::wb::session {

namespace {
// Carriage return counts as a blank, so Windows line ends need no handling of their own.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

TokenLine::TokenLine(std::string_view text) : text_(text) {
  std::size_t i = 0;
  const std::size_t n = text_.size();
  while (i < n) {
    while (i < n && isBlank(text_[i])) ++i;
    if (i >= n) break;
    Token t;
    t.begin = i;
    if (text_[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = text_[i];
        if (c == '"') {
          closed = true;
          ++i;
          break;
        }
        if (c == '\\') {
          // A backslash as the very last character leaves closed false and is reported as an
          // unclosed quote.
          if (i + 1 >= n) break;
          const char e = text_[i + 1];
          switch (e) {
            case '"':
              t.text += '"';
              break;
            case '\\':
              t.text += '\\';
              break;
            case 'n':
              t.text += '\n';
              break;
            case 'r':
              t.text += '\r';
              break;
            case 't':
              t.text += '\t';
              break;
            default:
              error_ = std::string("unknown escape \\") + e + " in a quoted text";
              return;
          }
          i += 2;
          continue;
        }
        t.text += c;
        ++i;
      }
      if (!closed) {
        error_ = "a quoted text is not closed";
        return;
      }
      // Steps of one line are separated by semicolons, which may follow a quote directly.
      if (i < n && !isBlank(text_[i]) && text_[i] != ';') {
        error_ = "a quoted text must be followed by a blank or a semicolon";
        return;
      }
    } else {
      while (i < n && !isBlank(text_[i])) t.text += text_[i++];
    }
    t.end = i;
    tokens_.push_back(std::move(t));
  }
}

std::optional<std::string> TokenLine::rest(std::size_t i) const {
  if (i >= tokens_.size()) return std::string();
  // A quoted word comes back with its escapes resolved, an unquoted value exactly as written,
  // inner blanks included.
  if (tokens_[i].quoted) {
    if (i + 1 != tokens_.size()) return std::nullopt;
    return tokens_[i].text;
  }
  std::size_t b = tokens_[i].begin;
  std::size_t e = text_.size();
  while (e > b && isBlank(text_[e - 1])) --e;
  return text_.substr(b, e - b);
}

std::vector<std::string> splitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string cur;
  bool inQuote = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuote && c == '\\' && i + 1 < text.size()) {
      // Both characters of an escape are copied together, so that \" does not end the quote:
      // "a\";b";c gives "a\";b" and c.
      cur += c;
      cur += text[++i];
      continue;
    }
    if (c == '"') inQuote = !inQuote;
    if (c == separator && !inQuote) {
      parts.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  // Added even when empty: an empty text gives one empty part, and a; gives two.
  parts.push_back(std::move(cur));
  return parts;
}

std::optional<double> parseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // std::from_chars takes no leading plus, so it is removed here. A minus after it is refused, or
  // +-5 would pass as -5.
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-') return std::nullopt;
  }
  double v = 0.0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars accepts inf and nan, hence the isfinite test; the end test refuses 1.5x.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::int32_t> parseInteger(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-') return std::nullopt;
  }
  std::int32_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // 12.0 stops at the point and 3000000000 does not fit in 32 bits; both give nothing.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string quotedWord(std::string_view word) {
  if (word.size() <= kQuotedWordLimit) return "\"" + std::string(word) + "\"";
  // The limit counts bytes, and word[cut] is the first byte left out. If a two-byte character
  // occupies bytes 59 and 60, cut moves back to 59 and the whole character goes.
  std::size_t cut = kQuotedWordLimit;
  // Back off UTF-8 continuation bytes so that no character is split.
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(word.substr(0, cut)) + "\xE2\x80\xA6\"";
}

}  // namespace arvena::wb::session
