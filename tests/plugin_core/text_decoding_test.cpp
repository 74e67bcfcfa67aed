/*
 * Covers the steps from raw bytes to lines of text: checking UTF-8, decoding to UTF-8 and
 * splitting at line breaks. Bytes that are not valid UTF-8 are read as Windows Western text, while
 * a byte-order mark selects UTF-16. What cannot be decoded becomes U+FFFD, so the result stays
 * valid UTF-8.
 */
#include "macro/platform/text_decoding.h"

#include <gtest/gtest.h>

namespace arvena::platform {
namespace {

TEST(TextDecoding, Utf8Validity) {
  // The rejected rows include a cut-off sequence, an overlong form, an encoded surrogate, a value
  // above U+10FFFF and a stray continuation byte. "\xE4" stands apart from "che" because the hex
  // escape would otherwise swallow the "c".
  const std::pair<std::string, bool> cases[] = {{"plain", true},
                                                {"Fläche €😀", true},
                                                {"\xC3", false},
                                                {"\xC0\xAF", false},
                                                {"\xED\xA0\x80", false},
                                                {"\xF4\x90\x80\x80", false},
                                                {"\xE4"
                                                 "che",
                                                 false},
                                                {"\x80", false},
                                                {"", true}};
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(isValidUtf8(bytes), valid) << bytes;
}

TEST(TextDecoding, WindowsWesternBytesBecomeUtf8) {
  EXPECT_EQ(decodeText("\x80 \x93quoted\x94 \xFC\xDF"), "€ “quoted” üß");
  EXPECT_EQ(decodeText("\x81"), "\xEF\xBF\xBD");  // unassigned in that code page
  // A byte-order mark with invalid UTF-8 after it still gives valid text.
  EXPECT_TRUE(isValidUtf8(decodeText("\xEF\xBB\xBF\xE4")));
}

// The length 7 is passed explicitly because the data contains zero bytes, at which a plain C
// string would end.
TEST(TextDecoding, BrokenUtf16IsReplacedNotDropped) {
  // A lone high surrogate, then an odd trailing byte.
  const std::string bytes(
      "\xFF\xFE\x00\xD8"
      "a\x00"
      "b",
      7);
  EXPECT_EQ(decodeText(bytes),
            "\xEF\xBF\xBD"
            "a"
            "\xEF\xBF\xBD");
}

// "\r\n" counts as one break and a lone "\r" as another. A break ends a line rather than opening a
// new one, so "a\n" gives one line and "\r\n\r" two empty ones.
TEST(TextDecoding, LineBreaks) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n\n", {"", ""}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\r\n\r", {"", ""}}};
  for (const auto& [text, lines] : cases) EXPECT_EQ(splitLines(text), lines) << text;
}

}  // namespace
}  // namespace arvena::platform
