// One run of the plug-in inside the host: the size request, the state block the host keeps for
// it, the first call, one call per answered request, and the last call when the host ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "contract/dcal.h"

namespace arvena::wb::session {

// The plug-in's exported entry point: host state, action, state block, unused.
using MainEntry = std::int32_t(DCAL_CALL*)(std::int32_t, std::int32_t, void*, void*);

inline constexpr std::int32_t kHostState = 8100;

enum class MainAction : std::int32_t { First = 0, Last = 1, Answer = 2, Size = 3 };

class PluginSession {
 public:
  explicit PluginSession(MainEntry main);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  // The size request, the block, and the first call. False (with the reason) when the plug-in
  // asks for no usable block or its first call goes wrong; the plug-in ending at once (a failed
  // start-up) is not an error: running() tells.
  bool start(std::string* error);

  // After an answer has been written into the pending request: the plug-in's next call. The
  // host's own menus that the plug-in enters (key operations, tangents) are finished at once and
  // the plug-in called again, until it waits for the user or ends.
  bool resume(std::string* error);

  // The host's own operation for a key the plug-in hands over (zoom, pan, layers, undo ...), run
  // before the plug-in is called again. Without one the operation is taken as done at once, as
  // a scripted run does.
  void setHostOperation(std::function<void(std::int32_t key)> operation) {
    hostOperation_ = std::move(operation);
  }

  // The host ends the plug-in: its last call, when it still runs.
  void finish();

  bool started() const { return started_; }
  bool running() const { return running_; }
  std::int32_t lastWant() const { return lastWant_; }

  // The state block the host keeps for the plug-in (null before start).
  void* block() { return block_.get(); }
  std::size_t blockSize() const { return blockSize_; }

 private:
  bool call(MainAction action, std::string* error);
  bool resumeHostMenus(std::string* error);

  MainEntry main_;
  std::function<void(std::int32_t)> hostOperation_;
  std::unique_ptr<std::max_align_t[]> block_;
  std::size_t blockSize_ = 0;
  bool started_ = false;
  bool running_ = false;
  std::int32_t lastWant_ = 0;
};

}  // namespace arvena::wb::session
