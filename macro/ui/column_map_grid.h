// Editing a column map in a grid: one row of cells, one per sheet column, each showing the tag
// mapped to that column between braces or, when the column is not mapped, the column's letters.
// A press on a cell of that row opens a popup menu of tags and user-defined fields; choosing one
// maps the column (and unmaps any other column that showed the same tag, so that one tag goes to
// at most one column), choosing "Clear Column" unmaps it.
//
// ColumnMapMenu is the popup and its editing, attached to any table: ColumnMapGrid uses it on its
// one row of 420 columns (the export options and export defaults dialogs); a sheet's data grid can
// use it on its header row, beside a column of row numbers.
#pragma once

#include <QObject>
#include <QString>
#include <QTableWidget>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace arvena::ui {

// Which tags the popup offers.
enum class ColumnMapMenuKind {
  // Every standard tag in table order, then the user-defined fields, then the clearing item.
  AllTags,
  // The standard tags an import reads back, then the user-defined fields, then a submenu
  // (message 63) with the tags that are only written, then the clearing item.
  ImportTags,
};

// The item number of the clearing item; a standard tag's item is its 1-based position in the tag
// table, a user-defined field's the number of tags plus its 1-based position in the field list.
inline constexpr int kClearColumnItem = -1;
// The message that captions the clearing item.
inline constexpr int kClearColumnMessage = 68;
// The message that captions the submenu of written-only tags.
inline constexpr int kWrittenTagsMessage = 63;
// The longest caption of a user-defined field's item, in characters.
inline constexpr int kFieldCaptionMax = 40;

// One item of the popup as the menu shows it.
struct ColumnMapMenuItem {
  QString caption;     // "{area}  Room area", "{fin}  Finish", "Clear Column"
  int number = 0;      // see kClearColumnItem
  QString objectName;  // "miTag_area", "miField_fin", "miClearColumn": what scripts press
};

// The items of the popup in menu order; for ImportTags the written-only tags come last before
// the clearing item and are the ones writtenOnly marks (the submenu). The user-defined fields are
// those of the open drawing that are not marked deleted.
std::vector<ColumnMapMenuItem> ColumnMapMenuItems(ColumnMapMenuKind kind,
                                                  std::vector<bool>* writtenOnly = nullptr);

// The cell text an item's caption gives: the caption up to and including its first "}", its
// first "&" (a menu's accelerator mark) removed.
QString ColumnMapCellText(const QString& caption);

// The popup of a column map on row 0 of a table. Columns from firstColumn on show sheet columns
// A, B, ...; columns before it (row numbers) take no tags.
class ColumnMapMenu : public QObject {
 public:
  // Builds the menu for the table (which owns it) and starts watching presses on its row 0. A
  // table that is not a QTableWidget must have its model set first; its row 0 takes the texts
  // through the model's setData.
  ColumnMapMenu(QTableView& table, ColumnMapMenuKind kind, int firstColumn);

  QMenu& Menu() const { return *menu_; }

  // The table column the next choice applies to: the column of the last press on row 0, or of
  // the current cell when it moved to row 0 by keyboard or script. -1 before either.
  int RememberedColumn() const { return column_; }
  void RememberColumn(int tableColumn);

  // Applies an item to the remembered column: the clearing item shows the column's letters, any
  // other item its tag between braces, every other column showing that tag getting its letters.
  void Choose(const ColumnMapMenuItem& item);

  // The cell text of a table column when it is not mapped: its sheet column's letters.
  QString LettersOf(int tableColumn) const;

  // Puts text into the map row's cell of a table column (a cell the user cannot type into).
  void SetCell(int tableColumn, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addItem(QMenu& menu, const ColumnMapMenuItem& item);
  int columnCount() const;
  QString cellText(int tableColumn) const;

  QTableView& table_;
  QMenu* menu_ = nullptr;
  QObject* viewport_ = nullptr;  // where presses are watched
  int firstColumn_ = 0;
  int column_ = -1;
};

// The one-row grid of a 420-column map (sheet columns A..PD), with the full popup of tags.
class ColumnMapGrid : public QTableWidget {
 public:
  explicit ColumnMapGrid(QWidget* parent = nullptr);

  // Shows the cells of a map as LoadColumnMap gives them (cell c - 1 is column c); missing
  // cells show their letters.
  void SetCells(const std::vector<std::string>& cells);
  // The cells as SaveColumnMap takes them (first grid column 0).
  std::vector<std::string> Cells() const;

  ColumnMapMenu& MapMenu() const { return *menu_; }

 private:
  ColumnMapMenu* menu_ = nullptr;
};

}  // namespace arvena::ui
