// The names a module exports, read from its file as data (the module is not loaded for it). On
// Linux the module is an ELF file and its exports are the defined function symbols of its dynamic
// symbol table (export_table.cpp); on Windows it is a PE file and its exports are the names of its
// export directory (export_table_win.cpp).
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

// The file of the process's main module (the host executable).
std::string mainModuleFile();

// Export names of the process's main module (the host executable).
std::vector<std::string> mainModuleExportNames(std::string* error);

// Address of a function the main module exports, by its exact name; null when there is none.
void* mainModuleExportAddress(const std::string& exactName);

}  // namespace arvena::platform
