#include "macro/ui/space_properties_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/message_box.h"
#include "macro/host/process_state.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/label_layer_option.h"
#include "macro/model/next_number.h"
#include "macro/model/recent_colours.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/model/space_fill.h"
#include "macro/model/space_flags.h"
#include "macro/platform/line_break.h"
#include "macro/record/space_record.h"
#include "macro/ui/byte_limit.h"
#include "macro/ui/ceiling_options.h"
#include "macro/ui/colour_panel.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/field_edit.h"
#include "macro/ui/label_layer_controls.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

// One recent colour: a flat panel painted in the colour that reacts to a click.
class ColourPanel : public QLabel {
 public:
  ColourPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
  }
  std::function<void()> clicked;

  void Paint(const QColor& colour) {
    // Black text on a light colour, white on a dark one.
    const double r = colour.red(), g = colour.green(), b = colour.blue();
    const bool light = std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) > 128;
    setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid "
                       "#808080; }")
            .arg(colour.name(), light ? QStringLiteral("black") : QStringLiteral("white")));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked)
      clicked();
  }
};

namespace {

constexpr int kNumberMaxBytes = 8;
constexpr int kNameMaxBytes = 25;
constexpr int kCategoryMaxBytes = 25;

// While the switch it watches is on, a lower-case letter a-z typed into the box it watches is
// entered as its capital. Only keystrokes are changed: pasted text is taken as it is.
class CapitalsTyping : public QObject {
 public:
  CapitalsTyping(const bool& on, QObject* parent) : QObject(parent), on_(on) {}

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (!on_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 || text[0] < QLatin1Char('a') || text[0] > QLatin1Char('z')) return false;
    QKeyEvent capital(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ShiftModifier,
                      text.toUpper(), key->isAutoRepeat(), static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(target, &capital);
    return true;
  }

 private:
  const bool& on_;
};

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string cut(const QString& text, std::size_t maxBytes) {
  return std::string(dcal::utf8Cut(text.toStdString(), maxBytes));
}

bool isBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

std::int32_t currentHostColour() {
  return host().PGSavevar()->color;
}

QAction* menuSwitch(QMenu* menu, QObject* owner, const QString& name, const QString& caption,
                    bool on) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  a->setCheckable(true);
  a->setChecked(on);
  menu->addAction(a);
  return a;
}

}  // namespace

TfmSpaceProperties::TfmSpaceProperties(QWidget* parent)
    : DialogBase(QStringLiteral("TfmSpaceProperties"), parent) {
  setWindowTitle(QStringLiteral("Space Properties"));
  setToolTip(
      QStringLiteral("Changing Category will change colour. Changing colour or a space will "
                     "also change other spaces of the same category"));
  auto* layout = new QVBoxLayout(this);
  buildMenu();
  layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("mnuMain")));

  auto* columns = new QHBoxLayout();
  auto* left = new QGridLayout();
  auto* right = new QGridLayout();
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  layout->addLayout(columns);
  buildSpaceColumn(left);
  buildFill(left);
  buildWalls(right);

  layout->addWidget(AddOkCancel());
}

void TfmSpaceProperties::buildMenu() {
  const MacroLocals& l = locals();
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("mnuMain"));
  QMenu* options = bar->addMenu(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("mnuOptions"));
  mnuCustomColours_ = menuSwitch(options, this, QStringLiteral("mnuCustomColours"),
                                 QStringLiteral("Custom Fill Colours"), l.CustomFillColours);
  mnuNameCaps_ = menuSwitch(options, this, QStringLiteral("mnuNameCaps"),
                            QStringLiteral("Name ALL CAPS"), l.NamesCaps);
  mnuNumberCaps_ = menuSwitch(options, this, QStringLiteral("mnuNumberCaps"),
                              QStringLiteral("Number ALL CAPS"), l.NumbersCaps);
  mnuLayerSort_ = menuSwitch(options, this, QStringLiteral("mnuLayerSort"),
                             QStringLiteral("Layer Sort"), l.LayersSorted);
  // Each switch is kept in MacroLocals and in the packed options at once.
  const auto keep = [this](QAction* action, bool MacroLocals::*option, auto then) {
    connect(action, &QAction::toggled, this, [option, then](bool on) {
      locals().*option = on;
      model::UpdateSpaceFlags(locals());
      then();
    });
  };
  const auto nothing = [] {};
  keep(mnuCustomColours_, &MacroLocals::CustomFillColours, nothing);
  keep(mnuNameCaps_, &MacroLocals::NamesCaps, nothing);
  keep(mnuNumberCaps_, &MacroLocals::NumbersCaps, nothing);
  keep(mnuLayerSort_, &MacroLocals::LayersSorted, [this] { fillLabelLayers(); });
}

void TfmSpaceProperties::buildSpaceColumn(QGridLayout* grid) {
  MacroLocals& l = locals();
  grid->addWidget(AddControl(new QLabel(QStringLiteral("Number"), this), "lblNumber"), 0, 0);
  edNumber_ = AddControl(new QLineEdit(this), QStringLiteral("edNumber"));
  LimitToBytes(edNumber_, kNumberMaxBytes);
  edNumber_->installEventFilter(new CapitalsTyping(l.NumbersCaps, edNumber_));
  grid->addWidget(edNumber_, 0, 1);

  grid->addWidget(AddControl(new QLabel(QStringLiteral("Name"), this), "lblName"), 1, 0);
  cbName_ = AddControl(new QComboBox(this), QStringLiteral("cbName"));
  cbName_->setEditable(true);
  cbName_->setInsertPolicy(QComboBox::NoInsert);
  LimitToBytes(cbName_->lineEdit(), kNameMaxBytes);
  // A name typed in another letter case than the listed one keeps the typed case.
  cbName_->completer()->setCaseSensitivity(Qt::CaseSensitive);
  cbName_->lineEdit()->installEventFilter(new CapitalsTyping(l.NamesCaps, cbName_));
  grid->addWidget(cbName_, 1, 1);

  grid->addWidget(AddControl(new QLabel(QStringLiteral("Category"), this), "lblCategory"), 2, 0);
  cbCategory_ = AddControl(new QComboBox(this), QStringLiteral("cbCategory"));
  cbCategory_->setEditable(true);
  cbCategory_->setInsertPolicy(QComboBox::NoInsert);
  LimitToBytes(cbCategory_->lineEdit(), kCategoryMaxBytes);
  grid->addWidget(cbCategory_, 2, 1);
  chbCatDflt_ = AddControl(new QCheckBox(QStringLiteral("Use Cat Defaults"), this), "chbCatDflt");
  chbCatDflt_->setChecked(true);
  grid->addWidget(chbCatDflt_, 3, 1);
  connect(cbCategory_, &QComboBox::currentTextChanged, this, [this] { categoryChosen(); });

  grid->addWidget(AddControl(new QLabel(QStringLiteral("Floor Z"), this), "lblFloorZ"), 4, 0);
  dcFloorZ_ = AddControl(new TDcadNumericEdit(this), QStringLiteral("dcFloorZ"));
  dcFloorZ_->SetNumberType(NumType::Distance);
  grid->addWidget(dcFloorZ_, 4, 1);

  auto* pCatCeiling = AddControl(new QGroupBox(QStringLiteral("Ceiling"), this), "pCatCeiling");
  auto* ceilingLayout = new QVBoxLayout(pCatCeiling);
  ceiling_ = new TfCeilingOptions(*this, pCatCeiling);
  ceilingLayout->addWidget(ceiling_);
  grid->addWidget(pCatCeiling, 5, 0, 1, 2);
}

void TfmSpaceProperties::buildFill(QGridLayout* grid) {
  auto* box = AddControl(new QGroupBox(QStringLiteral("Fill"), this), "gbFill");
  auto* fill = new QGridLayout(box);
  chbSolidFill_ = AddControl(new QCheckBox(QStringLiteral("Use Solid Fill"), box), "chbSolidFill");
  fill->addWidget(chbSolidFill_, 0, 0, 1, 7);

  auto* colours = new QGridLayout();
  colours->setSpacing(3);
  for (int i = 0; i < kFillColourCount; ++i) {
    const QString caption = i == 0 ? QStringLiteral("Select Fill Colour") : QString(" ");
    auto* panel = AddControl(new ColourPanel(caption, box), QStringLiteral("Colour%1").arg(i + 1));
    panel->clicked = [this, i] { panelClicked(i); };
    panel->setCursor(Qt::PointingHandCursor);
    if (i == 0) {
      panel->setMinimumHeight(24);
      colours->addWidget(panel, 0, 0, 1, 6);
    } else {
      panel->setFixedSize(24, 20);
      colours->addWidget(panel, 1 + (i - 1) / 7, (i - 1) % 7);
    }
    panels_[static_cast<std::size_t>(i)] = panel;
  }
  btnFillClr_ = AddControl(new QPushButton(QStringLiteral("..."), box), "btnFillClr");
  btnFillClr_->setToolTip(QStringLiteral("Select Fill Colour"));
  btnFillClr_->setFixedWidth(28);
  colours->addWidget(btnFillClr_, 0, 6);
  connect(btnFillClr_, &QPushButton::clicked, this, [this] { panelClicked(0); });
  fill->addLayout(colours, 1, 0, 1, 7);

  chbOutline_ = AddControl(new QCheckBox(QStringLiteral("Show Outline"), box), "chbOutline");
  fill->addWidget(chbOutline_, 2, 0, 1, 3);
  lblOpacity_ = AddControl(new QLabel(QStringLiteral("Opacity"), box), "lblOpacity");
  speFillOpacity_ = AddControl(new QSpinBox(box), "speFillOpacity");
  speFillOpacity_->setRange(1, 100);
  speFillOpacity_->setValue(100);
  lblPercent_ = AddControl(new QLabel(QStringLiteral("%"), box), "lblPercent");
  fill->addWidget(lblOpacity_, 2, 3);
  fill->addWidget(speFillOpacity_, 2, 4, 1, 2);
  fill->addWidget(lblPercent_, 2, 6);
  grid->addWidget(box, 6, 0, 1, 2);

  connect(chbSolidFill_, &QCheckBox::toggled, this, [this] { showFillControls(); });
  connect(chbSolidFill_, &QCheckBox::clicked, this, [this](bool on) { fillToggled(on); });
  connect(chbOutline_, &QCheckBox::clicked, this, [](bool on) {
    locals().FilOutLn = on ? 1 : 0;
    model::SaveBln("QvzrFilOutLn", on);
  });
}

void TfmSpaceProperties::buildWalls(QGridLayout* grid) {
  auto* walls = AddControl(new QGroupBox(QStringLiteral("Walls"), this), "gbWalls");
  auto* w = new QGridLayout(walls);
  rbWallSurface_ = AddControl(new QRadioButton(QStringLiteral("Define by Wall Surface"), walls),
                              "rbWallSurface");
  rbWallCenter_ =
      AddControl(new QRadioButton(QStringLiteral("Define by Wall Center"), walls), "rbWallCenter");
  const QString note =
      QStringLiteral("Note: you can toggle visibility of created polylines from the main menu");
  chbWallSurface_ = AddControl(
      new QCheckBox(QStringLiteral("Create polyline at Wall Surface"), walls), "chbWallSurface");
  chbWallCenter_ = AddControl(
      new QCheckBox(QStringLiteral("Create polyline at Wall Center"), walls), "chbWallCenter");
  chbWallSurface_->setToolTip(note);
  chbWallCenter_->setToolTip(note);
  auto* lblWallWidth =
      AddControl(new QLabel(QStringLiteral("Wall thickness"), walls), "lblWallWidth");
  dceWallWidth_ = AddControl(new TDcadNumericEdit(walls), QStringLiteral("dceWallWidth"));
  dceWallWidth_->SetNumberType(NumType::Distance);
  dceWallWidth_->SetAllowNegative(false);
  btnSaveWallSettings_ =
      AddControl(new QPushButton(QStringLiteral("Save Wall Settings as Default"), walls),
                 "btnSaveWallSettings");
  w->addWidget(rbWallSurface_, 0, 0, 1, 2);
  w->addWidget(rbWallCenter_, 1, 0, 1, 2);
  w->addWidget(chbWallSurface_, 2, 0, 1, 2);
  w->addWidget(chbWallCenter_, 3, 0, 1, 2);
  w->addWidget(lblWallWidth, 4, 0);
  w->addWidget(dceWallWidth_, 4, 1);
  w->addWidget(btnSaveWallSettings_, 5, 0, 1, 2);
  grid->addWidget(walls, 0, 0, 1, 2);
  connect(btnSaveWallSettings_, &QPushButton::clicked, this, [this] { saveWallSettings(); });

  lblLblLyr_ = AddControl(new QLabel(QStringLiteral("Label Layer"), this), "lblLblLyr");
  cbLblLyr_ = AddControl(new QComboBox(this), QStringLiteral("cbLblLyr"));
  cbLblLyr_->setEditable(true);
  cbLblLyr_->setInsertPolicy(QComboBox::NoInsert);
  lblLyrIx_ = AddControl(new QLabel(QStringLiteral("Label Lyr Suffix"), this), "lblLyrIx");
  edLyrIx_ = AddControl(new QLineEdit(this), QStringLiteral("edLyrIx"));
  grid->addWidget(lblLblLyr_, 1, 0);
  grid->addWidget(cbLblLyr_, 1, 1);
  grid->addWidget(lblLyrIx_, 2, 0);
  grid->addWidget(edLyrIx_, 2, 1);

  auto* fields = AddControl(new QGroupBox(QStringLiteral("User Fields"), this), "gbUserFields");
  auto* fieldsLayout = new QVBoxLayout(fields);
  sbCatUserFields_ = AddControl(new QScrollArea(fields), "sbCatUserFields");
  sbCatUserFields_->setWidgetResizable(true);
  sbCatUserFields_->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget(sbCatUserFields_);
  fieldGrid_ = new QGridLayout(inner);
  fieldGrid_->setContentsMargins(0, 0, 0, 0);
  fieldGrid_->setAlignment(Qt::AlignTop);
  sbCatUserFields_->setWidget(inner);
  fieldsLayout->addWidget(sbCatUserFields_);
  grid->addWidget(fields, 3, 0, 1, 2);
  grid->setRowStretch(3, 1);
}

void TfmSpaceProperties::fillNames(const std::string& name) {
  cbName_->clear();
  for (const std::string& n : processState().proposedNames.names()) cbName_->addItem(qs(n));
  cbName_->setEditText(qs(name));
}

void TfmSpaceProperties::fillCategories(const std::string& category) {
  const QSignalBlocker quiet(cbCategory_);
  cbCategory_->clear();
  if (const model::CategoryList* list = model::CurrentCategories())
    for (const model::CategoryDef& c : list->items) cbCategory_->addItem(qs(c.Standard.name));
  const int index = cbCategory_->findText(qs(category), Qt::MatchFixedString);
  if (index >= 0 && !category.empty()) cbCategory_->setCurrentIndex(index);
  cbCategory_->setEditText(qs(category));
}

void TfmSpaceProperties::fillLabelLayers() {
  const QString keep = cbLblLyr_->count() > 0 ? cbLblLyr_->currentText() : QString();
  cbLblLyr_->clear();
  if (keep.isEmpty()) {
    ShowLabelLayerChoice(*cbLblLyr_, *edLyrIx_);
    return;
  }
  FillLabelLayerList(*cbLblLyr_);
  cbLblLyr_->setEditText(keep);
}

void TfmSpaceProperties::buildUserFields(const std::vector<model::UserFieldValue>& values) {
  for (auto& [def, box] : fieldBoxes_) {
    delete Control(QStringLiteral("lblUF") + qs(def.tag));
    delete box;
  }
  fieldBoxes_.clear();
  const model::UserFieldDefList* defs = model::CurrentUserFields();
  if (!defs) return;
  int row = 0;
  for (const model::UserFieldDef& def : defs->items) {
    if (def.deleted) continue;
    QWidget* inner = sbCatUserFields_->widget();
    auto* label =
        AddControl(new QLabel(qs(def.desc), inner), QStringLiteral("lblUF") + qs(def.tag));
    auto* box = AddControl(new TDcadEdit(inner), QStringLiteral("dceUF") + qs(def.tag));
    box->SetNumberType(FieldEditKind(def.numeric));
    if (def.numeric == model::UserFieldType::str)
      LimitToBytes(box, static_cast<int>(model::kFieldTextMax));
    const auto given = std::find_if(values.begin(), values.end(), [&](const auto& v) {
      return QString::fromStdString(v.tag).compare(qs(def.tag), Qt::CaseInsensitive) == 0;
    });
    ShowFieldValue(*box, given != values.end() ? *given : model::DefaultValueOf(def));
    fieldGrid_->addWidget(label, row, 0);
    fieldGrid_->addWidget(box, row, 1);
    ++row;
    fieldBoxes_.emplace_back(def, box);
  }
}

void TfmSpaceProperties::LoadForNewSpace(bool proposeAsIs) {
  const MacroLocals& l = locals();
  existing_ = false;
  std::copy(std::begin(l.FillColours), std::end(l.FillColours), colours_.begin());
  opacityShown_ = HostHasFillOpacity();
  if (proposeAsIs) {
    edNumber_->setText(qs(dcal::str(l.NextNum)));
    fillNames(dcal::str(l.NextName));
  } else {
    edNumber_->setText(qs(model::NumberAfter(dcal::view(l.NextNum), l.NumInc)));
    fillNames(model::NumberAfter(dcal::view(l.NextName), l.NameInc));
  }
  fillCategories({});
  fillLabelLayers();

  dceWallWidth_->SetNumValue(l.WalWidth);
  (l.DefCntr ? rbWallCenter_ : rbWallSurface_)->setChecked(true);
  chbWallSurface_->setChecked(l.CrtSurf);
  chbWallCenter_->setChecked(l.CrtCent);

  chbSolidFill_->setChecked(l.PlnFill != 0);
  chbOutline_->setChecked(l.FilOutLn != 0);
  speFillOpacity_->setValue(opacityShown_ ? model::PercentFromOpacity(l.Opacity) : 100);

  const double zbase = host().zbase(), zhite = host().zhite();
  dcFloorZ_->SetNumValue(std::min(zbase, zhite));
  ceiling_->SelectType(model::CeilingTypes::flat);
  ceiling_->SetHeights(std::fabs(zhite - zbase));

  std::vector<model::UserFieldValue> defaults;
  buildUserFields(defaults);
  showColours();
  showFillControls();
}

void TfmSpaceProperties::LoadForSpace(entity& space) {
  const MacroLocals& l = locals();
  existing_ = true;
  std::copy(std::begin(l.FillColours), std::end(l.FillColours), colours_.begin());
  opacityShown_ = HostHasFillOpacity();
  model::StandardAtr rec{};
  const bool isSpace = model::ReadSpaceAtr(space, rec);
  edNumber_->setText(isSpace ? qs(dcal::view(rec.Num)) : QString());
  fillNames(isSpace ? dcal::str(rec.Name) : std::string());
  fillCategories(isSpace ? dcal::str(rec.Category) : std::string());

  const bool fromModel = isSpace && model::FlagSet(rec.Flags, model::space_flag::CeilingFromModel);
  ceiling_->SelectType(fromModel ? model::CeilingTypes::Custom : model::CeilingTypes::flat);
  dcFloorZ_->SetNumValue(space.u.pln.base);
  ceiling_->SetHeights(space.u.pln.hite - space.u.pln.base);

  dceWallWidth_->SetNumValue(isSpace ? rec.WallThick : 0.0);
  const bool atSurface = isSpace && model::FlagSet(rec.Flags, model::space_flag::AtWallSurface);
  (atSurface ? rbWallSurface_ : rbWallCenter_)->setChecked(true);
  chbWallSurface_->setChecked(l.CrtSurf);
  chbWallCenter_->setChecked(l.CrtCent);
  for (QWidget* w :
       std::initializer_list<QWidget*>{dceWallWidth_, rbWallSurface_, rbWallCenter_,
                                       chbWallSurface_, chbWallCenter_, btnSaveWallSettings_})
    w->setEnabled(false);
  btnSaveWallSettings_->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{lblLblLyr_, cbLblLyr_, lblLyrIx_, edLyrIx_})
    w->hide();

  if (const std::optional<model::SpaceFill> fill = model::ReadSpaceFill(space)) {
    chbSolidFill_->setChecked(true);
    model::PutColourFirst(colours_, fill->colour);
    chbOutline_->setChecked(fill->outline);
    speFillOpacity_->setValue(opacityShown_ ? model::PercentFromOpacity(fill->opacity) : 100);
  } else {
    chbSolidFill_->setChecked(false);
    chbOutline_->setChecked(l.FilOutLn != 0);
    speFillOpacity_->setValue(opacityShown_ ? model::PercentFromOpacity(l.Opacity) : 100);
  }

  std::vector<model::UserFieldValue> values;
  if (const model::UserFieldDefList* defs = model::CurrentUserFields())
    for (const model::UserFieldDef& def : defs->items)
      if (!def.deleted)
        if (auto v = model::ReadSpaceFieldValue(space, def)) values.push_back(*v);
  buildUserFields(values);
  showColours();
  showFillControls();
}

void TfmSpaceProperties::categoryChosen() {
  if (!chbCatDflt_->isChecked()) return;
  model::CategoryList* list = model::CurrentCategories();
  if (!list) return;
  const int index = model::FindCategoryByName(*list, cut(cbCategory_->currentText(), 255));
  if (index < 0) return;
  const model::CategoryDef& cat = list->items[static_cast<std::size_t>(index)];
  chbSolidFill_->setChecked(cat.Standard.DoFill);
  if (cat.Standard.DoFill) {
    colourFirst(cat.Standard.FillColor);
    storeColours();
    if (opacityShown_)
      speFillOpacity_->setValue(model::PercentFromOpacity(cat.Standard.FillOpacity));
  }
  if (cat.Standard.CeilingType == model::CeilingTypes::Custom) {
    ceiling_->SelectType(model::CeilingTypes::Custom);
  } else {
    ceiling_->SelectType(model::CeilingTypes::flat);
    ceiling_->SetHeights(cat.Standard.UseZHt ? host().zhite() - host().zbase()
                                             : cat.Standard.Height1);
  }
  for (auto& [def, box] : fieldBoxes_) ShowFieldValue(*box, model::CategoryValueFor(&cat, def));
}

void TfmSpaceProperties::colourFirst(std::int32_t colour) {
  model::PutColourFirst(colours_, colour);
  showColours();
}

void TfmSpaceProperties::showColours() {
  const bool fill = chbSolidFill_->isChecked();
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    std::int32_t c = colours_[i];
    if (i == 0 && c == 0) c = currentHostColour();
    if (c != 0) panels_[i]->Paint(HostScreenColour(c));
    panels_[i]->setVisible(fill && (i == 0 || colours_[i] != 0));
  }
  btnFillClr_->setVisible(fill);
}

void TfmSpaceProperties::showFillControls() {
  const bool fill = chbSolidFill_->isChecked();
  showColours();
  chbOutline_->setVisible(fill);
  for (QWidget* w : std::initializer_list<QWidget*>{lblOpacity_, speFillOpacity_, lblPercent_})
    w->setVisible(fill && opacityShown_);
}

void TfmSpaceProperties::fillToggled(bool on) {
  locals().PlnFill = on ? 1 : 0;
  model::SaveBln("QvzrPlnFill", on);
}

void TfmSpaceProperties::panelClicked(int index) {
  chbSolidFill_->setChecked(true);
  if (index == 0) {
    const std::int32_t start = colours_[0] != 0 ? colours_[0] : currentHostColour();
    std::int32_t chosen = 0;
    if (locals().CustomFillColours) {
      QColorDialog picker(HostScreenColour(start), this);
      picker.setObjectName(QStringLiteral("ColorDialog"));
      picker.setOption(QColorDialog::DontUseNativeDialog);
      if (ShowModal(picker) == QDialog::Accepted) {
        const QColor c = picker.currentColor();
        chosen = host().RGBtoDCADRGB(static_cast<std::uint8_t>(c.red()),
                                     static_cast<std::uint8_t>(c.green()),
                                     static_cast<std::uint8_t>(c.blue()));
      }
    } else {
      chosen = host().GetColorIndex(start);
    }
    if (chosen <= 0) return;
    colourFirst(chosen);
  } else {
    colourFirst(colours_[static_cast<std::size_t>(index)]);
  }
  storeColours();
}

void TfmSpaceProperties::storeColours() {
  model::SaveRecentColours(colours_);
  std::copy(colours_.begin(), colours_.end(), std::begin(locals().FillColours));
}

void TfmSpaceProperties::saveWallSettings() {
  MacroLocals& l = locals();
  l.DefCntr = rbWallCenter_->isChecked();
  l.CrtSurf = chbWallSurface_->isChecked();
  l.CrtCent = chbWallCenter_->isChecked();
  l.WalWidth = dceWallWidth_->NumValue();
  model::SaveBln("QvzrDefCntr", l.DefCntr);
  model::SaveBln("QvzrCrtSurf", l.CrtSurf);
  model::SaveBln("QvzrCrtCent", l.CrtCent);
  model::SaveRl("QvzrWalWidth", l.WalWidth, false);
}

bool TfmSpaceProperties::typedValuesReadable() {
  std::vector<std::pair<QString, DcadEditBase*>> boxes = {
      {QStringLiteral("Floor Z"), dcFloorZ_},
      {QStringLiteral("Ceiling Height"), ceiling_->HeightBox()},
      {QStringLiteral("Wall thickness"), dceWallWidth_}};
  for (auto& [def, box] : fieldBoxes_) boxes.emplace_back(qs(def.desc), box);
  for (auto& [caption, box] : boxes) {
    if (!box->isEnabled() || box->valid()) continue;
    ShowErrorBox("\"" + box->text().toStdString() + "\" is not a valid value for " +
                 caption.toStdString() + "." + platform::kLineBreak +
                 "Correct the box marked in red, or press Cancel.");
    box->setFocus();
    return false;
  }
  return true;
}

bool TfmSpaceProperties::requiredAnswered() {
  const MacroLocals& l = locals();
  const bool noName = isBlank(cbName_->currentText());
  const bool noNumber = isBlank(edNumber_->text());
  const std::string gap = std::string(platform::kLineBreak) + platform::kLineBreak;
  if (l.NameUsed && noName) {
    if (l.NumberUsed && noNumber)
      return AskYesNo("Room Name and Number are required for room labels or reports" + gap +
                      "Do you wish to continue with a blank Room Name and Number?");
    return AskYesNo("Room Name is required for room labels or reports" + gap +
                    "Do you wish to continue with a blank Room Name?");
  }
  if (l.NumberUsed && noNumber)
    return AskYesNo("Room Number is required for room labels or reports" + gap +
                    "Do you wish to continue with a blank Room Number?");
  return true;
}

void TfmSpaceProperties::putNameFirst(const std::string& name) {
  ProposedNames& names = processState().proposedNames;
  if (!names.moveToTop(name)) return;
  const std::string path = dcal::str(locals().NamesFile);
  if (path.empty()) return;
  std::string why;
  if (!names.save(path, &why))
    ShowErrorBox("The list of room names could not be saved to " + path + ": " + why +
                 platform::kLineBreak + "The file is left as it was.");
}

void TfmSpaceProperties::accept() {
  if (!typedValuesReadable() || !requiredAnswered()) return;
  MacroLocals& l = locals();
  const SpacePropertyValues v = Values();
  model::SettingsBatch batch;
  if (!isBlank(qs(v.name))) putNameFirst(v.name);
  if (!existing_) model::SaveLabelLayerChoice(ReadLabelLayerChoice(*cbLblLyr_, *edLyrIx_));
  l.Opacity = model::OpacityFromPercent(v.opacityPercent);
  model::SaveInt("QvzrOpacity", l.Opacity);
  dcal::assign(l.NextNum, v.number);
  dcal::assign(l.NextName, v.name);
  std::copy(colours_.begin(), colours_.end(), std::begin(l.FillColours));
  if (model::CategoryList* list = model::CurrentCategories();
      list && !isBlank(qs(v.category)) && model::FindCategoryByName(*list, v.category) < 0) {
    model::CreateCategoryFromCeiling(*list, v.category, v.fill, v.colour, nullptr,
                                     v.opacityPercent);
    model::SaveUpdatedCategories(*list);
  }
  QDialog::accept();
}

SpacePropertyValues TfmSpaceProperties::Values() {
  SpacePropertyValues v;
  v.number = cut(edNumber_->text(), model::kSpaceNumberMax);
  v.name = cut(cbName_->currentText(), model::kSpaceNameMax);
  v.category = cut(cbCategory_->currentText(), model::kSpaceCategoryMax);
  v.floorZ = dcFloorZ_->NumValue();
  v.ceiling = ceiling_->Choice();
  v.wallWidth = dceWallWidth_->NumValue();
  v.atWallSurface = rbWallSurface_->isChecked();
  v.createAtSurface = chbWallSurface_->isChecked();
  v.createAtCentre = chbWallCenter_->isChecked();
  v.fill = chbSolidFill_->isChecked();
  v.colour = colours_[0] != 0 ? colours_[0] : currentHostColour();
  v.outline = chbOutline_->isChecked();
  v.opacityPercent = opacityShown_ ? speFillOpacity_->value() : 100;
  for (auto& [def, box] : fieldBoxes_) v.fields.push_back(FieldValueOf(*box, def));
  return v;
}

std::optional<SpacePropertyValues> AskNewSpaceProperties(bool proposeAsIs) {
  if (!EnsureApplication()) return std::nullopt;
  TfmSpaceProperties dlg;
  dlg.LoadForNewSpace(proposeAsIs);
  if (dlg.RunModal() != QDialog::Accepted) return std::nullopt;
  return dlg.Values();
}

bool EditSpaceProperties(entity& space) {
  if (!EnsureApplication()) return false;
  SpacePropertyValues v;
  {
    TfmSpaceProperties dlg;
    dlg.LoadForSpace(space);
    if (dlg.RunModal() != QDialog::Accepted) return false;
    v = dlg.Values();
  }
  return model::ApplySpaceProperties(space, v);
}

}  // namespace arvena::ui
