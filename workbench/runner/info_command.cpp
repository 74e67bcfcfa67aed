// arvena info: what a drawing holds: its layers, how many entities of each type, its extents and
// how many spaces (polylines carrying a space record) it has.
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/files/json_dump.h"
#include "workbench/files/render.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"
#include "workbench/session/terminal_text.h"

namespace arvena::wb::runner {

namespace {

// The attribute that makes a polyline a space: the 256-byte space record.
constexpr const char* kSpaceRecord = "zrArvenaPln";

// The attribute must be found under that name and also hold a 256-byte string; one with the right
// name but another type does not count. Other entity types are ruled out before the lookup.
bool isSpace(entity& e) {
  if (e.enttype != entpln) return false;
  const str12 name = dcal::make<str12>(kSpaceRecord);
  attrib a{};
  return atr_entfind(&e, &name, &a) && a.atrtype == atr_str255;
}

// Fixed notation with four decimals, so 12.5 prints as "12.5000".
std::string number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// Reads the drawing that is open in the host, so openSource must have run; the source itself
// supplies just the name in the heading.
void printInfo(const DrawingSource& source) {
  std::cout << "Drawing: " << session::terminalText(sourceName(source)) << "\n";

  std::map<int32_t, int> byType;
  int total = 0;
  int spaces = 0;
  std::cout << "Layers:\n";
  for (lgl_addr lyr = lyr_first(); !dcal::isNil(lyr); lyr = lyr_next(lyr)) {
    layer l{};
    // A layer that cannot be read is left out together with its entities, so the total is the sum
    // of the layers listed.
    if (!lyr_get(lyr, &l)) continue;
    int onLayer = 0;
    mode_type mode{};
    mode_init(&mode);
    mode_1lyr(&mode, lyr);
    for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
      entity e{};
      if (!ent_get(&e, a)) continue;
      ++onLayer;
      ++byType[e.enttype];
      if (isSpace(e)) ++spaces;
    }
    total += onLayer;
    // The on/off state only picks a word here: layers that are off are listed and counted too.
    std::cout << "  " << session::terminalText(dcal::view(l.name)) << " (" << (l.on ? "on" : "off")
              << "): " << onLayer << " entities\n";
  }
  std::cout << "Entities: " << total << "\n";
  for (const auto& [type, count] : byType) {
    std::cout << "  " << files::entityTypeName(type) << ": " << count << "\n";
  }
  if (const auto box = files::visibleExtents()) {
    std::cout << "Extents: " << number(box->xmin) << " " << number(box->ymin) << " to "
              << number(box->xmax) << " " << number(box->ymax) << "\n";
  } else {
    std::cout << "Extents: none\n";
  }
  std::cout << "Spaces: " << spaces << "\n";
}

}  // namespace

void addInfoCommand(CLI::App& app) {
  // The callback runs during parsing, after this function has returned; the copy it holds keeps
  // the options alive.
  auto source = std::make_shared<DrawingSource>();
  CLI::App* cmd = app.add_subcommand("info", "Show the layers, entity counts, extents and spaces");
  addSourceOptions(*cmd, *source);
  cmd->callback([source] {
    openSource(*source);
    printInfo(*source);
  });
}

}  // namespace arvena::wb::runner
