/*
 * Builds the popup of tags for a column map and applies the chosen item to row 0 of a table.
 * ColumnMapMenuItems is read once, when a ColumnMapMenu is constructed, so fields changed later do
 * not appear in that menu. A press or a move of the current cell sets the remembered column;
 * Choose then writes the tag there through SetCell and puts the letters back in other columns that
 * showed it. The map lives in the cells alone: ColumnMapGrid fills them with SetCells and reads
 * them with Cells.
 */
#include "macro/ui/column_map_grid.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "macro/excel/column_map.h"
#include "macro/host/message_files.h"
#include "macro/labels/tags/tag_table.h"
#include "macro/model/catalogue_store.h"

namespace arvena::ui {

namespace {

namespace tags = labels::tags;

QString q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The tag without its braces, as an object name suffix.
QString bare(std::string_view braced) {
  // "{area}" has 6 characters, so the 4 from position 1 remain: "area". The text must hold at
  // least the two braces, as substr throws when it starts past the end.
  return q(braced.substr(1, braced.size() - 2));
}

ColumnMapMenuItem standardItem(std::size_t index) {
  const tags::TagEntry& e = tags::TagTable[index];
  return {q(e.tag) + QStringLiteral("  ") + q(e.description), static_cast<int>(index) + 1,
          QStringLiteral("miTag_") + bare(e.tag)};
}

bool offeredFor(ColumnMapMenuKind kind, const tags::TagEntry& e, bool writtenOnly) {
  // AllTags takes each tag in the main pass, marked or not; the import menu offers only tags
  // marked R or W, the latter in the second pass.
  if (kind == ColumnMapMenuKind::AllTags) return !writtenOnly;
  return writtenOnly ? e.importMark == 'W' : e.importMark == 'R';
}

// Menus take "&" as the accelerator mark; a caption shows its own "&" doubled.
QString menuText(const QString& caption) {
  QString t = caption;
  t.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return t;
}

}  // namespace

std::vector<ColumnMapMenuItem> ColumnMapMenuItems(ColumnMapMenuKind kind,
                                                  std::vector<bool>* writtenOnly) {
  // items and marks grow together, one mark for each item, because the menu's constructor reads
  // both with the same index.
  std::vector<ColumnMapMenuItem> items;
  std::vector<bool> marks;
  for (std::size_t i = 0; i < tags::kTagCount; ++i) {
    if (!offeredFor(kind, tags::TagTable[i], false)) continue;
    items.push_back(standardItem(i));
    marks.push_back(false);
  }
  if (const model::UserFieldDefList* fields = model::CurrentUserFields()) {
    int position = 0;
    for (const model::UserFieldDef& f : fields->items) {
      // Counted before deleted fields are skipped, so a number still means the place in the full
      // list: if the first field is deleted, the second keeps kTagCount + 2.
      ++position;
      if (f.deleted) continue;
      // At most 6 characters of the tag go between the braces, and the cut to kFieldCaptionMax
      // covers the whole caption, braces and blanks included.
      const QString caption =
          (QStringLiteral("{") + q(f.tag).left(6) + QStringLiteral("}  ") + q(f.desc))
              .left(kFieldCaptionMax);
      items.push_back({caption, static_cast<int>(tags::kTagCount) + position,
                       QStringLiteral("miField_") + q(f.tag)});
      marks.push_back(false);
    }
  }
  if (kind == ColumnMapMenuKind::ImportTags) {
    for (std::size_t i = 0; i < tags::kTagCount; ++i) {
      if (!offeredFor(kind, tags::TagTable[i], true)) continue;
      items.push_back(standardItem(i));
      marks.push_back(true);
    }
  }
  items.push_back(
      {q(MessageText(kClearColumnMessage)), kClearColumnItem, QStringLiteral("miClearColumn")});
  marks.push_back(false);
  if (writtenOnly) *writtenOnly = std::move(marks);
  return items;
}

// "{area}  Room area" becomes "{area}". A caption without a closing brace is kept whole apart from
// its first "&".
QString ColumnMapCellText(const QString& caption) {
  QString t = caption;
  const qsizetype close = t.indexOf(QLatin1Char('}'));
  if (close >= 0) t.truncate(close + 1);
  const qsizetype amp = t.indexOf(QLatin1Char('&'));
  if (amp >= 0) t.remove(amp, 1);
  return t;
}

ColumnMapMenu::ColumnMapMenu(QTableView& table, ColumnMapMenuKind kind, int firstColumn)
    : QObject(&table), table_(table), firstColumn_(firstColumn) {
  menu_ = new QMenu(&table);
  menu_->setObjectName(QStringLiteral("pmColumnMap"));
  std::vector<bool> writtenOnly;
  const std::vector<ColumnMapMenuItem> items = ColumnMapMenuItems(kind, &writtenOnly);
  QMenu* written = nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The submenu is made when the first written-only item comes up, which places it after the
    // fields and leaves it out when there are none.
    if (writtenOnly[i] && !written) {
      written = menu_->addMenu(menuText(q(MessageText(kWrittenTagsMessage))));
      written->setObjectName(QStringLiteral("pmWrittenTags"));
    }
    addItem(writtenOnly[i] ? *written : *menu_, items[i]);
  }
  viewport_ = table_.viewport();
  // An item view receives its mouse presses on the viewport, so the filter has to sit there and
  // not on the table.
  viewport_->installEventFilter(this);
  // This link is to the selection model present now; giving the table another model later replaces
  // that selection model, and moves of the current cell would no longer be followed.
  connect(table_.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && current.row() == 0) RememberColumn(current.column());
          });
}

int ColumnMapMenu::columnCount() const {
  return table_.model() ? table_.model()->columnCount() : 0;
}

QString ColumnMapMenu::cellText(int tableColumn) const {
  if (!table_.model()) return {};
  return table_.model()->index(0, tableColumn).data().toString();
}

void ColumnMapMenu::addItem(QMenu& menu, const ColumnMapMenuItem& item) {
  QAction* action = menu.addAction(menuText(item.caption));
  action->setObjectName(item.objectName);
  // The item is captured by value because the list it comes from ends with the constructor.
  connect(action, &QAction::triggered, this, [this, item] { Choose(item); });
}

void ColumnMapMenu::RememberColumn(int tableColumn) {
  // A column outside the map is ignored and the one remembered before stays in force.
  if (tableColumn >= firstColumn_ && tableColumn < columnCount()) column_ = tableColumn;
}

QString ColumnMapMenu::LettersOf(int tableColumn) const {
  // Sheet columns count from 1 at firstColumn_: with firstColumn_ 1, table column 1 gives 1 - 1 +
  // 1 = 1, the letters of the first sheet column.
  return q(excel::ColumnLetters(tableColumn - firstColumn_ + 1));
}

void ColumnMapMenu::SetCell(int tableColumn, const QString& text) {
  auto* widget = qobject_cast<QTableWidget*>(&table_);
  if (!widget) {
    if (table_.model()) table_.model()->setData(table_.model()->index(0, tableColumn), text);
    return;
  }
  QTableWidgetItem* cell = widget->item(0, tableColumn);
  if (!cell) {
    cell = new QTableWidgetItem;
    // Without ItemIsEditable the cell can be selected but not typed into.
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    widget->setItem(0, tableColumn, cell);
  }
  cell->setText(text);
}

void ColumnMapMenu::Choose(const ColumnMapMenuItem& item) {
  // Covers a choice made before any column was remembered (-1) and a table that has lost columns
  // since.
  if (column_ < firstColumn_ || column_ >= columnCount()) return;
  if (item.number == kClearColumnItem) {
    SetCell(column_, LettersOf(column_));
    return;
  }
  const QString text = ColumnMapCellText(item.caption);
  SetCell(column_, text);
  // Tags are compared as cell texts, so the search finds a column mapped earlier by SetCells as
  // well as one mapped through the menu.
  for (int c = firstColumn_; c < columnCount(); ++c) {
    if (c == column_) continue;
    if (cellText(c) == text) SetCell(c, LettersOf(c));
  }
}

bool ColumnMapMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == viewport_) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QModelIndex at = table_.indexAt(press->position().toPoint());
    if (at.isValid() && at.row() == 0 && at.column() >= firstColumn_) {
      // popup returns at once and the choice arrives later as a signal, so the column must be
      // remembered before the menu opens.
      column_ = at.column();
      menu_->popup(press->globalPosition().toPoint());
    }
  }
  return QObject::eventFilter(watched, event);
}

ColumnMapGrid::ColumnMapGrid(QWidget* parent) : QTableWidget(1, excel::kMapColumns, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The scroll bar is permanently shown and takes its height from the view, so its height is added
  // to the row's to keep the row fully visible.
  setFixedHeight(rowHeight(0) + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth());
  // Must come before SetCells, which uses menu_ for the letters and for writing the cells.
  menu_ = new ColumnMapMenu(*this, ColumnMapMenuKind::AllTags, 0);
  SetCells({});
}

void ColumnMapGrid::SetCells(const std::vector<std::string>& cells) {
  for (int c = 0; c < columnCount(); ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    QString text = i < cells.size() ? QString::fromStdString(cells[i]) : QString();
    // An empty text counts as not mapped, just like a cell missing from the list.
    if (text.isEmpty()) text = menu_->LettersOf(c);
    menu_->SetCell(c, text);
  }
}

std::vector<std::string> ColumnMapGrid::Cells() const {
  std::vector<std::string> cells;
  cells.reserve(static_cast<std::size_t>(columnCount()));
  for (int c = 0; c < columnCount(); ++c) {
    const QTableWidgetItem* cell = item(0, c);
    cells.push_back(cell ? cell->text().toStdString() : std::string());
  }
  return cells;
}

}  // namespace arvena::ui
