#include "workbench/session/plugin_library.h"

#include <dlfcn.h>

namespace arvena::wb::session {

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string* error) {
  // The library stays mapped after it is closed: it may have registered types and windows with
  // the user-interface toolkit that outlive the run.
  void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!h) {
    if (error) {
      const char* why = ::dlerror();
      *error = "cannot load the plug-in " + path + ": " + (why ? why : "unknown reason");
    }
    return nullptr;
  }
  void* sym = ::dlsym(h, "Main");
  if (!sym) {
    if (error) *error = "the plug-in " + path + " exports no Main";
    ::dlclose(h);
    return nullptr;
  }
  return std::unique_ptr<PluginLibrary>(
      new PluginLibrary(h, reinterpret_cast<MainEntry>(sym), path));
}

PluginLibrary::~PluginLibrary() {
  ::dlclose(handle_);
}

}  // namespace arvena::wb::session
