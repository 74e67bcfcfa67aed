// The desktop workbench window: the canvas, the menu title, prompt and error lines, the value
// line, the function-key bar, and the host's own menus (file, view, layers, undo and redo). What
// the person does goes to the plug-in through the WorkbenchHost.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

#include "workbench/desktop/person_driver.h"
#include "workbench/desktop/workbench_host.h"

class QLabel;
class QLineEdit;
class QAction;

namespace arvena::wb::desktop {

class DrawingCanvas;
class FunctionKeyBar;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(WorkbenchHost& host, QWidget* parent = nullptr);
  ~MainWindow() override;

  DrawingCanvas* canvas() const { return canvas_; }
  FunctionKeyBar* keyBar() const { return keyBar_; }
  QLineEdit* valueLine() const { return valueLine_; }

  // The file menu's commands. Open and save-as ask for a file name first (a file dialog).
  void openFile();
  bool save();
  bool saveAs();
  // Opens the file; a failure is shown in a message box and the open drawing stays.
  bool openPath(const QString& path);

  // Shows the host's state again: menu, lines, keys, value line, drawing.
  void refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void runHostOperation(HostOperation operation);
  void pointPicked(const Point& at);
  void submitValue();
  void report(const std::string& why);
  // Before the drawing is replaced or the window closed: asks whether to save unsaved changes.
  // False when the person cancels (or the save fails).
  bool settleUnsavedChanges();
  QString askFileName(bool forSaving);

  WorkbenchHost& host_;
  PersonDriver personDriver_;  // the plug-in's dialogs are answered by the person
  DrawingCanvas* canvas_;
  FunctionKeyBar* keyBar_;
  QLabel* title_;
  QLabel* prompt_;
  QLabel* error_;
  QLabel* valueCaption_;
  QLineEdit* valueLine_;
  QString shownDefault_;  // the value the request showed when the line was filled
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
};

}  // namespace arvena::wb::desktop
