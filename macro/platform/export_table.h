// The names a module exports, read from its file as data (the module is not loaded for it). On
// this platform the module is an ELF file and its exports are the defined function symbols of its
// dynamic symbol table; a reader of the export directory of Windows modules belongs behind the
// same functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arvena::platform {

// Export names of a module image, in the order the module lists them. A damaged or foreign image
// gives an empty list and a reason in error.
std::vector<std::string> parseExportNames(std::string_view image, std::string* error);

// Export names of the module file at path.
std::vector<std::string> readExportNames(const std::string& path, std::string* error);

// Export names of the process's main module (the host executable).
std::vector<std::string> mainModuleExportNames(std::string* error);

// Address of a function the main module exports, by its exact name; null when there is none.
void* mainModuleExportAddress(const std::string& exactName);

}  // namespace arvena::platform
