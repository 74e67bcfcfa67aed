// A private home for a test: HOME and the XDG config, data and documents folders pointed into
// the test's temporary folder while it lives, so that nothing a run of the window keeps reaches
// the real user's folders. The variables are put back as they were afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace arvena::testing {

class PrivateHome {
 public:
  explicit PrivateHome(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(root / "home" / "Documents");
    set("HOME", root / "home");
    set("XDG_CONFIG_HOME", root / "home" / ".config");
    set("XDG_DATA_HOME", root / "home" / ".local" / "share");
  }
  ~PrivateHome() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path documents() const { return root_ / "home" / "Documents"; }
  std::filesystem::path config() const { return root_ / "home" / ".config"; }

  // Points a variable elsewhere (put back with the others at the end).
  void set(const std::string& name, const std::filesystem::path& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace arvena::testing
