#include "macro/host/exit_cleanup.h"

#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/model/categories.h"
#include "macro/model/user_fields.h"

namespace arvena {

void ExitCleanup() {
  if (host().unhilite_all) host().unhilite_all(0, 1, 0);
  ProcessState& ps = processState();
  // Only a block that this run's start-up filled holds a saved layer angle and list pointers; a
  // block the host has only just allocated holds garbage and is left alone.
  if (ps.locals == nullptr || ps.locals != ps.initialisedLocals) return;
  MacroLocals& l = *ps.locals;
  if (host().getlyrcurr && host().lyr_get && host().lyr_put) {
    layer lyr{};
    if (host().lyr_get(host().getlyrcurr(), &lyr)) {
      lyr.ang = l.SavedLayerAngle;
      host().lyr_put(&lyr);
    }
  }
  model::ReleaseCategories();
  model::ReleaseUserFields();
}

}  // namespace arvena
