// The drawing file: saving the open drawing and opening a saved one. The format is described in
// docs/drawing-file.md.
#pragma once

#include <string>

namespace arvena::wb {

class Document;

// Writes the open drawing to path through the atomic writer (fileio/atomic_write.h): a failure
// leaves the old file as it was. The error names the file and the system's reason.
bool saveDrawing(const std::string& path, std::string* error);

// Opens the drawing saved at path in place of the open one. Something other than a regular file
// (a folder, a device, a pipe) is refused before it is read; a file that is damaged, cut short,
// of another kind, of a newer format or holding values the drawing cannot keep is refused with a
// message saying so, and the open drawing stays as it is. These errors say what is wrong, not
// which file: the caller names it.
bool loadDrawing(const std::string& path, std::string* error);

// The same for any document (symbol files are drawing files too).
bool saveDocument(Document& doc, const std::string& path, std::string* error);
bool loadDocument(const std::string& path, Document& into, std::string* error);

}  // namespace arvena::wb
