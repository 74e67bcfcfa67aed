// The drawing file's bytes: a whole drawing encoded into them and decoded back. The layout is
// described in docs/drawing-file.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace arvena::wb {

class Document;

namespace files {

inline constexpr char kDrawingMagic[8] = {'A', 'R', 'V', 'D', 'W', 'G', '\r', '\x1a'};
inline constexpr uint32_t kDrawingFormatVersion = 1;

// The drawing's bytes: saved variables, ordinary and symbol layers, the drawing's attributes,
// entities with their attributes and vertices. Scratch layers and what lies on them are left out.
std::string encodeDrawing(Document& doc);

// The same without the view and the counters of identifiers to hand out next, which change when
// nothing drawn does (a zoom; an entity made and removed again): equal bytes for drawings whose
// contents are equal, for telling whether a drawing changed. Not a file: it cannot be decoded.
std::string encodeDrawingContents(Document& doc);

// Fills `into` (a fresh document) from the bytes; on failure says what is wrong and leaves
// `into` in an unspecified state (the caller throws it away).
bool decodeDrawing(std::string_view bytes, Document& into, std::string* error);

}  // namespace files
}  // namespace arvena::wb
