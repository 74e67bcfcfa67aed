/*
 * Walks the bytes of the text once, left to right, and builds a printable copy. ASCII is judged
 * byte by byte, while longer sequences are first decoded by utf8proc.
 */
#include "workbench/session/terminal_text.h"

#include <utf8proc.h>

#include <cstdio>

namespace arvena::wb::session {

namespace {

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%0*X", prefix, digits, value);
  out += buf;
}

}  // namespace

std::string terminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      if (c == '\t') {
        out += "\\t";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c < 0x20 || c == 0x7F) {
        appendHex(out, "\\x", c, 2);
      } else {
        out += static_cast<char>(c);
      }
      ++at;
      continue;
    }
    utf8proc_int32_t cp = -1;
    const utf8proc_ssize_t n =
        utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
    // A bad byte moves the walk on by one, so decoding resumes at the very next byte: C3 41 gives
    // \xC3 and then A.
    if (n <= 0) {
      appendHex(out, "\\x", c, 2);  // not part of well-formed UTF-8: shown byte by byte
      ++at;
      continue;
    }
    if (cp >= 0x80 && cp <= 0x9F) {
      appendHex(out, "\\u", static_cast<unsigned>(cp), 4);
    } else {
      out.append(text.substr(at, static_cast<std::size_t>(n)));
    }
    at += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace arvena::wb::session
