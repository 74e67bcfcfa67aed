/*
 * Fills a host function table by folding all export names into one map and then expanding
 * DCAL_FUNCTIONS into one lookup and one store per slot. Required names without an address are
 * reported in a box and collected, and the list is kept beside the global table for later queries.
 * Binding the main module replaces both the table and the list, and forgetting empties both.
 */
#include "macro/host/host_binding.h"

#include <unordered_map>

#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/platform/export_table.h"

namespace arvena {

namespace {

// Host API names are plain identifiers, so folding ASCII letters is enough to ignore case.
std::string asciiLower(std::string_view s) {
  std::string out(s);
  // Only the bytes A to Z change; the bytes of any non-ASCII character pass through untouched,
  // whatever the locale.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::vector<std::string>& unbound() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

bool OptionalHostFunction(std::string_view name) {
  return name == "MessageBeep" || name == "host_version" || name == "UndoStartTransaction" ||
         name == "UndoEndTransaction";
}

const std::vector<std::string_view>& HostFunctionNames() {
  static const std::vector<std::string_view> names = {
#define ARVENA_HOST_NAME(ret, name, params) #name,
      DCAL_FUNCTIONS(ARVENA_HOST_NAME)
#undef ARVENA_HOST_NAME
  };
  return names;
}

std::vector<std::string> BindHostFunctions(
    DcalFunctions& table, const std::vector<std::string>& exportNames,
    const std::function<void*(const std::string&)>& address) {
  // The first export of each folded name, so that the first match in export order wins.
  std::unordered_map<std::string, const std::string*> firstByFolded;
  firstByFolded.reserve(exportNames.size());
  // emplace leaves an existing key alone, so with exports "WrtMsg" and "wrtmsg" in that order the
  // first stays. The map points into exportNames, which outlives it here.
  for (const std::string& e : exportNames) firstByFolded.emplace(asciiLower(e), &e);

  std::vector<std::string> missing;
  auto lookup = [&](std::string_view wanted) -> void* {
    const auto it = firstByFolded.find(asciiLower(wanted));
    // The address is asked for by the export's own spelling, not the wanted one. A null result
    // counts as not found, just like a name missing from the map.
    void* p = it == firstByFolded.end() ? nullptr : address(*it->second);
    if (!p && !OptionalHostFunction(wanted)) {
      missing.emplace_back(wanted);
      ShowDllErrorBox(wanted);
    }
    return p;
  };
#define ARVENA_BIND_SLOT(ret, name, params) \
  table.name = reinterpret_cast<decltype(table.name)>(lookup(#name));
  DCAL_FUNCTIONS(ARVENA_BIND_SLOT)
#undef ARVENA_BIND_SLOT
  return missing;
}

void BindHostFromMainModule() {
  std::string error;
  const std::vector<std::string> exports = platform::mainModuleExportNames(&error);
  DcalFunctions table{};
  unbound() = BindHostFunctions(table, exports, &platform::mainModuleExportAddress);
  gHost = table;
}

const std::vector<std::string>& UnboundHostFunctions() {
  return unbound();
}

void ForgetHostBinding() {
  gHost = DcalFunctions{};
  unbound().clear();
}

}  // namespace arvena
