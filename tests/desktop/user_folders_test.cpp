// What the person makes outlives the window: the host's folders in per-user locations, the
// window's own settings file, the folder a drawing proposes for exports, and one clear message
// with a run in a temporary folder when the per-user folder cannot be used.
#include "workbench/desktop/user_folders.h"

#include <QApplication>
#include <QToolBar>
#include <filesystem>
#include <fstream>

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"
#include "macro/host/host_paths.h"
#include "macro/host/host_version.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/private_home.h"
#include "workbench/api/host_controls.h"
#include "workbench/desktop/window_settings.h"
#include "workbench/files/drawing_file.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;
using wb::desktop::UserFolders;
using wb::desktop::WindowSettings;

bool under(const std::string& path, const fs::path& folder) {
  const std::string f = fs::weakly_canonical(folder).string();
  return fs::weakly_canonical(path).string().rfind(f, 0) == 0;
}

class UserFoldersTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    home_ = std::make_unique<PrivateHome>(root_ / "private");
  }
  void TearDown() override {
    DesktopTest::TearDown();
    home_.reset();
  }

  // One run of the window as the program starts it: the per-user folders, the plug-in's
  // support files dropped into its folder, the window with its settings file, the sample.
  void startRun(UserFolders& folders) {
    folders = wb::desktop::prepareUserFolders();
    ASSERT_TRUE(folders.problem.isEmpty()) << folders.problem.toStdString();
    wb::resetHost(folders.setup);
    std::string error;
    ASSERT_TRUE(wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support",
                                                 folders.setup.macroDir, &error))
        << error;
    openWindow();
    window_->useSettingsFile(folders.settingsFile);
  }
  void endRun() {
    ASSERT_TRUE(window_->close());
    window_.reset();
    host_.reset();
  }

  std::unique_ptr<PrivateHome> home_;
};

TEST_F(UserFoldersTest, TheFoldersAreMadeInThePersonsOwnLocations) {
  std::string tempDir;
  {
    const UserFolders f = wb::desktop::prepareUserFolders();
    ASSERT_TRUE(f.problem.isEmpty()) << f.problem.toStdString();
    const fs::path config = home_->config(), data = home_->home() / ".local" / "share";
    EXPECT_TRUE(under(f.setup.macroDir, config)) << f.setup.macroDir;
    EXPECT_TRUE(under(f.settingsFile.toStdString(), config));
    for (const std::string& d : {f.setup.supportDir, f.setup.symbolsDir, f.setup.programDir}) {
      EXPECT_TRUE(under(d, data)) << d;
      EXPECT_TRUE(fs::is_directory(d)) << d;
    }
    // Exports and imports of the sample propose the documents folder.
    EXPECT_EQ(fs::path(f.setup.drawingsDir), fs::path(home_->documents().string() + "/"));
    EXPECT_EQ(f.setup.excelDir, f.setup.drawingsDir);
    // Only scratch files go to the temporary folder.
    EXPECT_FALSE(under(f.setup.tempDir, home_->home())) << f.setup.tempDir;
    tempDir = f.setup.tempDir;
    ASSERT_TRUE(fs::is_directory(tempDir));
  }
  EXPECT_FALSE(fs::exists(tempDir));
  EXPECT_TRUE(fs::is_directory(home_->config()));
}

TEST_F(UserFoldersTest, AFolderThatCannotBeMadeGivesOneMessageAndATemporaryRun) {
  // A file where the config folder would be: the folder can be neither made nor written.
  const fs::path blocked = root_ / "private" / "blocked";
  std::ofstream(blocked) << "not a folder";
  home_->set("XDG_CONFIG_HOME", blocked);
  const UserFolders f = wb::desktop::prepareUserFolders();
  ASSERT_FALSE(f.problem.isEmpty());
  EXPECT_TRUE(f.problem.contains(QString::fromStdString(blocked.string())))
      << f.problem.toStdString();
  EXPECT_TRUE(f.problem.contains("temporary folder")) << f.problem.toStdString();
  ASSERT_TRUE(f.scratch->isValid());
  const fs::path scratch = f.scratch->path().toStdString();
  EXPECT_TRUE(under(f.setup.macroDir, scratch));
  EXPECT_TRUE(under(f.settingsFile.toStdString(), scratch));
  EXPECT_TRUE(fs::is_directory(f.setup.macroDir));
}

TEST_F(UserFoldersTest, ADrawingProposesItsOwnFolderForExports) {
  const std::string plans = (home_->home() / "plans").string();
  fs::create_directories(plans);
  const std::string plan = plans + "/office.arv";
  std::string tempDir;
  {
    UserFolders folders;
    startRun(folders);
    tempDir = folders.setup.tempDir;
    // The sample proposes the documents folder, as the plug-in asks for it.
    EXPECT_EQ(fs::path(HostPath(path_excel)), fs::path(home_->documents().string() + "/"));
    std::string error;
    ASSERT_TRUE(host_->saveTo(plan, &error)) << error;
    ASSERT_TRUE(host_->openFile(plan, &error)) << error;
    EXPECT_EQ(HostPath(path_excel), plans + "/");
    EXPECT_EQ(HostPath(path_drawings), plans + "/");
    // A workbook the plug-in writes to the folder it is offered.
    ASSERT_TRUE(fileio::writeFileAtomically(HostPath(path_excel) + "rooms.xlsx", "PK", &error));
    endRun();
  }
  EXPECT_TRUE(fs::is_regular_file(plans + "/rooms.xlsx"));
  EXPECT_FALSE(fs::exists(tempDir));
}

TEST_F(UserFoldersTest, SettingsOfOneRunAreThereInTheNext) {
  const std::string plan = (home_->documents() / "plan.arv").string();
  {
    UserFolders folders;
    startRun(folders);
    // The plug-in's setting: the outline is entered as a polyline (F2), kept in its ini file.
    pressKey(Qt::Key_F2);
    ASSERT_TRUE(window_->keyBar()->button(2)->isChecked());
    // The window's own: nearest snap on, and a drawing saved.
    auto* nearest = window_->findChild<QAction*>("snapNearest");
    ASSERT_NE(nearest, nullptr);
    ASSERT_FALSE(nearest->isChecked());
    nearest->trigger();
    std::string error;
    ASSERT_TRUE(host_->saveTo(plan, &error)) << error;
    ASSERT_TRUE(window_->openPath(QString::fromStdString(plan)));
    endRun();
  }
  {
    UserFolders folders;
    startRun(folders);
    EXPECT_TRUE(window_->keyBar()->button(2)->isChecked());
    EXPECT_FALSE(window_->keyBar()->button(1)->isChecked());
    EXPECT_TRUE(window_->findChild<QAction*>("snapNearest")->isChecked());
    EXPECT_TRUE(window_->settings().snap.nearest);
    ASSERT_FALSE(window_->settings().recentFiles.isEmpty());
    EXPECT_EQ(window_->settings().recentFiles.front().toStdString(), plan);
    endRun();
  }
}

TEST_F(UserFoldersTest, TheWindowReportsTheHostVersionOfEveryFeature) {
  openWindow();
  std::int32_t v[4] = {};
  host_version(&v[0], &v[1], &v[2], &v[3]);
  EXPECT_EQ((std::array<std::int32_t, 4>{v[0], v[1], v[2], v[3]}), wb::desktop::kWindowHostVersion);
  // The last feature to appear, fill opacity, is offered at that version.
  EXPECT_TRUE(HostHasFillOpacity());
  wb::setHostVersion({22, 2, 0, 9});
  EXPECT_FALSE(HostHasFillOpacity());
}

// ---- the settings file ----

class SettingsFile : public HostTest {
 protected:
  QString file() { return QString::fromStdString(dir("config") + "workbench.json"); }
  void write(const std::string& text) {
    std::string error;
    ASSERT_TRUE(fileio::writeFileAtomically(file().toStdString(), text, &error)) << error;
  }
};

TEST_F(SettingsFile, WhatIsWrittenIsReadBack) {
  WindowSettings s;
  s.addRecentFile("/plans/a.arv");
  s.addRecentFile("/plans/b.dxf");
  s.addRecentFile("/plans/a.arv");  // again: first, once
  s.snap.nearest = true;
  s.snap.endpoint = false;
  s.snap.gridSpacing = 192;
  s.snap.aperturePixels = 14;
  std::string error;
  ASSERT_TRUE(wb::desktop::saveWindowSettings(file(), s, &error)) << error;
  const WindowSettings back = wb::desktop::loadWindowSettings(file());
  EXPECT_EQ(back.recentFiles, (QStringList{"/plans/a.arv", "/plans/b.dxf"}));
  EXPECT_TRUE(back.snap == s.snap);
}

TEST_F(SettingsFile, TheRecentListKeepsTheLatestFew) {
  WindowSettings s;
  for (int i = 0; i < WindowSettings::kRecentFiles + 3; ++i)
    s.addRecentFile(QString("/plans/%1.arv").arg(i));
  ASSERT_EQ(s.recentFiles.size(), WindowSettings::kRecentFiles);
  EXPECT_EQ(s.recentFiles.front(), QString("/plans/%1.arv").arg(WindowSettings::kRecentFiles + 2));
}

TEST_F(SettingsFile, ADamagedFileIsPassedOver) {
  const WindowSettings defaults;
  struct Case {
    const char* name;
    std::string text;
    QStringList recent;
  } cases[] = {
      {"not JSON", "{\"recentFiles\": [\"/a.arv\"", {}},
      {"binary", std::string("\0\xff\xfe{[", 5), {}},
      {"a list at the top", "[\"/a.arv\"]", {}},
      {"recent files not a list", "{\"recentFiles\": \"/a.arv\"}", {}},
      {"entries of every kind",
       "{\"recentFiles\": [1, null, \"/a.arv\", {\"x\": 1}, \"\", \"/a.arv\", \"/b.arv\"]}",
       {"/a.arv", "/b.arv"}},
  };
  for (const Case& c : cases) {
    write(c.text);
    const WindowSettings s = wb::desktop::loadWindowSettings(file());
    EXPECT_EQ(s.recentFiles, c.recent) << c.name;
    EXPECT_TRUE(s.snap == defaults.snap) << c.name;
  }
  // Values out of range keep their defaults; the others are read.
  write(R"({"snap": {"gridSpacing": -5, "aperturePixels": 100000, "nearest": "yes",
            "ortho": true}})");
  const WindowSettings s = wb::desktop::loadWindowSettings(file());
  EXPECT_EQ(s.snap.gridSpacing, defaults.snap.gridSpacing);
  EXPECT_EQ(s.snap.aperturePixels, defaults.snap.aperturePixels);
  EXPECT_EQ(s.snap.nearest, defaults.snap.nearest);
  EXPECT_TRUE(s.snap.ortho);
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenSaysWhy) {
  std::string error;
  EXPECT_FALSE(wb::desktop::saveWindowSettings(file() + "/inside", WindowSettings{}, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace arvena::testing
