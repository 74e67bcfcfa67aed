// The desktop canvas while panning: the paint time of one frame of a plan of 10^3 to 10^5 wall
// lines, at the whole plan (every line drawn) and zoomed in (most lines outside the view). Each
// frame moves the view by a few pixels, as a middle-button drag does, and paints the canvas
// exactly as the window does (paintEvent through QWidget::render). For comparison, the frame
// painted afresh, as after a zoom or a change to the drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/desktop/drawing_canvas.h"
#include "workbench/desktop/workbench_host.h"
#include "workbench/drawing/document.h"

namespace {

using arvena::wb::desktop::DrawingCanvas;
using arvena::wb::desktop::WorkbenchHost;

void ensureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "bench_canvas";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// A plan of `lines` wall lines: a grid of rooms 12 feet square, each drawn as four lines.
void buildPlan(int lines) {
  arvena::wb::resetHost();
  arvena::wb::document().setUndoLimit(0);
  const int rooms = std::max(1, lines / 4);
  const int perRow = std::max(1, static_cast<int>(std::sqrt(rooms)));
  const double side = 12 * 384.0;
  for (int i = 0; i < rooms; ++i) {
    const double x = (i % perRow) * side;
    const double y = (i / perRow) * side;
    const Point corners[] = {
        {x, y, 0}, {x + side - 6, y, 0}, {x + side - 6, y + side - 6, 0}, {x, y + side - 6, 0}};
    for (int k = 0; k < 4; ++k) {
      entity e{};
      ent_init(&e, entlin);
      e.u.lin.pt1 = corners[k];
      e.u.lin.pt2 = corners[(k + 1) % 4];
      ent_add(&e);
    }
  }
}

// Paints frames while panning; range(0) lines, range(1) zoom factor from the whole plan.
void BM_CanvasPanFrame(benchmark::State& state) {
  ensureApplication();
  buildPlan(static_cast<int>(state.range(0)));
  WorkbenchHost host(nullptr);  // no plug-in: the canvas only paints
  DrawingCanvas canvas(host);
  canvas.resize(1280, 800);
  canvas.zoomExtents();
  canvas.zoomAbout(static_cast<double>(state.range(1)), QPointF(640, 400));
  QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  canvas.render(&frame);
  int step = 0;
  for (auto _ : state) {
    // A drag to and fro, a few pixels a frame.
    const double dx = (step++ / 20) % 2 == 0 ? 7 : -7;
    canvas.panBy(QPointF(dx, 3 * (dx > 0 ? 1 : -1)));
    canvas.render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CanvasPanFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same plans painted afresh every frame.
void BM_CanvasFullFrame(benchmark::State& state) {
  ensureApplication();
  buildPlan(static_cast<int>(state.range(0)));
  WorkbenchHost host(nullptr);
  DrawingCanvas canvas(host);
  canvas.resize(1280, 800);
  canvas.zoomExtents();
  canvas.zoomAbout(static_cast<double>(state.range(1)), QPointF(640, 400));
  QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    canvas.redrawDrawing();
    canvas.render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CanvasFullFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
