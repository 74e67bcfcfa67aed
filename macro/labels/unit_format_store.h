// Loading and saving the twelve number-format records through the settings store. Each field is
// one setting named by the record's prefix and the field name ("QvzrArRDecPl" holds the decimal
// places of the area format for reports).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "macro/host/records/unit_format.h"
#include "macro/labels/format_resolution.h"

namespace arvena::labels {

using MutableFormatTable = std::span<UnitFormat, kUnitFormatCount>;

// The setting-name prefix of a record ("QvzrDmL", "QvzrRAr", ...).
std::string UnitFormatPrefix(QuantityKind kind, FormatTarget target);

// Reads all twelve records, kind by kind, each kind's targets in the order Labels, Reports,
// Clipboard. A record without a stored `Type` takes the default (areas and volumes default to
// metric units when `scaleType` is metric). A record whose `Type` is a marker copies its other
// fields from the record it follows, which has been read before it. Stored values no record can
// hold are read as follows: a `Type` outside the kind's choices, a marker on the Labels record
// and a Reports record naming itself count as never stored; decimal places above 9 count as 9
// and fractions finer than 1/128 as 1/128; a negative count, a rounding mode other than 0..2 and
// a custom size that is not a positive number take their default.
void LoadUnitFormats(MutableFormatTable formats, std::int32_t scaleType);

// Writes every field of all twelve records, markers included.
void SaveUnitFormats(FormatTable formats);

// The same on the records held in MacroLocals, with the host's current scale type.
void LoadUnitFormats();
void SaveUnitFormats();

}  // namespace arvena::labels
