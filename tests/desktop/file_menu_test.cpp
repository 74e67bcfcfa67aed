// Opening and saving from the window, and the question before unsaved changes would be lost.
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "fileio/read_file.h"
#include "tests/desktop/desktop_fixture.h"
#include "workbench/files/drawing_file.h"

namespace arvena::testing {
namespace {

// Drives saving, opening and closing through the real main window and checks three things after
// each step: the host's state, the entity count and the bytes on disk. Modal windows block the
// call that opens them, so a test first arms chooseFile or answerBox and then makes the call; the
// answer runs from the event loop inside it. Text from a message box lands in said_, which the
// test reads once the call has returned. Where a refusal or discard must leave a file alone, its
// bytes are read before and after and compared.
class FileMenu : public DesktopTest {
 protected:
  std::string path(const std::string& name) { return dir("drawings") + name; }

  // Answers the next file dialog with the file name.
  static void chooseFile(const std::string& file) {
    // The file name is captured by value because the lambda runs later, from a timer, when the
    // caller's argument may be gone.
    answerNextWindow([file](QWidget& w) {
      auto* dialog = qobject_cast<QFileDialog*>(&w);
      ASSERT_NE(dialog, nullptr) << w.metaObject()->className();
      dialog->selectFile(QString::fromStdString(file));
      // QFileDialog makes accept() protected, so the call goes through the public one of QDialog;
      // it is virtual, so the file dialog's own handling still runs.
      static_cast<QDialog*>(dialog)->accept();
    });
  }

  // Answers the next message box with a button, keeping its text.
  void answerBox(QMessageBox::StandardButton button) {
    answerNextWindow([this, button](QWidget& w) {
      // The text is taken before the click, which closes the box. If the window is something else,
      // nothing is stored here and clickStandardButton reports the failure.
      if (auto* box = qobject_cast<QMessageBox*>(&w)) said_ = box->text();
      clickStandardButton(w, button);
    });
  }

  QString said_;
};

TEST_F(FileMenu, SaveAsWritesTheDrawingAndOpenReadsItBack) {
  openWindow();
  // The extra line makes the count differ from the plain sample's, so that the reloaded file can
  // be told from the sample below.
  addLine(320);
  const int count = entityCount();
  ASSERT_TRUE(window_->isWindowModified() || host_->modified());
  const std::string file = path("office.arv");
  chooseFile(file);
  ASSERT_TRUE(window_->saveAs());
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_FALSE(host_->modified());
  EXPECT_FALSE(window_->isWindowModified());
  EXPECT_EQ(host_->filePath(), file);
  EXPECT_TRUE(window_->windowTitle().startsWith("office.arv"));

  // Another drawing, then the saved one again through the file menu.
  std::string error;
  ASSERT_TRUE(host_->openSample(&error)) << error;
  // Proves that the sample has replaced the saved drawing; otherwise the equal count after
  // openFile would show nothing.
  ASSERT_NE(entityCount(), count);
  chooseFile(file);
  window_->openFile();
  EXPECT_EQ(entityCount(), count);
  EXPECT_EQ(host_->filePath(), file);
  EXPECT_TRUE(host_->pluginRunning());
  EXPECT_EQ(menu().title, "Arvena");
}

TEST_F(FileMenu, SaveKeepsToTheFileAndAFailedSaveSaysWhy) {
  openWindow();
  const std::string file = path("plan.arv");
  std::string error;
  ASSERT_TRUE(host_->saveTo(file, &error)) << error;
  addLine(100);
  // No answer is armed here, so a dialog would stay open and the test would hang instead of
  // passing.
  ASSERT_TRUE(window_->save());  // no question: the drawing has its file
  EXPECT_FALSE(host_->modified());

  addLine(200);
  std::string before;
  ASSERT_TRUE(fileio::readRegularFile(file, before, &error));
  // Two windows follow each other, and a waiting answer takes whichever modal window it sees
  // first. The file dialog's answer must therefore be armed before the message box's.
  chooseFile(path("no/such/folder/plan.arv"));
  answerBox(QMessageBox::Ok);
  EXPECT_FALSE(window_->saveAs());
  EXPECT_TRUE(said_.contains("no/such/folder")) << said_.toStdString();
  // A failed save must change nothing: the drawing still counts as modified, it keeps its old
  // file, and that file holds the same bytes as before.
  EXPECT_TRUE(host_->modified());
  EXPECT_EQ(host_->filePath(), file);
  std::string after;
  ASSERT_TRUE(fileio::readRegularFile(file, after, &error));
  EXPECT_EQ(after, before);
}

TEST_F(FileMenu, ADamagedFileIsRefusedAndTheDrawingStays) {
  openWindow();
  const int count = entityCount();
  const std::string file = path("damaged.arv");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before openPath reads it.
  std::ofstream(file) << "not a drawing at all";
  answerBox(QMessageBox::Ok);
  EXPECT_FALSE(window_->openPath(QString::fromStdString(file)));
  EXPECT_TRUE(said_.contains("damaged.arv")) << said_.toStdString();
  EXPECT_EQ(entityCount(), count);
  EXPECT_EQ(host_->sourceName(), "Sample");
  EXPECT_TRUE(host_->pluginRunning());
}

TEST_F(FileMenu, ADxfPlanOpensThroughTheImport) {
  openWindow();
  const std::string file = path("walls.dxf");
  // Two lines in inches (a DXF without units is read as inches, 32 drawing units each).
  std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n"
                         "0\nLINE\n8\nWalls\n10\n0\n20\n0\n11\n120\n21\n0\n"
                         "0\nLINE\n8\nWalls\n10\n120\n20\n0\n11\n120\n21\n96\n"
                         "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(window_->openPath(QString::fromStdString(file)));
  // Exactly the two imported lines: the sample's entities are gone, not merged with the plan.
  EXPECT_EQ(entityCount(), 2);
  const auto drawn = wb::files::visibleExtents();
  ASSERT_TRUE(drawn.has_value());
  // The lines run from (0, 0) to (120, 0) and on to (120, 96) inches, so the extents end at 3840
  // by 3072 drawing units.
  EXPECT_DOUBLE_EQ(drawn->xmax, 120 * 32.0);
  EXPECT_DOUBLE_EQ(drawn->ymax, 96 * 32.0);
  // The plan is no drawing file: saving asks for a name; nothing is lost by closing.
  EXPECT_TRUE(host_->filePath().empty());
  EXPECT_FALSE(host_->modified());
  EXPECT_TRUE(host_->pluginRunning());
}

TEST_F(FileMenu, ABrokenDxfPlanSaysWhatTheImportFound) {
  openWindow();
  const int count = entityCount();
  const std::string file = path("broken.dxf");
  std::ofstream(file) << "this is no DXF\n";
  answerBox(QMessageBox::Ok);
  EXPECT_FALSE(window_->openPath(QString::fromStdString(file)));
  // The import's verdict, once, naming the file once.
  EXPECT_TRUE(said_.contains("not a DXF")) << said_.toStdString();
  EXPECT_EQ(said_.count("broken.dxf"), 1) << said_.toStdString();
  EXPECT_FALSE(said_.contains("arvena:")) << said_.toStdString();
  EXPECT_EQ(entityCount(), count);
}

TEST_F(FileMenu, ClosingWithUnsavedChangesAsksFirst) {
  openWindow();
  const std::string file = path("kept.arv");
  std::string error;
  ASSERT_TRUE(host_->saveTo(file, &error)) << error;
  // Nothing changed: the window closes without a question.
  EXPECT_TRUE(window_->close());
  // Closing only hid the window, so the same object can be shown again for the second half.
  window_->show();
  addLine(400);
  const int count = entityCount();

  answerBox(QMessageBox::Cancel);
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(said_.contains("not saved")) << said_.toStdString();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(host_->modified());

  // The drawing already has its file from saveTo, so Save leads to no file dialog and this one
  // answer is enough.
  answerBox(QMessageBox::Save);
  EXPECT_TRUE(window_->close());
  EXPECT_FALSE(host_->modified());
  // Loads the file directly, so that the count compared comes from the disk and not from the
  // drawing in memory.
  ASSERT_TRUE(wb::loadDrawing(file, &error)) << error;
  EXPECT_EQ(entityCount(), count);
}

TEST_F(FileMenu, DiscardingClosesWithoutWriting) {
  openWindow();
  const std::string file = path("untouched.arv");
  std::string error;
  ASSERT_TRUE(host_->saveTo(file, &error)) << error;
  std::string before;
  ASSERT_TRUE(fileio::readRegularFile(file, before, &error));
  addLine(400);
  answerBox(QMessageBox::Discard);
  EXPECT_TRUE(window_->close());
  std::string after;
  ASSERT_TRUE(fileio::readRegularFile(file, after, &error));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace arvena::testing
