// Pattern expansion for a space of the drawing: the standard tags from its record, user-field
// tags from the space entity held in MacroLocals (Ent) or from the fields' definitions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "contract/dcal.h"
#include "macro/host/records/unit_format.h"
#include "macro/labels/tags/expand_tags.h"
#include "macro/labels/unit_format.h"
#include "macro/record/space_record.h"

namespace arvena::labels::tags {

// User-field values of one space entity: its own "QvzrCF" + tag attribute, written by the
// attribute's kind (a kind that carries no field value gives an empty text); without one, the
// default of the field's definition ("QvzrUF" + tag); a tag that names no field gives nothing.
class SpaceFieldValues : public UserFieldSource {
 public:
  SpaceFieldValues(entity& space, const FormatContext& ctx, FormatTarget target)
      : space_(space), ctx_(ctx), target_(target) {}
  std::optional<std::string> ValueText(std::string_view fieldTag) override;

 private:
  entity& space_;
  const FormatContext& ctx_;
  FormatTarget target_;
};

// Expands `pattern` for one space. User-field values come from the space entity held in
// MacroLocals. With `writeBack` the result is also stored into `pattern`, cut to `maxLength`
// bytes (at most 255) on a character boundary.
std::string ExpandTags(str255& pattern, int maxLength, const model::StandardAtr& record,
                       std::string_view layer, double floorLevel, double ceilingLevel,
                       double reportTotalArea, double drawingTotalArea, std::uint16_t count,
                       FormatTarget target, bool userFields, bool writeBack);

// The label-side wrapper: the current entity of MacroLocals must be a polyline (else message
// 126 is shown on the error line and the result is empty); its layer, base and top elevation
// give the layer name and the floor and ceiling levels; both totals and the count are zero.
std::string ExpandLabelLine(str255& pattern, int maxLength, const model::StandardAtr& record,
                            bool writeBack, bool userFields, FormatTarget target);

}  // namespace arvena::labels::tags
