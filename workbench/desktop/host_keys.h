// The host's own operations that work beside the plug-in (zoom, pan, layers on and off, undo and
// redo), the host key code each one is reached by, and the codes the window's keys give.
//
// A key that is not a function key belongs to the host: while the plug-in waits, the window gives
// it the key, the plug-in hands it back (callGlobalesc) and the host runs the key's operation
// before calling the plug-in again. With nothing waiting the window runs the operation at once.
#pragma once

#include <QKeySequence>
#include <cstdint>
#include <optional>
#include <span>

class QKeyEvent;

namespace arvena::wb::desktop {

enum class HostOperation {
  ZoomIn,
  ZoomOut,
  ZoomExtents,
  PanLeft,
  PanRight,
  PanUp,
  PanDown,
  Layers,
  Undo,
  Redo,
};

struct HostKey {
  HostOperation operation;
  std::int32_t code;  // the host key code the plug-in hands back
  const char* title;  // the menu item
  QKeySequence shortcut;
};

// Every host operation once, in menu order.
std::span<const HostKey> hostKeys();

const HostKey& hostKey(HostOperation operation);

// The operation a handed-back key code asks for, if any.
std::optional<HostOperation> operationForCode(std::int32_t code);

// The host key code of a key press: F1..F10 and shifted F1..F10 as the function keys, Escape,
// Tab, Enter and the navigation keys by their host codes, Ctrl with a letter as its control
// code, other printable characters as their code. 0 for a key the host gives no code.
std::int32_t keyCode(const QKeyEvent& event);

}  // namespace arvena::wb::desktop
