// "Export Spaces to Excel": the spaces of the drawing in a grid with a tick box each, sortable by
// a press on a column's header and reordered by dragging a row (the order in which an export to
// another file fills rows), ticked all, none or by layer; then exported to the rows they are
// linked to, or to a workbook and sheet chosen in the export options dialog.
//
// ExportSpaces is the export as the Excel menu starts it.
#pragma once

#include <QPoint>
#include <cstddef>
#include <memory>
#include <string>

#include "macro/excel/export_spaces.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QCheckBox;
class QTableWidget;

namespace arvena::ui {

class TfmExportOptions;

class TfExportSelect : public DialogBase {
 public:
  // What the dialog closes with besides QDialog::Rejected (cancelled).
  static constexpr int kExportLinked = 1;
  static constexpr int kExportOther = 200;

  // Lists every space of the drawing, all ticked.
  explicit TfExportSelect(QWidget* parent = nullptr);
  ~TfExportSelect() override;

  const excel::SpaceList& SpaceList() const { return list_; }
  excel::SpaceList& SpaceList() { return list_; }
  void SetSpaceListSelected(std::size_t index, bool selected);

  // Sorts the list by a grid column (1 number .. 5 linked file) and shows it again.
  void SortByColumn(int column);
  // Moves the entry of one grid row to the place of another, as a drag and drop does.
  void MoveEntry(int fromRow, int toRow);

  // The export the dialog closed for: to the linked rows, or to the target the options gave.
  excel::ExportRequest Request() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillRows();
  void tickAll(bool on);
  void tickByLayer();
  void exportOther();

  excel::SpaceList list_;
  excel::ExportRequest request_;
  QTableWidget* grid_ = nullptr;
  QCheckBox* openExcel_ = nullptr;
  std::vector<QCheckBox*> boxes_;
  std::unique_ptr<TfmExportOptions> options_;
  int dragStartRow_ = -1;
  QPoint dragStart_;
  bool dragging_ = false;
};

}  // namespace arvena::ui
