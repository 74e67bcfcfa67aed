/*
 * Lets the user set how dimensions, areas, volumes and alternate areas are written for labels,
 * reports and the clipboard. The page makes one box per entry of the kind table, and the boxes
 * edit the caller's format records directly. A tab picks the record, show copies it into the
 * fields, and a change in a field goes back through store, which also renews the sample text.
 * While the fields are being filled, a flag keeps their signals from being taken for edits.
 * StoreShown is the last step, which picks up a size still being typed and reports one that does
 * not read.
 */
#include "macro/ui/units_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/message_files.h"
#include "macro/labels/current_format.h"
#include "macro/ui/byte_limit.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/dialog_base.h"

namespace arvena::ui {

// Drawing units in one square foot for scale types 0, 1, 2, 4 and 5, and in one square metre for
// any other value, 3 included. A foot is 384 units, and 384 * 384 = 147456.
double CustomAreaUnit(std::int32_t scaleType) {
  switch (scaleType) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
      return 147456.0;
    default:
      return 1587203.1744063488;
  }
}

// Follows the area function's choice by comparing with its exact literal: 384 cubed is 56623104.
// The Box constructor makes the same comparison to caption the size unit, so a change of that
// literal must be made in all three places.
double CustomVolumeUnit(std::int32_t scaleType) {
  return CustomAreaUnit(scaleType) == 147456.0 ? 56623104.0 : 1999626046.4961874;
}

namespace {

// The sample quantities the boxes write: 5 m, 12.5 m², 30 m³ in drawing units.
constexpr double kSampleLength = 5 * 1259.8425196850394;
constexpr double kSampleArea = 12.5 * 1587203.1744063488;
constexpr double kSampleVolume = 30 * 1999626046.4961874;

// Takes the text from the loaded labels and falls back to the built-in English one when the label
// has no entry.
QString caption(int label, const char* design) {
  const auto entry = PlainCaption(label);
  return QString::fromStdString(entry ? entry->label : std::string(design));
}

struct KindLayout {
  QuantityKind kind;
  const char* prefix;  // of the box's control names
  int title;           // label of the box title
  const char* designTitle;
  std::vector<std::pair<int, const char*>> units;  // the unit list without the markers
};

// The order matters twice. The position of a kind gives its place on the page, and the position of
// a unit gives its type number, because typeOf turns the list index into the type. The alternate
// areas have one extra entry in front, which typeOf and indexOf allow for.
const KindLayout kKinds[] = {
    {QuantityKind::Dimension,
     "Dim",
     245,
     "Dimensions",
     {{252, "Current Scale Type"},
      {253, "Feet/Inches (rounded)"},
      {254, "Decimal Feet"},
      {255, "Meters"},
      {256, "Centimeter"},
      {257, "Millimeter"},
      {258, "Custom"}}},
    {QuantityKind::Area,
     "Area",
     246,
     "Areas",
     {{259, "Square Feet"},
      {260, "Squares"},
      {261, "Acres"},
      {262, "Square Meter"},
      {263, "Hectares"},
      {258, "Custom"}}},
    {QuantityKind::Volume,
     "Vol",
     247,
     "Volumes",
     {{264, "Cubic  Feet"},
      {265, "Cubic Yards"},
      {266, "Litres"},
      {267, "Cubic Meters"},
      {258, "Custom"}}},
    {QuantityKind::AlternateArea,
     "WArea",
     248,
     "Alternate Areas",
     {{268, "Same as Main Areas setting"},
      {259, "Square Feet"},
      {260, "Squares"},
      {261, "Acres"},
      {262, "Square Meter"},
      {263, "Hectares"},
      {258, "Custom"}}},
};

// Areas and alternate areas share the area types, so both take the default branch.
std::uint8_t customType(QuantityKind k) {
  switch (k) {
    case QuantityKind::Dimension:
      return dimension_type::Custom;
    case QuantityKind::Volume:
      return volume_type::Custom;
    default:
      return area_type::Custom;
  }
}

// The first marker type of a kind: types from here on follow another record.
std::uint8_t firstMarker(QuantityKind k) {
  switch (k) {
    case QuantityKind::Dimension:
      return dimension_type::UseLabels;
    case QuantityKind::Volume:
      return volume_type::UseLabels;
    default:
      return area_type::UseLabels;
  }
}

// Which fields a type shows.
struct Panel {
  // panelOf fills these flags by position, so their order must not change on its own.
  bool size = false, round = false, display = false, places = false, fractions = false;
};

// A marker type shows no fields, since its settings come from another record. Among dimensions,
// feet and inches offer rounding only, while metres add the unit text and decimal places. A custom
// unit shows every field; the other area and volume types show all but the size.
Panel panelOf(QuantityKind k, std::uint8_t type) {
  if (type >= firstMarker(k)) return {};
  if (k == QuantityKind::Dimension) {
    if (type == dimension_type::CurrentScale) return {};
    if (type == dimension_type::FeetInches) return {false, true, false, false, false};
    if (type != dimension_type::Custom) return {false, true, true, true, false};
  }
  return {type == customType(k), true, true, true, true};
}

}  // namespace

// The box for one kind of quantity. It keeps references to its layout and to the caller's records,
// so both must outlive it; the layouts are static.
class UnitsPage::Box : public QGroupBox {
 public:
  Box(DialogBase& dialog, const KindLayout& layout, UnitFormats& formats, std::int32_t scaleType,
      QWidget* parent)
      : QGroupBox(parent), layout_(layout), formats_(formats), scaleType_(scaleType) {
    const QString p = QString::fromLatin1(layout.prefix);
    // Puts the prefix into the control name: "lbl%1Size" becomes "lblAreaSize" in the box for
    // areas.
    const auto name = [&p](const char* what) { return QString::fromLatin1(what).arg(p); };
    setTitle(caption(layout.title, layout.designTitle));
    tabs_ = dialog.AddControl(new QTabBar(this), name("tc%1Units"));
    for (const char* t : {"Labels", "Reports", "Clipboard"}) tabs_->addTab(QString::fromLatin1(t));
    dialog.ItemCaptionsFromLabels(tabs_, {249, 250, 251});
    type_ = dialog.AddControl(new QComboBox(this), name("cb%1Units"));

    sizeLabel_ = dialog.AddControl(new QLabel(caption(271, "Unit Size"), this), name("lbl%1Size"));
    size_ = dialog.AddControl(new TDcadNumericEdit(this), name("dce%1Size"));
    // A custom length is typed as a distance, so it needs no unit caption beside it; the other
    // kinds take a plain decimal with square or cubic feet or metres shown after it.
    size_->SetNumberType(layout.kind == QuantityKind::Dimension ? NumType::Distance
                                                                : NumType::DecimalNum);
    size_->SetAllowNegative(false);
    sizeUnit_ = dialog.AddControl(new QLabel(this), name("lbl%1SizeUnit"));
    const bool imperial = CustomAreaUnit(scaleType) == 147456.0;
    if (layout.kind == QuantityKind::Volume)
      sizeUnit_->setText(caption(imperial ? 26 : 27, imperial ? "cu ft" : "cu m"));
    else if (layout.kind != QuantityKind::Dimension)
      sizeUnit_->setText(caption(imperial ? 24 : 25, imperial ? "sq ft" : "sq m"));

    displayLabel_ =
        dialog.AddControl(new QLabel(caption(272, "Unit Display"), this), name("lbl%1Display"));
    display_ = dialog.AddControl(new QLineEdit(this), name("ed%1Display"));
    LimitToBytes(display_, 9);
    roundLabel_ = dialog.AddControl(new QLabel(caption(273, "Rounding"), this), name("lbl%1Round"));
    round_ = dialog.AddControl(new QComboBox(this), name("cb%1Round"));
    round_->addItems({QStringLiteral("Round Down"), QStringLiteral("Round to Nearest"),
                      QStringLiteral("Round Up")});
    dialog.ItemCaptionsFromLabels(round_, {277, 278, 279});
    fractLabel_ =
        dialog.AddControl(new QLabel(caption(274, "Fractions"), this), name("lbl%1Fract"));
    fract_ = dialog.AddControl(new QComboBox(this), name("cb%1Fract"));
    fract_->addItem(caption(280, "Decimal"));
    // The list index is the power of two in the denominator: index 3 is 1/8, and index 0 means
    // decimal. The record stores this index.
    for (int k = 1; k <= kMaxFractionPower; ++k)
      fract_->addItem(QStringLiteral("1/%1").arg(1 << k));
    placesLabel_ =
        dialog.AddControl(new QLabel(caption(275, "Decimal Places"), this), name("lbl%1DecPl"));
    places_ = dialog.AddControl(new QSpinBox(this), name("sp%1DecPl"));
    places_->setRange(0, kMaxDecimalPlaces);
    zeros_ = dialog.AddControl(
        new QCheckBox(caption(276, "Remove trailing zeros after decimal point"), this),
        name("chb%1RemZeros"));
    example_ = dialog.AddControl(new QLabel(this), name("lbl%1Example"));

    // Two columns of caption and field, so that the four boxes fit the smallest window two by two.
    auto* size = new QHBoxLayout;
    size->addWidget(size_);
    size->addWidget(sizeUnit_);
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(tabs_, 0, 0, 1, 4);
    g->addWidget(type_, 1, 0, 1, 2);
    g->addWidget(example_, 1, 2, 1, 2);
    g->addWidget(displayLabel_, 2, 0);
    g->addWidget(display_, 2, 1);
    g->addWidget(sizeLabel_, 2, 2);
    g->addLayout(size, 2, 3);
    g->addWidget(roundLabel_, 3, 0);
    g->addWidget(round_, 3, 1);
    g->addWidget(fractLabel_, 3, 2);
    g->addWidget(fract_, 3, 3);
    g->addWidget(placesLabel_, 4, 0);
    g->addWidget(places_, 4, 1);
    g->addWidget(zeros_, 5, 0, 1, 4);
    g->setRowStretch(6, 1);

    // Fills the fields before any signal is connected, starting with Labels, the tab a tab bar
    // selects by itself when its first tab is added.
    show(FormatTarget::Labels);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int t) {
      if (loading_) return;
      // Storing must come first, while shown_ still names the tab being left; show then moves it
      // on. A size that does not read is not kept, and the old one stays in the record.
      store();
      show(static_cast<FormatTarget>(t));
    });
    connect(type_, &QComboBox::currentIndexChanged, this, [this](int i) {
      // Index -1 means an emptied list, not a choice. The type is set before the rest because
      // store uses it to decide which fields to write.
      if (loading_ || i < 0) return;
      record().Type = typeOf(i);
      showPanel();
      store();
    });
    const auto changed = [this] {
      if (!loading_) store();
    };
    connect(size_, &QLineEdit::editingFinished, this, changed);
    connect(display_, &QLineEdit::textChanged, this, changed);
    connect(round_, &QComboBox::currentIndexChanged, this, changed);
    connect(places_, &QSpinBox::valueChanged, this, changed);
    connect(zeros_, &QCheckBox::toggled, this, changed);
    // Apart from storing, the choice between decimal and a fraction shows or hides the decimal
    // places.
    connect(fract_, &QComboBox::currentIndexChanged, this, [this] {
      if (loading_) return;
      showPanel();
      store();
    });
  }

  // Stores the shown fields into the shown record; false when the custom size does not read.
  bool store() {
    UnitFormat& r = record();
    // Only the fields the type shows are written, so the hidden ones keep what the record held.
    const Panel p = panelOf(layout_.kind, r.Type);
    bool ok = true;
    // Zero and unreadable text leave the old size in place and make the result false, yet the
    // remaining fields are still stored. With an imperial scale type, an area size of 10 is stored
    // as 1474560.
    if (p.size) {
      const double size = size_->NumValue();
      if (size_->valid() && size > 0)
        r.CusSz = size * sizeFactor();
      else
        ok = false;
    }
    if (p.round) r.Round = static_cast<std::uint8_t>(round_->currentIndex());
    // A custom unit has a text of its own in the record, apart from that of the standard units;
    // show reads them by the same rule.
    if (p.display) {
      const std::string text = display_->text().toStdString();
      if (p.size)
        dcal::assign(r.CusDp, text);
      else
        dcal::assign(r.UntDp, text);
    }
    if (p.places) {
      r.DecPl = static_cast<std::uint8_t>(places_->value());
      r.Rem0 = zeros_->isChecked();
    }
    if (p.fractions) r.Fract = static_cast<std::uint8_t>(fract_->currentIndex());
    showExample();
    return ok;
  }

  TDcadNumericEdit* SizeBox() const { return size_; }

 private:
  FormatTarget shown() const { return shown_; }
  // Looked up afresh on each call, so it follows the tab now shown.
  UnitFormat& record() { return formats_[unitFormatIndex(layout_.kind, shown_)]; }

  // Store multiplies by this and show divides by it, so the two must use the same factor. A length
  // is stored just as the box gives it.
  double sizeFactor() const {
    switch (layout_.kind) {
      case QuantityKind::Dimension:
        return 1.0;
      case QuantityKind::Volume:
        return CustomVolumeUnit(scaleType_);
      default:
        return CustomAreaUnit(scaleType_);
    }
  }

  bool alternate() const { return layout_.kind == QuantityKind::AlternateArea; }

  // List index and record type: the alternate list starts with "same as the main areas".
  std::uint8_t typeOf(int index) const {
    // The alternate list is shifted by one: Squares is index 2 there and index 1 among the main
    // areas, and both give type 1.
    if (!alternate()) return static_cast<std::uint8_t>(index);
    return index == 0 ? area_type::UseMainArea : static_cast<std::uint8_t>(index - 1);
  }
  int indexOf(std::uint8_t type) const {
    if (!alternate()) return type;
    return type == area_type::UseMainArea ? 0 : type + 1;
  }

  // Fills the unit list for a target and shows the record's fields.
  void show(FormatTarget target) {
    // Filling the widgets sends change signals. Without the flag, their handlers would store
    // half-filled fields into the record about to be shown.
    loading_ = true;
    shown_ = target;
    type_->clear();
    for (const auto& [label, design] : layout_.units) type_->addItem(caption(label, design));
    // A target may follow only those before it: reports can follow the labels, the clipboard
    // either of them, and the labels neither.
    if (target != FormatTarget::Labels) type_->addItem(caption(269, "Same as Labels"));
    if (target == FormatTarget::Clipboard) type_->addItem(caption(270, "Same as Reports"));
    const UnitFormat& r = formats_[unitFormatIndex(layout_.kind, target)];
    // A type this list has no entry for selects nothing rather than a wrong unit.
    type_->setCurrentIndex(indexOf(r.Type) < type_->count() ? indexOf(r.Type) : -1);
    const bool custom = r.Type == customType(layout_.kind);
    size_->SetNumValue(r.CusSz / sizeFactor());
    display_->setText(QString::fromStdString(dcal::str(custom ? r.CusDp : r.UntDp)));
    round_->setCurrentIndex(r.Round);
    places_->setValue(r.DecPl);
    zeros_->setChecked(r.Rem0);
    fract_->setCurrentIndex(r.Fract);
    loading_ = false;
    // Called here because the handlers that would do it stayed idle during loading.
    showPanel();
    showExample();
  }

  void showPanel() {
    // With nothing selected, index -1 wraps to 255 in the lists without a shift; panelOf takes
    // that for a marker, and all fields are hidden.
    const Panel p = panelOf(layout_.kind, typeOf(type_->currentIndex()));
    // Decimal places and trailing zeros mean nothing beside a fraction such as 1/8. For a type
    // without fractions the hidden list is ignored, so a leftover choice in it does not hide them.
    const bool decimal = fract_->currentIndex() == 0 || !p.fractions;
    for (QWidget* w : {static_cast<QWidget*>(sizeLabel_), static_cast<QWidget*>(size_),
                       static_cast<QWidget*>(sizeUnit_)})
      w->setVisible(p.size);
    roundLabel_->setVisible(p.round);
    round_->setVisible(p.round);
    displayLabel_->setVisible(p.display);
    display_->setVisible(p.display);
    fractLabel_->setVisible(p.fractions);
    fract_->setVisible(p.fractions);
    placesLabel_->setVisible(p.places && decimal);
    places_->setVisible(p.places && decimal);
    zeros_->setVisible(p.places && decimal);
  }

  void showExample() {
    // Starts from the current settings and swaps in the records being edited, so the sample
    // follows each change at once. The alternate flags are all set, whatever the settings say; the
    // main box formats its sample as a room area, the alternate box as a wall area of the same
    // size.
    labels::FormatContext ctx = labels::CurrentFormatContext();
    ctx.formats = labels::FormatTable(formats_);
    ctx.alternate = {true, true, true};
    labels::FormattedNumber n;
    switch (layout_.kind) {
      case QuantityKind::Dimension:
        n = labels::FormatDimension(ctx, shown(), kSampleLength);
        break;
      case QuantityKind::Area:
        n = labels::FormatArea(ctx, AreaKind::Room, shown(), kSampleArea);
        break;
      case QuantityKind::AlternateArea:
        n = labels::FormatArea(ctx, AreaKind::Wall, shown(), kSampleArea);
        break;
      case QuantityKind::Volume:
        n = labels::FormatVolume(ctx, shown(), kSampleVolume);
        break;
    }
    std::string text = n.number;
    // A label stacks a host-written inch fraction; the example shows it inline, without the mark.
    std::erase(text, labels::kFractionMark);
    if (!n.unit.empty()) text += " " + n.unit;
    example_->setText(QString::fromStdString(text));
  }

  const KindLayout& layout_;
  UnitFormats& formats_;
  std::int32_t scaleType_;
  // True only while show fills the widgets.
  bool loading_ = false;
  // Changed only by show, so until then store still writes to the earlier tab's record.
  FormatTarget shown_ = FormatTarget::Labels;
  QTabBar* tabs_ = nullptr;
  QComboBox* type_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
  TDcadNumericEdit* size_ = nullptr;
  QLabel* sizeUnit_ = nullptr;
  QLabel* displayLabel_ = nullptr;
  QLineEdit* display_ = nullptr;
  QLabel* roundLabel_ = nullptr;
  QComboBox* round_ = nullptr;
  QLabel* fractLabel_ = nullptr;
  QComboBox* fract_ = nullptr;
  QLabel* placesLabel_ = nullptr;
  QSpinBox* places_ = nullptr;
  QCheckBox* zeros_ = nullptr;
  QLabel* example_ = nullptr;
};

UnitsPage::UnitsPage(DialogBase& dialog, UnitFormats& formats, std::int32_t scaleType,
                     QWidget* parent)
    : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    // All boxes share the caller's records and write to them during editing. Index 3 goes to row
    // 1, column 1.
    boxes_[i] = dialog.AddControl(new Box(dialog, kKinds[i], formats, scaleType, this),
                                  QString::fromLatin1("gb%1Units").arg(kKinds[i].prefix));
    grid->addWidget(boxes_[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
  }
}

// Storing the visible tabs is enough, as leaving a tab stores its record. It stops at the first
// box whose size fails and gives the name of that size control, so the caller can point to it.
bool UnitsPage::StoreShown(std::string* badBox) {
  for (Box* b : boxes_) {
    if (b->store()) continue;
    if (badBox) *badBox = b->SizeBox()->objectName().toStdString();
    return false;
  }
  return true;
}

}  // namespace arvena::ui
