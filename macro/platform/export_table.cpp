#include "macro/platform/export_table.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstring>

#include "macro/platform/file_io.h"

namespace arvena::platform {

namespace {

// Reads fixed-size integers from the image in the file's byte order, refusing any read past its
// end: every offset in an ELF file is data from outside and is checked before use.
class ImageReader {
 public:
  ImageReader(std::string_view image, bool bigEndian) : image_(image), big_(bigEndian) {}

  bool has(std::uint64_t offset, std::uint64_t size) const {
    return offset <= image_.size() && size <= image_.size() - offset;
  }

  std::uint64_t uint(std::uint64_t offset, int bytes) const {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const auto b = static_cast<unsigned char>(image_[offset + static_cast<std::uint64_t>(i)]);
      if (big_)
        v = (v << 8) | b;
      else
        v |= static_cast<std::uint64_t>(b) << (8 * i);
    }
    return v;
  }

  // The NUL-terminated string at offset inside [begin, end), or nothing when it runs past end.
  bool cString(std::uint64_t begin, std::uint64_t end, std::uint64_t offset,
               std::string_view& out) const {
    if (offset >= end - begin) return false;
    const std::uint64_t start = begin + offset;
    const void* nul = std::memchr(image_.data() + start, '\0', end - start);
    if (!nul) return false;
    out = std::string_view(image_.data() + start,
                           static_cast<const char*>(nul) - (image_.data() + start));
    return true;
  }

 private:
  std::string_view image_;
  bool big_;
};

// Field positions of the 32- and 64-bit forms of the ELF header, section header and symbol.
struct ElfLayout {
  int addr;  // size of an address field
  std::uint64_t shoff, shentsize, shnum;
  std::uint64_t shType, shLink, shOffset, shSize, shEntsize;
  std::uint64_t symName, symInfo, symOther, symShndx;
  std::uint64_t symSize;
};

constexpr ElfLayout kElf32{4, 32, 46, 48, 4, 24, 16, 20, 36, 0, 12, 13, 14, 16};
constexpr ElfLayout kElf64{8, 40, 58, 60, 4, 40, 24, 32, 56, 0, 4, 5, 6, 24};

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

bool exportsOfElf(std::string_view image, std::vector<std::string>& names, std::string* error) {
  if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
    return fail(error, "not an ELF file");
  const auto cls = static_cast<unsigned char>(image[EI_CLASS]);
  const auto data = static_cast<unsigned char>(image[EI_DATA]);
  if (cls != ELFCLASS32 && cls != ELFCLASS64) return fail(error, "unknown ELF class");
  if (data != ELFDATA2LSB && data != ELFDATA2MSB) return fail(error, "unknown ELF byte order");
  const ElfLayout& L = cls == ELFCLASS64 ? kElf64 : kElf32;
  const ImageReader r(image, data == ELFDATA2MSB);
  if (!r.has(0, L.shnum + 2)) return fail(error, "truncated ELF header");

  const std::uint64_t shoff = r.uint(L.shoff, L.addr);
  const std::uint64_t shentsize = r.uint(L.shentsize, 2);
  const std::uint64_t shnum = r.uint(L.shnum, 2);
  if (shnum == 0) return fail(error, "no section headers");
  if (shentsize < L.shEntsize + static_cast<std::uint64_t>(L.addr))
    return fail(error, "section header too small");
  if (shnum > (image.size() / shentsize) || !r.has(shoff, shnum * shentsize))
    return fail(error, "section headers outside the file");

  bool found = false;
  for (std::uint64_t i = 0; i < shnum; ++i) {
    const std::uint64_t sh = shoff + i * shentsize;
    if (r.uint(sh + L.shType, 4) != SHT_DYNSYM) continue;
    found = true;
    const std::uint64_t symOff = r.uint(sh + L.shOffset, L.addr);
    const std::uint64_t symBytes = r.uint(sh + L.shSize, L.addr);
    std::uint64_t symEnt = r.uint(sh + L.shEntsize, L.addr);
    const std::uint64_t link = r.uint(sh + L.shLink, 4);
    if (symEnt < L.symSize) symEnt = L.symSize;
    if (!r.has(symOff, symBytes)) return fail(error, "symbol table outside the file");
    if (link >= shnum) return fail(error, "symbol table without its string table");
    const std::uint64_t strSh = shoff + link * shentsize;
    const std::uint64_t strOff = r.uint(strSh + L.shOffset, L.addr);
    const std::uint64_t strBytes = r.uint(strSh + L.shSize, L.addr);
    if (!r.has(strOff, strBytes)) return fail(error, "string table outside the file");

    const std::uint64_t count = symBytes < L.symSize ? 0 : 1 + (symBytes - L.symSize) / symEnt;
    for (std::uint64_t k = 0; k < count; ++k) {
      const std::uint64_t s = symOff + k * symEnt;
      const auto info = static_cast<unsigned>(r.uint(s + L.symInfo, 1));
      const auto other = static_cast<unsigned>(r.uint(s + L.symOther, 1));
      const auto shndx = r.uint(s + L.symShndx, 2);
      const unsigned type = info & 0xF;
      const unsigned bind = info >> 4;
      // Defined functions that other modules can bind to: global or weak, default or protected
      // visibility, in a section of the file.
      if (type != STT_FUNC && type != STT_GNU_IFUNC) continue;
      if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
      if ((other & 0x3) == STV_HIDDEN || (other & 0x3) == STV_INTERNAL) continue;
      if (shndx == SHN_UNDEF) continue;
      std::string_view name;
      if (!r.cString(strOff, strOff + strBytes, r.uint(s + L.symName, 4), name)) continue;
      if (!name.empty()) names.emplace_back(name);
    }
  }
  if (!found) return fail(error, "no dynamic symbol table");
  return true;
}

}  // namespace

std::vector<std::string> parseExportNames(std::string_view image, std::string* error) {
  std::vector<std::string> names;
  if (!exportsOfElf(image, names, error)) names.clear();
  return names;
}

std::vector<std::string> readExportNames(const std::string& path, std::string* error) {
  std::string image;
  if (readWholeFile(path, image, error) != ReadStatus::Ok) return {};
  return parseExportNames(image, error);
}

std::string mainModuleFile() {
  return "/proc/self/exe";
}

std::vector<std::string> mainModuleExportNames(std::string* error) {
  return readExportNames(mainModuleFile(), error);
}

void* mainModuleExportAddress(const std::string& exactName) {
  // The main program's handle: its own exports and those of libraries it loaded first. The names
  // come from the main module's own table, so the symbol found is the main module's.
  static void* const self = ::dlopen(nullptr, RTLD_NOW);
  return self ? ::dlsym(self, exactName.c_str()) : nullptr;
}

}  // namespace arvena::platform
