// What happens to one file, as the kernel reports it on the file's folder: how often the file is
// opened and how often a new file is renamed into place under its name. Tests count reads and
// writes with it without reaching into the code.
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace arvena::testing {

class FileActivity {
 public:
  struct Counts {
    int opened = 0;
    int replaced = 0;  // renamed into place
  };

  explicit FileActivity(const std::filesystem::path& file) : name_(file.filename().string()) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd_, 0);
    const std::filesystem::path folder = file.parent_path();
    EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_MOVED_TO), 0) << folder;
  }
  ~FileActivity() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileActivity(const FileActivity&) = delete;
  FileActivity& operator=(const FileActivity&) = delete;

  // What happened since the last call.
  Counts take() {
    Counts c;
    alignas(inotify_event) char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len > 0 && name_ == e->name) {
          c.opened += (e->mask & IN_OPEN) != 0;
          c.replaced += (e->mask & IN_MOVED_TO) != 0;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return c;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace arvena::testing
