#include "macro/ui/macro_settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/model/outline_visibility.h"
#include "macro/model/settings.h"
#include "macro/model/space_flags.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/modal.h"

namespace arvena::ui {
namespace {

// The bits of MacroLocals::ShowPlin.
constexpr std::uint8_t kShowSurface = 1;
constexpr std::uint8_t kShowCentre = 2;

}  // namespace

TfmMacroSettings::TfmMacroSettings(QWidget* parent)
    : DialogBase(QStringLiteral("TfmMacroSettings"), parent) {
  setWindowTitle(QStringLiteral("Arvena Settings"));
  tsMain_ = AddControl(new QTabWidget(this), QStringLiteral("tsMain"));
  buildWallPage();

  auto* saveExit = AddControl(new QPushButton(QStringLiteral("Save && Exit"), this),
                              QStringLiteral("btnSaveExit"));
  auto* save = AddControl(new QPushButton(QStringLiteral("Save"), this), QStringLiteral("btnSave"));
  auto* cancel = AddControl(new QPushButton(QStringLiteral("Cancel && Exit"), this),
                            QStringLiteral("btnCancel"));
  lblSaving_ =
      AddControl(new QLabel(QStringLiteral("Saving..."), this), QStringLiteral("lblSaving"));
  CaptionFromLabel(lblSaving_, 182);
  lblSaving_->hide();
  connect(saveExit, &QPushButton::clicked, this, [this] { saveAndExit(); });
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblSaving_);
  buttons->addStretch();
  buttons->addWidget(saveExit);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tsMain_);
  layout->addLayout(buttons);
  setMinimumSize(850, 500);
  load();
}

void TfmMacroSettings::buildWallPage() {
  auto* page = AddControl(new QWidget(tsMain_), QStringLiteral("tsWallOptions"));
  tsMain_->addTab(page, QStringLiteral("Wall && Void Options"));

  auto* walls = new QGroupBox(page);
  rbWallSurface_ = AddControl(new QRadioButton(QStringLiteral("Define by Wall Surface"), walls),
                              QStringLiteral("rbWallSurface"));
  rbWallCenter_ = AddControl(new QRadioButton(QStringLiteral("Define by Wall Center"), walls),
                             QStringLiteral("rbWallCenter"));
  auto* lblThickness = AddControl(new QLabel(QStringLiteral("Wall Thickness"), walls),
                                  QStringLiteral("lblThickness"));
  dceWallWidth_ = AddControl(new TDcadNumericEdit(walls), QStringLiteral("dceWallWidth"));
  dceWallWidth_->SetNumberType(NumType::Distance);
  dceWallWidth_->SetAllowNegative(false);
  chbWallSurface_ = AddControl(new QCheckBox(QStringLiteral("Create Surface Outline"), walls),
                               QStringLiteral("chbWallSurface"));
  chbWallCenter_ = AddControl(new QCheckBox(QStringLiteral("Create Center Outline"), walls),
                              QStringLiteral("chbWallCenter"));
  auto* lblNote = AddControl(new QLabel(walls), QStringLiteral("lblNoteText"));
  lblNote->setWordWrap(true);
  lblNote->setText(QString::fromStdString(MessageText(111)));
  chbShowSurface_ = AddControl(new QCheckBox(QStringLiteral("Show Surface Outlines"), walls),
                               QStringLiteral("chbShowSurface"));
  chbShowCenter_ = AddControl(new QCheckBox(QStringLiteral("Show Center Outlines"), walls),
                              QStringLiteral("chbShowCenter"));
  auto* w = new QGridLayout(walls);
  w->addWidget(rbWallSurface_, 0, 0, 1, 2);
  w->addWidget(rbWallCenter_, 1, 0, 1, 2);
  w->addWidget(lblThickness, 2, 0);
  w->addWidget(dceWallWidth_, 2, 1);
  w->addWidget(chbWallSurface_, 3, 0, 1, 2);
  w->addWidget(chbWallCenter_, 4, 0, 1, 2);
  w->addWidget(lblNote, 5, 0, 1, 2);
  w->addWidget(chbShowSurface_, 6, 0, 1, 2);
  w->addWidget(chbShowCenter_, 7, 0, 1, 2);
  w->setRowStretch(8, 1);

  auto* areas = new QGroupBox(page);
  auto* lblAltArea = AddControl(new QLabel(QStringLiteral("Alternate areas include"), areas),
                                QStringLiteral("lblAltArea"));
  chbWalls_ = AddControl(new QCheckBox(QStringLiteral("Walls"), areas), QStringLiteral("chbWalls"));
  chbWindows_ =
      AddControl(new QCheckBox(QStringLiteral("Windows"), areas), QStringLiteral("chbWindows"));
  chbDoors_ = AddControl(new QCheckBox(QStringLiteral("Doors"), areas), QStringLiteral("chbDoors"));
  chbCeilings_ =
      AddControl(new QCheckBox(QStringLiteral("Ceilings"), areas), QStringLiteral("chbCeilings"));
  chbUserDefined_ = AddControl(new QCheckBox(QStringLiteral("User Defined"), areas),
                               QStringLiteral("chbUserDefined"));
  // These three are kept as stored and written back unchanged; nothing offers them yet.
  chbCeilings_->setEnabled(false);
  chbWindows_->setEnabled(false);
  chbDoors_->setEnabled(false);
  auto* a = new QVBoxLayout(areas);
  for (QWidget* c : std::initializer_list<QWidget*>{lblAltArea, chbWalls_, chbWindows_, chbDoors_,
                                                    chbCeilings_, chbUserDefined_})
    a->addWidget(c);
  a->addStretch();

  // The void heights option is kept and written back; its buttons are not shown.
  rbVoidSpecifyZ_ = AddControl(new QRadioButton(page), QStringLiteral("rbVoidSpecifyZ"));
  rbVoidSpecifyZ_->setAutoExclusive(false);
  rbVoidSpecifyZ_->hide();

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(walls);
  layout->addWidget(areas);
  layout->addStretch();

  CaptionFromLabel(rbWallSurface_, 292);
  CaptionFromLabel(rbWallCenter_, 293);
  CaptionFromLabel(lblThickness, 120);
  CaptionFromLabel(chbWallSurface_, 121);
  CaptionFromLabel(chbWallCenter_, 122);
  CaptionFromLabel(chbShowSurface_, 295);
  CaptionFromLabel(chbShowCenter_, 296);
  CaptionFromLabel(lblAltArea, 281);
  CaptionFromLabel(chbWalls_, 282);
  CaptionFromLabel(chbWindows_, 283);
  CaptionFromLabel(chbDoors_, 284);
  CaptionFromLabel(chbCeilings_, 285);
  CaptionFromLabel(chbUserDefined_, 365);
  ItemCaptionsFromLabels(tsMain_, {188});

  // The two created outlines can not both be off: clearing one checks the other.
  connect(chbWallSurface_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) chbWallCenter_->setChecked(true);
  });
  connect(chbWallCenter_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) chbWallSurface_->setChecked(true);
  });
}

void TfmMacroSettings::load() {
  const MacroLocals& l = locals();
  dceWallWidth_->SetNumValue(l.WalWidth);
  (l.DefCntr ? rbWallCenter_ : rbWallSurface_)->setChecked(true);
  chbWallSurface_->setChecked(l.CrtSurf);
  chbWallCenter_->setChecked(l.CrtCent);
  chbShowSurface_->setChecked((l.ShowPlin & kShowSurface) != 0);
  chbShowCenter_->setChecked((l.ShowPlin & kShowCentre) != 0);
  chbWalls_->setChecked(l.AltWallArea);
  chbCeilings_->setChecked(l.AltCeilingArea);
  chbWindows_->setChecked(l.AltWindowArea);
  chbDoors_->setChecked(l.AltDoorArea);
  chbUserDefined_->setChecked(l.AltUserFieldArea);
  rbVoidSpecifyZ_->setChecked(l.AskVoidHeights);
}

bool TfmMacroSettings::Save() {
  if (!dceWallWidth_->valid()) {
    ShowErrorBox("\"" + dceWallWidth_->text().toStdString() +
                 "\" is not a valid value for the wall thickness.");
    dceWallWidth_->setFocus();
    return false;
  }
  lblSaving_->show();
  MacroLocals& l = locals();
  l.AltWallArea = chbWalls_->isChecked();
  l.AltUserFieldArea = chbUserDefined_->isChecked();
  l.AltCeilingArea = chbCeilings_->isChecked();
  l.AltWindowArea = chbWindows_->isChecked();
  l.AltDoorArea = chbDoors_->isChecked();

  l.WalWidth = dceWallWidth_->NumValue();
  model::SaveRl("QvzrWalWidth", l.WalWidth, false);
  l.DefCntr = rbWallCenter_->isChecked();
  model::SaveBln("QvzrDefCntr", l.DefCntr);
  l.CrtSurf = chbWallSurface_->isChecked();
  model::SaveBln("QvzrCrtSurf", l.CrtSurf);
  l.CrtCent = chbWallCenter_->isChecked();
  model::SaveBln("QvzrCrtCent", l.CrtCent);
  l.AskVoidHeights = rbVoidSpecifyZ_->isChecked();

  const bool surface = chbShowSurface_->isChecked();
  const bool centre = chbShowCenter_->isChecked();
  if (surface != ((l.ShowPlin & kShowSurface) != 0)) model::SetSurfaceOutlinesHidden(!surface);
  if (centre != ((l.ShowPlin & kShowCentre) != 0)) model::SetCentreOutlinesHidden(!centre);
  l.ShowPlin = static_cast<std::uint8_t>((surface ? kShowSurface : 0) | (centre ? kShowCentre : 0));
  model::SaveInt("QvzrShowPlin", l.ShowPlin);

  model::SaveSpaceFlags(l);
  lblSaving_->hide();
  return true;
}

void TfmMacroSettings::saveAndExit() {
  if (Save()) accept();
}

void ShowSettingsDialog() {
  if (!EnsureApplication()) return;
  TfmMacroSettings dialog;
  dialog.RunModal();
}

}  // namespace arvena::ui
