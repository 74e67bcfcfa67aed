// An interrupted runner (SIGINT, SIGTERM) removes the temporary folder of its run before it ends.
//
// The two signals are blocked in every thread and one watcher thread waits for them with
// sigwait, so the clean-up runs as ordinary code rather than in a signal handler. Once it has
// removed the folder, the watcher ends the process by the same signal, so the exit status still
// tells that the runner was interrupted.
#pragma once

#include <filesystem>

namespace arvena::wb::runner {

// Starts the watcher. Call it first in main, before any other thread exists, so that every thread
// inherits the blocked signals.
void watchInterruptions();

// The folder to remove when interrupted; an empty path removes nothing.
void removeOnInterruption(const std::filesystem::path& folder);

}  // namespace arvena::wb::runner
