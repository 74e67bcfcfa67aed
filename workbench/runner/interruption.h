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

// Makes a fresh folder from a mkdtemp pattern ("...XXXXXX") and marks it for removal when
// interrupted. Both happen under one lock with the watcher, so an interruption in between cannot
// leave the folder behind. Returns an empty path when the folder cannot be made.
std::filesystem::path makeTemporaryFolder(std::string pattern);

// Removes the folder made above, under the same lock, and forgets it.
void removeTemporaryFolder();

}  // namespace arvena::wb::runner
