// Reading a DXF plan into the open drawing. What is read and how it is mapped is described in
// docs/dxf.md.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace arvena::wb::dxf {

// What an import read and what it left out.
struct ImportSummary {
  std::size_t read = 0;                        // entities added to the drawing
  std::map<std::string, std::size_t> altered;  // entities added with something left out, by what
  std::map<std::string, std::size_t> skipped;  // entities left out, by kind or reason
  std::vector<std::string> problems;           // one line per distinct problem
  std::string units;                           // the unit the file was read in, and why
  std::size_t alteredTotal() const;
  std::size_t skippedTotal() const;
  // "read N entities (units: U); altered K (...); skipped M (ARC under unequal scales: 1, ...)".
  std::string text() const;
};

// Adds the entities of the DXF text in bytes to the open drawing, on layers named as in the file
// (the drawing's current layer becomes layer "0"). Block inserts are exploded. Coordinates are
// converted from the file's units ($INSUNITS) to drawing units. Whatever cannot be read is left
// out and counted. Returns false with a message when the bytes are not DXF text at all (binary
// DXF, not a DXF) or when nothing usable was read; the entities that were read stay either way.
// The same bytes always give the same drawing. Like opening a drawing, an import is not a step of
// undo: the drawing's undo history is cleared.
bool importDxf(std::string_view bytes, ImportSummary& summary, std::string* error);

// The same for a file.
bool importDxfFile(const std::string& path, ImportSummary& summary, std::string* error);

// True when path names a DXF file (by its extension, in any case).
bool isDxfPath(const std::string& path);

}  // namespace arvena::wb::dxf
