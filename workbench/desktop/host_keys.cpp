/*
 * Ties the host's operations to key codes in both directions. One table pairs an operation with
 * its code, menu title and shortcut, and a separate switch in keyCode turns a Qt key press into a
 * code. When such a code comes back, operationForCode searches the table for it. Nothing else
 * links the two sides, so both take their codes from the same constants and from controlCode.
 */
#include "workbench/desktop/host_keys.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>

#include "contract/dcal.h"

namespace arvena::wb::desktop {

namespace {

// Navigation keys carry the codes of the PC keyboard's extended keys (256 + scan code).
constexpr std::int32_t kHome = 327;
constexpr std::int32_t kUp = 328;
constexpr std::int32_t kPageUp = 329;
constexpr std::int32_t kLeft = 331;
constexpr std::int32_t kRight = 333;
constexpr std::int32_t kEnd = 335;
constexpr std::int32_t kDown = 336;
constexpr std::int32_t kPageDown = 337;
constexpr std::int32_t kInsert = 338;
constexpr std::int32_t kDelete = 339;
// Ctrl with a letter gives the letter's control code (Ctrl+A is 1).
constexpr std::int32_t controlCode(char letter) {
  return letter - 'A' + 1;
}

// The function-local static is built on the first call, and the span and references handed out
// below stay valid until the program ends.
const std::array<HostKey, 10>& table() {
  static const std::array<HostKey, 10> keys = {{
      {HostOperation::ZoomIn, kPageUp, "Zoom &in", QKeySequence(Qt::Key_PageUp)},
      {HostOperation::ZoomOut, kPageDown, "Zoom &out", QKeySequence(Qt::Key_PageDown)},
      {HostOperation::ZoomExtents, kHome, "Zoom to &extents", QKeySequence(Qt::Key_Home)},
      {HostOperation::PanLeft, kLeft, "Pan &left", QKeySequence(Qt::Key_Left)},
      {HostOperation::PanRight, kRight, "Pan &right", QKeySequence(Qt::Key_Right)},
      {HostOperation::PanUp, kUp, "Pan &up", QKeySequence(Qt::Key_Up)},
      {HostOperation::PanDown, kDown, "Pan &down", QKeySequence(Qt::Key_Down)},
      {HostOperation::Layers, controlCode('L'), "&Layers on and off...",
       QKeySequence(Qt::CTRL | Qt::Key_L)},
      {HostOperation::Undo, controlCode('Z'), "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {HostOperation::Redo, controlCode('Y'), "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y)},
  }};
  return keys;
}

}  // namespace

std::span<const HostKey> hostKeys() {
  return table();
}

// The search result is dereferenced without a test for the end, so a new HostOperation value needs
// its row in table() before it is asked for here.
const HostKey& hostKey(HostOperation operation) {
  const auto& keys = table();
  return *std::find_if(keys.begin(), keys.end(),
                       [operation](const HostKey& k) { return k.operation == operation; });
}

std::optional<HostOperation> operationForCode(std::int32_t code) {
  for (const HostKey& k : table())
    if (k.code == code) return k.operation;
  return std::nullopt;
}

std::int32_t keyCode(const QKeyEvent& event) {
  const int key = event.key();
  const auto mods = event.modifiers();
  // Shift+F3 gives DCAL_KEY_S1 + 2. F11 and F12 are outside the range and, having no printable
  // text, end as 0.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F10) {
    const int n = key - Qt::Key_F1;
    return (mods & Qt::ShiftModifier) ? DCAL_KEY_S1 + n : DCAL_KEY_F1 + n;
  }
  switch (key) {
    case Qt::Key_Escape:
      return DCAL_KEY_ESC;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Home:
      return kHome;
    case Qt::Key_Up:
      return kUp;
    case Qt::Key_PageUp:
      return kPageUp;
    case Qt::Key_Left:
      return kLeft;
    case Qt::Key_Right:
      return kRight;
    case Qt::Key_End:
      return kEnd;
    case Qt::Key_Down:
      return kDown;
    case Qt::Key_PageDown:
      return kPageDown;
    case Qt::Key_Insert:
      return kInsert;
    case Qt::Key_Delete:
      return kDelete;
    default:
      break;
  }
  // This comes before the text test because Ctrl with a letter yields no printable text. Ctrl+L
  // gives 76 - 65 + 1 = 12, the code of the Layers row.
  if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return controlCode(static_cast<char>('A' + (key - Qt::Key_A)));
  const QString text = event.text();
  // A character that takes two UTF-16 units has size 2 and so gives 0.
  if (text.size() == 1 && text[0].isPrint()) return text[0].unicode();
  return 0;
}

}  // namespace arvena::wb::desktop
