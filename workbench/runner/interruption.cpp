#include "workbench/runner/interruption.h"

#include <pthread.h>
#include <signal.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace arvena::wb::runner {

namespace {

std::mutex folderMutex;
std::filesystem::path folderToRemove;

sigset_t interruptions() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

void waitForInterruption(sigset_t set) {
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  {
    const std::lock_guard lock(folderMutex);
    if (!folderToRemove.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folderToRemove, ec);
    }
  }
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

void removeOnInterruption(const std::filesystem::path& folder) {
  const std::lock_guard lock(folderMutex);
  folderToRemove = folder;
}

}  // namespace arvena::wb::runner
