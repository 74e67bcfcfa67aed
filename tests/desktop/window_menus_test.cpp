// The menus, tool bar and status bar a desktop user looks for: standard keys that leave the
// plug-in's keys alone, exports, printing, help, the cursor in the drawing's units, and the
// small faults of the window seen in use.
#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <filesystem>

#include "fileio/read_file.h"
#include "macro/ui/macro_settings_dialog.h"
#include "tests/desktop/desktop_fixture.h"
#include "workbench/desktop/person_driver.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

// Runs the window with the fixture's usual plug-in, so these tests see both what the window's
// menus do and what gets through to the plug-in.
class WindowMenus : public DesktopTest {
 protected:
  // Finds an action by object name. A missing one is recorded as a failure but still returned as
  // null, so a caller that goes on must check it.
  QAction* action(const char* name) {
    auto* a = window_->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  QString coordinates() { return window_->coordinates()->text(); }
  // Puts the cursor on a grid point (grid snap on), so that the status bar shows it exactly.
  void cursorTo(QPointF drawing, double grid) {
    wb::desktop::SnapSettings s;
    // The other snaps are turned off so that none of them can pull the cursor to the drawing's
    // geometry instead of the grid.
    s.endpoint = s.midpoint = s.intersection = s.centre = s.nearest = false;
    s.gridSnap = true;
    s.gridSpacing = grid;
    window_->setSnapSettings(s);
    // The position is rounded to a whole pixel here; the grid snap then brings it back to the
    // exact point, provided `drawing` is a multiple of `grid`.
    moveCursorTo(canvas(), canvas().toPixel(drawing).toPoint());
  }
};

TEST_F(WindowMenus, TheMenusHoldWhatADesktopUserLooksFor) {
  openWindow();
  QStringList titles;
  // The ampersand only marks the menu's access key, so it is taken out before comparing.
  for (QAction* a : window_->menuBar()->actions()) titles << a->text().remove('&');
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Tools", "Help"}));
  const struct {
    const char* name;
    QKeySequence key;
  } items[] = {
      {"actionNew", QKeySequence::New},
      {"actionOpen", QKeySequence::Open},
      {"actionSave", QKeySequence::Save},
      {"actionSaveAs", QKeySequence::SaveAs},
      {"actionPrint", QKeySequence::Print},
      {"actionImportDxf", {}},
      {"actionExportDxf", {}},
      {"actionExportPicture", {}},
      {"actionPrintPreview", {}},
      {"actionQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {"actionZoomWindow", {}},
      {"actionSnapSettings", {}},
      {"actionKeys", {}},
      {"actionPluginKeys", {}},
      {"actionAbout", {}},
  };
  for (const auto& item : items) {
    QAction* a = action(item.name);
    if (!a) continue;
    // An item listed with {} expects an empty sequence, so this also checks that the action has no
    // shortcut.
    EXPECT_EQ(a->shortcut(), item.key) << item.name;
  }
  EXPECT_NE(window_->findChild<QMenu*>("recentMenu"), nullptr);
  // No action of the window takes a function key the plug-in uses.
  for (QAction* a : window_->findChildren<QAction*>()) {
    // Runs over F1 to F10, plain and with Shift; F11 is outside the range.
    for (int n = 0; n < 10; ++n) {
      EXPECT_NE(a->shortcut(), QKeySequence(Qt::Key_F1 + n)) << a->text().toStdString();
      EXPECT_NE(a->shortcut(), QKeySequence(Qt::SHIFT | (Qt::Key_F1 + n)))
          << a->text().toStdString();
    }
  }
  // F1 still reaches the plug-in.
  pressKey(Qt::Key_F2);
  // F2 comes first to move the check to another button, so that a checked button 1 shows F1
  // arrived.
  pressKey(Qt::Key_F1);
  EXPECT_TRUE(window_->keyBar()->button(1)->isChecked());
}

TEST_F(WindowMenus, CtrlOAsksForAFileInTheProposedFolder) {
  openWindow();
  QString folder;
  // The reply is arranged before the key is sent, since the dialog has to be answered before the
  // key click returns and `folder` is compared.
  answerNextWindow([&](QWidget& w) {
    auto* dialog = qobject_cast<QFileDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    folder = dialog->directory().absolutePath();
    dialog->reject();
  });
  QTest::keyClick(&canvas(), Qt::Key_O, Qt::ControlModifier);
  // The folder name from dir() ends in a slash, which parent_path() drops: "/x/drawings/" becomes
  // "/x/drawings", the form the dialog reports.
  EXPECT_EQ(fs::path(folder.toStdString()), fs::path(dir("drawings")).parent_path());
  // The key went to the menu, not to the plug-in.
  EXPECT_TRUE(menu().hostKeys.empty());
}

// The picture kind follows from the file's extension: png, svg and pdf are written, while bmp must
// bring up a message, return false and leave no file.
TEST_F(WindowMenus, ThePictureAndDxfExportsWriteTheirFiles) {
  openWindow();
  for (const char* name : {"plan.png", "plan.svg", "plan.pdf"}) {
    const std::string path = dir("out") + name;
    ASSERT_TRUE(window_->exportPictureTo(QString::fromStdString(path))) << name;
    // The size check catches a file that was created but got little or nothing written to it.
    EXPECT_GT(fs::file_size(path), 100u) << name;
  }
  const std::string dxf = dir("out") + "plan.dxf";
  ASSERT_TRUE(window_->exportDxfTo(QString::fromStdString(dxf)));
  std::string bytes;
  ASSERT_TRUE(fileio::readRegularFile(dxf, bytes, nullptr));
  EXPECT_NE(bytes.find("ENTITIES"), std::string::npos);
  EXPECT_NE(bytes.find("LINE"), std::string::npos);
  // An unknown picture kind is refused with a message, and nothing is written.
  QString said;
  answerNextWindow([&](QWidget& w) {
    said = qobject_cast<QMessageBox*>(&w)->text();
    clickStandardButton(w, QMessageBox::Ok);
  });
  EXPECT_FALSE(window_->exportPictureTo(QString::fromStdString(dir("out") + "plan.bmp")));
  EXPECT_FALSE(said.isEmpty());
  EXPECT_FALSE(fs::exists(dir("out") + "plan.bmp"));
}

TEST_F(WindowMenus, PrintingWithNoPrinterSaysSo) {
  // With a printer installed Ctrl+P would not lead to this message, so the test only runs where Qt
  // finds none.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this computer has a printer";
  openWindow();
  QString shown, said;
  answerNextWindow([&](QWidget& w) {
    shown = w.objectName();
    said = qobject_cast<QMessageBox*>(&w)->text();
    clickStandardButton(w, QMessageBox::Ok);
  });
  QTest::keyClick(&canvas(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(shown, "noPrinter");
  EXPECT_TRUE(said.contains("No printer")) << said.toStdString();
}

// Checks two things apart: that the preview window comes up, and that the page painter puts the
// drawing on a page.
TEST_F(WindowMenus, ThePrintPreviewShowsThePage) {
  openWindow();
  bool painted = false;
  answerNextWindow([&](QWidget& w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(&w);
    ASSERT_NE(preview, nullptr);
    // Runs the event loop for a moment, so the preview can lay out and paint before it is closed.
    // The flag only records that this point was reached; the content is measured by the PDF below.
    QTest::qWait(50);
    painted = true;
    preview->reject();
  });
  action("actionPrintPreview")->trigger();
  EXPECT_TRUE(painted);
  // The page shows the drawing: painting it onto a PDF page gives more than an empty page.
  QPrinter printer(QPrinter::ScreenResolution);
  // PDF output goes to a file and needs no printer, so this part works on a computer without one.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = dir("out") + "page.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf));
  wb::desktop::MainWindow::paintOnPage(printer);
  EXPECT_GT(fs::file_size(pdf), 2000u);
}

// The same text window serves both help actions: one lists the plug-in's keys with their
// descriptions, the other the window's keys, such as F11.
TEST_F(WindowMenus, HelpListsThePlugInsKeysOfTheMenu) {
  openWindow();
  QString text;
  answerNextWindow([&](QWidget& w) {
    text = w.findChild<QTextBrowser*>("text")->toPlainText();
    clickButton(w, "btnClose");
  });
  action("actionPluginKeys")->trigger();
  EXPECT_TRUE(text.contains("F1")) << text.toStdString();
  EXPECT_TRUE(text.contains("Rectangle")) << text.toStdString();
  EXPECT_TRUE(text.contains("Enter the outline as a rectangle by two corners"));
  // Each arranged reply serves one window, so the second help window needs its own.
  answerNextWindow([&](QWidget& w) {
    text = w.findChild<QTextBrowser*>("text")->toPlainText();
    clickButton(w, "btnClose");
  });
  action("actionKeys")->trigger();
  EXPECT_TRUE(text.contains("F11")) << text.toStdString();
}

// New must empty the drawing while the plug-in keeps running and nothing counts as modified. The
// sample is then opened again to give the zoom something to show.
TEST_F(WindowMenus, NewAndZoomWindow) {
  openWindow();
  ASSERT_GT(entityCount(), 0);
  action("actionNew")->trigger();
  EXPECT_EQ(entityCount(), 0);
  EXPECT_TRUE(host_->pluginRunning());
  EXPECT_FALSE(host_->modified());

  std::string error;
  ASSERT_TRUE(host_->openSample(&error)) << error;
  canvas().zoomExtents();
  action("actionZoomWindow")->trigger();
  // Counted just before the clicks, so that any key or point reaching the plug-in from them shows
  // as a difference.
  const int before = static_cast<int>(menu().hostKeys.size());
  wb::desktop::SnapSettings none;
  // Without these snaps the corners stay where the mouse clicks, which is what the bounds below
  // assume.
  none.endpoint = none.midpoint = none.intersection = none.centre = false;
  window_->setSnapSettings(none);
  // Both corners are converted before the clicks, because the zoom changes what a pixel stands
  // for.
  const QPointF a = canvas().toDrawing(QPointF(100, 100)),
                b = canvas().toDrawing(QPointF(300, 250));
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(300, 250));
  // The window's area now fills the canvas; no point went to the plug-in.
  const wb::files::DrawingArea shown = canvas().shownArea();
  EXPECT_LE(shown.xmin, std::min(a.x(), b.x()) + 1e-6);
  EXPECT_GE(shown.xmax, std::max(a.x(), b.x()) - 1e-6);
  // The canvas has its own proportions, so it may show more than the window drawn. The clicks are
  // 200 pixels apart, so the limit of 2.5 widths is what 500 pixels showed before the zoom.
  EXPECT_LT(shown.xmax - shown.xmin, 2.5 * std::abs(b.x() - a.x()));
  EXPECT_EQ(static_cast<int>(menu().hostKeys.size()), before);
  // A corner here would mean the plug-in had taken one of the clicks as the start of a rectangle.
  EXPECT_FALSE(menu().feedback.rubberBoxCorner.has_value());
}

// ---- the status bar ----

TEST_F(WindowMenus, TheCursorIsShownInTheDrawingsUnits) {
  openWindow();
  canvas().setView(QPointF(2000, 2000), 8.0);
  // Feet and inches (the sample's units): 32 drawing units to the inch.
  cursorTo(QPointF(4800, 2400), 96);
  // 4800 / 32 is 150 inches, or 12'-6", and 2400 / 32 is 75 inches, or 6'-3". Both lie on the
  // 96-unit (3 inch) grid, so the reading is exact.
  EXPECT_TRUE(coordinates().contains("X 12'-6\"")) << coordinates().toStdString();
  EXPECT_TRUE(coordinates().contains("Y 6'-3\"")) << coordinates().toStdString();
  // The whole reading shows in the status bar.
  EXPECT_GE(window_->coordinates()->width(),
            window_->coordinates()->fontMetrics().horizontalAdvance(coordinates()));
  // Metres.
  wb::document().saved().scaletype = 3;
  // A metre is 32 / 0.0254, about 1259.84 units. The grid is a quarter metre, which puts 2.5 m and
  // 1.25 m on its tenth and fifth lines.
  cursorTo(QPointF(32 / 0.0254 * 2.5, 32 / 0.0254 * 1.25), 32 / 0.0254 * 0.25);
  EXPECT_TRUE(coordinates().contains("X 2.5")) << coordinates().toStdString();
  EXPECT_TRUE(coordinates().contains(" m")) << coordinates().toStdString();
}

TEST_F(WindowMenus, ARubberLineAddsDistanceAndAngle) {
  openWindow();
  canvas().setView(QPointF(2000, 2000), 8.0);
  // Sets a grid of one foot that stays on for the next move as well: the start is 4 feet along
  // each axis, and the end falls on 7 and 8 feet.
  cursorTo(QPointF(1536, 1536), 384);
  const Point from{1536, 1536, 0};
  rubln_on(&from);
  // 3 feet right and 4 up: 5 feet at the angle whose tangent is 4/3.
  moveCursorTo(canvas(), canvas().toPixel(QPointF(1536 + 1152, 1536 + 1536)).toPoint());
  // The sides are 1152 and 1536 units, so the length is 1920, which at 384 to the foot is 5 feet;
  // the angle is about 53.13 degrees.
  EXPECT_TRUE(coordinates().contains("Distance 5'")) << coordinates().toStdString();
  EXPECT_TRUE(coordinates().contains("Angle 53")) << coordinates().toStdString();
}

// The typed 12'6 and the echoed 12'-6" differ in form, so the echo is written from the value that
// was read, not copied from the line.
TEST_F(WindowMenus, ATypedPointIsEchoedInTheSameUnits) {
  openWindow();
  window_->valueLine()->setText("12'6, 6'3");
  QTest::keyClick(window_->valueLine(), Qt::Key_Return);
  // The typed point has to reach the plug-in as the first corner of its rectangle, not just be
  // echoed.
  ASSERT_TRUE(menu().feedback.rubberBoxCorner.has_value());
  const QString said = window_->statusBar()->currentMessage();
  EXPECT_TRUE(said.contains("X 12'-6\"")) << said.toStdString();
  EXPECT_TRUE(said.contains("Y 6'-3\"")) << said.toStdString();
}

// ---- faults seen in use ----

TEST_F(WindowMenus, ACancelledSpaceLeavesTheDrawingUnchanged) {
  // The first click sets a corner and the second brings up the dialog, which the arranged reply
  // cancels.
  openWindow();
  ASSERT_FALSE(host_->modified());
  answerNextWindow([](QWidget& w) { clickButton(w, "btnCancel"); });
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, canvas().toPixel(QPointF(600, 500)).toPoint());
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, canvas().toPixel(QPointF(5000, 6000)).toPoint());
  // No dialog may be left open, or it would take the input of the steps that follow.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(host_->modified());
  EXPECT_FALSE(window_->isWindowModified());
  // A line drawn is a change, and undoing it is none.
  addLine(320);
  EXPECT_TRUE(host_->modified());
  // The modified state follows undo: going back past the only change makes the drawing count as
  // unmodified again.
  pressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(host_->modified());
}

TEST_F(WindowMenus, ADisabledBoxDoesNotLookEditable) {
  openWindow();
  // A box of Space Properties for two corners, as it looks enabled and when the dialog disables
  // it (as it does with boxes that do not apply).
  int boxes = 0;
  answerNextWindow([&](QWidget& w) {
    for (QLineEdit* box : w.findChildren<QLineEdit*>()) {
      // Only boxes that are visible and enabled can show both looks, and very narrow ones leave no
      // room for the sample taken 6 pixels from the right edge.
      if (!box->isVisible() || !box->isEnabled() || box->width() < 20) continue;
      ++boxes;
      // Renders the box anew on each call, so it must be called again after the box is disabled.
      // The pixel is near the right edge at mid-height, inside the frame.
      auto inside = [box] {
        const QImage look = box->grab().toImage();
        return look.pixelColor(look.width() - 6, look.height() / 2);
      };
      // Lightness runs from 0 to 255. The gap between 250 and 245 demands a visible difference
      // between the two looks.
      EXPECT_GT(inside().lightness(), 250) << box->objectName().toStdString();
      box->setEnabled(false);
      EXPECT_LT(inside().lightness(), 245) << box->objectName().toStdString();
      // Puts the box back as it was before the next one is measured and the dialog is cancelled.
      box->setEnabled(true);
    }
    clickButton(w, "btnCancel");
  });
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, canvas().toPixel(QPointF(600, 500)).toPoint());
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, canvas().toPixel(QPointF(5000, 6000)).toPoint());
  // Without this the test would pass when the loop found no box to measure.
  EXPECT_GT(boxes, 0);
}

// At the dialog's minimum size every tab must lie within the bar, be at least as wide as its
// caption, and the bar itself must end inside the dialog.
TEST_F(WindowMenus, EverySettingsCaptionShowsAtTheNarrowestWidth) {
  openWindow();  // the plug-in's start-up reads the captions of the label file
  ui::TfmMacroSettings dialog;
  dialog.resize(dialog.minimumSize());
  dialog.show();
  // Delivers the layout events that showing the dialog has queued, so the tab rectangles are read
  // after the layout.
  QCoreApplication::sendPostedEvents();
  auto* pages = dialog.findChild<QTabWidget*>("tsMain");
  ASSERT_NE(pages, nullptr);
  QTabBar* bar = pages->tabBar();
  ASSERT_GT(bar->count(), 6);
  for (int i = 0; i < bar->count(); ++i) {
    const QRect r = bar->tabRect(i);
    EXPECT_LE(r.right(), bar->width()) << bar->tabText(i).toStdString();
    EXPECT_GE(r.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
        << bar->tabText(i).toStdString();
  }
  // The bar's right edge is mapped to the dialog's coordinates, since a bar wider than the dialog
  // would still contain its own tabs.
  EXPECT_LE(bar->mapTo(&dialog, QPoint(bar->width(), 0)).x(), dialog.width());
}

TEST_F(WindowMenus, DialogsComeUpAtTheirOwnSizeOverTheWindow) {
  openWindow();
  // Moves the window away from the screen's corner, so that a dialog which ignores the window's
  // position is less likely to land over it by chance.
  window_->move(200, 150);
  QRect shownAt;
  answerNextWindow([&](QWidget& w) {
    // The geometry is read while the dialog is up, before the button closes it.
    shownAt = w.geometry();
    clickButton(w, "btnOK");
  });
  QTest::mouseClick(window_->keyBar()->button(19), Qt::LeftButton);  // S9 About
  ASSERT_FALSE(shownAt.isNull());
  // Qt gives a parentless widget 640 by 480 until something sizes it, so that size would mean the
  // dialog's own was not applied.
  EXPECT_NE(shownAt.size(), QSize(640, 480));
  EXPECT_TRUE(window_->frameGeometry().contains(shownAt.center()))
      << shownAt.x() << "," << shownAt.y();
}

}  // namespace
}  // namespace arvena::testing
