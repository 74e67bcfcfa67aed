// The window on the demo's labelled plan, as the documentation shows it: pictures are written
// when ARVENA_PICTURES_DIR names a folder (docs/workbench-window.md).
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTest>

#include "macro/record/space_record.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/picture_file.h"
#include "workbench/files/drawing_file.h"

namespace arvena::testing {
namespace {

class WindowPictures : public DesktopTest {
 protected:
  // The sample with every room made a labelled space: the demo session played by the runner on
  // the open sample, to which the washroom's outline is added first (the demo takes it as a
  // polyline drawn beforehand).
  std::string demoPlan() {
    entity washroom{};
    ent_init(&washroom, entpln);
    washroom.u.pln.closed = 1;
    for (const auto& [x, y] :
         {std::pair{443.0, 279.0}, {537.0, 279.0}, {537.0, 477.0}, {443.0, 477.0}}) {
      pvrec v{};
      polyvert_init(&v);
      v.pnt = Point{x * 32, y * 32, 0};  // inches
      EXPECT_TRUE(polyvert_add(&v, &washroom.u.pln.frstvert, &washroom.u.pln.lastvert));
    }
    EXPECT_TRUE(ent_add(&washroom));
    const std::string plan = dir("drawings") + "plan.arv";
    const std::string labelled = dir("drawings") + "demo.arv";
    std::string error;
    EXPECT_TRUE(wb::saveDrawing(plan, &error)) << error;
    QProcess runner;
    runner.start(ARVENA_BINARY_DIR "/workbench/arvena",
                 {"run", ARVENA_SOURCE_DIR "/examples/demo.session", "--drawing",
                  QString::fromStdString(plan), "--save", QString::fromStdString(labelled)});
    EXPECT_TRUE(runner.waitForFinished(240'000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().toStdString();
    return labelled;
  }

  static int spaceCount() {
    mode_type m{};
    mode_init(&m);
    mode_lyr(&m, lyr_all);
    mode_enttype(&m, entpln);
    int n = 0;
    for (lgl_addr a = ent_first(&m); !dcal::isNil(a); a = ent_next(a, &m)) {
      entity e{};
      if (ent_get(&e, a) && model::IsSpace(e)) ++n;
    }
    return n;
  }
};

TEST_F(WindowPictures, TheLabelledPlanAndARubberBox) {
  openWindow();
  window_->resize(1100, 820);
  const std::string plan = demoPlan();
  ASSERT_TRUE(window_->openPath(QString::fromStdString(plan)));
  EXPECT_GE(spaceCount(), 10);
  EXPECT_TRUE(window_->windowTitle().startsWith("demo.arv"));
  EXPECT_FALSE(host_->modified());
  canvas().zoomExtents();
  QCoreApplication::processEvents();  // lays the key bar out for the menu the plan ended in
  SavePictureIfAsked(window_->grab().toImage(), "workbench-window.png");

  // A new space by two corners (F1; the demo ended in another mode): the first corner clicked,
  // the rubber box following the cursor.
  pressKey(Qt::Key_F1);
  const QPoint first = canvas().toPixel(QPointF(9900, 9100)).toPoint();
  const QPoint cursor = canvas().toPixel(QPointF(14000, 12400)).toPoint();
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, first);
  moveCursorTo(canvas(), cursor);
  ASSERT_TRUE(menu().feedback.rubberBoxCorner.has_value());
  EXPECT_EQ(menu().prompt, "Enter opposite corner");
  SavePictureIfAsked(window_->grab().toImage(), "workbench-rubber-box.png");
}

// The snap marker at a wall corner with the status bar in feet and inches, then a rubber line
// measured in metres, the File menu and the print preview.
TEST_F(WindowPictures, SnappingStatusBarMenusAndPrintPreview) {
  openWindow();
  window_->resize(1100, 820);
  QCoreApplication::processEvents();
  // Office 1's upper right corner, a little off: the end-point marker shows there.
  canvas().setView(QPointF(5200, 5400), 6.0);
  moveCursorTo(canvas(), canvas().toPixel(QPointF(6304 + 20, 6432 - 25)).toPoint());
  ASSERT_TRUE(canvas().shownSnap().has_value());
  EXPECT_TRUE(window_->coordinates()->text().contains("X 16'-5\""))
      << window_->coordinates()->text().toStdString();
  SavePictureIfAsked(window_->grab().toImage(), "workbench-snap-feet.png");

  // Metres, a rubber line from the corner and the grid shown.
  wb::document().saved().scaletype = 3;
  wb::desktop::SnapSettings s = canvas().snapSettings();
  s.gridShown = true;
  s.gridSpacing = 32 / 0.0254 * 0.5;
  window_->setSnapSettings(s);
  const Point corner{96, 96, 0};
  rubln_on(&corner);
  canvas().setView(QPointF(1600, 1600), 6.0);
  moveCursorTo(canvas(), canvas().toPixel(QPointF(2600, 1900)).toPoint());
  EXPECT_TRUE(window_->coordinates()->text().contains(" m"))
      << window_->coordinates()->text().toStdString();
  EXPECT_TRUE(window_->coordinates()->text().contains("Distance"));
  SavePictureIfAsked(window_->grab().toImage(), "workbench-status-metres.png");
  rubln_off();

  // The File menu, opened as a click on the menu bar opens it.
  QMenu* file = window_->findChild<QMenu*>("fileMenu");
  ASSERT_NE(file, nullptr);
  file->popup(window_->mapToGlobal(window_->menuBar()->geometry().bottomLeft()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  EXPECT_GE(file->actions().size(), 12);
  SavePictureIfAsked(file->grab().toImage(), "workbench-menu-file.png");
  file->close();

  // The print preview of the whole plan.
  bool shown = false;
  answerNextWindow([&](QWidget& w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(&w);
    ASSERT_NE(preview, nullptr);
    QTest::qWait(100);
    shown = true;
    SavePictureIfAsked(preview->grab().toImage(), "workbench-print-preview.png");
    preview->reject();
  });
  window_->printPreview();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace arvena::testing
