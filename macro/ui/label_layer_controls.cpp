/*
 * Fills, shows and reads the two label-layer controls. The stored kind selects one of the fixed
 * entries or puts a layer name into the edit field, and reading turns the shown text back into an
 * index and two texts.
 */
#include "macro/ui/label_layer_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "contract/short_string.hpp"
#include "macro/host/process_state.h"

namespace arvena::ui {
namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void FillLabelLayerList(QComboBox& list) {
  // These must stay first and in this order: ShowLabelLayerChoice() selects them by position.
  // Nothing is cleared, so a second call would double the entries.
  list.addItems({QStringLiteral("Current Layer"), QStringLiteral("Prefix + Layer"),
                 QStringLiteral("Layer + Suffix")});
  for (const std::string& n : model::LayerNames(locals().LayersSorted)) list.addItem(qs(n));
}

void ShowLabelLayerChoice(QComboBox& list, QLineEdit& box) {
  FillLabelLayerList(list);
  const LabelLayerSettings& stored = locals().LabelLayer;
  switch (stored.kind) {
    case model::label_layer_mode::Prefix:
      list.setCurrentIndex(1);
      break;
    case model::label_layer_mode::Suffix:
      list.setCurrentIndex(2);
      break;
    case model::label_layer_mode::Named:
      list.setEditText(qs(dcal::view(stored.name)));
      break;
    default:
      list.setCurrentIndex(0);
      break;
  }
  box.setText(qs(dcal::view(stored.index)));
}

model::LabelLayerChoice ReadLabelLayerChoice(const QComboBox& list, const QLineEdit& box) {
  // The index is looked up from the text because currentIndex() can still point to an earlier
  // entry after typing.
  return {list.findText(list.currentText(), Qt::MatchExactly), list.currentText().toStdString(),
          box.text().toStdString()};
}

}  // namespace arvena::ui
