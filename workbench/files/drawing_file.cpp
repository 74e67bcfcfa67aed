#include "workbench/files/drawing_file.h"

#include <filesystem>

#include "contract/short_string.hpp"
#include "fileio/atomic_write.h"
#include "fileio/read_file.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/files/drawing_codec.h"

namespace arvena::wb {

namespace {

bool failWith(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool saveDocument(Document& doc, const std::string& path, std::string* error) {
  return fileio::writeFileAtomically(path, files::encodeDrawing(doc), error);
}

bool loadDocument(const std::string& path, Document& into, std::string* error) {
  std::string bytes;
  if (!fileio::readRegularFile(path, bytes, error)) return false;
  std::string why;
  if (!files::decodeDrawing(bytes, into, &why)) return failWith(error, why);
  return true;
}

bool saveDrawing(const std::string& path, std::string* error) {
  return saveDocument(document(), path, error);
}

bool loadDrawing(const std::string& path, std::string* error) {
  Document fresh;
  if (!loadDocument(path, fresh, error)) return false;
  Document& open = document();
  const savevar before = open.saved();
  open.swap(fresh);
  // The symbol folder belongs to this installation, not to the drawing.
  open.saved().sympath = before.sympath;
  hostSetup().drawingName = std::filesystem::path(path).stem().string();
  return true;
}

}  // namespace arvena::wb
