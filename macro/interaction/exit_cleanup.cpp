#include "macro/interaction/exit_cleanup.h"

#include "macro/host/current_layer.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/interaction/outline_states.h"
#include "macro/model/catalogue_store.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

void ExitCleanup() {
  if (host().unhilite_all) host().unhilite_all(0, 1, 0);
  ui::CloseContourPanel();
  ui::DropExportedApplication();
  ProcessState& ps = processState();
  // Only a block that this run's start-up filled holds a saved layer angle and list pointers; a
  // block the host has only just allocated holds garbage and is left alone.
  if (ps.locals == nullptr || ps.locals != ps.initialisedLocals) return;
  MacroLocals& l = *ps.locals;
  EraseFirstSide(l);
  SetCurrentLayerAngle(l.SavedLayerAngle);
  model::ReleaseCategories();
  model::ReleaseUserFields();
}

}  // namespace arvena::interaction
