// Message boxes of the plug-in's message facility shown as real modal boxes.
#pragma once

#include "macro/host/message_box.h"

namespace arvena::ui {

class QtMessagePresenter final : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& request) override;
};

// Makes the Qt boxes the plug-in's message boxes. The plug-in library does this when it is
// loaded; programs that link the plug-in in-process call it themselves.
void InstallMessagePresenter();

}  // namespace arvena::ui
