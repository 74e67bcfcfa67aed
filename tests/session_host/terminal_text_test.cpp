// Text from files printed by the runner: whatever a terminal would act on is shown as an escape,
// everything else as it stands.
#include "workbench/session/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace arvena::testing {
namespace {

using wb::session::terminalText;

TEST(TerminalText, ControlCharactersAreEscapedAndTextIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"Walls", "Walls"},
      {"", ""},
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x88\x9A \xF0\x9F\x8F\xA0",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x88\x9A \xF0\x9F\x8F\xA0"},
      {"a\\b \"q\" 'x' ~", "a\\b \"q\" 'x' ~"},
      {"\x1B[2J", "\\x1B[2J"},
      {"title\x1B]0;owned\x07", "title\\x1B]0;owned\\x07"},
      {"one\ntwo\rthree\tfour", "one\\ntwo\\rthree\\tfour"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
      // C1 controls as UTF-8: U+0085 (next line) and U+009B (control sequence introducer).
      {"a\xC2\x85"
       "b\xC2\x9B"
       "31m",
       "a\\u0085b\\u009B31m"},
      {"\xC2\xA0\xC2\xBF", "\xC2\xA0\xC2\xBF"},  // the first characters after the C1 block
      // Bytes that are not UTF-8: a lone C1 byte, a cut sequence, an overlong ESC, a surrogate.
      {"x\x9B"
       "2J",
       "x\\x9B2J"},
      {"cut \xE2\x88", "cut \\xE2\\x88"},
      {"\xC0\x9B", "\\xC0\\x9B"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xFF", "\\xFF"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(terminalText(text), shown) << shown;
  }
}

}  // namespace
}  // namespace arvena::testing
