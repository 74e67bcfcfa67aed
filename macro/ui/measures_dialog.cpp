/*
 * Builds a read-only window of one space's measurements and fills it. The constructor lays out
 * empty named boxes, and Fill finds them again by those same names, so a box renamed in one place
 * must be renamed in the other. Fill also adds the rows whose number depends on the data, the user
 * fields and the Excel link. ShowSpaceDetails runs the whole sequence: read the record, measure
 * the polyline, fill the window, show it.
 */
#include "macro/ui/measures_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "contract/short_string.hpp"
#include "macro/excel/workbook_links.h"
#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/measure_space.h"
#include "macro/host/host_api.h"
#include "macro/labels/current_format.h"
#include "macro/labels/space_details.h"
#include "macro/labels/tags/space_tags.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/user_fields.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// A length in the host's own distance form.
QString hostDistance(double v) {
  // When the host supplies no conversion function, the bare number is shown instead.
  if (!host().cvdisst) return QString::number(v);
  str255 text{};
  host().cvdisst(v, &text);
  return q(dcal::str(text)).trimmed();
}

// Trimming removes the space left at the end when the format gives no unit.
QString lengthWithUnit(double v) {
  const labels::FormattedNumber n = labels::FormatDimension(FormatTarget::Clipboard, v);
  return q(n.number + " " + n.unit).trimmed();
}

QLineEdit* readOnlyBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setMinimumWidth(120);
  return e;
}

}  // namespace

TMeasures::TMeasures(QWidget* parent) : DialogBase(QStringLiteral("TMeasures"), parent) {
  setWindowTitle(QStringLiteral("Space Details"));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QGridLayout();
  // Captions sit in columns 0, 2 and 4 and boxes in 1, 3 and 5, so only the boxes take up spare
  // width.
  grid_->setColumnStretch(1, 1);
  grid_->setColumnStretch(3, 1);
  grid_->setColumnStretch(5, 1);
  layout->addLayout(grid_);

  int row = 0;
  box("edNumber", "Number", row++, 0);
  box("edName", "Name", row, 0);
  // Adding the box a second time moves it from its single cell to a span of five columns. The row
  // advances only here, so that caption and box stay on the same row.
  grid_->addWidget(Control("edName"), row++, 1, 1, 5);
  box("edCategory", "Category", row, 0);
  grid_->addWidget(Control("edCategory"), row++, 1, 1, 5);
  struct Measure {
    const char *name, *caption, *first, *firstCaption, *second;
  };
  const Measure measures[] = {
      {"edArea", "Area", "edGrossArea", "Gross", "edVoidArea"},
      {"edPerimeter", "Perimeter", "edOutlinePerim", "Outline", "edVoidPerim"},
      {"edVolume", "Volume", "edGrossVolume", "Gross", "edVoidVolume"},
      {"edPerimArea", "Perim Area", "edOutlinePerimArea", "Outline", "edVoidPerimArea"},
  };
  for (const Measure& m : measures) {
    box(m.name, m.caption, row, 0);
    box(m.first, m.firstCaption, row, 2);
    // The third pair advances the row, which puts a total and its two parts side by side at
    // columns 0, 2 and 4.
    box(m.second, "Voids", row++, 4);
  }
  box("edXSize", "X size", row, 0);
  box("edYSize", "Y size", row++, 2);
  box("edAngle", "Angle", row, 0);
  box("edWallThick", "Wall thick", row++, 2);
  box("edFloorZ", "Floor Z", row, 0);
  box("edCeilingHeight", "Ceiling Height", row++, 2);

  auto* custom = AddControl(new QScrollArea(this), QStringLiteral("sbCustom"));
  auto* customPage = new QWidget();
  custom_ = new QGridLayout(customPage);
  custom_->setContentsMargins(0, 0, 0, 0);
  custom_->setColumnStretch(1, 1);
  custom->setWidget(customPage);
  custom->setWidgetResizable(true);
  custom->setFrameShape(QFrame::NoFrame);
  layout->addWidget(custom);

  auto* excel = AddControl(new QGroupBox(QStringLiteral("Excel"), this), QStringLiteral("sbExcel"));
  excel_ = new QGridLayout(excel);
  excel_->setColumnStretch(1, 1);
  layout->addWidget(excel);

  auto* buttons = new QDialogButtonBox(this);
  AddControl(buttons->addButton(QDialogButtonBox::Close), QStringLiteral("btnClose"));
  // The Close button has the reject role, so pressing it arrives as rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QLineEdit* TMeasures::box(const QString& name, const QString& caption, int row, int column) {
  // The caption's name is the box's name with its first two letters replaced: edArea gives
  // lblArea. setPair derives it the same way to hide both together, so box names must keep a
  // two-letter prefix.
  auto* label = AddControl(new QLabel(caption, this), QStringLiteral("lbl") + name.mid(2));
  auto* edit = AddControl(readOnlyBox(this), name);
  label->setBuddy(edit);
  grid_->addWidget(label, row, column);
  grid_->addWidget(edit, row, column + 1);
  return edit;
}

QString TMeasures::Text(const QString& name) const {
  auto* edit = qobject_cast<QLineEdit*>(Control(name));
  return edit ? edit->text() : QString();
}

void TMeasures::setRow(const QString& name, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(name))) {
    edit->setText(text);
    // Putting the cursor at the start makes a text longer than the box show its beginning.
    edit->setCursorPosition(0);
  }
}

// A detail box and its caption are shown only when the box has something to show.
void TMeasures::setPair(const QString& name, const std::string& text) {
  setRow(name, q(text));
  const bool shown = !text.empty();
  Control(name)->setVisible(shown);
  Control(QStringLiteral("lbl") + name.mid(2))->setVisible(shown);
}

void TMeasures::Fill(entity& polyline, const model::StandardAtr& r, double direction) {
  setRow("edNumber", q(dcal::str(r.Num)));
  setRow("edName", q(dcal::str(r.Name)));
  setRow("edCategory", q(dcal::str(r.Category)));

  const labels::SpaceDetailTexts d = labels::SpaceDetails(r);
  // The positions in lines are fixed: 0 is area, 1 to 3 perimeter with outline and voids, 4
  // volume, 5 to 7 perimeter area with outline and voids. The gross and void parts of area and
  // volume come as separate members.
  setRow("edArea", q(d.lines[0]));
  setPair("edGrossArea", d.grossArea);
  setPair("edVoidArea", d.voidArea);
  setRow("edPerimeter", q(d.lines[1]));
  setPair("edOutlinePerim", d.lines[2]);
  setPair("edVoidPerim", d.lines[3]);
  setRow("edVolume", q(d.lines[4]));
  setPair("edGrossVolume", d.grossVolume);
  setPair("edVoidVolume", d.voidVolume);
  setRow("edPerimArea", q(d.lines[5]));
  setPair("edOutlinePerimArea", d.lines[6]);
  setPair("edVoidPerimArea", d.lines[7]);

  setRow("edXSize", lengthWithUnit(r.hdim));
  setRow("edYSize", lengthWithUnit(r.vdim));
  setRow("edAngle", q(labels::FormatAngle(direction)));
  // A thickness of zero or less gives an empty text, which hides the box and its caption.
  setPair("edWallThick", r.WallThick > 0 ? hostDistance(r.WallThick).toStdString() : "");
  // The pln part of the union is read only for an entpln entity; another type shows 0 for both
  // level and height. hite is the top level, not a height: base 100 and hite 340 give a ceiling
  // height of 240.
  const double base = polyline.enttype == entpln ? polyline.u.pln.base : 0.0;
  const double top = polyline.enttype == entpln ? polyline.u.pln.hite : 0.0;
  setRow("edFloorZ", hostDistance(base));
  setRow("edCeilingHeight", hostDistance(top - base));

  // One row per user field that is not deleted: the space's own value, else the default.
  const labels::FormatContext ctx = labels::CurrentFormatContext();
  labels::tags::SpaceFieldValues values(polyline, ctx, FormatTarget::Clipboard);
  int n = 0;
  if (const model::UserFieldDefList* fields = model::CurrentUserFields()) {
    for (const model::UserFieldDef& def : fields->items) {
      if (def.deleted) continue;
      // Counting only the fields kept leaves no gaps: with the second of three fields deleted, the
      // others become edCustom1 and edCustom2 in rows 0 and 1.
      ++n;
      // A field without a description is captioned with its tag.
      auto* label = AddControl(new QLabel(q(def.desc.empty() ? def.tag : def.desc), this),
                               QStringLiteral("lblCustom%1").arg(n));
      auto* edit = AddControl(readOnlyBox(this), QStringLiteral("edCustom%1").arg(n));
      edit->setText(q(values.ValueText(def.tag).value_or("")));
      edit->setCursorPosition(0);
      label->setBuddy(edit);
      custom_->addWidget(label, n - 1, 0);
      custom_->addWidget(edit, n - 1, 1);
    }
  }
  Control("sbCustom")->setVisible(n > 0);
  // The field titles line up with the captions above them.
  int captionWidth = 0;
  // Size hints serve here because the window has not been laid out yet. Cells without a widget are
  // skipped.
  for (int row = 0; row < grid_->rowCount(); ++row)
    if (QLayoutItem* item = grid_->itemAtPosition(row, 0); item && item->widget())
      captionWidth = std::max(captionWidth, item->widget()->sizeHint().width());
  custom_->setColumnMinimumWidth(0, captionWidth);

  const auto link = excel::ReadWorkbookLink(r.ExcelNdx);
  if (link) {
    auto* sheet = AddControl(readOnlyBox(this), QStringLiteral("edExcelSheet"));
    sheet->setText(q(excel::ShownWorkbookLink(*link)));
    sheet->setCursorPosition(0);
    auto* row = AddControl(readOnlyBox(this), QStringLiteral("edExcelRow"));
    // A row number of zero or less leaves the box empty, though the sheet is still shown.
    row->setText(r.ExcelRow > 0 ? QString::number(r.ExcelRow) : QString());
    excel_->addWidget(AddControl(new QLabel(QStringLiteral("Sheet"), this), "lblExcelSheet"), 0, 0);
    excel_->addWidget(sheet, 0, 1);
    excel_->addWidget(AddControl(new QLabel(QStringLiteral("Row"), this), "lblExcelRow"), 1, 0);
    excel_->addWidget(row, 1, 1);
  } else {
    excel_->addWidget(
        AddControl(new QLabel(QStringLiteral("Not linked to an Excel sheet"), this), "lblNoExcel"),
        0, 0);
  }
  // The size is fitted last, once rows have been added and empty pairs hidden.
  adjustSize();
}

// Returns false when the record cannot be read or no application can be had, and true once the
// window has been closed.
bool ShowSpaceDetails(entity& polyline) {
  model::StandardAtr record{};
  if (!model::ReadSpaceAtr(polyline, record)) return false;
  // Measuring must come before Fill, which takes its figures from this record.
  geometry::MeasureSpace(polyline, record);
  // Qt needs an application object before any widget is constructed, so this check precedes the
  // dialog.
  if (!EnsureApplication()) return false;
  TMeasures dlg;
  dlg.Fill(polyline, record, geometry::MainDirection(polyline));
  dlg.RunModal();
  return true;
}

}  // namespace arvena::ui
