/*
 * Carries out one scripted dialog action on a live Qt control and reports the outcome as text: an
 * empty string means success, other text says what went wrong. applyControlAction finds the
 * control by object name and passes it to the helper for the operation, which tries the widget
 * classes one after another with qobject_cast. A more specific class must therefore be tried
 * before its base class. Helpers also lean on each other: setValue hands fixed combo boxes to
 * select, and buttons and group boxes to setChecked. Nothing is remembered between actions; the
 * state lives in the widgets.
 */
#include "workbench/session/control_actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <optional>

#include "workbench/session/script_tokens.h"

namespace arvena::wb::session {

namespace {

using Op = DialogAction::Op;

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Captions mark their keyboard shortcut with "&"; "&&" is a literal ampersand.
QString plainCaption(QString t) {
  // The doubled mark is parked as \x01 first, because removing single marks would delete both
  // halves of it. "R&&D &Plan" becomes "R\x01D &Plan", then "R\x01D Plan", and ends as "R&D Plan".
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return t;
}

// findChild looks only below the window, so the window's own name is compared first. The search is
// for QObject, not QWidget, so that a QAction can be found as well.
QObject* findControl(QWidget& window, const std::string& name) {
  if (window.objectName() == qs(name)) return &window;
  return window.findChild<QObject*>(qs(name));
}

// An item chosen by its text or by "#n" (counting from 1).
std::optional<int> itemIndex(const std::string& value, int count,
                             const std::function<QString(int)>& textAt) {
  // With three items "#3" gives index 2, while "#0", "#4" and "#x" give nothing. A value starting
  // with "#" is not compared with the item texts.
  if (!value.empty() && value[0] == '#') {
    auto n = parseInteger(std::string_view(value).substr(1));
    if (n && *n >= 1 && *n <= count) return *n - 1;
    return std::nullopt;
  }
  // The first match wins, so a later item with the same text can be reached by "#n" only. The
  // shortcut marks are stripped from the item, not from the value.
  for (int i = 0; i < count; ++i)
    if (plainCaption(textAt(i)) == qs(value)) return i;
  return std::nullopt;
}

// Visits nested items too and compares the first column exactly; neither "#n" nor shortcut marks
// are handled here. Of several equal texts the first one in tree order is taken.
QTreeWidgetItem* treeItem(QTreeWidget& tree, const std::string& text) {
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    if ((*it)->text(0) == qs(text)) return *it;
  return nullptr;
}

// Leaving a control the way a person does (tabbing on): the control finishes its edit.
void leave(QWidget& w) {
  // sendEvent delivers directly, so the control's focus-out handling has finished when this
  // returns.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(&w, &out);
}

// Returns the reason a person could not use the control, or nothing. isVisible is also false when
// a parent is hidden, so a control on a tab page that is not in front is refused until the script
// selects that tab.
std::string usable(QWidget& w) {
  if (!w.isEnabled()) return "is disabled";
  if (!w.isVisible()) return "is not shown";
  return {};
}

std::string typeInto(QLineEdit& edit, const std::string& value) {
  if (edit.isReadOnly()) return "is read-only";
  edit.setFocus(Qt::TabFocusReason);
  edit.selectAll();
  // insert replaces the selected text and, unlike setText, respects the validator. Text that is
  // refused or cut short shows up in the comparison below: with a maximum length of 3, "1234"
  // leaves "123" and is reported.
  edit.insert(qs(value));
  // Checked before leaving: an edit of drawing units rewrites valid text in its own form then.
  const QString taken = edit.text();
  leave(edit);
  if (taken != qs(value))
    return "did not take \"" + value + "\" (it shows \"" + taken.toStdString() + "\")";
  return {};
}

// Words outside the two lists give no value, so that the caller can refuse them instead of taking
// them as off.
std::optional<bool> onOff(const std::string& v) {
  if (sameWord(v, "on") || sameWord(v, "true") || sameWord(v, "checked") || v == "1") return true;
  if (sameWord(v, "off") || sameWord(v, "false") || sameWord(v, "unchecked") || v == "0")
    return false;
  return std::nullopt;
}

// With an item name, the check mark of that tree or list entry is set; without one, the control
// itself is switched.
std::string setChecked(QObject& c, bool on, const std::string& item) {
  if (!item.empty()) {
    const auto state = on ? Qt::Checked : Qt::Unchecked;
    if (auto* tree = qobject_cast<QTreeWidget*>(&c)) {
      QTreeWidgetItem* it = treeItem(*tree, item);
      if (!it) return "has no item \"" + item + "\"";
      it->setCheckState(0, state);
      return {};
    }
    if (auto* list = qobject_cast<QListWidget*>(&c)) {
      auto i = itemIndex(item, list->count(), [&](int k) { return list->item(k)->text(); });
      if (!i) return "has no item \"" + item + "\"";
      list->item(*i)->setCheckState(state);
      return {};
    }
    return "has no items to check";
  }
  if (auto* b = qobject_cast<QAbstractButton*>(&c)) {
    if (!b->isCheckable()) return "cannot be checked";
    if (auto e = usable(*b); !e.empty()) return e;
    // A click runs the handlers a person's click would run, but it toggles, so it is made only
    // when the state differs.
    if (b->isChecked() != on) b->click();
    // The click may have no effect: the checked radio button of an exclusive group does not go off
    // when clicked, and "stays checked" is reported.
    if (b->isChecked() != on) return on ? "stays unchecked" : "stays checked";
    return {};
  }
  if (auto* g = qobject_cast<QGroupBox*>(&c)) {
    if (!g->isCheckable()) return "cannot be checked";
    g->setChecked(on);
    return {};
  }
  if (auto* a = qobject_cast<QAction*>(&c)) {
    if (!a->isCheckable()) return "cannot be checked";
    if (!a->isEnabled()) return "is disabled";
    // Triggering a checkable action toggles it, so one already in the wanted state is left alone.
    if (a->isChecked() != on) a->trigger();
    return {};
  }
  return "cannot be checked";
}

std::string select(QObject& c, const std::string& value) {
  if (auto* cb = qobject_cast<QComboBox*>(&c)) {
    if (auto e = usable(*cb); !e.empty()) return e;
    auto i = itemIndex(value, cb->count(), [&](int k) { return cb->itemText(k); });
    if (!i) return "has no item \"" + value + "\"";
    cb->setCurrentIndex(*i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user; slots
    // connected to it would miss the selection without this line.
    emit cb->activated(*i);
    return {};
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(&c)) {
    auto i = itemIndex(value, tabs->count(), [&](int k) { return tabs->tabText(k); });
    if (!i) return "has no tab \"" + value + "\"";
    if (!tabs->isTabEnabled(*i)) return "has tab \"" + value + "\" disabled";
    tabs->setCurrentIndex(*i);
    return {};
  }
  if (auto* bar = qobject_cast<QTabBar*>(&c)) {
    auto i = itemIndex(value, bar->count(), [&](int k) { return bar->tabText(k); });
    if (!i) return "has no tab \"" + value + "\"";
    if (!bar->isTabEnabled(*i)) return "has tab \"" + value + "\" disabled";
    bar->setCurrentIndex(*i);
    return {};
  }
  if (auto* list = qobject_cast<QListWidget*>(&c)) {
    auto i = itemIndex(value, list->count(), [&](int k) { return list->item(k)->text(); });
    if (!i) return "has no item \"" + value + "\"";
    list->setCurrentRow(*i);
    return {};
  }
  if (auto* tree = qobject_cast<QTreeWidget*>(&c)) {
    QTreeWidgetItem* it = treeItem(*tree, value);
    if (!it) return "has no item \"" + value + "\"";
    tree->setCurrentItem(it);
    return {};
  }
  if (auto* table = qobject_cast<QTableView*>(&c); table && table->model()) {
    // Any table view, a grid of items or a view over a model of its own.
    const QAbstractItemModel& model = *table->model();
    const TokenLine t(value);
    // Exactly two tokens are needed, and both numbers are tested before they are used. "2 3" means
    // row 2, column 3 and selects model.index(1, 2).
    auto r = t.size() == 2 ? parseInteger(t[0].text) : std::nullopt;
    auto col = t.size() == 2 ? parseInteger(t[1].text) : std::nullopt;
    if (!r || !col || *r < 1 || *col < 1 || *r > model.rowCount() || *col > model.columnCount())
      return "has no cell \"" + value + "\" (row and column count from 1)";
    table->setCurrentIndex(model.index(*r - 1, *col - 1));
    return {};
  }
  return "has no items to select";
}

std::string setValue(QObject& c, const std::string& value) {
  if (auto* edit = qobject_cast<QLineEdit*>(&c)) {
    if (auto e = usable(*edit); !e.empty()) return e;
    return typeInto(*edit, value);
  }
  if (auto* cb = qobject_cast<QComboBox*>(&c)) {
    if (cb->isEditable() && cb->lineEdit()) {
      if (auto e = usable(*cb); !e.empty()) return e;
      return typeInto(*cb->lineEdit(), value);
    }
    // Without an edit line the box can take only one of its own items, so "#n" works here as well.
    return select(c, value);
  }
  if (auto* spin = qobject_cast<QSpinBox*>(&c)) {
    if (auto e = usable(*spin); !e.empty()) return e;
    auto v = parseInteger(value);
    // setValue would silently clamp a number out of range, so it is refused first: with a range of
    // 1 to 10, 12 is reported and not turned into 10.
    if (!v || *v < spin->minimum() || *v > spin->maximum())
      return "takes whole numbers from " + std::to_string(spin->minimum()) + " to " +
             std::to_string(spin->maximum());
    spin->setValue(*v);
    leave(*spin);
    return {};
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(&c)) {
    if (auto e = usable(*spin); !e.empty()) return e;
    auto v = parseNumber(value);
    if (!v || *v < spin->minimum() || *v > spin->maximum()) return "does not take " + value;
    // The box rounds to its number of decimals: with two of them, 0.126 becomes 0.13.
    spin->setValue(*v);
    leave(*spin);
    return {};
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(&c)) {
    if (text->isReadOnly()) return "is read-only";
    text->setPlainText(qs(value));
    return {};
  }
  if (auto* text = qobject_cast<QTextEdit*>(&c)) {
    if (text->isReadOnly()) return "is read-only";
    text->setPlainText(qs(value));
    return {};
  }
  if (auto* table = qobject_cast<QTableWidget*>(&c)) {
    // "row column text": the text typed into one cell of a grid.
    const TokenLine t(value);
    auto r = t.size() >= 2 ? parseInteger(t[0].text) : std::nullopt;
    auto col = t.size() >= 2 ? parseInteger(t[1].text) : std::nullopt;
    if (!r || !col || *r < 1 || *col < 1 || *r > table->rowCount() || *col > table->columnCount())
      return "needs a row and a column (from 1) before the text";
    const auto text = t.rest(2);
    if (!text) return "takes one quoted text after the row and column";
    QTableWidgetItem* item = table->item(*r - 1, *col - 1);
    // A cell that was never filled has no item. The table takes ownership of the new one.
    if (!item) {
      table->setItem(*r - 1, *col - 1, new QTableWidgetItem(qs(*text)));
      return {};
    }
    if (!(item->flags() & Qt::ItemIsEditable)) return "has a read-only cell there";
    item->setText(qs(*text));
    return {};
  }
  // Going through setChecked keeps one rule for both spellings: "set" with on or off acts like
  // "check" or "uncheck".
  if (qobject_cast<QAbstractButton*>(&c) || qobject_cast<QGroupBox*>(&c)) {
    auto on = onOff(value);
    if (!on) return "takes on or off";
    return setChecked(c, *on, {});
  }
  return "cannot take a typed value";
}

// Buttons are widgets too, so they are tried before the general case, which sends mouse events
// instead of calling click.
std::string press(QObject& c) {
  if (auto* b = qobject_cast<QAbstractButton*>(&c)) {
    if (auto e = usable(*b); !e.empty()) return e;
    b->click();
    return {};
  }
  if (auto* a = qobject_cast<QAction*>(&c)) {
    if (!a->isEnabled()) return "is disabled";
    a->trigger();
    return {};
  }
  if (auto* w = qobject_cast<QWidget*>(&c)) {
    // Panels and other plain widgets react to the mouse: a click in their middle.
    if (auto e = usable(*w); !e.empty()) return e;
    const QPointF mid = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(mid);
    QMouseEvent down(QEvent::MouseButtonPress, mid, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    // Qt reports the buttons still held after the event, hence the left button in the press and
    // none in the release.
    QMouseEvent up(QEvent::MouseButtonRelease, mid, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
    return {};
  }
  return "cannot be pressed";
}

}  // namespace

// The text that Expect compares with. Checkable buttons and group boxes give their state, not
// their caption; other captions lose their shortcut marks.
std::string controlValue(QWidget& c) {
  if (auto* edit = qobject_cast<QLineEdit*>(&c)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(&c)) return label->text().toStdString();
  if (auto* cb = qobject_cast<QComboBox*>(&c)) return cb->currentText().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(&c)) {
    if (b->isCheckable()) return b->isChecked() ? "checked" : "unchecked";
    return plainCaption(b->text()).toStdString();
  }
  // This text includes the prefix and suffix, so a box showing "5 mm" gives "5 mm", not "5".
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&c)) return spin->text().toStdString();
  if (auto* text = qobject_cast<QPlainTextEdit*>(&c)) return text->toPlainText().toStdString();
  if (auto* text = qobject_cast<QTextEdit*>(&c)) return text->toPlainText().toStdString();
  if (auto* tabs = qobject_cast<QTabWidget*>(&c))
    return tabs->currentIndex() < 0
               ? std::string()
               : plainCaption(tabs->tabText(tabs->currentIndex())).toStdString();
  if (auto* bar = qobject_cast<QTabBar*>(&c))
    return bar->currentIndex() < 0 ? std::string()
                                   : plainCaption(bar->tabText(bar->currentIndex())).toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(&c)) {
    if (g->isCheckable()) return g->isChecked() ? "checked" : "unchecked";
    return plainCaption(g->title()).toStdString();
  }
  if (auto* list = qobject_cast<QListWidget*>(&c))
    return list->currentItem() ? list->currentItem()->text().toStdString() : std::string();
  if (auto* tree = qobject_cast<QTreeWidget*>(&c))
    return tree->currentItem() ? tree->currentItem()->text(0).toStdString() : std::string();
  // What is left, such as the dialog itself, is known by its window title, which is empty for a
  // widget that has none.
  return c.windowTitle().toStdString();
}

std::string applyControlAction(QWidget& window, const DialogAction& a) {
  QObject* c = findControl(window, a.control);
  if (!c) return "there is no control " + a.control;
  std::string e;
  switch (a.op) {
    case Op::Set:
      e = setValue(*c, a.value);
      break;
    case Op::Check:
      // Here the value names an item inside the control; when it is empty, the control itself is
      // checked.
      e = setChecked(*c, true, a.value);
      break;
    case Op::Uncheck:
      e = setChecked(*c, false, a.value);
      break;
    case Op::Select:
      e = select(*c, a.value);
      break;
    case Op::Press:
      e = press(*c);
      break;
    // The comparison is exact, and the control may be disabled or hidden. These messages already
    // contain the control's name, so they return directly and do not reach the line that puts it
    // in front.
    case Op::Expect: {
      auto* w = qobject_cast<QWidget*>(c);
      if (!w) return a.control + " shows nothing";
      const std::string got = controlValue(*w);
      if (got != a.value) return a.control + ": expected \"" + a.value + "\", got \"" + got + "\"";
      return {};
    }
    case Op::Colour:
      return "a colour answer is not a control action";
  }
  // The helpers' texts are written to follow the name, as in "edNumber is disabled".
  if (!e.empty()) return a.control + " " + e;
  return {};
}

}  // namespace arvena::wb::session
