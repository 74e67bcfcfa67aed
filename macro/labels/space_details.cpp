/*
 * Formats the areas, perimeters and volumes of one space record as strings ready to show. The
 * format settings are fetched once and shared by three lambdas, one for each kind of quantity. A
 * text whose condition fails stays an empty string.
 */
#include "macro/labels/space_details.h"

#include <cmath>

#include "macro/labels/current_format.h"

namespace arvena::labels {

namespace {

// Gross and net figures that match within this are the same: both are measured separately.
constexpr double kSameFigure = 1e-5;

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For "  12 m " the first non-blank is at 2 and the last at 5, so 4 characters are kept.
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Trimming also removes the joining blank when the unit is empty, so "12.5" with no unit stays
// "12.5".
std::string line(const FormattedNumber& n) {
  return trimmed(n.number + " " + n.unit);
}

}  // namespace

SpaceDetailTexts SpaceDetails(const model::StandardAtr& r) {
  const FormatContext ctx = CurrentFormatContext();
  constexpr FormatTarget t = FormatTarget::Clipboard;
  const auto area = [&](AreaKind kind, double v) { return line(FormatArea(ctx, kind, t, v)); };
  const auto volume = [&](double v) { return line(FormatVolume(ctx, t, v)); };
  const auto length = [&](double v) { return line(FormatDimension(ctx, t, v)); };

  SpaceDetailTexts d;
  d.lines[0] = area(AreaKind::Room, r.area);
  d.lines[1] = length(r.OutlinePerim + r.VoidPerim);
  // Without voids the outline perimeter equals the total already written, so the split is left
  // out.
  if (r.VoidPerim > 0) {
    d.lines[2] = length(r.OutlinePerim);
    d.lines[3] = length(r.VoidPerim);
  }
  d.lines[4] = volume(r.volume);
  d.lines[5] = area(AreaKind::Wall, r.OutlinePerimArea + r.VoidPerimArea);
  if (r.VoidPerimArea > 0) {
    d.lines[6] = area(AreaKind::Wall, r.OutlinePerimArea);
    d.lines[7] = area(AreaKind::Wall, r.VoidPerimArea);
  }
  // The tolerance keeps a tiny measuring difference from appearing as a void: 20.000001 against 20
  // leaves both texts empty.
  if (std::abs(r.GrossArea - r.area) > kSameFigure) {
    d.grossArea = area(AreaKind::Room, r.GrossArea);
    d.voidArea = area(AreaKind::Room, r.GrossArea - r.area);
  }
  if (std::abs(r.GrossVolume - r.volume) > kSameFigure) {
    d.grossVolume = volume(r.GrossVolume);
    d.voidVolume = volume(r.GrossVolume - r.volume);
  }
  return d;
}

}  // namespace arvena::labels
