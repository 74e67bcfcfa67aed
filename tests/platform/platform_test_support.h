// What the platform tests share: a recording message presenter, a fresh temporary folder per
// test, and folders on which writes fail as on a full or a read-only disk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "macro/host/message_box.h"
#include "macro/platform/file_io.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace arvena::testing {

class BoxRecorder : public MessagePresenter {
 public:
  BoxRecorder() { previous_ = SetMessagePresenter(this); }
  ~BoxRecorder() override { SetMessagePresenter(previous_); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  bool present(const MessageBoxRequest& request) override {
    shown.push_back(request);
    return true;
  }

  std::vector<MessageBoxRequest> shown;

 private:
  MessagePresenter* previous_ = nullptr;
};

// A folder of its own under the system's temporary folder, removed afterwards. Its path is kept
// as UTF-8 text, the form the plug-in passes paths in.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    path_ = platform::utf8FromPath(
        base / ("arvena-" + name + "-" + std::to_string(std::random_device{}())));
    std::filesystem::remove_all(platform::pathFromUtf8(path_));
    std::filesystem::create_directories(platform::pathFromUtf8(path_));
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(platform::pathFromUtf8(path_), ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A path inside the folder, joined with the platform's separator.
  std::string operator/(const std::string& name) const {
    return platform::withSeparator(path_) + name;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The names in a folder, sorted, as UTF-8.
inline std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(platform::pathFromUtf8(folder)))
    names.push_back(platform::utf8FromPath(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// A folder holding the file "old.txt" ("the old contents") on which writes fail: a file system
// of 64 KiB ("full") or one mounted read-only ("read-only"). On Linux the test makes a small
// tmpfs in its own temporary folder; a Windows program cannot mount anything, so the script that
// runs the Windows tests under wine makes the same two and names them in ARVENA_TEST_FULL_FOLDER
// and ARVENA_TEST_READONLY_FOLDER. Empty when neither can be had (mounting needs the right to).
class FailingFolder {
 public:
  enum class Kind { Full, ReadOnly };

  FailingFolder(Kind kind, const TempFolder& scratch) {
#ifdef _WIN32
    (void)scratch;
    const char* var =
        kind == Kind::Full ? "ARVENA_TEST_FULL_FOLDER" : "ARVENA_TEST_READONLY_FOLDER";
    if (const char* v = std::getenv(var)) path_ = v;
#else
    const std::string at = scratch / (kind == Kind::Full ? "full" : "read-only");
    std::filesystem::create_directories(at);
    if (::mount("arvena-test", at.c_str(), "tmpfs", 0, "size=64k") != 0) return;
    mounted_ = at;
    std::string error;
    if (!platform::writeFileAtomically(at + "/old.txt", "the old contents", &error)) return;
    if (kind == Kind::ReadOnly &&
        ::mount("arvena-test", at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
      return;
    path_ = at;
#endif
  }
  ~FailingFolder() {
#ifndef _WIN32
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
#endif
  }
  FailingFolder(const FailingFolder&) = delete;
  FailingFolder& operator=(const FailingFolder&) = delete;

  const std::string& path() const {
    return path_;
  }

  // Whether this process may make such folders at all: mounting needs the administrator's right
  // on Linux, and under wine the running script provides them only when it has that right.
  static bool CanBeMade() {
#ifdef _WIN32
    return std::getenv("ARVENA_TEST_FULL_FOLDER") && std::getenv("ARVENA_TEST_READONLY_FOLDER");
#else
    return ::geteuid() == 0;
#endif
  }
  static const char* WhyNot() {
    return "small file systems can be mounted only with the administrator's right";
  }

 private:
  std::string path_;
  std::string mounted_;
};

}  // namespace arvena::testing
