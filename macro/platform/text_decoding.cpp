/*
 * Finds the encoding of a text's bytes, turns them into UTF-8 and can write UTF-8 back in a chosen
 * encoding. decodeText branches on the result of detectEncoding, so the two agree on how bytes are
 * read. nextCodePoint is the strict UTF-8 step behind both isValidUtf8 and the converting part of
 * encodeText. Decoding replaces what it cannot read with U+FFFD, whereas converting to UTF-16 or
 * code page 1252 gives up on the first character it cannot handle.
 */
#include "macro/platform/text_decoding.h"

#include <cstdint>
#include <iterator>
#include <optional>

namespace arvena::platform {

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The code point starting at bytes[i], advancing i past it; nothing when the bytes there are not
// UTF-8 (overlong forms, surrogates and values past the last code point are not).
std::optional<std::uint32_t> nextCodePoint(std::string_view bytes, std::size_t& i) {
  // The caller must ensure that i is inside bytes. On failure i stays where it was.
  const auto c = static_cast<unsigned char>(bytes[i]);
  std::size_t len = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    return std::nullopt;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end is refused
  // without reading beyond it.
  if (i + len > bytes.size()) return std::nullopt;
  for (std::size_t k = 1; k < len; ++k) {
    const auto d = static_cast<unsigned char>(bytes[i + k]);
    if ((d & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (d & 0x3F);
  }
  // The bytes C0 AF would give 0x2F, which fits in one byte, so the two-byte form is refused.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    return std::nullopt;
  i += len;
  return cp;
}

// Stands in for undecodable input and also marks the unassigned positions of the code page table
// below.
constexpr std::uint32_t kReplacement = 0xFFFD;

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  // Rounds down, so an odd last byte is left out of the loop and handled after it.
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const std::uint32_t v = unit(i + 1);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // The units D83D DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        // Skips the second half of the pair; the loop's own increment skips the first.
        ++i;
        continue;
      }
    }
    // A surrogate without its partner is replaced alone, and the unit after it is still decoded in
    // its own right.
    appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
  }
  if (bytes.size() % 2) appendUtf8(out, kReplacement);  // a lone trailing byte
  return out;
}

// Code page 1252 positions 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

std::string fromCp1252(std::string_view bytes) {
  std::string out;
  // Only an estimate: bytes from 0x80 up grow to two or three bytes, and the string grows further
  // if needed.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // Byte 0x80 takes entry 0, U+20AC, while 0xE9 is outside the table's range and becomes U+00E9
    // directly.
    if (c >= 0x80 && c < 0xA0)
      appendUtf8(out, kCp1252High[c - 0x80]);
    else
      appendUtf8(out, c);
  }
  return out;
}

void appendUtf16(std::string& out, std::uint32_t cp, bool bigEndian) {
  auto unit = [&](std::uint32_t u) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    // The reverse of the pairing in fromUtf16: U+1F600 becomes D83D and DE00, written as 3D D8 00
    // DE in little endian.
    unit(0xD800 + ((cp - 0x10000) >> 10));
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

// The code page 1252 byte of a code point; nothing when the page has none.
std::optional<char> toCp1252(std::uint32_t cp) {
  // Code points 0x80 to 0x9F are left out because the page uses those bytes for other characters.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // U+FFFD is excluded from the match, or it would be stored as the unassigned byte 0x81.
  for (std::size_t k = 0; k < std::size(kCp1252High); ++k)
    if (kCp1252High[k] == cp && cp != kReplacement) return static_cast<char>(0x80 + k);
  return std::nullopt;
}

}  // namespace

// Empty input counts as valid.
bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size())
    if (!nextCodePoint(bytes, i)) return false;
  return true;
}

TextEncoding detectEncoding(std::string_view bytes) {
  // The marks come before the validity test: the UTF-8 mark is itself valid UTF-8 and would be
  // reported as plain Utf8, and the UTF-16 marks are not and would lead to code page 1252. Inputs
  // shorter than a mark simply compare unequal.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::Utf8WithMark;
  if (bytes.substr(0, 2) == "\xFF\xFE") return TextEncoding::Utf16Le;
  if (bytes.substr(0, 2) == "\xFE\xFF") return TextEncoding::Utf16Be;
  return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::WindowsWestern;
}

std::string decodeText(std::string_view bytes) {
  switch (detectEncoding(bytes)) {
    case TextEncoding::Utf8WithMark: {
      const std::string_view rest = bytes.substr(3);
      // The mark alone is not trusted; if the remaining bytes are not UTF-8, they are read as code
      // page 1252.
      return isValidUtf8(rest) ? std::string(rest) : fromCp1252(rest);
    }
    case TextEncoding::Utf16Le:
      return fromUtf16(bytes.substr(2), false);
    case TextEncoding::Utf16Be:
      return fromUtf16(bytes.substr(2), true);
    case TextEncoding::Utf8:
      return std::string(bytes);
    case TextEncoding::WindowsWestern:
      break;
  }
  return fromCp1252(bytes);
}

std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return std::string(text);
  if (encoding == TextEncoding::Utf8WithMark) return "\xEF\xBB\xBF" + std::string(text);
  const bool utf16 = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
  const bool bigEndian = encoding == TextEncoding::Utf16Be;
  std::string out;
  // Enough for the whole result: a UTF-8 byte yields at most two bytes of UTF-16, with two more
  // for the mark, and code page 1252 needs one byte per character.
  out.reserve(utf16 ? 2 * text.size() + 2 : text.size());
  // Written through the same routine as the text, U+FEFF comes out as FF FE or FE FF to match the
  // byte order.
  if (utf16) appendUtf16(out, 0xFEFF, bigEndian);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto cp = nextCodePoint(text, i);
    if (!cp) return std::nullopt;
    if (utf16) {
      appendUtf16(out, *cp, bigEndian);
    } else {
      const auto byte = toCp1252(*cp);
      // One character without a place in the page discards the whole result, so a caller does not
      // receive a partly converted text.
      if (!byte) return std::nullopt;
      out.push_back(*byte);
    }
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF is stepped over as one break, while "a\n\nb" gives three lines with an empty one in
      // the middle.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Adds text after the last break: "a\nb" gives two lines, "a\n" just one, and empty text none.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace arvena::platform
