// The text of a user-defined field's value, written by the field's type.
#pragma once

#include <string>

#include "macro/host/records/unit_format.h"
#include "macro/labels/unit_format.h"
#include "macro/model/user_fields.h"

namespace arvena::labels::tags {

// Text as stored; integers as decimal integers; reals in general form; distances as dimensions
// and areas as user-field areas (number only) of the target; angles as the angle format writes
// them.
std::string FieldValueText(const model::UserFieldValue& value, const FormatContext& ctx,
                           FormatTarget target);

}  // namespace arvena::labels::tags
