// The plug-in's entry point: the host calls it once per step of its menu and input loop.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena {

// The host state of a call meant for this plug-in.
inline constexpr std::int32_t kHostState = 8100;

// What the host asks for (the low byte of the action argument).
namespace host_action {
inline constexpr std::int32_t FirstCall = 0;  // start-up, then the first menu
inline constexpr std::int32_t LastCall = 1;   // clean-up, then one menu step
inline constexpr std::int32_t Input = 2;      // the answer to the previous input request
inline constexpr std::int32_t SizeRequest = 3;
}  // namespace host_action

// The work of the exported Main: returns the want code of the input request issued by the menu
// step, 0 when the macro is to end, or 1 for the size request. Nothing is ever thrown to the host:
// an exception from any step is shown in an error box, the clean-up runs and 0 ends the macro.
std::int32_t MacroMain(std::int32_t hostState, std::int32_t action, MacroLocals* locals) noexcept;

}  // namespace arvena
