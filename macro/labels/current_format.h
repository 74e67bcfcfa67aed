// The formatters as the rest of the plug-in calls them: with the records and switches held in
// MacroLocals, the thousands-separator setting and the host's current units.
#pragma once

#include <string>

#include "macro/host/records/unit_format.h"
#include "macro/labels/unit_format.h"

namespace arvena::labels {

// The formatting state of this moment. The thousands separator setting is read afresh on every
// call, so a change in the settings is seen by the next number written.
FormatContext CurrentFormatContext();

FormattedNumber FormatDimension(FormatTarget target, double length);
FormattedNumber FormatArea(AreaKind kind, FormatTarget target, double area);
FormattedNumber FormatVolume(FormatTarget target, double volume);
std::string FormatAngle(double radians);

double DimensionUnitSize(FormatTarget target);
double AreaUnitSize(FormatTarget target, bool alternate);
double VolumeUnitSize(FormatTarget target);
std::string DimensionUnitLabel(FormatTarget target);
std::string AreaUnitLabel(FormatTarget target, bool alternate);
std::string VolumeUnitLabel(FormatTarget target);

}  // namespace arvena::labels
