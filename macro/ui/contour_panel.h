// "Contour Parameters": a small window that stays beside the drawing, on top, while the main menu
// traces rooms by contour. It shows the wall thickness and the largest opening the trace assumes;
// a valid value typed into either is kept at once (MacroLocals and the settings QvzrWllThick,
// QvzrMaxOpeng). The window is made once per run of the plug-in, put where it was last left, and
// its place is stored whenever it is hidden or closed. Its "Measure" button reads both values
// from the walls in view.
#pragma once

#include "macro/host/macro_locals.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

namespace arvena::ui {

class TDcadNumericEdit;

class TfmContourParameters : public DialogBase {
 public:
  explicit TfmContourParameters(QWidget* parent = nullptr);

  // Shows the values MacroLocals holds now.
  void LoadValues(const MacroLocals& l);
  // Puts the values that are valid now into MacroLocals; an invalid one leaves its field as it is.
  void TakeValues(MacroLocals& l);
  // "Measure": the wall thickness and the usual opening read from the walls round the view's
  // centre go into the boxes and are kept as typed values are; a value the walls do not show
  // leaves its box as it is, and the error line says why.
  void MeasureInView();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void wallThicknessLeft();
  void maxOpeningLeft();

  TDcadNumericEdit* dceWallThick_ = nullptr;
  TDcadNumericEdit* dceMaxOpening_ = nullptr;
};

// The panel of this run, or nullptr when none was made.
TfmContourParameters* ContourPanel();

}  // namespace arvena::ui
