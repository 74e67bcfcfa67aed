// A user-defined field's value in an edit box: the box kind that holds a field type, and the
// value shown and read back in that type.
#pragma once

#include "macro/model/user_fields.h"
#include "macro/ui/dcad_edit.h"

namespace arvena::ui {

// Text, integer, real, distance, area; angles in decimal degrees when the host shows them so,
// else in degrees-minutes-seconds.
FieldType FieldEditKind(model::UserFieldType type);

// Shows the value in a box of its type's kind.
void ShowFieldValue(TDcadEdit& box, const model::UserFieldValue& value);

// The box's value in the definition's type, carrying its tag (texts cut to the field's length).
model::UserFieldValue FieldValueOf(TDcadEdit& box, const model::UserFieldDef& def);

}  // namespace arvena::ui
