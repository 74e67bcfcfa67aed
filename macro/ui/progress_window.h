// A window that shows how far a long operation has come, with a Cancel button: Cancel or Escape
// asks the operation to stop. It does not wait for an answer; the operation asks it after each
// step whether to go on, and events are handled then, so that the window stays live.
#pragma once

#include <QString>
#include <memory>

#include "macro/ui/dialogs.h"

class QProgressDialog;

namespace arvena::ui {

class ProgressWindow : public Progress {
 public:
  // The window's object name is "TfmProgress"; it shows after the first steps take longer than
  // half a second.
  ProgressWindow(const QString& text, int total);
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // done of total steps are done; false once the person has asked to stop.
  bool Advance(int done) override;

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace arvena::ui
