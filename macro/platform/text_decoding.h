// Turning the bytes of a text file that users may edit into UTF-8: a byte-order mark (UTF-8,
// UTF-16 little or big endian) decides the encoding; without one, text that is valid UTF-8 is
// taken as it is, and anything else is read in the Windows Western code page (1252), the encoding
// such files were written in by older editors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arvena::platform {

std::string decodeText(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

// The encodings decodeText tells apart, in the order it decides between them.
enum class TextEncoding { Utf8WithMark, Utf16Le, Utf16Be, Utf8, WindowsWestern };

// The encoding decodeText reads the bytes in.
TextEncoding detectEncoding(std::string_view bytes);

// UTF-8 text in the given encoding, with its byte-order mark where the encoding has one; nothing
// when the text is not UTF-8 or holds a character the encoding cannot store. For text decoded from
// bytes, encodeText(decodeText(bytes), detectEncoding(bytes)) gives the same bytes back exactly
// when decoding lost nothing.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding);

// Splits at CR LF, LF or CR. A final line break does not start another line.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace arvena::platform
