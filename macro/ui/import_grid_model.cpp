/*
 * Serves a shared ImportGrid to a table view. The grid is not copied, so a header text written
 * through setData() is seen by the other holders of the pointer too. SetGrid() exchanges it inside
 * a model reset, which makes the view ask again for its size and cells.
 */
#include "macro/ui/import_grid_model.h"

#include <algorithm>

namespace arvena::ui {

void ImportGridModel::SetGrid(std::shared_ptr<excel::ImportGrid> grid) {
  beginResetModel();
  grid_ = std::move(grid);
  endResetModel();
}

int ImportGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Never less than one row, so a header cell remains without a grid; columnCount() does the same.
  return std::max(grid_ ? grid_->rows() : 0, 1);
}

int ImportGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return std::max(grid_ ? grid_->columns() : 0, 1);
}

QVariant ImportGridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromStdString(grid_->at(index.row(), index.column()));
}

bool ImportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!grid_ || !index.isValid() || index.row() != 0 || index.column() < 1 ||
      index.column() >= grid_->columns() || (role != Qt::DisplayRole && role != Qt::EditRole))
    return false;
  // Changes the grid itself; dataChanged then makes the view redraw the cell.
  grid_->setHeader(index.column(), value.toString().toStdString());
  emit dataChanged(index, index, {role});
  return true;
}

Qt::ItemFlags ImportGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace arvena::ui
