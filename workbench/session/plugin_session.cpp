#include "workbench/session/plugin_session.h"

#include <cstring>

#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {

namespace {
// A state block larger than this is a plug-in fault rather than a record.
constexpr std::int32_t kLargestBlock = 64 * 1024 * 1024;
// The host's own menus never chain this often unless the plug-in loops.
constexpr int kMostHostMenusInARow = 1000;
}  // namespace

PluginSession::PluginSession(MainEntry main) : main_(main) {}

PluginSession::~PluginSession() {
  finish();
}

bool PluginSession::call(MainAction action, std::string* error) {
  lastWant_ = main_(kHostState, static_cast<std::int32_t>(action), block_.get(), nullptr);
  if (lastWant_ == 0) {
    running_ = false;
    menuState().pending = {};
    return true;
  }
  running_ = true;
  const auto pending = menuState().pending.kind;
  if (static_cast<std::int32_t>(pending) != lastWant_) {
    if (error)
      *error = "the plug-in returned want code " + std::to_string(lastWant_) + " but waits for " +
               requestKindName(pending);
    return false;
  }
  return true;
}

bool PluginSession::start(std::string* error) {
  if (started_) {
    if (error) *error = "the plug-in has already been started";
    return false;
  }
  started_ = true;
  menuState().localSize = -1;
  // The size request comes before the block exists; the plug-in gets a scratch cell it must not
  // use (a write past it is caught by the memory checker in test builds).
  auto scratch = std::make_unique<std::max_align_t[]>(1);
  const std::int32_t sizeAnswer =
      main_(kHostState, static_cast<std::int32_t>(MainAction::Size), scratch.get(), nullptr);
  const std::int32_t size = menuState().localSize;
  if (size <= 0 || size > kLargestBlock) {
    if (error)
      *error = size < 0
                   ? "the plug-in did not ask for its state block (SetLocalSize)"
                   : "the plug-in asked for a state block of " + std::to_string(size) + " bytes";
    return false;
  }
  if (sizeAnswer != 1) {
    if (error) *error = "the plug-in answered the size request with " + std::to_string(sizeAnswer);
    return false;
  }
  blockSize_ = static_cast<std::size_t>(size);
  const std::size_t cells = (blockSize_ + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  block_ = std::make_unique<std::max_align_t[]>(cells);
  // Value-initialising the cells leaves their padding bytes as they were; the host hands the
  // plug-in a block of zero bytes.
  std::memset(static_cast<void*>(block_.get()), 0, cells * sizeof(std::max_align_t));
  if (!call(MainAction::First, error)) return false;
  return resumeHostMenus(error);
}

bool PluginSession::resume(std::string* error) {
  if (!running_) {
    if (error) *error = "the plug-in has ended";
    return false;
  }
  if (!call(MainAction::Answer, error)) return false;
  return resumeHostMenus(error);
}

bool PluginSession::resumeHostMenus(std::string* error) {
  for (int i = 0; running_ && pendingIsHostMenu(); ++i) {
    if (i == kMostHostMenusInARow) {
      if (error) *error = "the plug-in keeps entering the host's menus";
      return false;
    }
    const auto& pending = menuState().pending;
    if (hostOperation_ && pending.kind == RequestKind::HostKey) hostOperation_(pending.option);
    if (auto e = finishHostMenu(); !e.empty()) {
      if (error) *error = e;
      return false;
    }
    if (!call(MainAction::Answer, error)) return false;
  }
  return true;
}

void PluginSession::finish() {
  if (!running_) return;
  running_ = false;
  main_(kHostState, static_cast<std::int32_t>(MainAction::Last), block_.get(), nullptr);
  lastWant_ = 0;
  menuState().pending = {};
}

}  // namespace arvena::wb::session
