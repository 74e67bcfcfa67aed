// The plug-in's process-wide state: what lives as long as the library is loaded rather than in the
// host-kept MacroLocals block. The first call of every run resets it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "macro/host/entity_snapshot.h"
#include "macro/host/macro_locals.h"
#include "macro/host/proposed_names.h"

namespace arvena {

// A modeless window the plug-in keeps open between host calls (the contour-parameter panel).
// Destroying the handle closes the window.
class ModelessWindow {
 public:
  virtual ~ModelessWindow() = default;
};

struct ProcessState {
  // The host's block of the current call; set at the start of every call with the host's state.
  MacroLocals* locals = nullptr;
  // The block the start-up of this run filled in. Clean-up touches a block's contents only when it
  // is this one, so that a block the host has just allocated (and not yet handed to the start-up)
  // is never read as if it held list pointers.
  MacroLocals* initialisedLocals = nullptr;
  // Lines of the message file and of the label file, in file order (entry n is line n).
  std::vector<std::string> messageLines;
  std::vector<std::string> labelLines;
  ProposedNames proposedNames;
  std::unique_ptr<ModelessWindow> contourPanel;
  // The members of a family being moved as they stood before the move's first quarter turn, so
  // that cancelling the move puts them back; empty while no move has turned its family.
  std::vector<EntitySnapshot> familyBeforeTurn;
};

ProcessState& processState();

// The current MacroLocals block. Only valid inside a host call of a started run.
MacroLocals& locals();

// Forgets everything a previous run left behind: lines, names, panel, saved family. The block
// pointers stay.
void ResetProcessState();

}  // namespace arvena
