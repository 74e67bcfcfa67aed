// The desktop workbench window: the canvas, the menu title, prompt and error lines, the value
// line, the function-key bar, the status bar with the cursor's coordinates in the drawing's
// units, and the host's own menus and tool bar (files, pictures and printing, undo and redo, the
// view and its layers, snapping and the grid, help). What the person does goes to the plug-in
// through the WorkbenchHost.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "workbench/desktop/person_driver.h"
#include "workbench/desktop/snapping.h"
#include "workbench/desktop/window_settings.h"
#include "workbench/desktop/workbench_host.h"

class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPrinter;
class QToolBar;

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
  QLabel* coordinates() const { return coordinates_; }
  QToolBar* toolBar() const { return toolBar_; }

  // The window's settings are read from this file and written back to it whenever they change
  // (recent files, snapping, grid). Without one they live as long as the window.
  void useSettingsFile(const QString& file);
  const WindowSettings& settings() const { return settings_; }
  // Puts the file first in Open Recent (and keeps the list).
  void noteRecentFile(const QString& path);
  // Snapping, ortho and grid as the Tools menu and the tool bar set them; kept in the settings.
  void setSnapSettings(const SnapSettings& snap);

  // The file menu's commands. Those that need a file name ask for it first (a file dialog that
  // starts in the folder the drawing proposes).
  void newDrawing();
  void openFile();
  bool save();
  bool saveAs();
  void importDxf();
  void exportDxf();
  void exportPicture();
  void print();
  void printPreview();
  // Opens the file; a failure is shown in a message box and the open drawing stays. A file
  // opened is put first in the recent files.
  bool openPath(const QString& path);
  // Writes the drawing to a DXF file or a picture (.png, .svg or .pdf); false with a message box
  // when it cannot be written.
  bool exportDxfTo(const QString& path);
  bool exportPictureTo(const QString& path);
  // Paints the drawing, whole, onto the printer's page.
  static void paintOnPage(QPrinter& printer);

  // Shows the host's state again: menu, lines, keys, value line, drawing.
  void refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildToolBar();
  void rebuildRecentMenu();
  void storeSettings();
  void runHostOperation(HostOperation operation);
  void pointPicked(const Point& at);
  void showCursor(const SnapResult& at);
  void submitValue();
  void report(const std::string& why);
  void showSnapDialog();
  void showKeys();
  void showPluginKeys();
  void showAbout();
  // Before the drawing is replaced or the window closed: asks whether to save unsaved changes.
  // False when the person cancels (or the save fails).
  bool settleUnsavedChanges();
  QString askFileName(bool forSaving);
  // The folder the drawing proposes for files it writes or reads (its own, or the documents).
  QString proposedFolder() const;
  QString proposedName(const QString& suffix) const;

  WorkbenchHost& host_;
  PersonDriver personDriver_;  // the plug-in's dialogs are answered by the person
  DrawingCanvas* canvas_;
  FunctionKeyBar* keyBar_;
  QLabel* title_;
  QLabel* prompt_;
  QLabel* error_;
  QLabel* valueCaption_;
  QLineEdit* valueLine_;
  QLabel* coordinates_;
  QToolBar* toolBar_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QString shownDefault_;  // the value the request showed when the line was filled
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  // The snap kinds, ortho, grid shown and grid snap, as checkable actions.
  std::array<QAction*, 8> snapToggles_{};
  QString settingsFile_;
  WindowSettings settings_;
};

}  // namespace arvena::wb::desktop
