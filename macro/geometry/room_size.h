// A room's width and depth along its own main direction: the outline is copied onto the current
// (scratch) layer, turned so that its main direction runs along X, and its extent measured. A room
// outlined on the wall centre line is measured on its inner face: the outline offset inwards (to
// its left when drawn counter-clockwise, to its right when drawn clockwise) by half the space's
// wall thickness, so that the figures are the room's clear inside dimensions.
#pragma once

#include "contract/dcal.h"
#include "macro/record/space_record.h"

namespace arvena::geometry {

struct RoomSize {
  double hdim = 0;  // along the main direction
  double vdim = 0;  // across it
};

// Measures the space polyline as its record describes it (Flags bit 0, WallThick), turning by the
// main direction mainDirection about centre. Temporary copies are made on the current layer, which
// must be a scratch layer; the polyline itself is never changed.
RoomSize MeasureRoomSize(entity& polyline, const model::StandardAtr& rec, const Point& centre,
                         double mainDirection);

}  // namespace arvena::geometry
