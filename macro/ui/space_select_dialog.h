// "Select Space to Process": when a pick hits several spaces, the user chooses one of them from a
// list of radio buttons captioned with each space's number and name.
#pragma once

#include <optional>
#include <vector>

#include "contract/dcal.h"
#include "macro/spaces/pick_space.h"
#include "macro/ui/dialog_base.h"

class QRadioButton;
class QVBoxLayout;

namespace arvena::ui {

class TSpaceSelect : public DialogBase {
 public:
  explicit TSpaceSelect(QWidget* parent = nullptr);

  // One radio button per candidate, top to bottom, captioned "number - name" ("error" when the
  // space's record cannot be read); the first is checked. The window is sized to fit.
  void SetOptions(const std::vector<lgl_addr>& candidates);

  // The index of the checked button, 0 when none is checked.
  int Selected() const;

 private:
  QVBoxLayout* options_ = nullptr;
  std::vector<QRadioButton*> buttons_;
};

// The chooser PickSpace asks: shows TSpaceSelect through the modal seam, remembering its place in
// the maker ini file. Cancelling chooses nothing.
class DialogSpaceChooser final : public model::SpaceChooser {
 public:
  std::optional<std::size_t> choose(const std::vector<lgl_addr>& candidates) override;
};

// Makes the dialog PickSpace's chooser. Called once when the plug-in starts.
void InstallSpaceChooser();

}  // namespace arvena::ui
