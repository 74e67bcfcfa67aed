// arvena rooms: every closed room of a plan made a space by the plug-in's "All Rooms", with a
// window round the whole plan, one "Space Properties" answered with its proposals (and the first
// number given), and the drawing written. Prints how many spaces were made, their area and the
// contour settings the rooms were found with.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/render.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"
#include "workbench/runner/interruption.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::runner {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSpaceRecord = "zrArvenaPln";
// Drawing units are 1/32 inch.
constexpr double kMetresPerUnit = 0.0254 / 32;

struct RoomsArgs {
  std::string plan;
  std::string out;
  std::string number = "1";
  std::string name = "Room";
  std::string plugin;
  std::string support;
};

bool isSpace(entity& e) {
  if (e.enttype != entpln) return false;
  const str12 name = dcal::make<str12>(kSpaceRecord);
  attrib a{};
  return atr_entfind(&e, &name, &a) && a.atrtype == atr_str255;
}

struct SpaceTotals {
  int count = 0;
  double area = 0;
};

SpaceTotals spaceTotals() {
  SpaceTotals t;
  mode_type mode{};
  mode_init(&mode);
  mode_lyr(&mode, lyr_all);
  mode_enttype(&mode, entpln);
  for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
    entity e{};
    if (!ent_get(&e, a) || !isSpace(e)) continue;
    ++t.count;
    t.area += std::abs(pline_area(e.u.pln.frstvert, e.u.pln.lastvert));
  }
  return t;
}

std::string setting(const char* name) {
  const str12 key = dcal::make<str12>(name);
  attrib a{};
  if (!atr_sysfind(&key, &a) || a.atrtype != atr_rl) return "the default";
  std::ostringstream out;
  out.precision(10);
  out << a.v.rl_val;
  return out.str();
}

// A temporary folder for the plan as a drawing, removed when the command ends.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(makeTemporaryFolder((fs::temp_directory_path() / "arvena-rooms-XXXXXX").string())) {
    if (path_.empty()) failCommand("cannot make a temporary folder");
  }
  ~ScratchFolder() { removeTemporaryFolder(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void runRooms(const RoomsArgs& args) {
  for (const std::string* v : {&args.number, &args.name})
    if (v->empty() || v->find_first_of(";\r\n") != std::string::npos)
      failCommand("the first number and the name must each be one line without ';'");
  openSource(DrawingSource{false, args.plan});
  const int before = spaceTotals().count;
  const auto box = files::visibleExtents();
  if (!box) failCommand(args.plan + ": the plan holds nothing to find rooms in");
  // A window a little larger than the plan, so that rooms along its edge lie inside.
  const double margin = 0.01 * std::max(box->xmax - box->xmin, box->ymax - box->ymin) + 1;
  ScratchFolder scratch;
  const std::string planDrawing = (scratch.path() / "plan.arv").string();
  std::string error;
  if (!saveDrawing(planDrawing, &error)) failCommand(error);

  std::ostringstream script;
  script.precision(17);
  script << "F4\nF8\n"
         << "point " << box->xmin - margin << " " << box->ymin - margin << "\n"
         << "point " << box->xmax + margin << " " << box->ymax + margin << "\n"
         << "dialog TfmSpaceProperties: set edNumber " << args.number << "; set cbName "
         << args.name
         << "; check rbWallSurface; set chbWallSurface on; set chbWallCenter off; press btnOK\n";
  RunArgs run;
  run.script = "rooms";
  run.scriptText = script.str();
  run.drawing = planDrawing;
  run.plugin = args.plugin;
  run.support = args.support;
  run.save = args.out;
  // The run's host folders inside the scratch folder, which goes with them.
  run.folder = (scratch.path() / "run").string();
  const session::PlayResult result = playSession(run);
  const std::string said = session::menuState().error;
  if (!result.ok) failCommand(said.empty() ? result.message : said);
  const SpaceTotals after = spaceTotals();
  const double m2 = after.area * kMetresPerUnit * kMetresPerUnit;
  char area[160];
  std::snprintf(area, sizeof area, "%.6g square units (%.2f m2)", after.area, m2);
  std::cout << "Plan: " << args.plan << "\n"
            << "Rooms made spaces: " << after.count - before << "\n"
            << "Spaces in all: " << after.count << ", " << area << "\n"
            << "Wall thickness: " << setting("QvzrWllThick") << "\n"
            << "Largest opening: " << setting("QvzrMaxOpeng") << "\n"
            << "Saved: " << args.out << "\n";
}

}  // namespace

void addRoomsCommand(CLI::App& app) {
  auto args = std::make_shared<RoomsArgs>();
  CLI::App* cmd = app.add_subcommand(
      "rooms", "Make every closed room of a plan (a DXF file or a drawing) a labelled space");
  cmd->add_option("plan", args->plan, "The plan: a .dxf file or a drawing file")->required();
  cmd->add_option("--out", args->out, "Write the drawing with the spaces to this file")->required();
  cmd->add_option("--number", args->number, "The first room number (default 1)");
  cmd->add_option("--name", args->name, "The rooms' name (default Room)");
  cmd->add_option("--plugin", args->plugin,
                  "Plug-in library (default: libArvena.so beside the runner or in the build)");
  cmd->add_option("--support", args->support,
                  "Folder with Arvena.msg and Arvena.lbl (default: found above the runner)");
  cmd->callback([args] { runRooms(*args); });
}

}  // namespace arvena::wb::runner
