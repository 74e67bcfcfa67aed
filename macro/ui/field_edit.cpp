/*
 * Connects user-defined fields to edit boxes. FieldEditKind() picks the box kind for a field type,
 * ShowFieldValue() fills the box, and FieldValueOf() reads it back; the field's type decides which
 * member of the value is used both ways.
 */
#include "macro/ui/field_edit.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::ui {

FieldType FieldEditKind(model::UserFieldType type) {
  switch (type) {
    case model::UserFieldType::str:
      return FieldType::TextStr;
    case model::UserFieldType::integer:
      return FieldType::IntegerNum;
    case model::UserFieldType::rl:
      return FieldType::DecimalNum;
    case model::UserFieldType::dis:
      return FieldType::Distance;
    case model::UserFieldType::ang: {
      // Without the host callback or its settings the angle falls back to degrees, minutes and
      // seconds.
      const savevar* sv = host().PGSavevar ? host().PGSavevar() : nullptr;
      return sv && sv->angstyl == 3 ? FieldType::DecDegrees : FieldType::DegMinSec;
    }
    case model::UserFieldType::area:
      return FieldType::Area;
  }
  // Reached only by a value outside the enumerators, which is then edited as text.
  return FieldType::TextStr;
}

void ShowFieldValue(TDcadEdit& box, const model::UserFieldValue& value) {
  switch (value.numeric) {
    case model::UserFieldType::str:
      box.setText(QString::fromStdString(value.value.text));
      break;
    case model::UserFieldType::integer:
      box.SetNumValue(value.value.integer);
      break;
    // Reals, distances, angles and areas all share the real member.
    default:
      box.SetNumValue(value.value.real);
      break;
  }
}

// The type comes from the definition, not from the box, so the box should be of the kind
// FieldEditKind() gives for def.numeric.
model::UserFieldValue FieldValueOf(TDcadEdit& box, const model::UserFieldDef& def) {
  model::UserFieldValue v;
  v.tag = def.tag;
  v.numeric = def.numeric;
  switch (def.numeric) {
    case model::UserFieldType::str:
      v.value.text = std::string(dcal::utf8Cut(box.text().toStdString(), model::kFieldTextMax));
      break;
    case model::UserFieldType::integer:
      v.value.integer = box.IntValue();
      break;
    default:
      v.value.real = box.NumValue();
      break;
  }
  return v;
}

}  // namespace arvena::ui
