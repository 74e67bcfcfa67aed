// The recent fill colours: 22 host colours in MacroLocals::FillColours, the first being the colour
// the next space is filled with; 0 marks an empty entry. The properties dialog shows them as
// colour panels and keeps them in the ini file as "QvzrFilClr1" .. "QvzrFilClr22".
#pragma once

#include <cstdint>
#include <span>

#include "macro/host/macro_locals.h"

namespace arvena::model {

using RecentColours = std::span<std::int32_t, kFillColourCount>;

// Puts colour first: the entries move down one place, colour takes entry 1, and a later entry
// equal to it is removed (the entries after it move up and entry 22 is emptied). A colour of 0 or
// below changes nothing. Returns whether it did anything.
bool PutColourFirst(RecentColours colours, std::int32_t colour);

// Writes all 22 entries to the macro ini file only.
void SaveRecentColours(std::span<const std::int32_t, kFillColourCount> colours);

}  // namespace arvena::model
