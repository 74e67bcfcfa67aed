#include "workbench/runner/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace arvena::wb::runner {

namespace {

std::mutex folderMutex;
std::filesystem::path folderToRemove;

// The run may still be making files in the folder while it goes; a few rounds catch those.
void removeFolder(const std::filesystem::path& folder) {
  for (int round = 0; round < 10; ++round) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!std::filesystem::exists(folder, ec)) return;
  }
}

// The signals to watch: SIGINT and SIGTERM, except one the runner was started with ignored (as a
// shell starts background jobs), which stays ignored.
sigset_t interruptions() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    sigaddset(&set, sig);
  }
  return set;
}

void waitForInterruption(sigset_t set) {
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  // The lock is kept until the process ends: the run can neither make nor remove its folder
  // meanwhile.
  folderMutex.lock();
  if (!folderToRemove.empty()) removeFolder(folderToRemove);
  // End by the signal itself: with its default action restored and unblocked in this thread,
  // raising it here terminates the process.
  signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
}

}  // namespace

void watchInterruptions() {
  const sigset_t set = interruptions();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(waitForInterruption, set).detach();
}

std::filesystem::path makeTemporaryFolder(std::string pattern) {
  const std::lock_guard lock(folderMutex);
  if (!::mkdtemp(pattern.data())) return {};
  folderToRemove = pattern;
  return folderToRemove;
}

void removeTemporaryFolder() {
  const std::lock_guard lock(folderMutex);
  if (folderToRemove.empty()) return;
  removeFolder(folderToRemove);
  folderToRemove.clear();
}

}  // namespace arvena::wb::runner
