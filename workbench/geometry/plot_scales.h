// The standard plot scales the host offers. A scale's factor is how many lengths of the drawing
// one printed length stands for (1/4" = 1'-0" is 48, 1:100 is 100); text that follows the plot
// scale is drawn that many times its printed size.
//
//  index  scale              factor     index  scale           factor
//   0     1:1 (full size)        1       16     1" = 30'          360
//   1     6" = 1'-0"             2       17     1" = 40'          480
//   2     3" = 1'-0"             4       18     1" = 50'          600
//   3     1 1/2" = 1'-0"         8       19     1" = 100'        1200
//   4     1" = 1'-0"            12       20     1:5                 5
//   5     3/4" = 1'-0"          16       21     1:10               10
//   6     1/2" = 1'-0"          24       22     1:20               20
//   7     3/8" = 1'-0"          32       23     1:25               25
//   8     1/4" = 1'-0"          48       24     1:50               50
//   9     3/16" = 1'-0"         64       25     1:100             100
//  10     1/8" = 1'-0"          96       26     1:200             200
//  11     3/32" = 1'-0"        128       27     1:250             250
//  12     1/16" = 1'-0"        192       28     1:500             500
//  13     1/32" = 1'-0"        384       29     1:1000           1000
//  14     1" = 10'             120       30     1:2000           2000
//  15     1" = 20'             240       31     1:5000           5000
// An index outside the table gives the full size, 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace arvena::wb::geometry {

struct PlotScale {
  std::string_view name;
  double factor;
};

std::span<const PlotScale> plotScales();

double plotScaleFactor(int32_t index);

}  // namespace arvena::wb::geometry
