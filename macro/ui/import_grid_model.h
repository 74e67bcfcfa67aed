// The import grid as a table model: the view asks only for the cells it shows, so a sheet of
// 10^5 rows costs its texts once (in the grid) and nothing per cell in the view. Row 0 is the
// header, whose cells take the column tags; the other cells are read-only.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "macro/excel/import_rows.h"

namespace arvena::ui {

class ImportGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Shows grid (none: one empty cell).
  void SetGrid(std::shared_ptr<excel::ImportGrid> grid);
  const std::shared_ptr<excel::ImportGrid>& Grid() const { return grid_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Puts a tag or a column's letters into a header cell (row 0, column 1 on); refuses others.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::shared_ptr<excel::ImportGrid> grid_;
};

}  // namespace arvena::ui
