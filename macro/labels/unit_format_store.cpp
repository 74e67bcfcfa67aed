/*
 * Moves the number-format records between a table and the settings store, one setting per field.
 * Loading takes the targets of each kind in ascending order, because a record that follows another
 * copies the one already loaded, and it replaces unusable stored values with defaults. Saving
 * writes the fields as they stand. The overloads without arguments do the same for the table kept
 * in locals().
 */
#include "macro/labels/unit_format_store.h"

#include <array>
#include <cmath>
#include <string_view>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/labels/unit_tables.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"

namespace arvena::labels {
namespace {

// Indexed by the numeric values of kind and target, so rows and columns must keep the order of
// both enums. The texts are part of the stored setting names: changing one leaves the values saved
// under the old name unread.
constexpr std::array<std::array<std::string_view, kFormatTargetCount>, kQuantityKindCount>
    kPrefixes{{{"QvzrDmL", "QvzrDmR", "QvzrDmC"},
               {"QvzrArL", "QvzrArR", "QvzrArC"},
               {"QvzrLAr", "QvzrRAr", "QvzrCAr"},
               {"QvzrVoL", "QvzrVoR", "QvzrVoC"}}};

// Whether the record of this target may hold this `Type`: a unit choice of its kind, or a
// marker that leads to a record read before it.
bool storable(QuantityKind kind, FormatTarget target, std::int32_t type) {
  // This test has to come before the cast, since 256 would narrow to 0 and pass as a valid choice.
  if (type < 0 || type > 255) return false;
  const auto t = static_cast<std::uint8_t>(type);
  if (!IsValidType(kind, t)) return false;
  if (t == LabelsMarker(kind)) return target != FormatTarget::Labels;
  if (t == ReportsMarker(kind)) return target == FormatTarget::Clipboard;
  return true;
}

// A value that is too large is cut to the maximum, but a negative one takes the fallback: with a
// maximum of 9 and a fallback of 3, 12 gives 9 and -1 gives 3.
std::uint8_t inRange(std::int32_t v, std::int32_t max, std::uint8_t fallback) {
  if (v < 0) return fallback;
  return static_cast<std::uint8_t>(v > max ? max : v);
}

// Fills every field but Type, which the caller sets.
void readFields(const std::string& prefix, UnitFormat& rec, const UnitFormat& defaults) {
  const std::int32_t round = model::GetSvdInt(prefix + "Round", defaults.Round);
  rec.Round = round >= round_mode::Down && round <= round_mode::Up
                  ? static_cast<std::uint8_t>(round)
                  : defaults.Round;
  rec.DecPl = inRange(model::GetSvdInt(prefix + "DecPl", defaults.DecPl), kMaxDecimalPlaces,
                      defaults.DecPl);
  rec.Rem0 = model::GetSvdBln(prefix + "Rem0", defaults.Rem0);
  const double size = model::GetSvdRl(prefix + "CusSz", defaults.CusSz);
  // The size is used as a divisor when values are formatted, so zero, negative, infinite and NaN
  // sizes must not get into a record.
  rec.CusSz = std::isfinite(size) && size > 0.0 ? size : defaults.CusSz;
  dcal::assign(rec.CusDp, model::GetSvdStr(prefix + "CusDp", dcal::view(defaults.CusDp)));
  dcal::assign(rec.UntDp, model::GetSvdStr(prefix + "UntDp", dcal::view(defaults.UntDp)));
  rec.Fract = inRange(model::GetSvdInt(prefix + "Fract", defaults.Fract), kMaxFractionPower,
                      defaults.Fract);
}

}  // namespace

std::string UnitFormatPrefix(QuantityKind kind, FormatTarget target) {
  return std::string(kPrefixes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(target)]);
}

void LoadUnitFormats(MutableFormatTable formats, std::int32_t scaleType) {
  const bool metric = IsMetricScaleType(scaleType);
  for (std::size_t k = 0; k < kQuantityKindCount; ++k) {
    const auto kind = static_cast<QuantityKind>(k);
    for (std::size_t t = 0; t < kFormatTargetCount; ++t) {
      const auto target = static_cast<FormatTarget>(t);
      const std::string prefix = UnitFormatPrefix(kind, target);
      UnitFormat& rec = formats[unitFormatIndex(kind, target)];

      // The default of -1 is never storable, so a missing setting and an unusable one both end up
      // with the default type.
      const std::int32_t stored = model::GetSvdInt(prefix + "Type", -1);
      const std::uint8_t type = storable(kind, target, stored) ? static_cast<std::uint8_t>(stored)
                                                               : DefaultType(kind, target, metric);
      if (type == LabelsMarker(kind) || type == ReportsMarker(kind)) {
        const FormatTarget followed =
            type == LabelsMarker(kind) ? FormatTarget::Labels : FormatTarget::Reports;
        // With nothing stored, Reports copies Labels and Clipboard then copies Reports, so all
        // three hold the same fields.
        rec = formats[unitFormatIndex(kind, followed)];
      } else {
        readFields(prefix, rec, DefaultUnitFormat(kind, type));
      }
      // Set last because the copy above also brought in the followed record's Type; without this
      // line the marker would be lost and the next save would cut the link.
      rec.Type = type;
    }
  }
}

void SaveUnitFormats(FormatTable formats) {
  model::SettingsBatch batch;
  for (std::size_t k = 0; k < kQuantityKindCount; ++k)
    for (std::size_t t = 0; t < kFormatTargetCount; ++t) {
      const auto kind = static_cast<QuantityKind>(k);
      const auto target = static_cast<FormatTarget>(t);
      const std::string prefix = UnitFormatPrefix(kind, target);
      const UnitFormat& rec = formats[unitFormatIndex(kind, target)];
      model::SaveInt(prefix + "Type", rec.Type);
      // A marker record's copied fields are written too, but loading takes them from the followed
      // record again as long as the marker stands.
      model::SaveInt(prefix + "Round", rec.Round);
      model::SaveInt(prefix + "DecPl", rec.DecPl);
      model::SaveBln(prefix + "Rem0", rec.Rem0);
      model::SaveRl(prefix + "CusSz", rec.CusSz);
      model::SaveStr(prefix + "CusDp", dcal::view(rec.CusDp));
      model::SaveStr(prefix + "UntDp", dcal::view(rec.UntDp));
      model::SaveInt(prefix + "Fract", rec.Fract);
    }
}

void LoadUnitFormats() {
  const savevar* sv = host().PGSavevar ? host().PGSavevar() : nullptr;
  // Without the host's saved variables the scale type counts as 0, which is not metric.
  LoadUnitFormats(MutableFormatTable(locals().NumFormats), sv ? sv->scaletype : 0);
}

void SaveUnitFormats() {
  SaveUnitFormats(FormatTable(locals().NumFormats));
}

}  // namespace arvena::labels
