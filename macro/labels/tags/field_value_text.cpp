/*
 * Writes the value of a user-defined field as text, with the field's type choosing both the member
 * read and the formatter.
 */
#include "macro/labels/tags/field_value_text.h"

#include "macro/labels/general_number.h"

namespace arvena::labels::tags {

std::string FieldValueText(const model::UserFieldValue& value, const FormatContext& ctx,
                           FormatTarget target) {
  // Reals, distances, angles and areas share the real member and differ just in formatting. A type
  // outside these cases falls through to empty text.
  switch (value.numeric) {
    case model::UserFieldType::str:
      return value.value.text;
    case model::UserFieldType::integer:
      return std::to_string(value.value.integer);
    case model::UserFieldType::rl:
      return GeneralText(value.value.real, 15);
    case model::UserFieldType::dis:
      return FormatDimension(ctx, target, value.value.real).number;
    case model::UserFieldType::ang:
      return FormatAngle(ctx, value.value.real);
    case model::UserFieldType::area:
      return FormatArea(ctx, AreaKind::UserField, target, value.value.real).number;
  }
  return {};
}

}  // namespace arvena::labels::tags
