/*
 * Shows the drawing's spaces in a grid, lets the user tick, sort and reorder them, and then runs
 * the export. list_ is the master copy: sorting and dragging change its entries and fillRows()
 * repaints the grid, so entry i and grid row i belong together. The export buttons fill request_
 * and close the dialog with a result code. ExportSpaces() reads that code, then passes the list
 * and the request to the export, and keeps the application object it gets back until the next one
 * replaces it or DropExportedApplication() releases it.
 */
#include "macro/ui/export_select_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "contract/short_string.hpp"
#include "macro/excel/export_options.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_files.h"
#include "macro/model/settings.h"
#include "macro/ui/export_options_dialog.h"
#include "macro/ui/file_dialog.h"
#include "macro/ui/layer_tree_dialog.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

constexpr int kCaptionLabel = 333;
constexpr int kNumberLabel = 325;
constexpr int kNameLabel = 111;
constexpr int kLayerLabel = 94;
constexpr int kCategoryLabel = 113;
constexpr int kLinkedFileLabel = 326;
constexpr int kSelectAllLabel = 327;
constexpr int kSelectNoneLabel = 328;
constexpr int kByLayerLabel = 329;
constexpr int kExportSourceLabel = 330;
constexpr int kExportOtherLabel = 331;
constexpr int kOpenExcelLabel = 332;
constexpr int kCancelLabel = 102;
constexpr int kColumns = 6;
constexpr int kLinkedFileColumn = 5;
// How far the pointer moves from a press on a row before the row is dragged.
constexpr int kDragDistance = 5;
// The setting the import keeps the last workbook in; the file dialog starts there.
constexpr std::string_view kLastWorkbookSetting = "QvzrLastXl";

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString labelCaption(int n) {
  return q(LabelText(n).label);
}

// A function static outlives the dialog and the export call, so the application object stays held
// after ExportSpaces() returns. It is created at first use and starts out without an application.
automation::Object& exportedApplication() {
  static automation::Object application;
  return application;
}

// The wait cursor while an export writes.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each set needs exactly one restore. Copying is deleted below
  // because a copy would restore once too often.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The list is built before the body runs because the grid takes its row count from it. Rows and
// tick boxes are made only here, so code that changes the list later must keep the number of
// entries.
TfExportSelect::TfExportSelect(QWidget* parent)
    : DialogBase(QStringLiteral("TfExportSelect"), parent), list_(excel::BuildSpaceList()) {
  setWindowTitle(QStringLiteral("Export Spaces to Excel"));
  CaptionFromLabel(this, kCaptionLabel);
  grid_ = AddControl(new QTableWidget(static_cast<int>(list_.entries.size()), kColumns, this),
                     QStringLiteral("StringGrid1"));
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->horizontalHeader()->setDefaultSectionSize(22);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  QString linked = labelCaption(kLinkedFileLabel);
  linked.replace(QLatin1Char('/'), QLatin1Char('|'));
  grid_->setHorizontalHeaderLabels({QString(), labelCaption(kNumberLabel), labelCaption(kNameLabel),
                                    labelCaption(kLayerLabel), labelCaption(kCategoryLabel),
                                    linked});
  for (int row = 0; row < grid_->rowCount(); ++row) {
    auto* box = new QCheckBox;
    box->setObjectName(QStringLiteral("chb%1").arg(row + 1));
    // The handler captures the row and not the entry. A box stays in its row when the list is
    // sorted, and its ticks then go to whichever entry is at that row now.
    connect(box, &QCheckBox::toggled, this,
            [this, row](bool on) { list_.entries[static_cast<std::size_t>(row)].selected = on; });
    grid_->setCellWidget(row, 0, box);
    boxes_.push_back(box);
  }
  // Mouse events of a scroll area arrive at its viewport, so the filter that detects row dragging
  // is installed there and not on the grid.
  grid_->viewport()->installEventFilter(this);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortByColumn(column); });

  const auto button = [this](const char* name, int label) {
    auto* b = AddControl(new QPushButton(this), QString::fromLatin1(name));
    CaptionFromLabel(b, label);
    return b;
  };
  QPushButton* all = button("btnSelectAll", kSelectAllLabel);
  QPushButton* none = button("btnSelectNone", kSelectNoneLabel);
  QPushButton* byLayer = button("btnByLayer", kByLayerLabel);
  QPushButton* source = button("btnExportSource", kExportSourceLabel);
  QPushButton* other = button("btnExportOther", kExportOtherLabel);
  QPushButton* cancel = button("btnCancel", kCancelLabel);
  openExcel_ = AddControl(new QCheckBox(this), QStringLiteral("chbOpenExcel"));
  CaptionFromLabel(openExcel_, kOpenExcelLabel);
  // One linked space is enough to enable the button, whether it is ticked or not. With an empty
  // list it stays disabled.
  source->setEnabled(std::any_of(list_.entries.begin(), list_.entries.end(),
                                 [](const excel::SpaceListEntry& e) { return !e.link.empty(); }));
  connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
  connect(byLayer, &QPushButton::clicked, this, [this] { tickByLayer(); });
  // The request is reset so that it holds nothing but defaults: otherFile stays unset and the
  // target is empty. Only the tick for opening Excel is added later, in Request().
  connect(source, &QPushButton::clicked, this, [this] {
    request_ = {};
    done(kExportLinked);
  });
  connect(other, &QPushButton::clicked, this, [this] { exportOther(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* ticks = new QHBoxLayout;
  ticks->addWidget(all);
  ticks->addWidget(none);
  ticks->addWidget(byLayer);
  ticks->addStretch(1);
  ticks->addWidget(openExcel_);
  auto* exports = new QHBoxLayout;
  exports->addWidget(source);
  exports->addWidget(other);
  exports->addStretch(1);
  exports->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(ticks);
  layout->addLayout(exports);

  fillRows();
  const int pad = grid_->verticalHeader()->defaultSectionSize();
  // Starts at 1 to leave the tick box column at its default width of 22. The others get their
  // content width plus 20, so 60 becomes 80.
  for (int c = 1; c < kColumns; ++c) {
    grid_->resizeColumnToContents(c);
    grid_->setColumnWidth(c, grid_->columnWidth(c) + pad);
  }
  grid_->clearSelection();
  // At least 640 wide, or the columns plus 40 for the frame and scroll bar: columns of 700 in
  // total give 740.
  resize(std::max(640, grid_->horizontalHeader()->length() + 40), 420);
}

// Defined here, where TfmExportOptions is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TfExportSelect::~TfExportSelect() = default;

// Repaints each row from list_. Items are created on the first call and reused afterwards, so it
// can run after every sort or move.
void TfExportSelect::fillRows() {
  const auto cell = [this](int row, int column, const std::string& text) {
    QTableWidgetItem* item = grid_->item(row, column);
    if (!item) {
      item = new QTableWidgetItem;
      grid_->setItem(row, column, item);
    }
    item->setText(q(text));
    return item;
  };
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const excel::SpaceListEntry& e = list_.entries[static_cast<std::size_t>(row)];
    cell(row, 1, e.number);
    cell(row, 2, e.name);
    cell(row, 3, e.layerName);
    cell(row, 4, e.category);
    QTableWidgetItem* linked = cell(row, kLinkedFileColumn, excel::ShownLinkedRow(e));
    // The empty brush matters after a sort or move: it clears the red left by a duplicate that was
    // in this row before.
    linked->setBackground(e.dupeSource ? QBrush(Qt::red) : QBrush());
    // This may fire the toggled handler, which writes the same value back to the same entry, so
    // the list does not change.
    boxes_[static_cast<std::size_t>(row)]->setChecked(e.selected);
  }
}

// Sets the entry and its box together. An index past the end is ignored.
void TfExportSelect::SetSpaceListSelected(std::size_t index, bool selected) {
  if (index >= list_.entries.size()) return;
  list_.entries[index].selected = selected;
  boxes_[index]->setChecked(selected);
}

// Column 0 holds the tick boxes and has no sort order. The others are cast straight to
// SpaceListColumn, so that enum's values must match the grid's column numbers.
void TfExportSelect::SortByColumn(int column) {
  if (column < 1 || column >= kColumns) return;
  excel::SortSpaceList(list_, static_cast<excel::SpaceListColumn>(column));
  fillRows();
}

// Out-of-range rows are ignored, including the -1 that rowAt() gives for a drop below the last
// row.
void TfExportSelect::MoveEntry(int fromRow, int toRow) {
  const int rows = static_cast<int>(list_.entries.size());
  if (fromRow < 0 || toRow < 0 || fromRow >= rows || toRow >= rows || fromRow == toRow) return;
  auto& entries = list_.entries;
  excel::SpaceListEntry moved = std::move(entries[static_cast<std::size_t>(fromRow)]);
  entries.erase(entries.begin() + fromRow);
  // The target is the final position, counted after the removal. Moving row 0 to row 2 in A B C D
  // leaves B C D, then gives B C A D. For the last row the insertion point is the end, which is
  // still valid.
  entries.insert(entries.begin() + toRow, std::move(moved));
  fillRows();
}

void TfExportSelect::tickAll(bool on) {
  for (std::size_t i = 0; i < list_.entries.size(); ++i) SetSpaceListSelected(i, on);
}

// Replaces the ticks rather than adding to them: spaces on other layers are unticked, and an empty
// choice unticks all. A cancelled layer dialog changes nothing.
void TfExportSelect::tickByLayer() {
  const auto layers = ChooseLayers(this);
  if (!layers) return;
  for (std::size_t i = 0; i < list_.entries.size(); ++i) {
    const lgl_addr layer = list_.entries[i].layer;
    SetSpaceListSelected(i, std::any_of(layers->begin(), layers->end(),
                                        [&](lgl_addr l) { return dcal::sameAddr(l, layer); }));
  }
}

// Asks for the workbook, then for the options. Leaving either step early returns without done(),
// so this dialog stays open and the user can try again.
void TfExportSelect::exportOther() {
  namespace fs = std::filesystem;
  const fs::path last(
      excel::ExpandExcelPath(model::GetSvdStr(kLastWorkbookSetting, HostPath(path_excel))));
  FileRequest ask;
  ask.title = labelCaption(kExportOtherLabel).toStdString();
  ask.filter = "Excel Files (*.xls *.xlsx)";
  ask.folder = last.parent_path().string();
  ask.name = last.filename().string();
  const auto file = AskForFile(this, ask);
  if (!file) return;
  // Owned by the unique_ptr although it also has a Qt parent. Members are destroyed before the
  // QObject base deletes its children, and a deleted child leaves its parent's list, so it is
  // deleted only once.
  options_ = std::make_unique<TfmExportOptions>(this);
  if (!options_->SetExportFile(*file) || options_->RunModal() != QDialog::Accepted) return;
  request_ = {};
  request_.otherFile = true;
  request_.rowsAbove = options_->RowsAbove();
  request_.target = excel::AcceptExportOptions(*file, options_->SheetName(), options_->Map());
  request_.afterLast = options_->AfterLast();
  request_.choice.deleteReplace = options_->DeleteReplace();
  request_.choice.updateLinks = options_->UpdateLinks();
  done(kExportOther);
}

// The tick for opening Excel applies to both kinds of export, so it is read here and not by the
// two buttons.
excel::ExportRequest TfExportSelect::Request() const {
  excel::ExportRequest r = request_;
  r.choice.openAfterExport = openExcel_->isChecked();
  return r;
}

bool TfExportSelect::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_->viewport()) return DialogBase::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      dragStart_ = press->position().toPoint();
      dragStartRow_ = press->button() == Qt::LeftButton ? grid_->rowAt(dragStart_.y()) : -1;
      dragging_ = false;
      break;
    }
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      // The distance is the sum of both offsets: 3 across and 2 down make 5 and start a drag.
      // Moving back does not end it, but a drop on the starting row moves nothing.
      if (dragStartRow_ >= 0 && (move->buttons() & Qt::LeftButton) &&
          (move->position().toPoint() - dragStart_).manhattanLength() >= kDragDistance)
        dragging_ = true;
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* release = static_cast<QMouseEvent*>(event);
      if (dragging_) MoveEntry(dragStartRow_, grid_->rowAt(release->position().toPoint().y()));
      dragStartRow_ = -1;
      dragging_ = false;
      break;
    }
    default:
      break;
  }
  // Events are passed on even during a drag, so the table still handles clicks and selection
  // itself.
  return DialogBase::eventFilter(watched, event);
}

void ExportSpaces() {
  if (!EnsureApplication()) return;
  TfExportSelect dialog;
  const int result = dialog.RunModal();
  // Every other result, such as the one from reject(), counts as cancelled.
  if (result != TfExportSelect::kExportLinked && result != TfExportSelect::kExportOther) return;
  const WaitCursor wait;
  // The dialog is closed by now but must still exist, since its list and its check box are read
  // here. Entries go out in the order the grid showed.
  automation::Object kept = excel::ExportSelected(dialog.SpaceList(), dialog.Request());
  // An empty result leaves the application kept from an earlier export in place.
  if (kept) exportedApplication() = std::move(kept);
}

void DropExportedApplication() {
  exportedApplication().reset();
}

}  // namespace arvena::ui
