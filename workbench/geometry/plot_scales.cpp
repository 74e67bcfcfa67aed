/*
 * Keeps the plot scales in a compile-time table and hands out either the whole list or one factor
 * by index. The table has static storage, so the returned span stays valid for the whole run.
 */
#include "workbench/geometry/plot_scales.h"

#include <array>

namespace arvena::wb::geometry {

namespace {

// The position is the index that plotScaleFactor takes, so a new scale belongs at the end. Factors
// compare equal units: 1" = 20' is 20 × 12 = 240.
constexpr std::array<PlotScale, 32> kScales = {{
    {"1:1", 1},
    {"6\" = 1'-0\"", 2},
    {"3\" = 1'-0\"", 4},
    {"1 1/2\" = 1'-0\"", 8},
    {"1\" = 1'-0\"", 12},
    {"3/4\" = 1'-0\"", 16},
    {"1/2\" = 1'-0\"", 24},
    {"3/8\" = 1'-0\"", 32},
    {"1/4\" = 1'-0\"", 48},
    {"3/16\" = 1'-0\"", 64},
    {"1/8\" = 1'-0\"", 96},
    {"3/32\" = 1'-0\"", 128},
    {"1/16\" = 1'-0\"", 192},
    {"1/32\" = 1'-0\"", 384},
    {"1\" = 10'", 120},
    {"1\" = 20'", 240},
    {"1\" = 30'", 360},
    {"1\" = 40'", 480},
    {"1\" = 50'", 600},
    {"1\" = 100'", 1200},
    {"1:5", 5},
    {"1:10", 10},
    {"1:20", 20},
    {"1:25", 25},
    {"1:50", 50},
    {"1:100", 100},
    {"1:200", 200},
    {"1:250", 250},
    {"1:500", 500},
    {"1:1000", 1000},
    {"1:2000", 2000},
    {"1:5000", 5000},
}};

}  // namespace

std::span<const PlotScale> plotScales() {
  return kScales;
}

double plotScaleFactor(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(kScales.size())) return 1.0;
  return kScales[static_cast<std::size_t>(index)].factor;
}

}  // namespace arvena::wb::geometry
