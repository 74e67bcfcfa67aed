// A fresh host per test with helpers for outlines: polylines from vertex lists, spaces with their
// record, chains read back, and a watch on the layers. Every test ends by checking that the
// layer list and the current layer are as they were and that every scratch layer made during the
// test was discarded again.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"
#include "macro/record/space_record.h"
#include "tests/support/host_fixture.h"

namespace arvena::testing {

inline constexpr double kPi = std::numbers::pi;

// A vertex as drawn: its point and the bulge of the side that starts there (0: straight).
struct Vx {
  double x = 0;
  double y = 0;
  double bulge = 0;
};
using Outline = std::vector<Vx>;

// An axis-parallel rectangle from (x, y), counter-clockwise; with shortFirst it starts with a side
// of length h instead of w.
Outline Rectangle(double x, double y, double w, double h, bool shortFirst = false);
// The same outline drawn the other way round, from the same start vertex.
Outline Reversed(const Outline& o);
// Every vertex turned by ang about (cx, cy).
Outline Turned(const Outline& o, double ang, double cx, double cy);
// The bulge of an arc sweeping the given angle (counter-clockwise when positive).
inline double BulgeFor(double sweep) {
  return std::tan(sweep / 4);
}

class OutlineTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A closed polyline in the drawing.
  entity AddPolyline(const Outline& o, double base = 0, double hite = 0);
  // A closed polyline that carries a space record with these flags and wall thickness, not yet
  // measured.
  entity AddSpace(const Outline& o, double base, double hite, std::uint16_t flags,
                  double wallThick = 0);
  // A text entity on the current layer, left-justified at p.
  entity AddText(const Point& p, const char* text, double size, double ang = 0);
  entity Reload(const entity& e);
  std::vector<pvrec> Chain(const entity& e);
  double Area(const entity& e);
  double Perimeter(const entity& e);
  static std::size_t EntityCount();

  MacroLocals& Locals() { return *locals_; }

  std::unique_ptr<MacroLocals> locals_;

 private:
  std::vector<lgl_addr> layersBefore_;
  lgl_addr currentBefore_{};
};

// Scratch layers made and not yet discarded, counted through the host table.
int OpenScratchLayers();

// The vertex's marker word (first 16 bits of a straight vertex's bulge).
std::uint16_t Marker(const pvrec& v);

// Points compared in plan.
::testing::AssertionResult NearPoint(const Point& actual, double x, double y, double tol = 1e-6);

}  // namespace arvena::testing
