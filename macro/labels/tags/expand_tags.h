// Patterns: ordinary text with tags in braces ("{nbr} {name}", "{area} {aunit}") turned into the
// text for one space. Labels expand their line patterns for the Labels target, reports their
// column patterns for the Reports target.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "macro/host/records/unit_format.h"
#include "macro/labels/unit_format.h"
#include "macro/record/space_record.h"

namespace arvena::labels::tags {

// What a pattern is expanded for: the space's record and the values that are not in it.
struct TagInputs {
  const model::StandardAtr* record = nullptr;
  std::string_view layer;         // the space's layer name ({lyr}, {grp})
  double floorLevel = 0.0;        // drawing units
  double ceilingLevel = 0.0;      // drawing units; the room height is ceiling - floor
  double reportTotalArea = 0.0;   // square drawing units; 0 when there is no report
  double drawingTotalArea = 0.0;  // square drawing units; 0 when not known
  std::uint16_t count = 0;        // {count}
  FormatTarget target = FormatTarget::Labels;
};

// Supplies the values of user-defined field tags ("{" + field tag + "}").
class UserFieldSource {
 public:
  virtual ~UserFieldSource() = default;
  // The value text of the field with this tag; empty when no such field exists (the tag is
  // then dropped without a value).
  virtual std::optional<std::string> ValueText(std::string_view fieldTag) = 0;
};

// Expands a pattern. Standard tags are replaced first, in tag-table order, wherever they occur
// and however their letters are written; a tag written without lower-case letters ({NAME}) gives
// its value in capitals. A value is never searched again for the tag that produced it. Then, when
// `userFields` is given, every remaining "{...}" with a closing brace is replaced by that field's
// value or dropped; an opening brace without a closing one stays as text.
std::string ExpandPattern(std::string_view pattern, const TagInputs& inputs,
                          const FormatContext& ctx, UserFieldSource* userFields);

}  // namespace arvena::labels::tags
