/*
 * Builds and runs one row of text-style controls. The constructor creates the widgets under names
 * ending in the style number and couples the two views of slant and of weight, a numeric box and a
 * two-item list, so that a choice in one reaches the other. Load fills the row from the stored
 * style, UnreadableBox finds a number that does not read, and Save writes the result back. The
 * italic and bold lists are not saved themselves: the slant and weight boxes hold the values even
 * while hidden.
 */
#include "macro/ui/text_style_row.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <numbers>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/labels/label_style.h"
#include "macro/model/settings.h"
#include "macro/reports/report_table.h"
#include "macro/ui/colour_panel.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/dialog_base.h"

namespace arvena::ui {
namespace {

constexpr int kFirstReportStyle = 6;
constexpr int kLastLabelLineWithSpaceBelow = 4;
constexpr double kItalicSlant = std::numbers::pi / 12.0;  // 15 degrees
constexpr int kBoldWeight = 3;

QString name(const char* stem, int n) {
  return QString::fromLatin1(stem) + QString::number(n);
}

// Builds a settings key around the style number: "QvzrSl", 3 and "Asp" give "QvzrSl3Asp"; without
// a field, "QvzrSpAbv" and 7 give "QvzrSpAbv7".
std::string setting(const char* stem, int n, const char* field = "") {
  return std::string(stem) + std::to_string(n) + field;
}

TDcadNumericEdit* numberBox(DialogBase& dialog, QWidget* parent, const QString& boxName,
                            NumType type) {
  auto* box = dialog.AddControl(new TDcadNumericEdit(parent), boxName);
  box->SetNumberType(type);
  box->SetAllowNegative(false);
  box->setMinimumWidth(48);
  return box;
}

// Index 0 is Regular and index 1 the second entry; the handlers and Load rely on that order,
// whatever the captions say.
QComboBox* twoItemList(DialogBase& dialog, QWidget* parent, const QString& listName,
                       const char* second, int secondLabel) {
  auto* list = dialog.AddControl(new QComboBox(parent), listName);
  list->addItems({QStringLiteral("Regular"), QString::fromLatin1(second)});
  dialog.ItemCaptionsFromLabels(list, {214, secondLabel});
  return list;
}

}  // namespace

TextStyleRow::TextStyleRow(DialogBase& dialog, int style, QWidget* parent, QGridLayout& grid,
                           int row)
    : QObject(parent), style_(style) {
  // Report rows take other control names for font, height, aspect and colour: style 3 has
  // "dcnHeight3", style 7 "dcnRptHght7". The remaining names share one stem, as the number already
  // tells the rows apart.
  const bool report = style >= kFirstReportStyle;
  font_ = dialog.AddControl(new QComboBox(parent), name(report ? "cbRptFont" : "cbLblFont", style));
  font_->setMinimumContentsLength(8);
  font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  height_ = numberBox(dialog, parent, name(report ? "dcnRptHght" : "dcnHeight", style),
                      NumType::Distance);
  aspect_ = numberBox(dialog, parent, name(report ? "dcnRptAspect" : "dcnAspect", style),
                      NumType::DecimalNum);
  slant_ = numberBox(dialog, parent, name("dcnSlant", style), NumType::DegMinSec);
  italic_ = twoItemList(dialog, parent, name("cbItalic", style), "Italic", 215);
  weight_ = numberBox(dialog, parent, name("dcnWeight", style), NumType::IntegerNum);
  bold_ = twoItemList(dialog, parent, name("cbBold", style), "Bold", 216);
  colourPanel_ =
      dialog.AddControl(new QPushButton(parent), name(report ? "pRptClr" : "pnlLblColour", style));
  // Boxes a style lacks stay null, so later code tests the pointer before using it.
  if (report) above_ = numberBox(dialog, parent, name("dcnSpaceAbove", style), NumType::DecimalNum);
  if (report || style <= kLastLabelLineWithSpaceBelow)
    below_ = numberBox(dialog, parent, name("dcnSpaceBelow", style), NumType::DecimalNum);

  // The slant and italic share a column, as do the weight and bold: one of each pair is shown.
  int column = 1;
  grid.addWidget(font_, row, column++);
  grid.addWidget(height_, row, column++);
  grid.addWidget(aspect_, row, column++);
  grid.addWidget(slant_, row, column);
  grid.addWidget(italic_, row, column++);
  grid.addWidget(weight_, row, column);
  grid.addWidget(bold_, row, column++);
  grid.addWidget(colourPanel_, row, column++);
  // The colour button sits in column 6. A report row puts the space above in 7 and the space below
  // in 8; a label line has its space below in 7.
  if (report) grid.addWidget(above_, row, column);
  if (report) ++column;
  if (below_) grid.addWidget(below_, row, column);

  connect(font_, &QComboBox::currentIndexChanged, this, [this] { fontChosen(); });
  // The activated signal comes only from a choice by the user, so the setCurrentIndex calls
  // elsewhere do not overwrite the number: a stored slant of 0.1 shows as Italic and stays 0.1.
  connect(italic_, &QComboBox::activated, this,
          [this](int i) { slant_->SetNumValue(i == 1 ? kItalicSlant : 0.0); });
  connect(bold_, &QComboBox::activated, this,
          [this](int i) { weight_->setText(QString::number(i == 1 ? kBoldWeight : 1)); });
  // The way back from number to list: a slant above 0 counts as italic, a weight above 1 as bold.
  // Text that does not read leaves the list as it was.
  connect(slant_, &QLineEdit::editingFinished, this, [this] {
    if (slant_->valid()) italic_->setCurrentIndex(slant_->NumValue() > 0.0 ? 1 : 0);
  });
  connect(weight_, &QLineEdit::editingFinished, this, [this] {
    if (weight_->valid()) bold_->setCurrentIndex(weight_->IntValue() > 1 ? 1 : 0);
  });
  connect(colourPanel_, &QPushButton::clicked, this, [this] { pickColour(); });
}

void TextStyleRow::Load(const QStringList& fonts) {
  const labels::LabelTextStyle s = labels::ReadLabelTextStyle(style_);
  height_->SetNumValue(s.size * labels::TextScaleFactor());
  aspect_->SetNumValue(s.aspect);
  slant_->SetNumValue(s.slant);
  weight_->SetIntValue(s.weight);
  italic_->setCurrentIndex(s.slant > 0.0 ? 1 : 0);
  bold_->setCurrentIndex(s.weight >= 2 ? 1 : 0);
  // Colour 0 is replaced by 1, here and in pickColour, so colour_ is not 0 after either.
  colour_ = s.colour != 0 ? s.colour : 1;
  paintColour();
  if (style_ >= kFirstReportStyle) {
    const reports::RowSpacing spacing =
        reports::RowSpacingFactors(static_cast<reports::RowType>(style_));
    above_->SetNumValue(spacing.above);
    below_->SetNumValue(spacing.below);
  } else if (below_) {
    below_->SetNumValue(labels::LineSpacingBelow(style_));
  }
  QString font = QString::fromStdString(s.font);
  // A style without a font falls back to the host's current one, if the host offers it. The
  // TrueType ending is then added because the list entries carry it and the search below wants an
  // exact match.
  if (font.isEmpty() && host().PGSavevar)
    font = QString::fromStdString(dcal::str(host().PGSavevar()->font));
  if (s.trueType) font += QLatin1String(kTrueTypeEntry);
  font_->clear();
  font_->addItems(fonts);
  // A font missing from the list gives index -1 and an empty text, which fontChosen treats as not
  // TrueType.
  font_->setCurrentIndex(font_->findText(font, Qt::MatchExactly));
  // Called directly because an empty font list changes no index and so sends no signal, which
  // would leave both controls of each pair showing.
  fontChosen();
}

void TextStyleRow::SetFonts(const QStringList& fonts) {
  const QString chosen = font_->currentText();
  // Without the blocker, clearing and refilling would run fontChosen on passing entries and switch
  // the visible controls to and fro.
  const QSignalBlocker quiet(font_);
  font_->clear();
  font_->addItems(fonts);
  font_->setCurrentIndex(font_->findText(chosen, Qt::MatchExactly));
}

void TextStyleRow::ScaleHeight(double factor) {
  if (height_->valid()) height_->SetNumValue(height_->NumValue() * factor);
}

void TextStyleRow::fontChosen() {
  const bool trueType = font_->currentText().contains(QLatin1String(kTrueTypeEntry));
  // Only visibility changes; the hidden boxes keep their values, so trying another font and going
  // back loses no slant or weight.
  italic_->setVisible(trueType);
  bold_->setVisible(trueType);
  slant_->setVisible(!trueType);
  weight_->setVisible(!trueType);
}

void TextStyleRow::paintColour() {
  PaintColourPanel(*colourPanel_, colour_);
}

void TextStyleRow::pickColour() {
  if (!host().GetColorIndex) return;
  const std::int32_t chosen = host().GetColorIndex(colour_);
  colour_ = chosen != 0 ? chosen : 1;
  paintColour();
}

// To be asked before Save, which reads the numbers without testing them. Hidden boxes are tested
// too, since Save writes them as well; absent ones are skipped.
TDcadNumericEdit* TextStyleRow::UnreadableBox(std::string* what) const {
  const std::pair<TDcadNumericEdit*, const char*> boxes[] = {
      {height_, "height"}, {aspect_, "aspect"},     {slant_, "slant"},
      {weight_, "weight"}, {above_, "space above"}, {below_, "space below"}};
  for (const auto& [box, field] : boxes) {
    if (!box || box->valid()) continue;
    if (what) *what = std::string("the ") + field + " of text style " + std::to_string(style_);
    return box;
  }
  return nullptr;
}

void TextStyleRow::Save() const {
  const int n = style_;
  model::SaveRl(setting("QvzrSl", n, "Sln"), slant_->NumValue());
  model::SaveRl(setting("QvzrSl", n, "Asp"), aspect_->NumValue());
  model::SaveInt(setting("QvzrSl", n, "Wgt"), weight_->IntValue());
  // The colour goes through its screen RGB value to the nearest palette index; a host without that
  // function gets colour_ stored unchanged.
  const QColor c = HostScreenColour(colour_);
  const std::int32_t palette =
      host().getNearestColorPalleteIndex
          ? host().getNearestColorPalleteIndex(static_cast<std::uint8_t>(c.red()),
                                               static_cast<std::uint8_t>(c.green()),
                                               static_cast<std::uint8_t>(c.blue()))
          : colour_;
  model::SaveInt(setting("QvzrSl", n, "Clr"), palette);
  model::SaveRl(setting("QvzrSl", n, "Siz"), height_->NumValue());
  model::SaveStr(setting("QvzrSl", n, "Font"), font_->currentText().toStdString());
  if (above_) model::SaveRl(setting("QvzrSpAbv", n), above_->NumValue());
  if (below_) model::SaveRl(setting("QvzrSpBlw", n), below_->NumValue());
}

}  // namespace arvena::ui
