// The window on a real X server: the test starts Xvfb on a free display of its own (skipped,
// saying why, when Xvfb is not installed), runs the window there as the program does (per-user
// folders in a private home inside the test's temporary folder, the plug-in, the settings file)
// and drives it with synthetic input: it opens a plan, snaps to a wall corner, makes a space by
// two snapped corners, saves and quits; started again, the window has kept its settings and the
// recent file, and the space is in the plan.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "macro/record/space_record.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/private_home.h"
#include "tests/support/picture_file.h"
#include "workbench/desktop/user_folders.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/sample_drawing.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;
using wb::desktop::SnapKind;

// Office 1 of the sample: its inner wall corners.
constexpr QPointF kLowerLeft(96, 96);
constexpr QPointF kUpperRight(6304, 6432);

// An X server of the test's own, stopped with the test.
class XServer {
 public:
  // Starts Xvfb on the first free display from 60 on; false with the reason when it cannot.
  bool start(const QString& program, const fs::path& logFile, std::string* why) {
    for (int display = 60; display < 120; ++display) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
      if (fs::exists(socket) || fs::exists(lock)) continue;
      pid_ = ::fork();
      if (pid_ < 0) break;
      if (pid_ == 0) {
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
          ::dup2(log, 1);
          ::dup2(log, 2);
        }
        const std::string name = ":" + std::to_string(display);
        const std::string exe = program.toStdString();
        ::execl(exe.c_str(), "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      // Ready once its socket is there; gone early when the display was taken meanwhile.
      for (int waited = 0; waited < 200; ++waited) {
        if (fs::exists(socket)) {
          display_ = display;
          return true;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      stop();
    }
    if (why) *why = "Xvfb did not start (see " + logFile.string() + ")";
    return false;
  }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  ~XServer() { stop(); }
  int display() const { return display_; }

 private:
  pid_t pid_ = -1;
  int display_ = -1;
};

class RealWindow : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs the xvfb package)";
    if (qApp) GTEST_SKIP() << "this process already runs an application on another platform";
    std::string why;
    if (!x_.start(xvfb, root_ / "xvfb.log", &why)) GTEST_SKIP() << why;
    home_ = std::make_unique<PrivateHome>(root_ / "private");
    home_->set("DISPLAY", ":" + std::to_string(x_.display()));
    home_->set("QT_QPA_PLATFORM", "xcb");
    home_->set("XDG_RUNTIME_DIR", root_ / "runtime");
    fs::create_directories(root_ / "runtime");
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    static int argc = 1;
    static char name[] = "arvena-workbench";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  }

  void TearDown() override {
    window_.reset();
    host_.reset();
    folders_.reset();
    // The application goes before its X server does.
    app_.reset();
    x_.stop();
    home_.reset();
    HostTest::TearDown();
  }

  // Starts the window as the program does.
  void startWindow() {
    folders_ = std::make_unique<wb::desktop::UserFolders>(wb::desktop::prepareUserFolders());
    ASSERT_TRUE(folders_->problem.isEmpty()) << folders_->problem.toStdString();
    wb::resetHost(folders_->setup);
    std::string error;
    ASSERT_TRUE(wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support",
                                                 folders_->setup.macroDir, &error))
        << error;
    wb::session::resetMenuState();
    host_ = std::make_unique<wb::desktop::WorkbenchHost>(&InProcessMain);
    host_->setDxfReader(ARVENA_BINARY_DIR "/workbench/arvena");
    window_ = std::make_unique<wb::desktop::MainWindow>(*host_);
    window_->useSettingsFile(folders_->settingsFile);
    ASSERT_TRUE(host_->openSample(&error)) << error;
    window_->resize(1100, 800);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // No window manager hands out the focus here: the window takes it, so that its keys work.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  void quit() {
    QTest::keyClick(window_->canvas(), Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_->isVisible());
    window_.reset();
    host_.reset();
    folders_.reset();
  }

  wb::desktop::DrawingCanvas& canvas() { return *window_->canvas(); }
  QPoint near(QPointF drawing, QPoint off) { return canvas().toPixel(drawing).toPoint() + off; }

  static std::vector<entity> spaces() {
    std::vector<entity> out;
    mode_type m{};
    mode_init(&m);
    mode_lyr(&m, lyr_all);
    mode_enttype(&m, entpln);
    for (lgl_addr a = ent_first(&m); !dcal::isNil(a); a = ent_next(a, &m)) {
      entity e{};
      if (ent_get(&e, a) && model::IsSpace(e)) out.push_back(e);
    }
    return out;
  }

  XServer x_;
  std::unique_ptr<PrivateHome> home_;
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<wb::desktop::UserFolders> folders_;
  std::unique_ptr<wb::desktop::WorkbenchHost> host_;
  std::unique_ptr<wb::desktop::MainWindow> window_;
};

TEST_F(RealWindow, ASpaceBySnappedCornersAndTheSettingsKeptForTheNextRun) {
  // The plan, in the person's documents folder.
  std::string error;
  const fs::path plan = home_->documents() / "office-plan.arv";
  ASSERT_TRUE(wb::files::buildSampleDrawing(&error)) << error;
  ASSERT_TRUE(wb::saveDrawing(plan.string(), &error)) << error;
  startWindow();
  ASSERT_TRUE(window_->openPath(QString::fromStdString(plan.string())));
  // A setting of the window changed on its tool bar: nearest snap on.
  QAction* nearest = window_->findChild<QAction*>("snapNearest");
  ASSERT_NE(nearest, nullptr);
  ASSERT_FALSE(nearest->isChecked());
  QTest::mouseClick(window_->toolBar()->widgetForAction(nearest), Qt::LeftButton);
  ASSERT_TRUE(nearest->isChecked());

  // Office 1 in view; the cursor a few pixels off its lower left corner snaps to it.
  canvas().setView((kLowerLeft + kUpperRight) / 2, 12.0);
  QCoreApplication::processEvents();
  const QPoint first = near(kLowerLeft, QPoint(4, -3));
  QTest::mouseMove(&canvas(), first);
  ASSERT_TRUE(canvas().shownSnap().has_value());
  EXPECT_NE(canvas().shownSnap()->kind, SnapKind::Nearest);
  EXPECT_EQ(canvas().shownSnap()->at.x, kLowerLeft.x());
  EXPECT_EQ(canvas().shownSnap()->at.y, kLowerLeft.y());
  SavePictureIfAsked(window_->grab().toImage(), "workbench-on-x11.png");
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, first);
  ASSERT_TRUE(wb::session::menuState().feedback.rubberBoxCorner.has_value());

  // The second corner, snapped too; Space Properties answered with a number and OK.
  QString dialog;
  answerNextWindow([&](QWidget& w) {
    dialog = w.objectName();
    auto* number = w.findChild<QLineEdit*>("edNumber");
    ASSERT_NE(number, nullptr);
    number->selectAll();
    QTest::keyClicks(number, "101");
    clickButton(w, "btnOK");
  });
  const QPoint second = near(kUpperRight, QPoint(-3, 4));
  QTest::mouseMove(&canvas(), second);
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, second);
  EXPECT_EQ(dialog, "TfmSpaceProperties");
  auto made = spaces();
  ASSERT_EQ(made.size(), 1u);
  const double w = kUpperRight.x() - kLowerLeft.x(), h = kUpperRight.y() - kLowerLeft.y();
  EXPECT_NEAR(std::fabs(pline_area(made[0].u.pln.frstvert, made[0].u.pln.lastvert)), w * h, 1e-6);

  // Saved (Ctrl+S) and quit (Ctrl+Q).
  QTest::keyClick(&canvas(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(host_->modified());
  quit();

  // Started again: the setting and the recent file are there, and the plan has its space.
  startWindow();
  EXPECT_TRUE(window_->findChild<QAction*>("snapNearest")->isChecked());
  const QStringList recent = window_->settings().recentFiles;
  ASSERT_FALSE(recent.isEmpty());
  EXPECT_EQ(recent.front().toStdString(), plan.string());
  auto* recentMenu = window_->findChild<QMenu*>("recentMenu");
  ASSERT_NE(recentMenu, nullptr);
  ASSERT_FALSE(recentMenu->actions().isEmpty());
  recentMenu->actions().front()->trigger();
  EXPECT_EQ(host_->filePath(), plan.string());
  made = spaces();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(std::fabs(pline_area(made[0].u.pln.frstvert, made[0].u.pln.lastvert)), w * h, 1e-6);
  quit();
}

}  // namespace
}  // namespace arvena::testing
