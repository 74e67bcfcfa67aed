// Binding the host functions: every function of the host API is looked up by name among the
// exports of the host executable and its address stored in the plug-in's host table.
//
// Names are matched without regard to letter case and the first matching export wins. A name the
// host does not export leaves its slot empty and shows the "DLL Error" box; binding goes on with
// the next name.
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

// Binds table from the given export names; address gives the address of an export by its exact
// name. Returns the names left unbound (a box has been shown for each).
std::vector<std::string> BindHostFunctions(DcalFunctions& table,
                                           const std::vector<std::string>& exportNames,
                                           const std::function<void*(const std::string&)>& address);

// Binds the plug-in's host table from the exports of the process's main module.
void BindHostFromMainModule();

}  // namespace arvena
