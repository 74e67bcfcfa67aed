#include "workbench/desktop/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/desktop/drawing_canvas.h"
#include "workbench/desktop/key_bar.h"
#include "workbench/desktop/layers_dialog.h"
#include "workbench/desktop/value_entry.h"
#include "workbench/drawing/document.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::desktop {

namespace {

using session::menuState;
using session::RequestKind;

constexpr std::int32_t kEnter = 13;
constexpr std::int32_t kBackspace = 8;

// The value a value request shows before the person types: what the plug-in's variable holds,
// written the way the host writes such values.
QString requestDefault() {
  const session::PendingRequest& p = menuState().pending;
  if (!p.value) return {};
  str255 text{};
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
      canvas_(new DrawingCanvas(host, this)),
      keyBar_(new FunctionKeyBar(this)),
      title_(line("menuTitle", this)),
      prompt_(line("promptLine", this)),
      error_(line("errorLine", this)),
      valueCaption_(line("valueCaption", this)),
      valueLine_(new QLineEdit(this)) {
  setObjectName("ArvenaWorkbench");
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

  buildMenus();
  connect(&host_, &WorkbenchHost::changed, this, &MainWindow::refresh);
  connect(&host_, &WorkbenchHost::pluginFault, this, [this](const QString& message) {
    QMessageBox::warning(this, "Plug-in stopped", message);
  });
  connect(keyBar_, &FunctionKeyBar::keyClicked, this,
          [this](std::int32_t code) { report(host_.pressKey(code)); });
  connect(canvas_, &DrawingCanvas::pointPicked, this, &MainWindow::pointPicked);
  connect(canvas_, &DrawingCanvas::cursorMoved, this, [this](QPointF at) {
    statusBar()->showMessage(QString("%1, %2").arg(at.x(), 0, 'f', 2).arg(at.y(), 0, 'f', 2));
  });
  // Enter in the value line reaches the window as a key (the line leaves it to its parent).
  host_.setOperationHandler([this](HostOperation op) { runHostOperation(op); });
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
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open...", QKeySequence::Open, this, &MainWindow::openFile);
  file->addAction("Open the &sample", this, [this] {
    if (!settleUnsavedChanges()) return;
    std::string error;
    if (!host_.openSample(&error))
      QMessageBox::warning(this, "Sample", QString::fromStdString(error));
    canvas_->zoomExtents();
  });
  file->addAction("&Save", QKeySequence::Save, this, &MainWindow::save);
  file->addAction("Save &as...", QKeySequence::SaveAs, this, &MainWindow::saveAs);
  file->addSeparator();
  file->addAction("&Quit", QKeySequence::Quit, this, &QWidget::close);

  // The host's own menus. Their keys reach the window as keys (keyPressEvent), so the shortcuts
  // are shown in the menus but belong to the menus alone.
  QMenu* edit = menuBar()->addMenu("&Edit");
  QMenu* view = menuBar()->addMenu("&View");
  QMenu* layers = menuBar()->addMenu("&Layers");
  for (const HostKey& k : hostKeys()) {
    QMenu* menu = k.operation == HostOperation::Undo || k.operation == HostOperation::Redo ? edit
                  : k.operation == HostOperation::Layers                                   ? layers
                                                                                           : view;
    QAction* a = menu->addAction(k.title);
    a->setShortcut(k.shortcut);
    a->setShortcutContext(Qt::WidgetShortcut);
    const HostOperation op = k.operation;
    connect(a, &QAction::triggered, this, [this, op] { host_.runOperation(op); });
    if (op == HostOperation::Undo) undo_ = a;
    if (op == HostOperation::Redo) redo_ = a;
  }
}

void MainWindow::runHostOperation(HostOperation operation) {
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
  if (shown != shownDefault_ || !takesValue) {
    shownDefault_ = shown;
    valueLine_->setText(shown);
    valueLine_->selectAll();
  }
  if (takesValue && kind != RequestKind::Point) valueLine_->setFocus();
  if (!takesValue || kind == RequestKind::Point) canvas_->setFocus();
  if (undo_) undo_->setEnabled(document().canUndo());
  if (redo_) redo_->setEnabled(document().canRedo());
  const QString name = host_.filePath().empty()
                           ? QString::fromStdString(host_.sourceName())
                           : QFileInfo(QString::fromStdString(host_.filePath())).fileName();
  setWindowTitle(name + "[*] - Arvena workbench");
  setWindowModified(host_.modified());
  canvas_->redrawDrawing();
}

void MainWindow::report(const std::string& why) {
  if (why.empty()) return;
  statusBar()->showMessage(QString::fromStdString(why), 5000);
  QApplication::beep();
}

void MainWindow::pointPicked(const Point& at) {
  const RequestKind kind = menuState().pending.kind;
  if (kind == RequestKind::Polyline) {
    host_.addPolylineVertex(at);
    return;
  }
  report(host_.give([at] { return session::answerPoint(at); }));
}

void MainWindow::submitValue() {
  const QString typed = valueLine_->text();
  const bool unchanged = typed == shownDefault_ && !shownDefault_.isEmpty();
  const std::string text = typed.toStdString();
  const std::string why =
      host_.give([&] { return unchanged ? session::acceptDefault() : answerTyped(text); });
  report(why);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const RequestKind kind = menuState().pending.kind;
  if (kind == RequestKind::Polyline && event->key() == Qt::Key_Backspace) {
    host_.removeLastPolylineVertex();
    return;
  }
  const std::int32_t code = keyCode(*event);
  if (code == 0 || code == kBackspace) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  if (code == kEnter && takesTypedValue(kind)) {
    submitValue();
    return;
  }
  report(host_.pressKey(code));
}

QString MainWindow::askFileName(bool forSaving) {
  const QString start = QString::fromStdString(host_.filePath());
  if (forSaving) {
    return QFileDialog::getSaveFileName(this, "Save the drawing", start,
                                        "Drawings (*.arv);;All files (*)", nullptr,
                                        QFileDialog::DontUseNativeDialog);
  }
  return QFileDialog::getOpenFileName(this, "Open a drawing or a DXF plan", start,
                                      "Drawings and DXF plans (*.arv *.dxf);;All files (*)",
                                      nullptr, QFileDialog::DontUseNativeDialog);
}

void MainWindow::openFile() {
  if (!settleUnsavedChanges()) return;
  const QString path = askFileName(false);
  if (!path.isEmpty()) openPath(path);
}

bool MainWindow::openPath(const QString& path) {
  std::string error;
  const bool ok = host_.openFile(path.toStdString(), &error);
  if (!ok) QMessageBox::warning(this, "Open", QString::fromStdString(error));
  canvas_->zoomExtents();
  refresh();
  return ok;
}

bool MainWindow::save() {
  if (host_.filePath().empty()) return saveAs();
  std::string error;
  if (host_.saveTo(host_.filePath(), &error)) return true;
  QMessageBox::warning(this, "Save", QString::fromStdString(error));
  return false;
}

bool MainWindow::saveAs() {
  QString path = askFileName(true);
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += ".arv";
  std::string error;
  if (host_.saveTo(path.toStdString(), &error)) return true;
  QMessageBox::warning(this, "Save", QString::fromStdString(error));
  return false;
}

bool MainWindow::settleUnsavedChanges() {
  if (!host_.modified()) return true;
  QMessageBox box(QMessageBox::Question, "Unsaved changes",
                  "The drawing has changes that are not saved. Save them?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName("unsavedChanges");
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!settleUnsavedChanges()) {
    event->ignore();
    return;
  }
  host_.finishPlugin();
  event->accept();
}

}  // namespace arvena::wb::desktop
