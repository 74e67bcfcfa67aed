// The entry point the host calls by name. The host functions are bound on the first call, before
// anything else happens: at that point the host has finished loading the library and can show a
// box for a function it does not export.
#include <cstdint>

#include "contract/dcal.h"
#include "macro/app/entry_point.h"
#include "macro/host/host_binding.h"

#ifdef _WIN32
#define ARVENA_EXPORT __declspec(dllexport)
#else
#define ARVENA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ARVENA_EXPORT std::int32_t DCAL_CALL Main(std::int32_t hostState, std::int32_t action,
                                                     void* locals, void* reserved) {
  (void)reserved;
  // A binding that throws (the module file could not be read into memory) leaves the table as it
  // was and is tried again at the next call; the exception never reaches the host.
  static bool bound = false;
  if (!bound) {
    try {
      arvena::BindHostFromMainModule();
      bound = true;
    } catch (...) {
      return 0;
    }
  }
  return arvena::MacroMain(hostState, action, static_cast<arvena::MacroLocals*>(locals));
}
