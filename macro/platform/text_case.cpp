/*
 * Decodes and encodes single UTF-8 characters by hand and maps their case through the system or
 * utf8proc. A caller can walk a text by adding the length from decodeCharacter to its position,
 * map the code point and append the result. The value -1 for an invalid byte has to be handled
 * before appendCharacter, which does not check its argument.
 */
#include "macro/platform/text_case.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <utf8proc.h>
#endif

namespace arvena::platform {

namespace {

#ifdef _WIN32
// One character through LCMapStringEx; a character the system maps to more or fewer than one
// character (or not at all) stays as it is, as a simple mapping does.
std::int32_t mapped(std::int32_t cp, DWORD flags) {
  // Values that are not characters, including the -1 from decodeCharacter, come back unchanged and
  // never reach the UTF-16 split below.
  if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return cp;
  wchar_t in[2];
  int n = 1;
  if (cp < 0x10000) {
    in[0] = static_cast<wchar_t>(cp);
  } else {
    // U+10428 leaves 0x428 after the subtraction: the upper bits give 0xD801, the lower ten
    // 0xDC28.
    in[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
    in[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    n = 2;
  }
  wchar_t out[4];
  const int m = LCMapStringEx(LOCALE_NAME_INVARIANT, flags, in, n, out, 4, nullptr, nullptr, 0);
  // One unit is a whole character only if it is not a surrogate; two units count only as a proper
  // pair. Other results, including 0 for a failed call, fall through to the unchanged character.
  if (m == 1 && (out[0] < 0xD800 || out[0] > 0xDFFF)) return out[0];
  if (m == 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF && out[1] >= 0xDC00 && out[1] <= 0xDFFF)
    return 0x10000 + ((out[0] - 0xD800) << 10) + (out[1] - 0xDC00);
  return cp;
}
#endif

}  // namespace

std::size_t decodeCharacter(std::string_view text, std::size_t at, std::int32_t& cp) {
  // The position must lie inside the text; it is not checked here.
  const auto c = static_cast<unsigned char>(text[at]);
  std::size_t len = 0;
  std::int32_t v = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    v = c & 0x07;
  }
  // A stray continuation byte or a lead byte from 0xF8 up leaves len at 0. The size test comes
  // before the loop, so a character cut off at the end is not read past.
  bool ok = len != 0 && at + len <= text.size();
  for (std::size_t k = 1; ok && k < len; ++k) {
    const auto d = static_cast<unsigned char>(text[at + k]);
    ok = (d & 0xC0) == 0x80;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    v = (v << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not UTF-8.
  if (!ok || (len == 2 && v < 0x80) || (len == 3 && v < 0x800) || (len == 4 && v < 0x10000) ||
      (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) {
    cp = -1;
    // Stepping a single byte lets the caller find the next valid character even inside a broken
    // sequence.
    return 1;
  }
  cp = v;
  return len;
}

void appendCharacter(std::string& out, std::int32_t cp) {
  const auto u = static_cast<std::uint32_t>(cp);
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

std::int32_t lowerCaseOf(std::int32_t cp) {
#ifdef _WIN32
  return mapped(cp, LCMAP_LOWERCASE);
#else
  return utf8proc_tolower(cp);
#endif
}

std::int32_t upperCaseOf(std::int32_t cp) {
#ifdef _WIN32
  return mapped(cp, LCMAP_UPPERCASE);
#else
  return utf8proc_toupper(cp);
#endif
}

}  // namespace arvena::platform
