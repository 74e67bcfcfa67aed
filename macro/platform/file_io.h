// The file operations of the plug-in: whole-file reads, atomic replacement, and the copy, move and
// delete steps of installing support files. Every failure carries the system's error text.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace arvena::platform {

enum class ReadStatus {
  Ok,
  OpenFailed,  // missing, not permitted, ...
  ReadFailed,  // there but not an ordinary file (a folder, a device, a pipe), or an I/O error
};

// The whole regular file into bytes (fileio/read_file.h); on failure error receives the reason.
ReadStatus readWholeFile(const std::string& path, std::string& bytes, std::string* error);

// Replaces a file's contents so that a reader sees either the old or the new file, never a part
// of one, through the programs' one atomic writer (fileio/atomic_write.h). On failure the target
// is untouched and error names the file and the system's reason.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// Creates the folder and its parents when missing.
bool createFolder(const std::string& path, std::string* error);

// Copies source over target (replaced atomically). The source stays.
bool copyFile(const std::string& source, const std::string& target, std::string* error);

// Moves source to target, replacing target. Across volumes the file is copied and the source
// deleted only once the copy is complete.
bool moveFile(const std::string& source, const std::string& target, std::string* error);

// Deletes a file; a file that is already missing is not an error.
bool deleteFile(const std::string& path, std::string* error);

// The file's last modification time; nothing when it cannot be read.
std::optional<std::time_t> fileModificationTime(const std::string& path);

// The folder with a separator at the end.
std::string withSeparator(std::string folder);

// The system's text for the last failed call (errno; GetLastError on Windows).
std::string lastSystemError();

// Paths are UTF-8 text throughout the plug-in. std::filesystem takes a narrow string in the
// system's code page, which on Windows is not UTF-8, so paths cross into and out of it here.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace arvena::platform
