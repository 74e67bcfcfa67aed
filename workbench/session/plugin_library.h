// The plug-in library loaded from a file, and its entry point.
#pragma once

#include <memory>
#include <string>

#include "workbench/session/plugin_session.h"

namespace arvena::wb::session {

class PluginLibrary {
 public:
  // Loads the library and finds its exported Main; nothing (and the loader's reason) on failure.
  static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string* error);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  MainEntry main() const { return main_; }
  const std::string& path() const { return path_; }

 private:
  PluginLibrary(void* handle, MainEntry entry, std::string path)
      : handle_(handle), main_(entry), path_(std::move(path)) {}

  void* handle_;
  MainEntry main_;
  std::string path_;
};

}  // namespace arvena::wb::session
