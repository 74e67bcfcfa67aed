// Lengths as text in the drawing's current units (the scale type of the saved variables), and
// typed lengths read back. Drawing units: 32 to the inch, 384 to the foot; 1 inch = 0.0254 m.
//
// Written forms by scale type (12 feet 6 1/2 inches, i.e. 4816 units, or 3.812 m where metric):
//   0  feet, inches and fractions to 1/32 inch   12'-6 1/2"  (12'-6-1/2" without the fraction
//                                                 flag, see below); 12'-0" for whole feet
//   1  feet and decimal inches (2 places)        12'-6.5"
//   2  decimal feet (3 places)                   12.542'
//   3  metres, dimdecpl places                   3.812      (dimdecpl 3)
//   4  inches and fractions to 1/32 inch         150 1/2"   (1/2" below an inch)
//   5  decimal inches (3 places)                 150.5"
//   6  centimetres, dimdecpl places              381.2      (dimdecpl 1)
//   7  millimetres, dimdecpl places              3812       (dimdecpl 0)
//   8  metres to the centimetre (2 places)       3.81
//   9  metres to the millimetre (3 places)       3.812
//   10 metres to the tenth of a millimetre       3.8120
// Imperial decimals drop trailing zeros; metric ones keep their places. Imperial forms always carry
// their foot and inch marks; metric ones add " m", " cm" or " mm" only when units are asked for.
// The fraction flag of the saved variables puts a blank between whole inches and a fraction (the
// form labels stack as a raised fraction); without it they are joined by "-". Any other scale type
// is written as type 0. dimdecpl is taken within 0..9.
//
// Typed lengths: an optional sign, then one to three terms, each a number with an optional unit:
//   numbers   12   12.5   .5   1/2   6 1/2   6-1/2   (a "," is a decimal point when there is no
//   ".") units     ' ft foot feet   " in inch inches   m   cm   mm   (case does not matter)
// Terms run from larger to smaller units of one system ("12'6", "12'-6 1/2\"", "1m 20cm"); a last
// term without a unit after feet is inches ("12'6"). A lone number without a unit is in the scale
// type's unit: feet for 0..2, inches for 4 and 5, metres for 3 and 8..10, centimetres for 6,
// millimetres for 7. Anything else (letters, stray marks, a zero denominator) is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace arvena::wb::geometry {

inline constexpr double kUnitsPerInch = 32.0;
inline constexpr double kUnitsPerFoot = 384.0;
inline constexpr double kUnitsPerMetre = 32.0 / 0.0254;

std::string formatLength(double dis, const savevar& sv, bool showUnits);

std::optional<double> parseLength(std::string_view text, const savevar& sv);

// Drawing units in one unit of the scale type (the unit of a lone typed number).
double scaleTypeUnit(int32_t scaletype);

}  // namespace arvena::wb::geometry
