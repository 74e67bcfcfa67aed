/*
 * Connects pattern expansion with the space held in the shared macro state. ExpandLabelLine takes
 * layer and levels from that entity and passes them to ExpandTags, which runs ExpandPattern with a
 * SpaceFieldValues as the source of user fields. Field values are also read from the shared Ent,
 * so it must hold the space that the record describes before either function is called.
 */
#include "macro/labels/tags/space_tags.h"

#include <algorithm>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/labels/current_format.h"
#include "macro/labels/tags/field_value_text.h"
#include "macro/model/user_fields.h"

namespace arvena::labels::tags {
namespace {

constexpr int kNotAPolylineMessage = 126;

// Clamping stops a negative length from turning into a huge unsigned one and caps it at 255 bytes:
// -1 keeps nothing, 300 keeps up to 255.
std::string_view cutToCharacters(std::string_view text, int maxLength) {
  const std::size_t max = static_cast<std::size_t>(std::clamp(maxLength, 0, 255));
  return text.substr(0, dcal::utf8CutLength(text, max));
}

}  // namespace

std::optional<std::string> SpaceFieldValues::ValueText(std::string_view fieldTag) {
  // Longer tags cannot name a field: their attribute names would be cut onto another field's.
  if (fieldTag.empty() || fieldTag.size() > model::kFieldTagMax) return std::nullopt;
  if (host().atr_entfind) {
    const str12 name = model::SpaceValueName(fieldTag);
    attrib a{};
    // A value attached to the space wins over the field's default. An attribute that is found but
    // yields no value gives empty text, not the default.
    if (host().atr_entfind(&space_, &name, &a)) {
      const auto value = model::FieldValueFromAttribute(fieldTag, a);
      return value ? FieldValueText(*value, ctx_, target_) : std::string{};
    }
  }
  const auto def = model::ReadUserFieldDef(fieldTag);
  if (!def) return std::nullopt;
  return FieldValueText(model::DefaultValueOf(*def), ctx_, target_);
}

std::string ExpandTags(str255& pattern, int maxLength, const model::StandardAtr& record,
                       std::string_view layer, double floorLevel, double ceilingLevel,
                       double reportTotalArea, double drawingTotalArea, std::uint16_t count,
                       FormatTarget target, bool userFields, bool writeBack) {
  const FormatContext ctx = CurrentFormatContext();
  TagInputs in;
  in.record = &record;
  in.layer = layer;
  in.floorLevel = floorLevel;
  in.ceilingLevel = ceilingLevel;
  in.reportTotalArea = reportTotalArea;
  in.drawingTotalArea = drawingTotalArea;
  in.count = count;
  in.target = target;
  SpaceFieldValues fields(locals().Ent, ctx, target);
  std::string text = ExpandPattern(dcal::view(pattern), in, ctx, userFields ? &fields : nullptr);
  // The returned text is uncut; maxLength limits just the copy written back into pattern.
  if (writeBack) dcal::assign(pattern, cutToCharacters(text, maxLength));
  return text;
}

std::string ExpandLabelLine(str255& pattern, int maxLength, const model::StandardAtr& record,
                            bool writeBack, bool userFields, FormatTarget target) {
  entity& ent = locals().Ent;
  // The levels used below are polyline fields, so another entity type ends with a message, an
  // empty result and an unchanged pattern.
  if (ent.enttype != entpln) {
    ShowErrorLine(kNotAPolylineMessage);
    return {};
  }
  str255 layer{};
  if (host().getLongLayerName) host().getLongLayerName(ent.lyr, &layer);
  // With both totals 0 the percentage tags give kNoPercentage, and {count} gives 0.
  return ExpandTags(pattern, maxLength, record, dcal::view(layer), ent.u.pln.base, ent.u.pln.hite,
                    0.0, 0.0, 0, target, userFields, writeBack);
}

}  // namespace arvena::labels::tags
