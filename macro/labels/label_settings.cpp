/*
 * Loads the unit formats, then works out the name and number tag use.
 */
#include "macro/labels/label_settings.h"

#include "macro/labels/tags/name_number_tags.h"
#include "macro/labels/unit_format_store.h"

namespace arvena::labels {

void LoadLabelSettings() {
  LoadUnitFormats();
  tags::UpdateNameNumberUse();
}

}  // namespace arvena::labels
