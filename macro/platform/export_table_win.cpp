// The export names of Windows modules, read from the export directory of the module's file, and
// the addresses of the host executable's exports through GetModuleHandleW and GetProcAddress.
// Every offset in the file is data from outside and is checked before use.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fileio/wide_path.h"
#include "macro/platform/export_table.h"
#include "macro/platform/file_io.h"

namespace arvena::platform {

namespace {

// Little-endian reads over an image it does not own. The integer reads do no bounds check
// themselves, so callers must cover the range with has() first.
class PeReader {
 public:
  explicit PeReader(std::string_view image) : image_(image) {}

  bool has(std::uint64_t offset, std::uint64_t size) const {
    // Subtracting from the size, instead of adding offset and size, keeps a huge value from
    // wrapping round and passing.
    return offset <= image_.size() && size <= image_.size() - offset;
  }
  std::uint32_t u16(std::uint64_t offset) const {
    return static_cast<std::uint32_t>(le(offset, 2));
  }
  std::uint32_t u32(std::uint64_t offset) const {
    return static_cast<std::uint32_t>(le(offset, 4));
  }

  // The NUL-terminated string at offset, or nothing when it runs past the end of the image.
  bool cString(std::uint64_t offset, std::string_view& out) const {
    if (offset >= image_.size()) return false;
    const void* nul = std::memchr(image_.data() + offset, '\0', image_.size() - offset);
    if (!nul) return false;
    out = std::string_view(image_.data() + offset,
                           static_cast<const char*>(nul) - (image_.data() + offset));
    return true;
  }

 private:
  std::uint64_t le(std::uint64_t offset, int bytes) const {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<std::uint64_t>(
               static_cast<unsigned char>(image_[offset + static_cast<std::uint64_t>(i)]))
           << (8 * i);
    return v;
  }

  std::string_view image_;
};

// One section's place in memory (address, virtualSize) and in the file (rawOffset, rawSize); the
// initializer in exportsOfPe depends on this member order.
struct Section {
  std::uint32_t address, virtualSize, rawSize, rawOffset;
};

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The file offset of a relative virtual address, inside the raw data of its section.
bool fileOffset(const std::vector<Section>& sections, std::uint32_t rva, std::uint64_t& offset) {
  for (const Section& s : sections) {
    // Either size can be the larger: raw data is padded to the file alignment, while virtual size
    // may include a zero-filled tail.
    const std::uint64_t span = std::max(s.virtualSize, s.rawSize);
    if (rva < s.address || rva - s.address >= span) continue;
    const std::uint64_t into = rva - s.address;
    // The tail exists only in memory. With address 0x2000, virtualSize 0x1000, rawSize 0x200 and
    // rawOffset 0x600, address 0x2010 maps to 0x610, but 0x2300 has no file bytes and fails.
    if (into >= s.rawSize) return false;
    offset = static_cast<std::uint64_t>(s.rawOffset) + into;
    return true;
  }
  return false;
}

// Walks from the DOS header to the PE header, optional header, section table and export directory,
// checking each range before reading it. Names are appended as they are found, so a failure can
// leave a partial list for the caller to drop. Data and forwarded exports are listed like
// functions.
bool exportsOfPe(std::string_view image, std::vector<std::string>& names, std::string* error) {
  const PeReader r(image);
  if (!r.has(0, 64) || image[0] != 'M' || image[1] != 'Z')
    return fail(error, "not a Windows module");
  // The DOS header stores the PE header's file offset at 0x3C, inside the 64 bytes just checked.
  const std::uint64_t pe = r.u32(0x3C);
  if (!r.has(pe, 24) || std::memcmp(image.data() + pe, "PE\0\0", 4) != 0)
    return fail(error, "not a Windows module");
  const std::uint32_t sectionCount = r.u16(pe + 6);
  const std::uint32_t optionalSize = r.u16(pe + 20);
  const std::uint64_t opt = pe + 24;
  if (!r.has(opt, optionalSize) || optionalSize < 2) return fail(error, "truncated module header");
  const std::uint32_t magic = r.u16(opt);
  // The two header forms differ in field widths, which puts the directory count and the directory
  // table 16 bytes later in the 0x20B form.
  std::uint64_t countAt = 0, directoriesAt = 0;
  if (magic == 0x10B) {
    countAt = opt + 92;
    directoriesAt = opt + 96;
  } else if (magic == 0x20B) {
    countAt = opt + 108;
    directoriesAt = opt + 112;
  } else {
    return fail(error, "unknown module header");
  }
  // The size test comes first because it also covers the count, which lies just before the
  // directories. The export directory is entry 0, so a count of one is enough.
  if (directoriesAt + 8 > opt + optionalSize || r.u32(countAt) < 1)
    return fail(error, "no export directory");
  const std::uint32_t exportRva = r.u32(directoriesAt);
  const std::uint32_t exportSize = r.u32(directoriesAt + 4);
  if (exportRva == 0 || exportSize == 0) return fail(error, "no export directory");

  // The section table follows the optional header at its declared size, not at a fixed distance.
  const std::uint64_t table = opt + optionalSize;
  if (!r.has(table, std::uint64_t{sectionCount} * 40))
    return fail(error, "sections outside the file");
  std::vector<Section> sections;
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t s = table + std::uint64_t{i} * 40;
    const Section sec{r.u32(s + 12), r.u32(s + 8), r.u32(s + 16), r.u32(s + 20)};
    // With every section's raw range inside the image, any offset fileOffset returns is inside it
    // too.
    if (!r.has(sec.rawOffset, sec.rawSize)) return fail(error, "section outside the file");
    sections.push_back(sec);
  }

  std::uint64_t dir = 0;
  if (!fileOffset(sections, exportRva, dir) || !r.has(dir, 40))
    return fail(error, "export directory outside the file");
  const std::uint32_t nameCount = r.u32(dir + 24);
  std::uint64_t namesAt = 0;
  // A module may export by ordinal only; that is a success with no names, and error stays
  // untouched.
  if (nameCount == 0) return true;
  // Checking the whole array of 4-byte name addresses here bounds both the loop and its reads.
  if (!fileOffset(sections, r.u32(dir + 32), namesAt) ||
      !r.has(namesAt, std::uint64_t{nameCount} * 4))
    return fail(error, "export names outside the file");
  for (std::uint32_t k = 0; k < nameCount; ++k) {
    std::uint64_t at = 0;
    std::string_view name;
    if (!fileOffset(sections, r.u32(namesAt + std::uint64_t{k} * 4), at) || !r.cString(at, name))
      return fail(error, "export name outside the file");
    if (!name.empty()) names.emplace_back(name);
  }
  return true;
}

}  // namespace

std::vector<std::string> parseExportNames(std::string_view image, std::string* error) {
  std::vector<std::string> names;
  // Drops names collected before the failure, so callers never get a partial list.
  if (!exportsOfPe(image, names, error)) names.clear();
  return names;
}

std::vector<std::string> readExportNames(const std::string& path, std::string* error) {
  std::string image;
  if (readWholeFile(path, image, error) != ReadStatus::Ok) return {};
  return parseExportNames(image, error);
}

std::string mainModuleFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A return equal to the buffer size means the path was cut. A 300-character path fills the
    // first 260, the buffer doubles to 520, and the next call returns 300.
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return fileio::fromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> mainModuleExportNames(std::string* error) {
  return readExportNames(mainModuleFile(), error);
}

void* mainModuleExportAddress(const std::string& exactName) {
  const HMODULE self = GetModuleHandleW(nullptr);
  // GetModuleHandleW adds no reference, so the handle must not be freed. GetProcAddress matches
  // names by exact case.
  return self ? reinterpret_cast<void*>(GetProcAddress(self, exactName.c_str())) : nullptr;
}

}  // namespace arvena::platform
