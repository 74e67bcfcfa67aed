// Generated floor plans: a grid of rooms with double-line walls of one thickness. Every room
// above the first row has a door in its south wall, cut through both faces of that wall and
// closed on both sides by an end face across the wall. Used to trace rooms at any plan size.
#pragma once

#include <vector>

#include "contract/dcal.h"

namespace arvena::testing {

struct GridLine {
  double x1, y1, x2, y2;
};

struct GridPlan {
  int cols = 1;
  int rows = 1;
  double roomWidth = 4000;  // wall centre to wall centre
  double roomDepth = 3000;
  double wallThick = 200;
  double doorWidth = 900;

  // The room's wall centre-line rectangle: lower left and upper right corners.
  void centreRect(int col, int row, double& x0, double& y0, double& x1, double& y1) const {
    x0 = col * roomWidth;
    y0 = row * roomDepth;
    x1 = x0 + roomWidth;
    y1 = y0 + roomDepth;
  }

  // A point inside the room, a little off its west face (near enough for a pick).
  Point clickIn(int col, int row) const {
    double x0, y0, x1, y1;
    centreRect(col, row, x0, y0, x1, y1);
    return Point{x0 + wallThick / 2 + 60, (y0 + y1) / 2 + 37, 0};
  }

  bool hasSouthDoor(int row) const { return row > 0; }

  std::vector<GridLine> lines() const {
    std::vector<GridLine> out;
    const double h = wallThick / 2;
    // Outer face of the building.
    const double W = cols * roomWidth;
    const double H = rows * roomDepth;
    out.push_back({-h, -h, W + h, -h});
    out.push_back({W + h, -h, W + h, H + h});
    out.push_back({W + h, H + h, -h, H + h});
    out.push_back({-h, H + h, -h, -h});
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        double x0, y0, x1, y1;
        centreRect(c, r, x0, y0, x1, y1);
        const double ix0 = x0 + h, ix1 = x1 - h, iy0 = y0 + h, iy1 = y1 - h;
        const double mid = (x0 + x1) / 2;
        const double d0 = mid - doorWidth / 2, d1 = mid + doorWidth / 2;
        // South face, cut by this room's door.
        if (hasSouthDoor(r)) {
          out.push_back({ix0, iy0, d0, iy0});
          out.push_back({d1, iy0, ix1, iy0});
          out.push_back({d0, y0 - h, d0, y0 + h});  // end faces of the opening
          out.push_back({d1, y0 + h, d1, y0 - h});
        } else {
          out.push_back({ix0, iy0, ix1, iy0});
        }
        out.push_back({ix1, iy0, ix1, iy1});
        // North face, cut by the door of the room above.
        if (r + 1 < rows && hasSouthDoor(r + 1)) {
          out.push_back({ix1, iy1, d1, iy1});
          out.push_back({d0, iy1, ix0, iy1});
        } else {
          out.push_back({ix1, iy1, ix0, iy1});
        }
        out.push_back({ix0, iy1, ix0, iy0});
      }
    }
    return out;
  }
};

}  // namespace arvena::testing
