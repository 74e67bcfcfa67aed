// Host functions that report the host's state: saved variables, folders, the drawing's name, the
// view, elevations, version and clock; and the undo transactions.
#include <string>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_controls.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

using arvena::wb::document;
using arvena::wb::hostSetup;

namespace {

// Folders end with a separator, as the host gives them.
std::string folder(std::string path) {
  // Either kind of slash counts as a separator: "plug/macros" becomes "plug/macros/", while
  // "plug/macros/" stays as it is.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

}  // namespace

extern "C" {

// Gives out the address of the live record, not a copy. What the plug-in writes through it is what
// later calls read, such as the pick radius in ent_near.
savevar* DCAL_CALL PGSavevar(void) {
  return &document().saved();
}

void DCAL_CALL getpath(int32_t kind, str255* path) {
  if (!path) return;
  const arvena::wb::HostSetup& s = hostSetup();
  std::string p;
  switch (kind) {
    case path_macro:
      p = s.macroDir;
      break;
    case path_symbols:
      p = s.symbolsDir;
      break;
    case path_support:
      p = s.supportDir;
      break;
    case path_temp:
      p = s.tempDir;
      break;
    case path_drawings:
      p = s.drawingsDir;
      break;
    case path_program:
      p = s.programDir;
      break;
    case path_excel:
      p = s.excelDir;
      break;
    default:
      break;
  }
  // An unknown kind or an unset folder gives an empty string. Adding a separator to it would turn
  // it into the root folder.
  dcal::assign(*path, p.empty() ? p : folder(p));
}

// The name is read from the setup at each call, so a change made through hostSetup() shows at
// once.
void DCAL_CALL dwgname(str255* name) {
  if (name) dcal::assign(*name, hostSetup().drawingName);
}

void DCAL_CALL view_getcurr(Point* centre) {
  if (centre) *centre = document().view().centre;
}

double DCAL_CALL zbase(void) {
  return document().zBase();
}

double DCAL_CALL zhite(void) {
  return document().zHeight();
}

// Each output is optional; a null pointer skips just that part of the version.
void DCAL_CALL host_version(int32_t* major, int32_t* minor, int32_t* release, int32_t* build) {
  const auto v = arvena::wb::hostVersion();
  if (major) *major = v[0];
  if (minor) *minor = v[1];
  if (release) *release = v[2];
  if (build) *build = v[3];
}

double DCAL_CALL host_clock(void) {
  return arvena::wb::hostClock();
}

// Opens an undo transaction that UndoEndTransaction closes, so the two calls belong in pairs.
void DCAL_CALL UndoStartTransaction(void) {
  document().beginTransaction();
}

void DCAL_CALL UndoEndTransaction(void) {
  document().endTransaction();
}

}  // extern "C"
