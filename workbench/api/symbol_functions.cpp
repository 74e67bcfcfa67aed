// Host functions over symbols: reading a symbol file into the drawing and placing an instance.
//
// A symbol file is a drawing file (see docs/drawing-file.md) whose entities, around the origin,
// make up the symbol. sym_read(name) looks for a definition of that name already in the drawing;
// otherwise it reads the file: the name as given, the name + ".dsf", and, for a name that ends in
// twelve digits (a file date the caller appended to tell versions apart), the name without them +
// ".dsf". The definition keeps the name it was asked for, so a changed file with a new date is
// read again. The address returned is the definition's layer: its entities are walked with
// mode_1lyr on that address.
#include <cctype>
#include <filesystem>
#include <string>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/files/drawing_file.h"

using arvena::wb::document;

namespace {

bool endsInDate(const std::string& s) {
  if (s.size() < 12) return false;
  for (std::size_t i = s.size() - 12; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

}  // namespace

extern "C" {

dcal_bool DCAL_CALL sym_read(const str255* path, lgl_addr* symaddr) {
  if (!path || !symaddr) return false;
  const std::string name(dcal::view(*path));
  if (name.empty()) return false;
  auto& doc = document();
  if (lgl_addr found = doc.findSymbol(name); !dcal::isNil(found)) {
    *symaddr = found;
    return true;
  }
  std::vector<std::string> candidates{name, name + ".dsf"};
  if (endsInDate(name)) candidates.push_back(name.substr(0, name.size() - 12) + ".dsf");
  for (const std::string& file : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    arvena::wb::Document source;
    if (!arvena::wb::loadDocument(file, source, nullptr)) return false;
    *symaddr = doc.importSymbol(name, source);
    return true;
  }
  return false;
}

dcal_bool DCAL_CALL sym_insert(lgl_addr symaddr, const Point* at, double scale, double ang,
                               entity* instance) {
  if (!at || !instance) return false;
  return document().insertSymbol(symaddr, *at, scale, ang, *instance);
}

}  // extern "C"
