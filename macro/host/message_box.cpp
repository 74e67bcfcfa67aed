/*
 * Funnels every box through present(), which packs the request and hands it to the installed
 * presenter, or else writes it to stderr and answers by itself.
 */
#include "macro/host/message_box.h"

#include <cstdio>

namespace arvena {

namespace {

MessagePresenter*& installed() {
  static MessagePresenter* presenter = nullptr;
  return presenter;
}

bool present(MessageBoxKind kind, std::string_view title, std::string_view text,
             bool defaultAnswer) {
  // The request owns copies of title and text, so the views passed in need not be null-terminated
  // for the c_str() output below.
  MessageBoxRequest r{kind, std::string(title), std::string(text), defaultAnswer};
  if (MessagePresenter* p = installed()) return p->present(r);
  std::fprintf(stderr, "%s: %s\n", r.title.c_str(), r.text.c_str());
  // Without a presenter only a question can come back false; the other kinds report true, as an OK
  // box does.
  return kind == MessageBoxKind::Question ? defaultAnswer : true;
}

}  // namespace

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) {
  // Returning the previous presenter lets a caller put it back after a temporary replacement.
  MessagePresenter* previous = installed();
  installed() = presenter;
  return previous;
}

void ShowInformationBox(std::string_view text) {
  present(MessageBoxKind::Information, "Arvena", text, true);
}

void ShowErrorBox(std::string_view text) {
  present(MessageBoxKind::Error, "Error", text, true);
}

bool AskYesNo(std::string_view text, bool defaultAnswer) {
  return present(MessageBoxKind::Question, "Confirm", text, defaultAnswer);
}

void ShowDllErrorBox(std::string_view functionName) {
  std::string text = "Function ";
  text += functionName;
  text += " not found in module";
  present(MessageBoxKind::DllError, "DLL Error", text, true);
}

}  // namespace arvena
