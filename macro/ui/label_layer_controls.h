// The label-layer choice as two controls shared by the dialogs that offer it (space properties,
// import): an editable list whose first three entries stand for the current layer, a prefix and a
// suffix, followed by the drawing's layers, and a box for the prefix or suffix.
#pragma once

#include "macro/model/label_layer_option.h"

class QComboBox;
class QLineEdit;

namespace arvena::ui {

// Adds the three fixed entries and the drawing's layer names to the list.
void FillLabelLayerList(QComboBox& list);

// Fills the list and shows the stored choice in it and in the box.
void ShowLabelLayerChoice(QComboBox& list, QLineEdit& box);

// The choice the two controls show; a typed list text that names no entry reads as index -1.
model::LabelLayerChoice ReadLabelLayerChoice(const QComboBox& list, const QLineEdit& box);

}  // namespace arvena::ui
