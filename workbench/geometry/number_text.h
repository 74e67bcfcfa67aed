// Small helpers shared by the length and angle texts: writing a number with a fixed count of
// decimals, and reading the pieces of a typed value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace arvena::wb::geometry {

// v written with `places` decimals ("." as decimal point), rounded to nearest; with trimZeros the
// trailing zeros and a trailing "." are removed. A result that rounds to zero has no minus sign.
std::string fixedText(double v, int places, bool trimZeros);

// A typed value made ready for reading: blanks at both ends removed, and a single "," taken as the
// decimal point when the text holds no "." (both decimal separators are accepted).
std::string normalizedInput(std::string_view text);

// Reads an unsigned decimal number ("12", "12.5", ".5", "12.") at pos; on success pos moves past
// it. Exponents are not part of a typed length or angle.
std::optional<double> readUnsigned(std::string_view s, std::size_t& pos);

// Reads an unsigned whole number at pos; on success pos moves past it.
std::optional<double> readWhole(std::string_view s, std::size_t& pos);

void skipBlanks(std::string_view s, std::size_t& pos);

}  // namespace arvena::wb::geometry
