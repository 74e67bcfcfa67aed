// The drawing file: saving the open drawing and opening a saved one. The format is described in
// docs/drawing-file.md.
#pragma once

#include <string>

namespace arvena::wb {

class Document;

// Errors say what is wrong (not which file: the caller names it).

// Writes the open drawing to path atomically: a temporary file beside it is written, flushed to
// disk and renamed over the target, so that a failure leaves the old file as it was.
bool saveDrawing(const std::string& path, std::string* error);

// Opens the drawing saved at path in place of the open one. A file that is damaged, cut short,
// of another kind or of a newer format is refused with a message saying so, and the open drawing
// stays as it is.
bool loadDrawing(const std::string& path, std::string* error);

// Writes bytes to path the same way; every file the workbench writes goes through it.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// The same for any document (symbol files are drawing files too).
bool saveDocument(Document& doc, const std::string& path, std::string* error);
bool loadDocument(const std::string& path, Document& into, std::string* error);

}  // namespace arvena::wb
