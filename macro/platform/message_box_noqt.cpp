// Message boxes through the Windows MessageBoxW call, for a build without Qt. The presenter puts
// itself in place when the library loads, as the Qt presenter does, so that the boxes of the
// host binding (which runs before anything else) are shown too.
#include <windows.h>

#include "fileio/wide_path.h"
#include "macro/host/message_box.h"

namespace arvena::platform {
namespace {

std::wstring wideText(const std::string& text) {
  std::wstring wide;
  // Texts are the plug-in's own; one that is not UTF-8 is shown with its bytes as Latin-1.
  if (!fileio::toWidePath(text, wide, nullptr)) wide.assign(text.begin(), text.end());
  return wide;
}

class SystemMessagePresenter final : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& r) override {
    UINT style = MB_OK;
    switch (r.kind) {
      case MessageBoxKind::Information:
        style = MB_OK;
        break;
      case MessageBoxKind::Error:
        style = MB_OK | MB_ICONERROR;
        break;
      case MessageBoxKind::Question:
        style = MB_YESNO | MB_ICONQUESTION | (r.defaultAnswer ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
        break;
      case MessageBoxKind::DllError:
        style = MB_OK | MB_ICONERROR | MB_SYSTEMMODAL | MB_TOPMOST;
        break;
    }
    const int answer =
        MessageBoxW(GetActiveWindow(), wideText(r.text).c_str(), wideText(r.title).c_str(), style);
    if (r.kind != MessageBoxKind::Question) return true;
    // A box that could not be shown gives the question's default answer.
    return answer == 0 ? r.defaultAnswer : answer == IDYES;
  }
};

SystemMessagePresenter& presenter() {
  static SystemMessagePresenter p;
  return p;
}

[[maybe_unused]] const bool installedAtLoad = (SetMessagePresenter(&presenter()), true);

}  // namespace
}  // namespace arvena::platform
