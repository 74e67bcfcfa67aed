/*
 * Joins the canvas, key bar, message lines and value entry in one window and carries what the
 * person does to the host. Keys, key-bar clicks, picked points and typed values become calls on
 * host_, and a reason for refusal that comes back is shown by report. The host's changed signal
 * runs refresh, which sets the widgets again from the shared menu state. Snapping choices are kept
 * in settings_ and reach the menu, the canvas and the settings file through setSnapSettings.
 * Commands that replace the drawing or close the window first ask settleUnsavedChanges.
 */
#include "workbench/desktop/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <numbers>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/desktop/drawing_canvas.h"
#include "workbench/desktop/key_bar.h"
#include "workbench/desktop/layers_dialog.h"
#include "workbench/desktop/value_entry.h"
#include "workbench/drawing/document.h"
#include "workbench/files/render.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::desktop {

namespace {

using session::menuState;
using session::RequestKind;

// These are compared with what keyCode returns, so the Enter value must stay the one given there.
constexpr std::int32_t kEnter = 13;
constexpr std::int32_t kBackspace = 8;

// The value a value request shows before the person types: what the plug-in's variable holds,
// written the way the host writes such values.
QString requestDefault() {
  const session::PendingRequest& p = menuState().pending;
  // A request with no variable behind it has no default and leaves the entry line empty.
  if (!p.value) return {};
  str255 text{};
  // The kind alone tells which type lies behind p.value, so a case must read exactly the type its
  // request stores. The numbers are copied out byte by byte, which asks nothing of the pointer's
  // alignment. Kinds not listed, such as Point and Polyline, have no default text.
  switch (p.kind) {
    case RequestKind::Distance: {
      double v = 0;
      std::memcpy(&v, p.value, sizeof v);
      cvdisst(v, &text);
      return QString::fromStdString(dcal::str(text));
    }
    case RequestKind::Angle: {
      double v = 0;
      std::memcpy(&v, p.value, sizeof v);
      cvangst(v, &text);
      return QString::fromStdString(dcal::str(text));
    }
    case RequestKind::Real: {
      double v = 0;
      std::memcpy(&v, p.value, sizeof v);
      // Twelve significant digits hide binary noise: 0.1 is shown as 0.1, and a third as
      // 0.333333333333. The text may therefore be less exact than the variable, which is why
      // submitValue treats an unedited default apart.
      return QString::number(v, 'g', 12);
    }
    case RequestKind::Integer:
    case RequestKind::Colour: {
      std::int32_t v = 0;
      std::memcpy(&v, p.value, sizeof v);
      return QString::number(v);
    }
    case RequestKind::Text:
      return QString::fromStdString(dcal::str(*static_cast<const str255*>(p.value)));
    default:
      return {};
  }
}

// A length as the drawing's units show it, with the unit's mark (the host's own formatting).
QString lengthText(double v) {
  str255 text{};
  tostr(v, &text, 1);
  return QString::fromStdString(dcal::str(text));
}

QString angleText(double radians) {
  str255 text{};
  cvangst(radians, &text);
  return QString::fromStdString(dcal::str(text));
}

// The file-dialog options of the window: Qt's own dialog, the same on every desktop.
constexpr QFileDialog::Options kFileDialog = QFileDialog::DontUseNativeDialog;

// The window's keys as Help lists them.
constexpr const char* kWindowKeys[][2] = {
    {"F1 ... F10, Shift+F1 ... Shift+F10", "the plug-in's function keys (S1 ... S0)"},
    {"Left click", "a point (snapped as the markers show)"},
    {"Shift held", "ortho: the point level or plumb with the rubber line's start"},
    {"F11", "no object snap for the next click"},
    {"F12", "ortho on or off"},
    {"Enter / Esc / Backspace", "give the typed value / cancel / take back a polyline vertex"},
    {"Page Up / Page Down / Home", "zoom in / out / to the extents"},
    {"Arrows", "pan"},
    {"Wheel / middle button", "zoom about the cursor / drag the drawing"},
    {"Ctrl+N / Ctrl+O / Ctrl+S / Ctrl+Shift+S", "new / open / save / save as"},
    {"Ctrl+P / Ctrl+Q", "print / quit"},
    {"Ctrl+Z / Ctrl+Y", "undo / redo"},
    {"Ctrl+L", "layers on and off"},
};

// Plain text format shows a "<" in the plug-in's text as it is instead of reading it as markup.
// The minimum height keeps the row's place while the text is empty, so the canvas does not change
// size whenever a prompt or an error comes and goes.
QLabel* line(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setMinimumHeight(l->fontMetrics().height() + 4);
  return l;
}

}  // namespace

MainWindow::MainWindow(WorkbenchHost& host, QWidget* parent)
    : QMainWindow(parent),
      host_(host),
      personDriver_(this),
      canvas_(new DrawingCanvas(host, this)),
      keyBar_(new FunctionKeyBar(this)),
      title_(line("menuTitle", this)),
      prompt_(line("promptLine", this)),
      error_(line("errorLine", this)),
      valueCaption_(line("valueCaption", this)),
      valueLine_(new QLineEdit(this)),
      coordinates_(new QLabel(this)) {
  setObjectName("ArvenaWorkbench");
  // A disabled box is filled like the window behind it, not white like one that takes typing
  // (the plug-in's dialogs too: the palette is the application's).
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Disabled, QPalette::Base,
                   palette.color(QPalette::Active, QPalette::Window));
  QApplication::setPalette(palette);
  coordinates_->setObjectName("coordinates");
  coordinates_->setTextFormat(Qt::PlainText);
  // Room for a long reading, so that the status bar does not cut it as it changes.
  coordinates_->setMinimumWidth(coordinates_->fontMetrics().horizontalAdvance(
      "[Intersection]  X -0000'-00 00/00\"   Y -0000'-00 00/00\"   Distance 0000'-00 00/00\"   "
      "Angle 000.00\u00B0"));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  error_->setStyleSheet("color: #c00000");
  valueLine_->setObjectName("valueLine");

  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(2);
  column->addWidget(title_);
  // Only the canvas has a stretch factor in the column, so it takes the extra height when the
  // window grows.
  column->addWidget(canvas_, 1);
  column->addWidget(prompt_);
  column->addWidget(error_);
  auto* entry = new QHBoxLayout;
  entry->addWidget(valueCaption_);
  entry->addWidget(valueLine_, 1);
  column->addLayout(entry);
  column->addWidget(keyBar_);
  setCentralWidget(centre);
  statusBar()->setObjectName("statusBar");
  statusBar()->addPermanentWidget(coordinates_);

  buildMenus();
  // The tool bar reuses actions that buildMenus creates, found by object name or through undo_,
  // redo_ and snapToggles_, so the menus have to be built first.
  buildToolBar();
  connect(&host_, &WorkbenchHost::changed, this, &MainWindow::refresh);
  connect(&host_, &WorkbenchHost::pluginFault, this, [this](const QString& message) {
    QMessageBox::warning(this, "Plug-in stopped", message);
  });
  connect(keyBar_, &FunctionKeyBar::keyClicked, this,
          [this](std::int32_t code) { report(host_.pressKey(code)); });
  connect(canvas_, &DrawingCanvas::pointPicked, this, &MainWindow::pointPicked);
  connect(canvas_, &DrawingCanvas::cursorMoved, this, &MainWindow::showCursor);
  // Enter in the value line reaches the window as a key (the line leaves it to its parent).
  host_.setOperationHandler([this](HostOperation op) { runHostOperation(op); });
  // Cancelling returns the colour the chooser started with, so the caller gets a valid number
  // either way. The function captures this window, which is why the destructor clears it.
  menuState().colourChooser = [this](std::int32_t start) {
    bool ok = false;
    const int c =
        QInputDialog::getInt(this, "Colour", "Colour number (0-255):", start, 0, 255, 1, &ok);
    return ok ? c : start;
  };
  resize(1100, 800);
  refresh();
}

MainWindow::~MainWindow() {
  // The host and the menu state outlive the window: nothing may call back into it.
  host_.setOperationHandler(nullptr);
  menuState().colourChooser = nullptr;
}

void MainWindow::buildMenus() {
  // Adds one menu action and connects it. The object name is more than a label: buildToolBar finds
  // actions by it, so renaming one here means renaming it there. An empty key sequence leaves the
  // action without a shortcut.
  auto add = [this](QMenu* menu, const QString& title, const char* name, QKeySequence key,
                    auto slot) {
    QAction* a = menu->addAction(title);
    a->setObjectName(name);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // Standard keys where the plug-in does not use them: it takes the function keys, and Ctrl
  // with a letter only as the host's own keys (Ctrl+L, Ctrl+Z, Ctrl+Y), so F1 stays its own.
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("fileMenu");
  // This and the other commands that replace the drawing leave the question about unsaved changes
  // to their own handlers, before anything is loaded.
  add(file, "&New", "actionNew", QKeySequence::New, [this] { newDrawing(); });
  add(file, "&Open...", "actionOpen", QKeySequence::Open, [this] { openFile(); });
  recentMenu_ = file->addMenu("Open &Recent");
  recentMenu_->setObjectName("recentMenu");
  add(file, "Open the &sample", "actionSample", {}, [this] {
    if (!settleUnsavedChanges()) return;
    std::string error;
    if (!host_.openSample(&error))
      QMessageBox::warning(this, "Sample", QString::fromStdString(error));
    canvas_->zoomExtents();
  });
  add(file, "&Save", "actionSave", QKeySequence::Save, [this] { save(); });
  add(file, "Save &As...", "actionSaveAs", QKeySequence::SaveAs, [this] { saveAs(); });
  file->addSeparator();
  add(file, "&Import DXF...", "actionImportDxf", {}, [this] { importDxf(); });
  add(file, "&Export DXF...", "actionExportDxf", {}, [this] { exportDxf(); });
  add(file, "Export &Picture (PNG, SVG, PDF)...", "actionExportPicture", {},
      [this] { exportPicture(); });
  file->addSeparator();
  add(file, "&Print...", "actionPrint", QKeySequence::Print, [this] { print(); });
  add(file, "Print Pre&view...", "actionPrintPreview", {}, [this] { printPreview(); });
  file->addSeparator();
  add(file, "&Quit", "actionQuit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  rebuildRecentMenu();

  // The host's own operations. Their keys reach the window as keys (keyPressEvent) and go
  // through the plug-in, so the shortcuts are shown in the menus but belong to the menus alone.
  QMenu* edit = menuBar()->addMenu("&Edit");
  QMenu* view = menuBar()->addMenu("&View");
  for (const HostKey& k : hostKeys()) {
    const HostOperation op = k.operation;
    QMenu* menu = op == HostOperation::Undo || op == HostOperation::Redo ? edit : view;
    if (op == HostOperation::Layers) {
      view->addSeparator();
    }
    QAction* a = menu->addAction(k.title);
    a->setShortcut(k.shortcut);
    a->setShortcutContext(Qt::WidgetShortcut);
    // Choosing the menu item runs the operation through runOperation. The same operation's key
    // takes the other road, through keyPressEvent and pressKey.
    connect(a, &QAction::triggered, this, [this, op] { host_.runOperation(op); });
    if (op == HostOperation::Undo) undo_ = a;
    if (op == HostOperation::Redo) redo_ = a;
    // Zoom Window has no row in the host key table, so it is slipped in here, just after Zoom to
    // extents, to stand among the other zoom items.
    if (op == HostOperation::ZoomExtents) {
      add(view, "Zoom &Window", "actionZoomWindow", {}, [this] {
        canvas_->beginZoomWindow();
        statusBar()->showMessage("Zoom window: click two corners (Esc cancels)");
      });
    }
  }

  QMenu* tools = menuBar()->addMenu("&Tools");
  // The order of these rows is shared by position with the flags arrays in the handler below and
  // in setSnapSettings, and with shortNames in buildToolBar. A new or moved toggle must change in
  // all four places, and the size of snapToggles_ must match, or a tick would switch another
  // setting.
  const struct {
    const char* title;
    const char* name;
    QKeySequence key;
  } toggles[] = {
      {"&Endpoint snap", "snapEndpoint", {}},
      {"&Midpoint snap", "snapMidpoint", {}},
      {"&Intersection snap", "snapIntersection", {}},
      {"&Nearest snap", "snapNearest", {}},
      {"&Centre snap", "snapCentre", {}},
      {"&Ortho", "ortho", QKeySequence(Qt::Key_F12)},
      {"Show &grid", "gridShown", {}},
      {"Snap to g&rid", "gridSnap", {}},
  };
  for (std::size_t i = 0; i < snapToggles_.size(); ++i) {
    QAction* a = tools->addAction(toggles[i].title);
    a->setObjectName(toggles[i].name);
    a->setCheckable(true);
    if (!toggles[i].key.isEmpty()) a->setShortcut(toggles[i].key);
    connect(a, &QAction::toggled, this, [this, i](bool on) {
      // Works on a copy so that setSnapSettings can compare the new settings with the old ones and
      // see that something changed. The flags array points into that copy: for i = 5 it is s.ortho
      // that is written.
      SnapSettings s = settings_.snap;
      bool* flags[] = {&s.endpoint, &s.midpoint, &s.intersection, &s.nearest,
                       &s.centre,   &s.ortho,    &s.gridShown,    &s.gridSnap};
      *flags[i] = on;
      setSnapSettings(s);
    });
    snapToggles_[i] = a;
    // Separators follow Centre (4) and Ortho (5), which sets the five object snaps, ortho and the
    // two grid toggles apart.
    if (i == 4 || i == 5) tools->addSeparator();
  }
  add(tools, "No snap for the next &click", "actionSkipSnap", QKeySequence(Qt::Key_F11),
      [this] { canvas_->skipSnapOnce(); });
  tools->addSeparator();
  add(tools, "&Snapping and Grid Settings...", "actionSnapSettings", {},
      [this] { showSnapDialog(); });

  QMenu* help = menuBar()->addMenu("&Help");
  add(help, "&Keys of the Window", "actionKeys", {}, [this] { showKeys(); });
  add(help, "&Plug-in Keys of this Menu", "actionPluginKeys", {}, [this] { showPluginKeys(); });
  help->addSeparator();
  add(help, "&About", "actionAbout", {}, [this] { showAbout(); });
  // Brings the ticks and the canvas in line with the settings held now. Since they are compared
  // with themselves, nothing counts as changed and nothing is written.
  setSnapSettings(settings_.snap);
}

void MainWindow::buildToolBar() {
  toolBar_ = addToolBar("Tools");
  toolBar_->setObjectName("toolBar");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* name : {"actionNew", "actionOpen", "actionSave"})
    toolBar_->addAction(findChild<QAction*>(name));
  toolBar_->addSeparator();
  toolBar_->addAction(undo_);
  toolBar_->addAction(redo_);
  toolBar_->addSeparator();
  toolBar_->addAction(findChild<QAction*>("actionZoomWindow"));
  toolBar_->addSeparator();
  const char* shortNames[] = {"End", "Mid", "Int", "Near", "Cen", "Ortho", "Grid", "Grid snap"};
  for (std::size_t i = 0; i < snapToggles_.size(); ++i) {
    QAction* a = snapToggles_[i];
    // The icon text is what a text-only tool button shows; the menu keeps the action's full title.
    a->setIconText(shortNames[i]);
    toolBar_->addAction(a);
    if (i == 4) toolBar_->addSeparator();
  }
}

void MainWindow::useSettingsFile(const QString& file) {
  settingsFile_ = file;
  // settings_ is replaced before setSnapSettings is called, so that call finds no difference and
  // does not write the file that was just read.
  settings_ = loadWindowSettings(file);
  rebuildRecentMenu();
  setSnapSettings(settings_.snap);
}

void MainWindow::noteRecentFile(const QString& path) {
  // The path is made absolute so that the entry still leads to the file when the program is next
  // started from another folder.
  settings_.addRecentFile(QFileInfo(path).absoluteFilePath());
  rebuildRecentMenu();
  storeSettings();
}

void MainWindow::storeSettings() {
  // Until useSettingsFile has named a file, settings last only as long as the window.
  if (settingsFile_.isEmpty()) return;
  std::string error;
  if (!saveWindowSettings(settingsFile_, settings_, &error))
    statusBar()->showMessage("The settings were not kept: " + QString::fromStdString(error));
}

void MainWindow::setSnapSettings(const SnapSettings& snap) {
  // The comparison has to come before the assignment on the next line; after it the two would
  // always be equal and no change would be stored.
  const bool changed = !(snap == settings_.snap);
  settings_.snap = snap;
  const bool flags[] = {snap.endpoint, snap.midpoint, snap.intersection, snap.nearest,
                        snap.centre,   snap.ortho,    snap.gridShown,    snap.gridSnap};
  for (std::size_t i = 0; i < snapToggles_.size(); ++i) {
    if (!snapToggles_[i]) continue;
    // setChecked would otherwise emit toggled, whose handler calls this method again for each tick
    // that changes.
    const QSignalBlocker quiet(snapToggles_[i]);
    snapToggles_[i]->setChecked(flags[i]);
  }
  canvas_->setSnapSettings(snap);
  if (changed) storeSettings();
}

void MainWindow::rebuildRecentMenu() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  for (const QString& path : settings_.recentFiles) {
    QAction* a = recentMenu_->addAction(QDir::toNativeSeparators(path));
    // The path is captured by value because the list it comes from can change while the menu
    // stands. A file that has gone is dropped from the list and the shorter list is stored, but
    // the drawing now open stays.
    connect(a, &QAction::triggered, this, [this, path] {
      if (!settleUnsavedChanges()) return;
      if (!QFileInfo::exists(path)) {
        QMessageBox::warning(this, "Open Recent",
                             QDir::toNativeSeparators(path) + " is no longer there.");
        settings_.recentFiles.removeAll(path);
        rebuildRecentMenu();
        storeSettings();
        return;
      }
      openPath(path);
    });
  }
  recentMenu_->setEnabled(!settings_.recentFiles.isEmpty());
}

void MainWindow::showCursor(const SnapResult& at) {
  QString text;
  if (at.kind != SnapKind::None) text = QString("[%1]  ").arg(snapKindName(at.kind));
  text += "X " + lengthText(at.at.x) + "   Y " + lengthText(at.at.y);
  // Distance and angle are shown only while there is a line to measure, that is, while the canvas
  // reports a starting point.
  if (const auto from = canvas_->lineStart()) {
    const double dx = at.at.x - from->x, dy = at.at.y - from->y;
    text += "   Distance " + lengthText(std::hypot(dx, dy));
    // With the cursor on the starting point there is no direction, and the angle is given as 0.
    double ang = dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
    // atan2 gives angles from -pi to pi, and the reading runs from 0 up to a full turn. With dx =
    // 0 and dy = -1 it gives -pi/2, and adding 2 pi makes 3 pi/2, shown as 270 degrees when the
    // unit is degrees.
    if (ang < 0) ang += 2 * std::numbers::pi;
    text += "   Angle " + angleText(ang);
  }
  coordinates_->setText(text);
}

void MainWindow::runHostOperation(HostOperation operation) {
  // Zooming from a key or a menu holds the middle of the canvas in place, as there may be no
  // cursor over it. In and out use 1.25 and 1/1.25 = 0.8, whose product is 1. A pan step is a
  // quarter of the canvas: 250 pixels on a width of 1000.
  const QPointF middle(canvas_->width() / 2.0, canvas_->height() / 2.0);
  const double stepX = canvas_->width() * DrawingCanvas::kPanShare;
  const double stepY = canvas_->height() * DrawingCanvas::kPanShare;
  switch (operation) {
    case HostOperation::ZoomIn:
      canvas_->zoomAbout(DrawingCanvas::kZoomStep, middle);
      break;
    case HostOperation::ZoomOut:
      canvas_->zoomAbout(1 / DrawingCanvas::kZoomStep, middle);
      break;
    case HostOperation::ZoomExtents:
      canvas_->zoomExtents();
      break;
    // A pan key moves the view that way: the drawing moves the other way on the screen.
    case HostOperation::PanLeft:
      canvas_->panBy(QPointF(stepX, 0));
      break;
    case HostOperation::PanRight:
      canvas_->panBy(QPointF(-stepX, 0));
      break;
    case HostOperation::PanUp:
      canvas_->panBy(QPointF(0, stepY));
      break;
    case HostOperation::PanDown:
      canvas_->panBy(QPointF(0, -stepY));
      break;
    case HostOperation::Layers: {
      // The dialog is made anew each time, so it lists the layers as they are at this moment. Only
      // OK leads to apply; Cancel leaves them alone.
      LayersDialog dialog(this);
      if (dialog.exec() == QDialog::Accepted) dialog.apply();
      break;
    }
    case HostOperation::Undo:
    case HostOperation::Redo:
      break;  // the drawing's own operations, run by the host
  }
  canvas_->update();
}

void MainWindow::refresh() {
  const session::MenuState& m = menuState();
  title_->setText(QString::fromStdString(m.title));
  prompt_->setText(QString::fromStdString(m.prompt));
  error_->setText(QString::fromStdString(m.error));
  keyBar_->refresh();
  // While the plug-in is not running, whatever request the menu state still holds is treated as
  // none, so the entry line is not offered for it.
  const RequestKind kind = host_.pluginRunning() ? m.pending.kind : RequestKind::None;
  const QString caption = QString::fromStdString(entryCaption(kind));
  if (kind == RequestKind::Polyline) {
    valueCaption_->setText("Polyline: click the vertices; Enter ends, Esc cancels");
  } else {
    valueCaption_->setText(caption);
  }
  const bool takesValue = takesTypedValue(kind);
  valueLine_->setEnabled(takesValue);
  const QString shown = takesValue ? requestDefault() : QString();
  // Refresh can run while the person is typing, so the line is overwritten only if the default
  // itself has changed. With a default of 5 and 7 typed so far, another refresh that still finds 5
  // leaves the 7. When no value is taken the line is emptied in any case.
  if (shown != shownDefault_ || !takesValue) {
    shownDefault_ = shown;
    valueLine_->setText(shown);
    valueLine_->selectAll();
  }
  // A request for a value puts the keyboard in the entry line. A point can be typed as well as
  // clicked, so its line may be enabled, yet the focus goes to the canvas, as it does when nothing
  // is asked for.
  if (takesValue && kind != RequestKind::Point) valueLine_->setFocus();
  if (!takesValue || kind == RequestKind::Point) canvas_->setFocus();
  if (undo_) undo_->setEnabled(document().canUndo());
  if (redo_) redo_->setEnabled(document().canRedo());
  const QString name = host_.filePath().empty()
                           ? QString::fromStdString(host_.sourceName())
                           : QFileInfo(QString::fromStdString(host_.filePath())).fileName();
  // Qt replaces "[*]" in a title by its mark for unsaved changes while the window is flagged as
  // modified, and by nothing otherwise. Without the placeholder, setWindowModified on the next
  // line would show no mark in the title.
  setWindowTitle(name + "[*] - Arvena workbench");
  setWindowModified(host_.modified());
  // The changed signal does not say what changed, so the picture kept by the canvas is painted
  // again each time.
  canvas_->redrawDrawing();
}

// An empty string means that the host took the input. Anything else is the reason it did not,
// shown for five seconds with a beep.
void MainWindow::report(const std::string& why) {
  if (why.empty()) return;
  statusBar()->showMessage(QString::fromStdString(why), 5000);
  QApplication::beep();
}

void MainWindow::pointPicked(const Point& at) {
  const RequestKind kind = menuState().pending.kind;
  // Vertices are gathered by the host one click at a time, and the request stays open until Enter
  // or Esc. A point for another request is an answer in itself and goes through give, which may
  // refuse it with a reason.
  if (kind == RequestKind::Polyline) {
    host_.addPolylineVertex(at);
    return;
  }
  report(host_.give([at] { return session::answerPoint(at); }));
}

void MainWindow::submitValue() {
  const QString typed = valueLine_->text();
  // A default left as it was is accepted as such instead of being read back from its text, which
  // may be rounded. An empty default never counts as unchanged, so pressing Enter on an empty line
  // sends the empty text to answerTyped, which decides about it.
  const bool unchanged = typed == shownDefault_ && !shownDefault_.isEmpty();
  const std::string text = typed.toStdString();
  // The echo depends on the kind of the request being answered, so it is made before the answer is
  // given: afterwards the pending request may already be another one.
  const std::string echo = unchanged ? std::string() : typedEcho(menuState().pending.kind, text);
  const std::string why =
      host_.give([&] { return unchanged ? session::acceptDefault() : answerTyped(text); });
  report(why);
  // What was taken, in the drawing's units as the status bar shows the cursor.
  if (why.empty() && !echo.empty())
    statusBar()->showMessage("Taken: " + QString::fromStdString(echo), 5000);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const RequestKind kind = menuState().pending.kind;
  // This must come before the code is worked out. Backspace has no printable text and so gets code
  // 0, which the test further down would pass to the base class.
  if (kind == RequestKind::Polyline && event->key() == Qt::Key_Backspace) {
    host_.removeLastPolylineVertex();
    return;
  }
  const std::int32_t code = keyCode(*event);
  // Keys without a host code go on to Qt's own handling. Code 8 can still arrive from Ctrl+H,
  // since H is the eighth letter, and is left to Qt as well.
  if (code == 0 || code == kBackspace) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  // Enter submits the line only when the request takes a typed value. Otherwise, as at the end of
  // a polyline, it goes to the host like any other key.
  if (code == kEnter && takesTypedValue(kind)) {
    submitValue();
    return;
  }
  report(host_.pressKey(code));
}

QString MainWindow::proposedFolder() const {
  return QString::fromStdString(hostSetup().drawingsDir);
}

QString MainWindow::proposedName(const QString& suffix) const {
  const QString source =
      QString::fromStdString(host_.filePath().empty() ? host_.sourceName() : host_.filePath());
  // Only the last suffix is removed: from "plan.v2.arv" and ".dxf" comes "plan.v2.dxf". The
  // proposal lies in the host's drawings folder, even when the open file is elsewhere.
  const QString base = QFileInfo(source).completeBaseName();
  return QDir(proposedFolder()).filePath((base.isEmpty() ? "Untitled" : base) + suffix);
}

QString MainWindow::askFileName(bool forSaving) {
  // Both branches return an empty string when the person cancels, and callers must test for it. A
  // drawing that already has a file is offered that same path.
  if (forSaving) {
    const QString start =
        host_.filePath().empty() ? proposedName(".arv") : QString::fromStdString(host_.filePath());
    return QFileDialog::getSaveFileName(this, "Save the drawing", start,
                                        "Drawings (*.arv);;All files (*)", nullptr, kFileDialog);
  }
  return QFileDialog::getOpenFileName(this, "Open a drawing or a DXF plan", proposedFolder(),
                                      "Drawings and DXF plans (*.arv *.dxf);;All files (*)",
                                      nullptr, kFileDialog);
}

void MainWindow::newDrawing() {
  if (!settleUnsavedChanges()) return;
  host_.newDrawing();
  canvas_->zoomExtents();
  refresh();
}

void MainWindow::openFile() {
  // The question comes before the file dialog. Choosing Discard drops nothing by itself: if the
  // file dialog is then cancelled, the drawing stays open with its changes.
  if (!settleUnsavedChanges()) return;
  const QString path = askFileName(false);
  if (!path.isEmpty()) openPath(path);
}

void MainWindow::importDxf() {
  if (!settleUnsavedChanges()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, "Import a DXF plan", proposedFolder(),
                                   "DXF plans (*.dxf);;All files (*)", nullptr, kFileDialog);
  // An import takes the same road as Open and differs only in the filter of the dialog, so an
  // imported plan joins the recent files too.
  if (!path.isEmpty()) openPath(path);
}

// Does not ask about unsaved changes, so callers settle that first. Only a file that opened is
// noted as recent, while the view and the widgets are refreshed after a failure too.
bool MainWindow::openPath(const QString& path) {
  std::string error;
  const bool ok = host_.openFile(path.toStdString(), &error);
  if (!ok) QMessageBox::warning(this, "Open", QString::fromStdString(error));
  if (ok) noteRecentFile(path);
  canvas_->zoomExtents();
  refresh();
  return ok;
}

bool MainWindow::save() {
  // A drawing that has no file yet needs a name first. The result is true only once the drawing is
  // written, and settleUnsavedChanges relies on this before it lets the drawing go.
  if (host_.filePath().empty()) return saveAs();
  std::string error;
  if (host_.saveTo(host_.filePath(), &error)) return true;
  QMessageBox::warning(this, "Save", QString::fromStdString(error));
  return false;
}

bool MainWindow::saveAs() {
  QString path = askFileName(true);
  if (path.isEmpty()) return false;
  // A suffix is added only where there is none: "plan" becomes "plan.arv", but "plan.bak" is kept
  // as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += ".arv";
  std::string error;
  if (host_.saveTo(path.toStdString(), &error)) {
    noteRecentFile(path);
    return true;
  }
  QMessageBox::warning(this, "Save", QString::fromStdString(error));
  return false;
}

void MainWindow::exportDxf() {
  QString path =
      QFileDialog::getSaveFileName(this, "Export the drawing as DXF", proposedName(".dxf"),
                                   "DXF files (*.dxf);;All files (*)", nullptr, kFileDialog);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".dxf";
  exportDxfTo(path);
}

bool MainWindow::exportDxfTo(const QString& path) {
  std::string error;
  if (host_.exportDxf(path.toStdString(), &error)) {
    statusBar()->showMessage("Exported " + QDir::toNativeSeparators(path), 5000);
    return true;
  }
  QMessageBox::warning(this, "Export DXF", QString::fromStdString(error));
  return false;
}

void MainWindow::exportPicture() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      this, "Export a picture of the drawing", proposedName(".png"),
      "PNG pictures (*.png);;SVG pictures (*.svg);;PDF documents (*.pdf)", &filter, kFileDialog);
  if (path.isEmpty()) return;
  // For a name without a suffix, the filter chosen in the dialog decides the format. A filter that
  // begins with neither SVG nor PDF gives ".png".
  if (QFileInfo(path).suffix().isEmpty())
    path += filter.startsWith("SVG") ? ".svg" : filter.startsWith("PDF") ? ".pdf" : ".png";
  exportPictureTo(path);
}

bool MainWindow::exportPictureTo(const QString& path) {
  std::string error;
  if (files::renderToFile(path.toStdString(), files::RenderOptions{}, &error)) {
    statusBar()->showMessage("Exported " + QDir::toNativeSeparators(path), 5000);
    return true;
  }
  QMessageBox::warning(this, "Export Picture", QString::fromStdString(error));
  return false;
}

void MainWindow::paintOnPage(QPrinter& printer) {
  QPainter painter(&printer);
  // The printable part of the page is measured in pixels at the printer's own resolution, so the
  // drawing fills the same share of the paper on any printer. Only its size is used, because
  // painting on a printer starts at the corner of the printable area by default.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const files::DrawingArea area = files::shownArea(files::RenderOptions{});
  painter.setRenderHint(QPainter::Antialiasing, true);
  files::paintDrawing(painter, files::fitView(area, page.size()),
                      files::styleFor(files::Background::white));
}

void MainWindow::print() {
  // With no printer installed, the person is told about the other ways to get a page, and the
  // print dialog is not opened.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    QMessageBox box(QMessageBox::Information, "Print",
                    "No printer is available on this computer. Print Preview shows the page, and "
                    "Export Picture writes it as a PDF document.",
                    QMessageBox::Ok, this);
    box.setObjectName("noPrinter");
    box.exec();
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) paintOnPage(printer);
}

void MainWindow::printPreview() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("printPreview");
  // The preview asks for its pages again when the page setup changes, so the painting is done from
  // the printer it hands over and follows the layout set at that time.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [](QPrinter* p) { paintOnPage(*p); });
  preview.resize(900, 700);
  preview.exec();
}

void MainWindow::showSnapDialog() {
  QDialog dialog(this);
  dialog.setObjectName("snapSettings");
  dialog.setWindowTitle("Snapping and Grid");
  auto* form = new QFormLayout(&dialog);
  // The dialog edits this copy. The live settings stay as they are until the end, so Cancel needs
  // nothing undone.
  SnapSettings s = settings_.snap;
  auto box = [&](const char* text, const char* name, bool on) {
    auto* b = new QCheckBox(text, &dialog);
    b->setObjectName(name);
    b->setChecked(on);
    form->addRow(b);
    return b;
  };
  QCheckBox* end = box("Endpoint", "endpoint", s.endpoint);
  QCheckBox* mid = box("Midpoint", "midpoint", s.midpoint);
  QCheckBox* cross = box("Intersection", "intersection", s.intersection);
  QCheckBox* nearest = box("Nearest point on a line or arc", "nearest", s.nearest);
  QCheckBox* centre = box("Centre of an arc or circle", "centre", s.centre);
  QCheckBox* ortho = box("Ortho (also while Shift is held)", "ortho", s.ortho);
  QCheckBox* shown = box("Show the grid", "gridShown", s.gridShown);
  QCheckBox* snapGrid = box("Snap to the grid", "gridSnap", s.gridSnap);
  auto* spacing = new QLineEdit(lengthText(s.gridSpacing), &dialog);
  spacing->setObjectName("gridSpacing");
  form->addRow("Grid spacing:", spacing);
  auto* aperture = new QSpinBox(&dialog);
  aperture->setObjectName("aperture");
  aperture->setRange(2, 100);
  aperture->setSuffix(" pixels");
  aperture->setValue(s.aperturePixels);
  form->addRow("Snap reach:", aperture);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The spacing is checked here and not after the dialog closes, so that a refused entry leaves
  // the dialog open for another try. The lambda holds references to local variables, which is
  // sound because exec returns before they go out of scope.
  connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    // The spacing is a length in any form the host reads; nothing else is taken.
    const str255 typed = dcal::make<str255>(spacing->text().toStdString());
    double v = 0;
    // Written as !(v > 0), the test turns down zero, negative lengths and also a value that is not
    // a number.
    if (!todis(&typed, &v) || !(v > 0)) {
      QMessageBox::warning(&dialog, "Grid spacing",
                           "The grid spacing must be a length above zero.");
      return;
    }
    s.gridSpacing = v;
    dialog.accept();
  });
  if (dialog.exec() != QDialog::Accepted) return;
  s.endpoint = end->isChecked();
  s.midpoint = mid->isChecked();
  s.intersection = cross->isChecked();
  s.nearest = nearest->isChecked();
  s.centre = centre->isChecked();
  s.ortho = ortho->isChecked();
  s.gridShown = shown->isChecked();
  s.gridSnap = snapGrid->isChecked();
  s.aperturePixels = aperture->value();
  // All choices are handed over in one call, so the settings file is written at most once, and not
  // at all if nothing differs.
  setSnapSettings(s);
}

namespace {

// Shows a page of HTML until it is closed. The text is taken as markup, so callers must escape
// whatever they put into it.
void showText(QWidget* parent, const char* name, const QString& title, const QString& html) {
  QDialog dialog(parent);
  dialog.setObjectName(name);
  dialog.setWindowTitle(title);
  auto* column = new QVBoxLayout(&dialog);
  auto* text = new QTextBrowser(&dialog);
  text->setObjectName("text");
  text->setHtml(html);
  column->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->button(QDialogButtonBox::Close)->setObjectName("btnClose");
  // Qt gives the Close button the reject role, so pressing it arrives as rejected.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  column->addWidget(buttons);
  dialog.resize(560, 420);
  dialog.exec();
}

}  // namespace

void MainWindow::showKeys() {
  QString html = "<table cellpadding=3>";
  for (const auto& k : kWindowKeys)
    html += QString("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(QString(k[0]).toHtmlEscaped(), QString(k[1]).toHtmlEscaped());
  showText(this, "windowKeys", "Keys of the Window", html + "</table>");
}

void MainWindow::showPluginKeys() {
  const session::MenuState& m = menuState();
  QString html = QString("<p><b>%1</b></p><table cellpadding=3>")
                     .arg(QString::fromStdString(m.title).toHtmlEscaped());
  int shown = 0;
  for (int n = 1; n <= session::kFunctionKeyCount; ++n) {
    const session::FunctionKeyLabel& k = m.keys[static_cast<std::size_t>(n - 1)];
    // Keys without a label do nothing worth listing in this menu, so they are passed over and not
    // counted.
    if (k.text.empty()) continue;
    ++shown;
    // The three texts are filled in by one call of arg, so a label that itself contains "%2" is
    // not taken for a place to fill.
    html += QString("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>")
                .arg(FunctionKeyBar::keyName(n), QString::fromStdString(k.text).toHtmlEscaped(),
                     QString::fromStdString(k.hint).toHtmlEscaped());
  }
  html += "</table>";
  // With no labelled key the whole text is replaced, the menu's title included.
  if (shown == 0) html = "<p>The plug-in shows no keys now.</p>";
  showText(this, "pluginKeys", "Plug-in Keys of this Menu", html);
}

void MainWindow::showAbout() {
  std::int32_t v[4] = {0, 0, 0, 0};
  host_version(&v[0], &v[1], &v[2], &v[3]);
  // Each arg call fills the lowest numbered place still open, so the calls must keep the order of
  // the numbers: the four parts of the host version, then Qt's.
  QMessageBox box(QMessageBox::NoIcon, "About the Arvena workbench",
                  QString("The Arvena workbench: the room and area plug-in at work on a drawing."
                          "\n\nHost version %1.%2.%3.%4\nQt %5")
                      .arg(v[0])
                      .arg(v[1])
                      .arg(v[2])
                      .arg(v[3])
                      .arg(qVersion()),
                  QMessageBox::Ok, this);
  box.setObjectName("aboutWorkbench");
  box.exec();
}

// True means that the caller may replace or close the drawing. It is the answer at once when there
// are no changes.
bool MainWindow::settleUnsavedChanges() {
  if (!host_.modified()) return true;
  QMessageBox box(QMessageBox::Question, "Unsaved changes",
                  "The drawing has changes that are not saved. Save them?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName("unsavedChanges");
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      // A save that fails, or whose file dialog is cancelled, counts as a no, so the changes are
      // not lost by going on.
      return save();
    case QMessageBox::Discard:
      return true;
    // Cancel, and closing the box with Esc, both end here and stop the caller's command.
    default:
      return false;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!settleUnsavedChanges()) {
    event->ignore();
    return;
  }
  // The plug-in is finished only once closing is settled. Done earlier, a cancelled close would
  // leave the window open with its plug-in already ended.
  host_.finishPlugin();
  event->accept();
}

}  // namespace arvena::wb::desktop
