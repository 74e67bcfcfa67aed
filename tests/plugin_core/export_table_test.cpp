/*
 * Exercises the reading of exported function names from ELF images and the filling of a host
 * function table from such names. The reader runs on this very executable, on cut copies of it,
 * and on tiny images that a builder assembles in memory for both word sizes and byte orders. The
 * binding tests then pass name lists and an address callback to BindHostFunctions and compare the
 * slots, the returned missing names and the boxes shown. A RecordingPresenter has to exist before
 * each binding, because functions not found are reported through the current message presenter.
 */
#include "macro/platform/export_table.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core_test_support.h"
#include "macro/host/host_binding.h"
#include "macro/platform/file_io.h"
#include "workbench/api/host_api.h"

// Functions this test executable exports (it is linked with its symbols exported).
extern "C" int ArvenaProbe_MixedCase(int x) {
  return x + 1;
}
// The capitals differ from the table's slot name Lblsinit on purpose, so binding it proves the
// match without case. C linkage keeps the exported name unmangled.
extern "C" void LBLSINIT() {}

namespace arvena {
namespace {

using testing::RecordingPresenter;

// Compares exactly, case included, so a name exported in another spelling does not count.
bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ExportTable, ReadsTheFunctionsThisProgramExports) {
  std::string error;
  const auto names = platform::mainModuleExportNames(&error);
  ASSERT_FALSE(names.empty()) << error;
  EXPECT_TRUE(has(names, "ArvenaProbe_MixedCase"));
  EXPECT_TRUE(has(names, "LBLSINIT"));
  EXPECT_TRUE(has(names, "ent_get"));
  EXPECT_FALSE(has(names, "arvenaprobe_mixedcase"));
  // Functions this program only uses from shared libraries are not its exports.
  EXPECT_FALSE(has(names, "dlsym"));
  EXPECT_FALSE(has(names, "printf"));
  auto* probe =
      reinterpret_cast<int (*)(int)>(platform::mainModuleExportAddress("ArvenaProbe_MixedCase"));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(41), 42);
  // Address lookup is case-sensitive, so the binder has to pass on the spelling the module
  // exports.
  EXPECT_EQ(platform::mainModuleExportAddress("arvenaprobe_mixedcase"), nullptr);
}

TEST(ExportTable, NotAModule) {
  std::string error;
  EXPECT_TRUE(platform::parseExportNames("", &error).empty());
  EXPECT_EQ(error, "not an ELF file");
  EXPECT_TRUE(platform::parseExportNames("MZ\x90\x00 a Windows module", &error).empty());
  EXPECT_EQ(error, "not an ELF file");
  EXPECT_TRUE(platform::readExportNames("/nonexistent/file", &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST(ExportTable, TruncatedImagesGiveNothingAndNeverReadPastTheEnd) {
  std::string image;
  ASSERT_EQ(platform::readWholeFile("/proc/self/exe", image, nullptr), platform::ReadStatus::Ok);
  // 52 and 64 bytes are the sizes of the 32-bit and 64-bit ELF headers, and 63 stops one byte
  // short of the latter. Losing just the last byte must also yield an error and no partial list.
  for (std::size_t size :
       {std::size_t{4}, std::size_t{16}, std::size_t{52}, std::size_t{63}, std::size_t{64},
        std::size_t{4096}, image.size() / 2, image.size() - 1}) {
    // A copy of exactly that size, so that the sanitizer sees any read past it.
    const std::string cut = image.substr(0, size);
    // Fresh on each turn, so a message left by the previous size cannot satisfy the check below.
    std::string error;
    const auto names = platform::parseExportNames(cut, &error);
    EXPECT_TRUE(names.empty()) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
}

// ---- A small ELF file made here, in each class and byte order ----

struct Sym {
  std::string name;
  // These take the STT_, STB_ and STV_ constants of elf.h.
  unsigned type, bind, visibility;
  // False gives the symbol the section index SHN_UNDEF, which marks an import.
  bool defined;
};

// Lays out a file as header, symbol table, string table and three section headers, without any
// code. With is64 and the single symbol "Good", the symbols start at 64 (two entries of 24 bytes),
// the strings at 112 (1 + 5 bytes) and the section headers at 118, which makes 310 bytes in all.
class ElfBuilder {
 public:
  ElfBuilder(bool is64, bool bigEndian) : is64_(is64), big_(bigEndian) {}

  std::string build(const std::vector<Sym>& syms) {
    // String table: a leading NUL, then each name.
    std::string strtab(1, '\0');
    std::vector<std::uint32_t> nameOfs;
    for (const Sym& s : syms) {
      // Taken before the name is appended, so it is where the name starts: for "Good" and "Last"
      // the offsets are 1 and 6.
      nameOfs.push_back(static_cast<std::uint32_t>(strtab.size()));
      strtab += s.name + '\0';
    }
    const std::size_t ehsize = is64_ ? 64 : 52, shentsize = is64_ ? 64 : 40;
    const std::size_t symsize = is64_ ? 24 : 16;
    std::string symtab(symsize, '\0');  // symbol 0 is the null symbol
    for (std::size_t i = 0; i < syms.size(); ++i) {
      std::string e(symsize, '\0');
      // Binding sits in the high four bits and type in the low four: a global function (1 and 2)
      // gives 0x12.
      const unsigned char info = static_cast<unsigned char>((syms[i].bind << 4) | syms[i].type);
      // Index 1 is merely a valid section, here the symbol table itself; being different from
      // SHN_UNDEF is what makes the symbol defined.
      const std::uint16_t shndx = syms[i].defined ? 1 : SHN_UNDEF;
      put(e, 0, nameOfs[i], 4);
      // The 64-bit entry holds these three fields ahead of value and size, the 32-bit entry after
      // them, hence the two sets of offsets. Value and size stay zero.
      put(e, is64_ ? 4 : 12, info, 1);
      put(e, is64_ ? 5 : 13, syms[i].visibility, 1);
      put(e, is64_ ? 6 : 14, shndx, 2);
      symtab += e;
    }
    const std::size_t symOff = ehsize, strOff = symOff + symtab.size();
    const std::size_t shOff = strOff + strtab.size();
    std::string out(ehsize, '\0');
    out[0] = 0x7f;
    out[1] = 'E';
    out[2] = 'L';
    out[3] = 'F';
    out[EI_CLASS] = is64_ ? ELFCLASS64 : ELFCLASS32;
    out[EI_DATA] = big_ ? ELFDATA2MSB : ELFDATA2LSB;
    out[EI_VERSION] = EV_CURRENT;
    put(out, is64_ ? 40 : 32, shOff, is64_ ? 8 : 4);
    put(out, is64_ ? 58 : 46, shentsize, 2);
    // Three section headers. The index of the section name table stays zero, so the sections have
    // no names and the reader has to find them by type.
    put(out, is64_ ? 60 : 48, 3, 2);
    out += symtab + strtab;
    // Section headers: null, the dynamic symbols (linked to section 2), their strings.
    out += std::string(shentsize, '\0');
    out += section(SHT_DYNSYM, symOff, symtab.size(), 2, symsize, shentsize);
    out += section(SHT_STRTAB, strOff, strtab.size(), 0, 0, shentsize);
    return out;
  }

 private:
  std::string section(std::uint32_t type, std::size_t off, std::size_t size, std::uint32_t link,
                      std::size_t entsize, std::size_t shentsize) {
    std::string h(shentsize, '\0');
    put(h, 4, type, 4);
    put(h, is64_ ? 24 : 16, off, is64_ ? 8 : 4);
    put(h, is64_ ? 32 : 20, size, is64_ ? 8 : 4);
    put(h, is64_ ? 40 : 24, link, 4);
    put(h, is64_ ? 56 : 36, entsize, is64_ ? 8 : 4);
    return h;
  }
  // Overwrites bytes in place in the chosen byte order; the string must already reach to at +
  // bytes. Writing 0x0102 in two bytes gives 01 02 when big-endian (shifts 8, 0) and 02 01
  // otherwise (shifts 0, 8).
  void put(std::string& s, std::size_t at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = 8 * (big_ ? bytes - 1 - i : i);
      s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> shift) & 0xFF);
    }
  }
  bool is64_, big_;
};

struct ElfForm {
  const char* name;
  bool is64, bigEndian;
};

class ElfForms : public ::testing::TestWithParam<ElfForm> {};

TEST_P(ElfForms, OnlyDefinedVisibleFunctionsAreExports) {
  ElfBuilder b(GetParam().is64, GetParam().bigEndian);
  const std::string image = b.build({
      {"Exported", STT_FUNC, STB_GLOBAL, STV_DEFAULT, true},
      {"WeakOne", STT_FUNC, STB_WEAK, STV_DEFAULT, true},
      {"Protected", STT_FUNC, STB_GLOBAL, STV_PROTECTED, true},
      {"Imported", STT_FUNC, STB_GLOBAL, STV_DEFAULT, false},
      {"AVariable", STT_OBJECT, STB_GLOBAL, STV_DEFAULT, true},
      {"Hidden", STT_FUNC, STB_GLOBAL, STV_HIDDEN, true},
      {"Local", STT_FUNC, STB_LOCAL, STV_DEFAULT, true},
      {"Resolver", STT_GNU_IFUNC, STB_GLOBAL, STV_DEFAULT, true},
  });
  std::string error;
  // The result keeps the order of the symbol table. An indirect function (STT_GNU_IFUNC) counts as
  // a function, while the import, the variable, the hidden and the local symbol drop out.
  EXPECT_EQ(platform::parseExportNames(image, &error),
            (std::vector<std::string>{"Exported", "WeakOne", "Protected", "Resolver"}))
      << error;
  // Every shorter copy is refused or read only within its bounds.
  for (std::size_t size = 0; size < image.size(); ++size) {
    const std::string cut = image.substr(0, size);
    platform::parseExportNames(cut, &error);
  }
}

TEST_P(ElfForms, NamesRunningOffTheirTableAreSkipped) {
  ElfBuilder b(GetParam().is64, GetParam().bigEndian);
  std::string image = b.build({{"Good", STT_FUNC, STB_GLOBAL, STV_DEFAULT, true},
                               {"Last", STT_FUNC, STB_GLOBAL, STV_DEFAULT, true}});
  // Drop the NUL that ends the last name: it now runs into the section headers.
  const std::size_t at = image.find(std::string("Last") + '\0');
  ASSERT_NE(at, std::string::npos);
  // at + 4 is the NUL after the four letters and the last byte of the string table. The size in
  // the section header is unchanged, so "Last" has no end within its table, while "Good" still has
  // one.
  image[at + 4] = 'X';
  std::string error;
  EXPECT_EQ(platform::parseExportNames(image, &error), (std::vector<std::string>{"Good"}));
}

INSTANTIATE_TEST_SUITE_P(Table, ElfForms,
                         ::testing::Values(ElfForm{"Elf64Little", true, false},
                                           ElfForm{"Elf64Big", true, true},
                                           ElfForm{"Elf32Little", false, false},
                                           ElfForm{"Elf32Big", false, true}),
                         [](const auto& p) { return p.param.name; });

// ---- Binding ----

TEST(HostBinding, MatchesWithoutCaseFirstMatchWinsAndReportsTheRest) {
  RecordingPresenter boxes;
  // A map keeps its elements in place as it grows, so addresses handed out earlier remain valid
  // for the comparisons below.
  std::map<std::string, int> fake;  // addresses handed out, by exact export name
  std::vector<std::string> asked;
  auto address = [&](const std::string& exact) -> void* {
    asked.push_back(exact);
    return &fake[exact];
  };
  DcalFunctions table{};
  const auto missing =
      BindHostFunctions(table, {"Other", "LBLSINIT", "lblsinit", "wrtMSG"}, address);
  EXPECT_EQ(reinterpret_cast<void*>(table.Lblsinit), &fake["LBLSINIT"]);
  EXPECT_EQ(reinterpret_cast<void*>(table.wrtmsg), &fake["wrtMSG"]);
  // An address is asked for once per matched function, in the export's own spelling; neither
  // "Other" nor the later duplicate "lblsinit" is looked up.
  EXPECT_EQ(asked, (std::vector<std::string>{"LBLSINIT", "wrtMSG"}));
  EXPECT_EQ(table.ent_get, nullptr);
  const auto& names = HostFunctionNames();
  // The optional functions are left empty without a box.
  const auto optional = static_cast<std::size_t>(
      std::count_if(names.begin(), names.end(), [](auto n) { return OptionalHostFunction(n); }));
  EXPECT_EQ(optional, 4u);
  // The 2 are Lblsinit and wrtmsg, the slots bound above.
  ASSERT_EQ(missing.size(), names.size() - 2 - optional);
  ASSERT_EQ(boxes.shown.size(), missing.size());
  EXPECT_EQ(boxes.shown[0].kind, MessageBoxKind::DllError);
  EXPECT_EQ(boxes.shown[0].title, "DLL Error");
  EXPECT_EQ(boxes.shown[0].text, "Function " + missing[0] + " not found in module");
  EXPECT_EQ(missing[0], std::string(names[0]));
}

TEST(HostBinding, AnExportWithoutAnAddressIsMissing) {
  RecordingPresenter boxes;
  DcalFunctions table{};
  const auto missing =
      BindHostFunctions(table, {"wrterr"}, [](const std::string&) -> void* { return nullptr; });
  EXPECT_EQ(table.wrterr, nullptr);
  EXPECT_TRUE(std::find(missing.begin(), missing.end(), "wrterr") != missing.end());
  const auto& names = HostFunctionNames();
  // The null address leaves wrterr empty too, so each function that is not optional gets a box.
  EXPECT_EQ(boxes.shown.size(),
            static_cast<std::size_t>(std::count_if(
                names.begin(), names.end(), [](auto n) { return !OptionalHostFunction(n); })));
}

TEST(HostBinding, BindsThisProgramsHostFunctionsByName) {
  RecordingPresenter boxes;
  std::string error;
  std::vector<std::string> exports = platform::mainModuleExportNames(&error);
  ASSERT_FALSE(exports.empty()) << error;
  // Without its own "Lblsinit" the program's "LBLSINIT" is the one that matches.
  exports.erase(std::remove(exports.begin(), exports.end(), "Lblsinit"), exports.end());
  DcalFunctions table{};
  const auto missing = BindHostFunctions(table, exports, &platform::mainModuleExportAddress);
  EXPECT_EQ(reinterpret_cast<void*>(table.Lblsinit), reinterpret_cast<void*>(&LBLSINIT));
  // Every other slot is what the host itself lists, and a box names each one left empty.
  const DcalFunctions direct = wb::hostTable();
  std::size_t empty = 0;
// Expanded once per host function. Lblsinit is left out of the comparison because its exact name
// was removed from the exports, but it still takes part in the count of empty slots.
#define ARVENA_CHECK_SLOT(ret, name, params)                                                       \
  if (std::string(#name) != "Lblsinit") {                                                          \
    EXPECT_EQ(reinterpret_cast<void*>(table.name), reinterpret_cast<void*>(direct.name)) << #name; \
  }                                                                                                \
  if (!table.name) ++empty;
  DCAL_FUNCTIONS(ARVENA_CHECK_SLOT)
#undef ARVENA_CHECK_SLOT
  EXPECT_EQ(missing.size(), empty);
  // Optional functions get no box when absent, so this equality also requires that none of them is
  // empty here.
  EXPECT_EQ(boxes.shown.size(), empty);
  EXPECT_NE(table.ent_get, nullptr);
}

}  // namespace
}  // namespace arvena
