// Binding the host functions: every function of the host API is looked up by name among the
// exports of the host executable and its address stored in the plug-in's host table.
//
// Names are matched without regard to letter case and the first matching export wins. A name the
// host does not export leaves its slot empty and shows the "DLL Error" box; binding goes on with
// the next name. A few functions are optional (OptionalHostFunction): their slots may stay empty
// without a box, as the plug-in has its own way when the host lacks them. A host that lacks any
// other function cannot run the plug-in: the first call then ends the run as a failed start
// (app/entry_point), instead of calling through an empty slot.
//
// The exported entry point binds once, on its first call, before it does anything else. Tests that
// run the plug-in inside the workbench's process fill the table directly instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"

namespace arvena {

// The names of the host API, in table order.
const std::vector<std::string_view>& HostFunctionNames();

// Functions a host may lack: the system beep and the host's version (the platform has both) and
// the undo transactions (used only with hosts from 21.0.1.0 on, which have them).
bool OptionalHostFunction(std::string_view name);

// Binds table from the given export names; address gives the address of an export by its exact
// name. Returns the required names left unbound (a box has been shown for each).
std::vector<std::string> BindHostFunctions(DcalFunctions& table,
                                           const std::vector<std::string>& exportNames,
                                           const std::function<void*(const std::string&)>& address);

// Binds the plug-in's host table from the exports of the process's main module and keeps the
// required names left unbound for UnboundHostFunctions.
void BindHostFromMainModule();

// The required host functions the last binding from the main module could not find; empty
// before any binding and after a complete one.
const std::vector<std::string>& UnboundHostFunctions();

// Empties the host table and the list of unbound names, as before any binding (the host a test
// stood for is gone).
void ForgetHostBinding();

}  // namespace arvena
