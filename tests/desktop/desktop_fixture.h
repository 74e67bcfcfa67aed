// The desktop window in the test process, driven the way a person drives it: clicks, keys and
// the wheel sent to its widgets on the off-screen platform. The plug-in runs in-process; a small
// stand-in plug-in that asks for one kind of value serves the value-entry tests. Windows the
// window or the plug-in opens are answered by clicking them too (answerNextWindow).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "tests/support/plugin_run.h"
#include "workbench/desktop/drawing_canvas.h"
#include "workbench/desktop/key_bar.h"
#include "workbench/desktop/main_window.h"
#include "workbench/desktop/workbench_host.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {

// Answers the next modal window when it shows: `act` gets it and clicks what a person would.
// Polls the event loop, so it must be set up before the call that opens the window.
inline void answerNextWindow(std::function<void(QWidget&)> act) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act = std::move(act), poll]() mutable {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
      act(*w);
      *poll = nullptr;  // the answer is given once
      return;
    }
    QTimer::singleShot(10, [poll] {
      if (*poll) (*poll)();
    });
  };
  QTimer::singleShot(0, [poll] {
    if (*poll) (*poll)();
  });
}

// Moves the cursor over the widget to the point, as the window system reports a move: the event
// carries the point in the widget's own (device-independent) pixels. QTest::mouseMove moves the
// platform's cursor instead, which the off-screen platform places at the wrong point when the
// screen is scaled (QT_SCALE_FACTOR).
inline void moveCursorTo(QWidget& widget, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   QGuiApplication::keyboardModifiers());
  QApplication::sendEvent(&widget, &move);
}

// Clicks the button of that object name inside the window.
inline void clickButton(QWidget& window, const char* name) {
  auto* b = window.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << "no button " << name << " in " << window.objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks a standard button of a message box.
inline void clickStandardButton(QWidget& window, QMessageBox::StandardButton which) {
  auto* box = qobject_cast<QMessageBox*>(&window);
  ASSERT_NE(box, nullptr) << "the window is no message box: " << window.objectName().toStdString();
  QTest::mouseClick(box->button(which), Qt::LeftButton);
}

// The application of the test process, made once and kept to the end: windows the tests leave
// behind (the screen's own widget that tool tips hang from) would reach Qt statics that are gone
// when an application ended with the other statics deleted them.
inline void ensureDesktopApplication() {
  if (qApp) return;
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "test_desktop";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

class DesktopTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    wb::session::resetMenuState();
    std::string error;
    ASSERT_TRUE(wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support",
                                                 wb::hostSetup().macroDir, &error))
        << error;
    ensureDesktopApplication();
  }

  void TearDown() override {
    if (window_) window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_.reset();
    host_.reset();
    HostTest::TearDown();
  }

  // The window on the sample drawing with the real plug-in, or another entry point.
  void openWindow(wb::session::MainEntry main = &InProcessMain) {
    host_ = std::make_unique<wb::desktop::WorkbenchHost>(main);
    host_->setDxfReader(ARVENA_BINARY_DIR "/workbench/arvena");
    window_ = std::make_unique<wb::desktop::MainWindow>(*host_);
    window_->resize(900, 700);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    std::string error;
    ASSERT_TRUE(host_->openSample(&error)) << error;
    canvas().zoomExtents();
  }

  wb::desktop::DrawingCanvas& canvas() { return *window_->canvas(); }

  // Entities on every ordinary layer.
  static int entityCount() {
    mode_type all{};
    mode_init(&all);
    mode_lyr(&all, lyr_all);
    int n = 0;
    for (lgl_addr a = ent_first(&all); !dcal::isNil(a); a = ent_next(a, &all)) ++n;
    return n;
  }

  // A line added the way the plug-in adds one, closed as one step of undo.
  static void addLine(double length) {
    entity line{};
    ent_init(&line, entlin);
    line.u.lin.pt2 = Point{length, length / 2, 0};
    ASSERT_TRUE(ent_add(&line));
    wb::document().closeStep();
  }
  wb::session::MenuState& menu() { return wb::session::menuState(); }

  void pressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&canvas(), key, mods);
  }

  void wheel(QPointF at, int notches) {
    QWheelEvent e(at, canvas().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas(), &e);
  }

  std::unique_ptr<wb::desktop::WorkbenchHost> host_;
  std::unique_ptr<wb::desktop::MainWindow> window_;
};

}  // namespace arvena::testing
