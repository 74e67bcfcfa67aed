// Splitting a script line into words: blanks separate words, double quotes keep blanks and
// semicolons inside one word (with \" \\ \n \r \t escapes), and a value may run to the end of the
// line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arvena::wb::session {

struct Token {
  std::string text;  // without quotes, escapes resolved
  bool quoted = false;
  std::size_t begin = 0;  // offsets of the word in the line as written
  std::size_t end = 0;
};

class TokenLine {
 public:
  // Splits text; error() tells about an unterminated quote or a bad escape.
  explicit TokenLine(std::string_view text);

  const std::string& error() const { return error_; }
  std::size_t size() const { return tokens_.size(); }
  const Token& operator[](std::size_t i) const { return tokens_[i]; }
  bool empty() const { return tokens_.empty(); }

  // The value that starts at word i and runs to the end of the line: one quoted word as it stands,
  // or the line's remaining text with blanks at both ends removed. Nothing when a quoted word is
  // followed by more words (the caller reports it).
  std::optional<std::string> rest(std::size_t i) const;

 private:
  std::string text_;
  std::vector<Token> tokens_;
  std::string error_;
};

// Splits text at semicolons that are not inside double quotes.
std::vector<std::string> splitOutsideQuotes(std::string_view text, char separator);

// Whole-word numbers, locale-independent; nothing for partial or non-finite numbers.
std::optional<double> parseNumber(std::string_view s);
std::optional<std::int32_t> parseInteger(std::string_view s);

// ASCII case-insensitive comparison.
bool sameWord(std::string_view a, std::string_view b);

// A word of the script in double quotes for a message. Words longer than kQuotedWordLimit
// characters are cut there (at a character boundary) and end in "…", so that a huge word does not
// flood the message.
constexpr std::size_t kQuotedWordLimit = 60;
std::string quotedWord(std::string_view word);

}  // namespace arvena::wb::session
