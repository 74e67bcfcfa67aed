// The plug-in's one way of showing a message box. The user interface installs a presenter at
// start-up (a real modal box on the desktop, a scripted answer under the runner and in tests);
// without one the text goes to the standard error stream and the box answers its default.
#pragma once

#include <string>
#include <string_view>

namespace arvena {

enum class MessageBoxKind {
  Information,  // no icon, OK button
  Error,        // error icon, OK button
  Question,     // question icon, Yes and No buttons
  DllError,     // error box of the host binding: system-modal and topmost where possible
};

struct MessageBoxRequest {
  MessageBoxKind kind;
  std::string title;
  std::string text;    // line breaks are platform::kLineBreak
  bool defaultAnswer;  // Question only: the answer when nobody can be asked
};

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // Shows the box modally; returns true when Yes was chosen (any answer of an OK box is true).
  virtual bool present(const MessageBoxRequest& request) = 0;
};

// Installs the presenter (not owned; it must outlive its installation) and returns the previous
// one. nullptr removes it.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);

void ShowInformationBox(std::string_view text);
void ShowErrorBox(std::string_view text);
// True when the user answers Yes.
bool AskYesNo(std::string_view text, bool defaultAnswer = false);
// "Function <name> not found in module", titled "DLL Error".
void ShowDllErrorBox(std::string_view functionName);

}  // namespace arvena
