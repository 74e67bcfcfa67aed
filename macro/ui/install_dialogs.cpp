/*
 * Installs the space chooser and the new category prompt in one call.
 */
#include "macro/ui/dialogs.h"
#include "macro/ui/new_category_dialog.h"
#include "macro/ui/space_select_dialog.h"

namespace arvena::ui {

void InstallDialogs() {
  InstallSpaceChooser();
  InstallNewCategoryPrompt();
}

}  // namespace arvena::ui
