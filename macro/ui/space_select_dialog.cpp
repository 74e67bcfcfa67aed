/*
 * Turns a list of candidate spaces into a modal question, and the answer back into an index into
 * that list. InstallSpaceChooser registers one DialogSpaceChooser with the model; each choose call
 * that gets past its checks builds a new TSpaceSelect, fills it, runs it and reads Selected only
 * after OK. The order of the buttons is what links the answer to the candidates.
 */
#include "macro/ui/space_select_dialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/model/settings.h"
#include "macro/record/space_record.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

QString caption(lgl_addr addr) {
  entity e{};
  model::StandardAtr rec{};
  // A space that cannot be read still gets a caption and so a button, which keeps button indices
  // in step with the candidates.
  if (!host().ent_get(&e, addr) || !model::ReadSpaceAtr(e, rec)) return QStringLiteral("error");
  const std::string text = dcal::str(rec.Num) + " - " + dcal::str(rec.Name);
  return QString::fromStdString(text);
}

}  // namespace

TSpaceSelect::TSpaceSelect(QWidget* parent) : DialogBase(QStringLiteral("TSpaceSelect"), parent) {
  setWindowTitle(QStringLiteral("Select Space to Process"));
  auto* layout = new QVBoxLayout(this);
  options_ = new QVBoxLayout();
  layout->addLayout(options_);
  layout->addWidget(AddOkCancel());
}

void TSpaceSelect::SetOptions(const std::vector<lgl_addr>& candidates) {
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    auto* b = AddControl(new QRadioButton(caption(candidates[i]), this),
                         QStringLiteral("rbSpace%1").arg(i + 1));
    options_->addWidget(b);
    buttons_.push_back(b);
  }
  if (!buttons_.empty()) buttons_.front()->setChecked(true);
  adjustSize();
}

int TSpaceSelect::Selected() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

std::optional<std::size_t> DialogSpaceChooser::choose(const std::vector<lgl_addr>& candidates) {
  // Tested before the dialog is built: Qt widgets need an application object, and for an empty
  // list Selected would still answer 0.
  if (candidates.empty() || !EnsureApplication()) return std::nullopt;
  TSpaceSelect dlg;
  dlg.SetOptions(candidates);
  const int result = dlg.RunModal();
  if (result != QDialog::Accepted) return std::nullopt;
  return static_cast<std::size_t>(dlg.Selected());
}

void InstallSpaceChooser() {
  // Static, so the pointer given to the model stays valid after this function returns.
  static DialogSpaceChooser chooser;
  model::SetSpaceChooser(&chooser);
}

}  // namespace arvena::ui
