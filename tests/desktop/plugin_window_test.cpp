// The real plug-in in the window: its menu on the function-key bar and the lines, keys and clicks
// reaching it, its dialogs answered by clicking them, and the host's own operations beside it.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/desktop/desktop_fixture.h"
#include "workbench/desktop/layers_dialog.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

using wb::desktop::FunctionKeyBar;

class PluginWindow : public DesktopTest {
 protected:
  QString lineText(const char* name) {
    const auto* l = window_->findChild<QLabel*>(name);
    return l ? l->text() : QString("(no %1)").arg(name);
  }
  QPushButton& key(int number) { return *window_->keyBar()->button(number); }
};

TEST_F(PluginWindow, TheMenuShowsOnTheKeyBarAndTheLines) {
  openWindow();
  EXPECT_EQ(lineText("menuTitle"), "Arvena");
  EXPECT_EQ(lineText("promptLine"), "Enter first corner of space");
  EXPECT_TRUE(key(1).text().startsWith("F1 Rectangle"));
  EXPECT_EQ(key(1).toolTip(), "Enter the outline as a rectangle by two corners");
  EXPECT_TRUE(key(1).isChecked());
  EXPECT_FALSE(key(2).isChecked());
  EXPECT_TRUE(key(20).text().startsWith("S0 Exit"));
  // A key without a label in this menu shows only its name.
  EXPECT_EQ(key(15).text(), "S5");
}

TEST_F(PluginWindow, EveryKeyLabelFitsItsButton) {
  openWindow();
  // The main menu's longest labels ("F6 Layer Search" with its mark) were cut off at the
  // window's first size; a label must show whole however narrow the window is made.
  for (int width : {1100, 400}) {
    window_->resize(width, window_->height());
    QCoreApplication::processEvents();
    for (int n = 1; n <= 20; ++n) {
      QPushButton& b = key(n);
      EXPECT_LE(b.fontMetrics().horizontalAdvance(b.text()) + 8, b.width())
          << b.text().toStdString() << " at window width " << width;
    }
  }
}

TEST_F(PluginWindow, KeysAndClicksMoveTheMark) {
  openWindow();
  QTest::mouseClick(&key(2), Qt::LeftButton);
  EXPECT_TRUE(key(2).isChecked());
  EXPECT_FALSE(key(1).isChecked());
  EXPECT_EQ(lineText("promptLine"), "Enter first point of space outline");
  pressKey(Qt::Key_F3);
  EXPECT_TRUE(key(3).isChecked());
  EXPECT_FALSE(key(2).isChecked());
  EXPECT_EQ(lineText("promptLine"), "Enter first corner of space");
}

TEST_F(PluginWindow, TheAboutBoxIsAnsweredByClickingOk) {
  openWindow();
  QString shown;
  answerNextWindow([&](QWidget& w) {
    shown = w.objectName();
    clickButton(w, "btnOK");
  });
  QTest::mouseClick(&key(19), Qt::LeftButton);  // S9
  EXPECT_EQ(shown, "TfmAbout");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Back in the main menu, waiting for a point.
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
  EXPECT_EQ(lineText("menuTitle"), "Arvena");
  EXPECT_EQ(menu().beeps, 0);
}

TEST_F(PluginWindow, S0EndsThePlugInAndTheHostKeysStillWork) {
  openWindow();
  pressKey(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_FALSE(host_->pluginRunning());
  EXPECT_FALSE(window_->valueLine()->isEnabled());
  const double upp = canvas().unitsPerPixel();
  pressKey(Qt::Key_PageUp);
  EXPECT_NEAR(canvas().unitsPerPixel(), upp / wb::desktop::DrawingCanvas::kZoomStep, upp * 1e-9);
}

TEST_F(PluginWindow, LayersAreSwitchedInTheHostsLayerMenu) {
  openWindow();
  const std::size_t handed = menu().hostKeys.size();
  // The sample's layers: "Walls" (current) and "Text". Untick Text and press OK.
  answerNextWindow([](QWidget& w) {
    auto* dialog = qobject_cast<wb::desktop::LayersDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    auto items = dialog->list()->findItems("Text", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    const QRect r = dialog->list()->visualItemRect(items.front());
    // A click on the tick box at the start of the row.
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + r.height() / 2 + 2, r.center().y()));
    EXPECT_EQ(items.front()->checkState(), Qt::Unchecked);
    clickButton(w, "btnOK");
  });
  pressKey(Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(menu().hostKeys.size(), handed + 1);
  lgl_addr text{};
  const str255 name = dcal::make<str255>("Text");
  ASSERT_TRUE(lyr_find(&name, &text));
  EXPECT_FALSE(lyr_ison(text));
  EXPECT_TRUE(lyr_ison(getlyrcurr()));
}

TEST_F(PluginWindow, UndoAndRedoStepThroughTheHostsHistory) {
  openWindow();
  const std::uint64_t unchanged = wb::document().editCount();
  addLine(640);
  EXPECT_TRUE(host_->modified());
  const int with = entityCount();
  pressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(entityCount(), with - 1);
  EXPECT_NE(wb::document().editCount(), unchanged);
  pressKey(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(entityCount(), with);
  // Both went through the plug-in's host-key state and back to its menu.
  EXPECT_EQ(menu().hostKeys.size(), 2u);
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
}

}  // namespace
}  // namespace arvena::testing
