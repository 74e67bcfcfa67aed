/*
 * Moves drawings between memory and disk. Saving encodes the whole document into a string first,
 * then hands it to the atomic writer, which is also open to callers with other bytes. Loading
 * reads the whole file into memory and decodes it into a document the caller supplies; opening a
 * drawing adds a swap with the open document, done only once decoding has succeeded.
 */
#include "workbench/files/drawing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "contract/short_string.hpp"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/files/drawing_codec.h"

namespace arvena::wb {

namespace {

bool failWith(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Messages say what went wrong, not which file: callers name the file they asked for.
std::string systemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// write may take only part of the data: if 4096 of 10000 bytes go out, the next call starts at
// offset 4096. A call interrupted by a signal is repeated; another error returns false with errno
// still set for the caller's message.
bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool saveDocument(Document& doc, const std::string& path, std::string* error) {
  return writeFileAtomically(path, files::encodeDrawing(doc), error);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file is hidden beside the target, named for this process.
  std::string tmpName = ".";
  tmpName += target.filename().string();
  tmpName += ".tmp";
  tmpName += std::to_string(::getpid());
  // For out/plan.x and process 41 this is out/.plan.x.tmp41. Staying in the target's folder
  // matters because rename cannot cross file systems.
  const std::string tmp = (dir / tmpName).string();
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failWith(error, systemError("cannot create a temporary file beside it"));
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    // The message is built before close and unlink, since either may overwrite errno.
    const std::string why = systemError("cannot write the temporary file beside it");
    ::close(fd);
    ::unlink(tmp.c_str());
    return failWith(error, why);
  }
  if (::close(fd) != 0) {
    const std::string why = systemError("cannot write the temporary file beside it");
    ::unlink(tmp.c_str());
    return failWith(error, why);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = systemError("cannot put the new file in place");
    ::unlink(tmp.c_str());
    return failWith(error, why);
  }
  // The rename itself is made durable by flushing the folder.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool loadDocument(const std::string& path, Document& into, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return failWith(error, systemError("cannot open"));
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return failWith(error, systemError("cannot read"));
  std::string why;
  if (!files::decodeDrawing(buf.str(), into, &why)) return failWith(error, why);
  return true;
}

bool saveDrawing(const std::string& path, std::string* error) {
  return saveDocument(document(), path, error);
}

bool loadDrawing(const std::string& path, std::string* error) {
  Document fresh;
  if (!loadDocument(path, fresh, error)) return false;
  Document& open = document();
  // Copied before the swap, after which open.saved() holds the loaded file's variables.
  const savevar before = open.saved();
  open.swap(fresh);
  // The symbol folder belongs to this installation, not to the drawing.
  open.saved().sympath = before.sympath;
  // Only the last extension is dropped: a/plan.v2.x gives plan.v2.
  hostSetup().drawingName = std::filesystem::path(path).stem().string();
  return true;
}

}  // namespace arvena::wb
