// The Labels and Reports pages of the settings dialog and its Options menu: building, loading
// the stored values and writing them back.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/labels/label_size_rescale.h"
#include "macro/labels/label_style.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/labels/tags/name_number_tags.h"
#include "macro/model/label_layer_option.h"
#include "macro/model/settings.h"
#include "macro/model/space_flags.h"
#include "macro/model/user_fields.h"
#include "macro/reports/do_report.h"
#include "macro/reports/report_rows.h"
#include "macro/reports/report_table.h"
#include "macro/ui/byte_limit.h"
#include "macro/ui/colour_panel.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/macro_settings_dialog.h"
#include "macro/ui/tag_panel.h"
#include "macro/ui/text_style_row.h"

namespace arvena::ui {
namespace {

using reports::RowType;

constexpr int kLabelLines = 5;
// Styles are numbered from 1: 1 to 5 are the label lines, 6 to 11 the report rows, and kStyleCount
// is the last number, not the number of report styles. styles_ holds style n at n - 1.
constexpr int kFirstReportStyle = 6;
constexpr int kStyleCount = 11;
constexpr int kColumns = reports::kColumnCount;
constexpr int kTitleAlignPos = 10;  // 0-based positions in the alignment string
constexpr int kSubHeadingAlignPos = 11;
constexpr int kCurrentLayerMessage = 85;
constexpr int kColumnInUseMessage = 124;
constexpr int kFractionKnockoutMessage = 36;
constexpr int kLineColourLabel = 243;

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// The alignment lists: "Align Left", "Align Center", "Align Right".
QComboBox* alignList(DialogBase& dialog, QWidget* parent, const QString& name) {
  auto* list = dialog.AddControl(new QComboBox(parent), name);
  list->addItems({QStringLiteral("Align Left"), QStringLiteral("Align Center"),
                  QStringLiteral("Align Right")});
  return list;
}

// A letter other than C or R counts as left, so a damaged or blank entry still gives a usable list
// index. alignLetter goes the other way, and also answers L for an index of -1, which a list
// without a selection has.
int alignIndex(char letter) {
  return letter == 'C' ? 1 : letter == 'R' ? 2 : 0;
}

char alignLetter(int index) {
  return index == 1 ? 'C' : index == 2 ? 'R' : 'L';
}

// The parentheses matter: | binds tighter than ?:, so without them the vertical centring would be
// joined to the left alignment alone.
Qt::Alignment textAlignment(int index) {
  return (index == 1   ? Qt::AlignHCenter
          : index == 2 ? Qt::AlignRight
                       : Qt::AlignLeft) |
         Qt::AlignVCenter;
}

QLabel* heading(DialogBase& dialog, QWidget* parent, const QString& name, const QString& text,
                int label) {
  auto* l = dialog.AddControl(new QLabel(text, parent), name);
  dialog.CaptionFromLabel(l, label);
  return l;
}

// A page whose content scrolls when the window is smaller than it.
QWidget* scrolledPage(QTabWidget* tabs, QWidget* content) {
  auto* area = new QScrollArea(tabs);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  // The scroll area takes ownership of the content, which the builders create without a parent. Qt
  // wants the content's layout in place before this call, or the content may not show, so build
  // the page first and wrap it last.
  area->setWidget(content);
  return area;
}

// The SHX fonts: the *.shx files of the host's font folder, without the extension.
QStringList shxFonts() {
  QStringList out;
  const QDir folder(qs(HostPath(path_symbols)));
  // QDir name filters ignore case by default, so ROMANS.SHX is found as well as romans.shx.
  // Cutting the last four characters leaves ROMANS or romans.
  for (const QString& file :
       folder.entryList({QStringLiteral("*.shx")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    out << file.left(file.size() - 4);
  return out;
}

QStringList trueTypeFonts() {
  QStringList out;
  // Families starting with @ are the Windows variants for vertical text and are left out. The
  // suffix kTrueTypeEntry tells these entries from the SHX fonts in a mixed list.
  for (const QString& family : QFontDatabase::families())
    if (!family.contains(QLatin1Char('@'))) out << family + QLatin1String(kTrueTypeEntry);
  return out;
}

}  // namespace

// ---- Options menu ----

void TfmMacroSettings::buildOptionsMenu(QMenuBar* bar) {
  auto* options = bar->addMenu(QStringLiteral("&Options"));
  options->setObjectName(QStringLiteral("Options1"));
  auto* order = options->addMenu(QStringLiteral("Font Order"));
  order->setObjectName(QStringLiteral("FontOrder1"));
  ttfFirst_ = order->addAction(QStringLiteral("TTF fonts first"));
  ttfFirst_->setObjectName(QStringLiteral("TTFfirst"));
  shxFirst_ = order->addAction(QStringLiteral("SHX fonts first"));
  shxFirst_->setObjectName(QStringLiteral("SHXfirst"));
  customFillColours_ = options->addAction(QStringLiteral("Custom Fill Colours"));
  customFillColours_->setObjectName(QStringLiteral("CustomFillColours1"));
  // The two order actions are not in an exclusive group, because having neither checked is a state
  // of its own: fontList then mixes both kinds by name. fontOrderChosen keeps them from both being
  // checked.
  for (QAction* a : {ttfFirst_, shxFirst_, customFillColours_}) a->setCheckable(true);
  // When the label has no entry, the English text given at creation stays. Menus and actions set
  // their text through different methods, hence the two casts.
  const auto caption = [](QObject* o, int label) {
    const std::optional<LabelEntry> e = PlainCaption(label);
    if (!e) return;
    if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(qs(e->label));
    if (auto* a = qobject_cast<QAction*>(o)) a->setText(qs(e->label));
  };
  caption(options, 110);
  caption(order, 179);
  caption(ttfFirst_, 180);
  caption(shxFirst_, 181);
  caption(customFillColours_, 126);
  connect(ttfFirst_, &QAction::triggered, this, [this] { fontOrderChosen(ttfFirst_); });
  connect(shxFirst_, &QAction::triggered, this, [this] { fontOrderChosen(shxFirst_); });
  // Takes effect on the click; it does not wait for saveTextPages.
  connect(customFillColours_, &QAction::triggered, this, [this](bool on) {
    locals().CustomFillColours = on;
    model::UpdateSpaceFlags(locals());
  });
}

// The order follows the two menu actions, so their checks must be set before this is called.
// TrueType first and SHX first keep each kind together; with neither checked, all names are sorted
// into one list regardless of case.
QStringList TfmMacroSettings::fontList() const {
  const QStringList ttf = trueTypeFonts();
  const QStringList shx = shxFonts();
  if (ttfFirst_->isChecked()) return ttf + shx;
  if (shxFirst_->isChecked()) return shx + ttf;
  QStringList all = shx + ttf;
  all.sort(Qt::CaseInsensitive);
  return all;
}

// Qt has already flipped the chosen action when triggered arrives. Choosing the one that was
// checked therefore turns it off, leaves both off and gives the mixed list; choosing the unchecked
// one turns the other off. setChecked does not emit triggered, so this does not call itself. The
// choice is stored at once, and each style row is given the list in its new order.
void TfmMacroSettings::fontOrderChosen(QAction* chosen) {
  QAction* other = chosen == ttfFirst_ ? shxFirst_ : ttfFirst_;
  if (chosen->isChecked()) other->setChecked(false);
  model::IniSaveBln("Qvzr_TtfFrst", ttfFirst_->isChecked());
  model::IniSaveBln("Qvzr_ShxFrst", shxFirst_->isChecked());
  const QStringList fonts = fontList();
  for (TextStyleRow* row : styles_) row->SetFonts(fonts);
}

// ---- Labels page ----

void TfmMacroSettings::buildLabelsPage() {
  auto* content = new QWidget;
  auto* grid = new QGridLayout;

  // These two share the parent content and so exclude each other; the knockout buttons have their
  // own group box as parent and form a separate choice.
  rbLabelText_ = AddControl(new QRadioButton(QStringLiteral("Specify Label Text"), content),
                            QStringLiteral("rbLabelText"));
  rbLabelSymbol_ = AddControl(new QRadioButton(QStringLiteral("Labels from Symbol"), content),
                              QStringLiteral("rbLabelSymbol"));
  auto* lblSymbolFile =
      heading(*this, content, QStringLiteral("lblSymbolFile"), QStringLiteral("Symbol File"), 313);
  edSymFileName_ = AddControl(new QLineEdit(content), QStringLiteral("edSymFileName"));
  auto* source = new QHBoxLayout;
  source->addWidget(rbLabelText_);
  source->addWidget(rbLabelSymbol_);
  source->addWidget(lblSymbolFile);
  source->addWidget(edSymFileName_, 1);
  CaptionFromLabel(rbLabelText_, 197);
  CaptionFromLabel(rbLabelSymbol_, 198);

  const std::pair<const char*, int> headings[] = {
      {"Text Pattern", 206}, {"Font", 207},   {"Height", 208}, {"Aspect", 209},
      {"Slant", 210},        {"Weight", 211}, {"Colour", 212}, {"Space Below", 213}};
  int column = 0;
  for (const auto& [text, label] : headings) {
    grid->addWidget(heading(*this, content, QStringLiteral("lblLblHead%1").arg(column + 1),
                            QString::fromLatin1(text), label),
                    0, column);
    ++column;
  }
  // Row 0 of the grid holds the headings, so line n sits in row n, while the arrays hold it at n -
  // 1. Line n also uses text style n. patternBoxes_ must exist before this runs, and so must be
  // created before the pages are built.
  for (int n = 1; n <= kLabelLines; ++n) {
    auto* pattern = AddControl(new QLineEdit(content), QStringLiteral("edLblPtn%1").arg(n));
    LimitToBytes(pattern, 255);
    pattern->setMinimumWidth(110);
    grid->addWidget(pattern, n, 0);
    edLblPtn_[static_cast<std::size_t>(n - 1)] = pattern;
    patternBoxes_->AddBox(pattern, PatternKind::LabelLine);
    styles_[static_cast<std::size_t>(n - 1)] = new TextStyleRow(*this, n, content, *grid, n);
  }

  grid->setColumnStretch(0, 1);

  auto* options = new QHBoxLayout;
  auto* lblAlignment =
      heading(*this, content, QStringLiteral("lblAlignment"), QStringLiteral("Alignment"), 201);
  cbLblAlignment_ = AddControl(new QComboBox(content), QStringLiteral("cbLblAlignment"));
  cbLblAlignment_->addItems(
      {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
  ItemCaptionsFromLabels(cbLblAlignment_, {202, 203, 204});
  chbLblAllCaps_ = AddControl(new QCheckBox(QStringLiteral("All Caps"), content),
                              QStringLiteral("chbLblAllCaps"));
  chbTxtScaleLbl_ = AddControl(new QCheckBox(QStringLiteral("Text Scale"), content),
                               QStringLiteral("chbTxtScaleLbl"));
  chbAutoPlace_ = AddControl(new QCheckBox(QStringLiteral("Automatic Placement"), content),
                             QStringLiteral("chbAutoPlace"));
  CaptionFromLabel(chbLblAllCaps_, 200);
  CaptionFromLabel(chbTxtScaleLbl_, 205);
  CaptionFromLabel(chbAutoPlace_, 199);
  // The list type is spelled out because the pointers are of different classes and a plain braced
  // list would not compile.
  for (QWidget* w : std::initializer_list<QWidget*>{lblAlignment, cbLblAlignment_, chbLblAllCaps_,
                                                    chbTxtScaleLbl_, chbAutoPlace_})
    options->addWidget(w);
  options->addStretch();

  auto* knockout = new QGridLayout;
  buildKnockout(content, *knockout, 0);

  auto* column1 = new QVBoxLayout(content);
  column1->addLayout(source);
  column1->addLayout(grid);
  column1->addLayout(options);
  column1->addLayout(knockout);
  column1->addStretch();

  auto* page = AddControl(new QWidget(tsMain_), QStringLiteral("tsLabels"));
  // The panel is registered with patternBoxes_ after the label line boxes; the report page does
  // the same with its own panel, so one object connects the boxes and panels of both pages.
  lblTags_ = new TagPanel(*this, QStringLiteral("Lbl"), page);
  patternBoxes_->AddPanel(lblTags_);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(scrolledPage(tsMain_, content), 1);
  layout->addWidget(lblTags_);
  tsMain_->addTab(page, QStringLiteral("Labels"));
  pages_[0] = page;

  // Shows the chosen alignment in the pattern boxes themselves. Indexes 0, 1 and 2 are left,
  // centre and right, the numbers saveTextPages puts into LabelAlign.
  connect(cbLblAlignment_, &QComboBox::currentIndexChanged, this, [this](int i) {
    for (QLineEdit* e : edLblPtn_) e->setAlignment(textAlignment(i));
  });
  connect(chbLblAllCaps_, &QCheckBox::toggled, this, [this](bool on) {
    // Setting the box while the stored values are loaded also emits toggled; the init_ test lets
    // the panel change only once init_ is set.
    if (init_) lblTags_->SetAllCaps(on, false);
  });
  connect(chbTxtScaleLbl_, &QCheckBox::toggled, this, [this](bool on) { textScaleToggled(on); });
}

void TfmMacroSettings::buildKnockout(QWidget* page, QGridLayout& grid, int row) {
  auto* box =
      AddControl(new QGroupBox(QStringLiteral("Knockout"), page), QStringLiteral("gbKnockout"));
  rbKnockoutNone_ = AddControl(new QRadioButton(QStringLiteral("No Knockout"), box),
                               QStringLiteral("rbKnockoutNone"));
  rbKnockoutEntity_ = AddControl(new QRadioButton(QStringLiteral("Knockout Entity"), box),
                                 QStringLiteral("rbKnockoutEntity"));
  rbKnockoutBox_ = AddControl(new QRadioButton(QStringLiteral("Knockout Box"), box),
                              QStringLiteral("rbKnockoutBox"));
  chbKnockoutBorder_ =
      AddControl(new QCheckBox(QStringLiteral("Border"), box), QStringLiteral("chbKnockoutBorder"));
  auto* lblMargin =
      heading(*this, box, QStringLiteral("lblKOmargin"), QStringLiteral("Margin"), 221);
  dcnKOmargin_ = AddControl(new TDcadNumericEdit(box), QStringLiteral("dcnKOmargin"));
  dcnKOmargin_->SetNumberType(NumType::Distance);
  auto* lblColour =
      heading(*this, box, QStringLiteral("lblKOClr"), QStringLiteral("Border Colour"), 222);
  pnlKnockoutClr_ = AddControl(new QPushButton(box), QStringLiteral("pnlKnockoutClr"));
  auto* lblX = heading(*this, box, QStringLiteral("lblKO_X"), QStringLiteral("X Enlarge"), 225);
  auto* lblY = heading(*this, box, QStringLiteral("lblKO_Y"), QStringLiteral("Y Enlarge"), 226);
  dcnKO_X_ = AddControl(new TDcadNumericEdit(box), QStringLiteral("dcnKO_X"));
  dcnKO_Y_ = AddControl(new TDcadNumericEdit(box), QStringLiteral("dcnKO_Y"));
  // A margin or an enlargement below zero cannot be entered; the number type is set separately,
  // since the margin is a distance and the other two are plain decimals.
  for (TDcadNumericEdit* e : {dcnKOmargin_, dcnKO_X_, dcnKO_Y_}) e->SetAllowNegative(false);
  dcnKO_X_->SetNumberType(NumType::DecimalNum);
  dcnKO_Y_->SetNumberType(NumType::DecimalNum);
  CaptionFromLabel(box, 217);
  CaptionFromLabel(rbKnockoutNone_, 218);
  CaptionFromLabel(rbKnockoutEntity_, 219);
  CaptionFromLabel(rbKnockoutBox_, 220);

  // One panel per kind: the box's margin and colour, the entity's enlargement.
  auto* pnlKObox = AddControl(new QWidget(box), QStringLiteral("pnlKObox"));
  auto* b = new QHBoxLayout(pnlKObox);
  b->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblMargin, dcnKOmargin_, lblColour, pnlKnockoutClr_})
    b->addWidget(w);
  auto* pnlKOentity = AddControl(new QWidget(box), QStringLiteral("pnlKOentity"));
  auto* e = new QHBoxLayout(pnlKOentity);
  e->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : std::initializer_list<QWidget*>{lblX, dcnKO_X_, lblY, dcnKO_Y_})
    e->addWidget(w);
  auto* l = new QHBoxLayout(box);
  for (QWidget* w :
       std::initializer_list<QWidget*>{rbKnockoutNone_, rbKnockoutEntity_, rbKnockoutBox_,
                                       chbKnockoutBorder_, pnlKObox, pnlKOentity})
    l->addWidget(w);
  l->addStretch();
  grid.addWidget(box, row, 0);

  // A change of choice emits toggled twice, once from the button going off and once from the one
  // going on; only the latter does the work. The message appears when fractions are in use and a
  // kind other than the entity is chosen, but not while init_ is unset, so opening the dialog
  // stays quiet.
  for (QRadioButton* r : {rbKnockoutNone_, rbKnockoutEntity_, rbKnockoutBox_}) {
    connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
      if (!on) return;
      showKnockoutPanel();
      if (init_ && r != rbKnockoutEntity_ && host().PGSavevar()->fraction)
        ShowInformationBox(MessageText(kFractionKnockoutMessage));
    });
  }
  connect(pnlKnockoutClr_, &QPushButton::clicked, this, [this] {
    const std::int32_t chosen = host().GetColorIndex(knockoutColour_);
    // A result of 0 becomes colour 1, as it does when the stored value is loaded, so the knockout
    // colour is not left at 0.
    knockoutColour_ = chosen != 0 ? chosen : 1;
    PaintColourPanel(*pnlKnockoutClr_, knockoutColour_);
  });
}

// The border check box is hidden for no knockout but keeps its tick; saveTextPages ignores that
// tick, and choosing a kind again brings it back.
void TfmMacroSettings::showKnockoutPanel() {
  Control(QStringLiteral("pnlKObox"))->setVisible(rbKnockoutBox_->isChecked());
  Control(QStringLiteral("pnlKOentity"))->setVisible(rbKnockoutEntity_->isChecked());
  chbKnockoutBorder_->setVisible(!rbKnockoutNone_->isChecked());
}

void TfmMacroSettings::textScaleToggled(bool on) {
  // Loading sets the check boxes too; without this test the heights just read would be scaled
  // although the user changed nothing.
  if (!init_) return;
  txtscale_ = on;
  // The Labels and Reports pages each have a box for the same setting, so both are brought in
  // line. Their signals are blocked meanwhile: the second box would otherwise call this method
  // again and the heights would be scaled twice.
  for (QCheckBox* box : {chbTxtScaleLbl_, chbTxtScaleRpt_}) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
  }
  const savevar* sv = host().PGSavevar();
  // Where the host offers no scale function the factor is 1 and the heights stay as they are.
  const double f = host().scale_get ? host().scale_get(sv->scaleindex) : 1.0;
  // Written as a negated comparison so that NaN is caught along with zero and negative factors.
  // The setting has changed by now; only the heights are left alone.
  if (!(f > 0.0)) return;
  // Turning the scale off applies the inverse of turning it on: with a factor of 48, on passes 48
  // and off passes 1/48, so a switch there and back ends at the starting height, apart from
  // rounding.
  for (TextStyleRow* row : styles_) row->ScaleHeight(on ? f : 1.0 / f);
}

// ---- Reports page 1 ----

void TfmMacroSettings::buildReportDataPage() {
  auto* content = new QWidget;
  // Rows of the grid: 0 is the title, 1 the sub-heading, 2 the column headers, and report column n
  // is in row n + 2, so column 1 is in row 3. The instructions follow below the last column, and
  // the row after them takes the spare height.
  auto* grid = new QGridLayout(content);
  grid->setVerticalSpacing(2);

  auto* lblTitle =
      heading(*this, content, QStringLiteral("lblRptTitle"), QStringLiteral("Report Title"), 227);
  edTitle_ = AddControl(new QLineEdit(content), QStringLiteral("EdTitle"));
  cbTitleAlign_ = alignList(*this, content, QStringLiteral("cbTitleAlign"));
  grid->addWidget(lblTitle, 0, 0);
  grid->addWidget(edTitle_, 0, 2, 1, 4);
  grid->addWidget(cbTitleAlign_, 0, 1);
  auto* lblSub =
      heading(*this, content, QStringLiteral("lblRptSubHdg"), QStringLiteral("Sub-heading"), 229);
  edSubHdg_ = AddControl(new QLineEdit(content), QStringLiteral("EdSubHdg"));
  cbSubHdgAlign_ = alignList(*this, content, QStringLiteral("cbSubHdgAlign"));
  grid->addWidget(lblSub, 1, 0);
  grid->addWidget(edSubHdg_, 1, 2, 1, 4);
  grid->addWidget(cbSubHdgAlign_, 1, 1);
  patternBoxes_->AddBox(edSubHdg_, PatternKind::SubHeading);

  const std::pair<const char*, int> heads[] = {
      {"Column Headings", 228}, {"Data Line", 230}, {"Sub-totals", 232}, {"Totals", 233}};
  for (int k = 0; k < 4; ++k)
    grid->addWidget(heading(*this, content, QStringLiteral("lblRptHead%1").arg(k + 1),
                            QString::fromLatin1(heads[k].first), heads[k].second),
                    2, k + 2);
  // The order headings, data, sub-totals, totals is the index order of ReportColumn::patterns.
  // loadReportColumns and saveTextPages use the same order, so a change here must be made in
  // heads, kinds and both of those.
  const char* stems[] = {"edRptHed", "edRptDat", "edRptSuT", "edRptTot"};
  const PatternKind kinds[] = {PatternKind::None, PatternKind::ReportData, PatternKind::ReportTotal,
                               PatternKind::ReportTotal};
  colMenu_ = new QMenu(this);
  colMenu_->setObjectName(QStringLiteral("ColMenu"));
  for (int n = 1; n <= kColumns; ++n) {
    ReportColumn& col = columns_[static_cast<std::size_t>(n - 1)];
    auto* header = AddControl(new QPushButton(QStringLiteral("Column %1").arg(n), content),
                              QStringLiteral("lblCol%1").arg(n));
    header->setFlat(true);
    header->setToolTip(QStringLiteral("Insert, delete or clear this column"));
    // One menu serves all the columns, so the column is remembered before it opens. popup returns
    // at once; ColumnCommand runs later, when an entry is chosen, and reads currCol_ then.
    connect(header, &QPushButton::clicked, this, [this, n] {
      currCol_ = n;
      colMenu_->popup(QCursor::pos());
    });
    col.align = alignList(*this, content, QStringLiteral("cbColAlign%1").arg(n));
    grid->addWidget(header, n + 2, 0);
    grid->addWidget(col.align, n + 2, 1);
    for (int k = 0; k < 4; ++k) {
      auto* box = AddControl(new QLineEdit(content),
                             QStringLiteral("%1%2").arg(QLatin1String(stems[k])).arg(n));
      LimitToBytes(box, 255);
      col.patterns[static_cast<std::size_t>(k)] = box;
      grid->addWidget(box, n + 2, k + 2);
      patternBoxes_->AddBox(box, kinds[k]);
    }
    // This also runs when setColumn copies an alignment, so a moved column shows its texts on the
    // proper side without further work.
    connect(col.align, &QComboBox::currentIndexChanged, this, [this, n](int i) {
      for (QLineEdit* e : columns_[static_cast<std::size_t>(n - 1)].patterns)
        e->setAlignment(textAlignment(i));
    });
  }
  connect(cbTitleAlign_, &QComboBox::currentIndexChanged, this,
          [this](int i) { edTitle_->setAlignment(textAlignment(i)); });
  connect(cbSubHdgAlign_, &QComboBox::currentIndexChanged, this,
          [this](int i) { edSubHdg_->setAlignment(textAlignment(i)); });

  auto* instructions = AddControl(new QLabel(content), QStringLiteral("memInstructions"));
  instructions->setWordWrap(true);
  instructions->setText(qs(MessageText(90) + "\n\n" + MessageText(91)));
  grid->addWidget(instructions, kColumns + 3, 0, 1, 6);
  grid->setRowStretch(kColumns + 4, 1);

  const std::pair<ColumnAction, std::pair<const char*, int>> actions[] = {
      {ColumnAction::Insert, {"Insert1", 354}},
      {ColumnAction::Delete, {"Delete1", 353}},
      {ColumnAction::Clear, {"Clear1", 347}}};
  for (const auto& [action, what] : actions) {
    // Without a label entry the menu shows the object name, for example Insert1, so an entry is
    // not left blank.
    const std::optional<LabelEntry> e = PlainCaption(what.second);
    QAction* a = colMenu_->addAction(e ? qs(e->label) : QString::fromLatin1(what.first));
    a->setObjectName(QString::fromLatin1(what.first));
    connect(a, &QAction::triggered, this, [this, action] { ColumnCommand(action); });
  }

  auto* page = AddControl(new QWidget(tsMain_), QStringLiteral("tsReportData"));
  rptTags_ = new TagPanel(*this, QStringLiteral("Rpt"), page);
  patternBoxes_->AddPanel(rptTags_);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(scrolledPage(tsMain_, content), 1);
  layout->addWidget(rptTags_);
  tsMain_->addTab(page, QStringLiteral("Reports (page 1)"));
  pages_[1] = page;
}

// Both numbers count from 1. The alignment and the four texts are copied and the source column
// stays as it was; emptying it is left to ColumnCommand.
void TfmMacroSettings::setColumn(int to, int from) {
  ReportColumn& t = columns_[static_cast<std::size_t>(to - 1)];
  const ReportColumn& f = columns_[static_cast<std::size_t>(from - 1)];
  t.align->setCurrentIndex(f.align->currentIndex());
  for (std::size_t k = 0; k < t.patterns.size(); ++k) t.patterns[k]->setText(f.patterns[k]->text());
}

void TfmMacroSettings::ColumnCommand(ColumnAction action) {
  // Empties the four texts but leaves the alignment, so an inserted or cleared column keeps the
  // alignment it had.
  const auto clear = [this](int n) {
    for (QLineEdit* e : columns_[static_cast<std::size_t>(n - 1)].patterns) e->clear();
  };
  switch (action) {
    case ColumnAction::Insert: {
      // Inserting pushes the last column out, so the user is asked first if it holds text. Blanks
      // do not count, and neither does an alignment on its own. Answering no changes nothing.
      const auto& last = columns_[kColumns - 1].patterns;
      const bool inUse = std::any_of(last.begin(), last.end(), [](const QLineEdit* e) {
        return !e->text().trimmed().isEmpty();
      });
      if (inUse && !MessageQuestion(kColumnInUseMessage)) return;
      // Works from the right so that each column is copied before it is overwritten. With currCol_
      // at 3, the last copy moves 3 to 4, and then 3 is emptied; going from the left would spread
      // column 3 over all that follow.
      for (int k = kColumns; k > currCol_; --k) setColumn(k, k - 1);
      clear(currCol_);
      break;
    }
    case ColumnAction::Delete:
      // Works from the left for the same reason: with currCol_ at 3, column 4 moves to 3, then 5
      // to 4, and so on. The last column, now copied one place left, is emptied. If currCol_ is
      // the last column, the loop does nothing and it is just emptied.
      for (int k = currCol_; k < kColumns; ++k) setColumn(k, k + 1);
      clear(kColumns);
      break;
    case ColumnAction::Clear:
      clear(currCol_);
      break;
  }
}

// ---- Reports page 2 ----

void TfmMacroSettings::buildReportFormatPage() {
  auto* content = new QWidget;
  auto* grid = new QGridLayout;
  const std::pair<const char*, int> headings[] = {
      {"Font", 207},   {"Height", 208}, {"Aspect", 209},      {"Slant", 210},
      {"Weight", 211}, {"Colour", 212}, {"Space Above", 234}, {"Space Below", 213}};
  // Column 0 is kept for the names of the rows, so the headings start in column 1.
  for (int k = 0; k < 8; ++k)
    grid->addWidget(heading(*this, content, QStringLiteral("lblRptHeadFmt%1").arg(k + 1),
                            QString::fromLatin1(headings[k].first), headings[k].second),
                    0, k + 1);
  const std::pair<const char*, int> rows[] = {{"Report Title", 227}, {"Column Headings", 228},
                                              {"Sub-heading", 229},  {"Data Line", 230},
                                              {"Sub-totals", 232},   {"Totals", 233}};
  for (int n = kFirstReportStyle; n <= kStyleCount; ++n) {
    // rows is listed in style order: style 6 takes entry 0, the report title, in grid row 1, and
    // style 11 takes entry 5, the totals, in row 6.
    const auto& [text, label] = rows[n - kFirstReportStyle];
    const int row = n - kFirstReportStyle + 1;
    grid->addWidget(heading(*this, content, QStringLiteral("lblRptStyle%1").arg(n),
                            QString::fromLatin1(text), label),
                    row, 0);
    // Fills the places of styles_ that the Labels page leaves empty. Loops over the whole array,
    // as in loadTextPages and fontOrderChosen, use each entry without a null test, so both pages
    // must be built before these run.
    styles_[static_cast<std::size_t>(n - 1)] = new TextStyleRow(*this, n, content, *grid, row);
  }

  auto* options = new QGridLayout;
  auto* lblLR = heading(*this, content, QStringLiteral("lblSpaceLR"),
                        QStringLiteral("Space Left/Right"), 235);
  dcnSpaceLR_ = AddControl(new TDcadNumericEdit(content), QStringLiteral("dcnSpaceLR"));
  dcnSpaceLR_->SetNumberType(NumType::DecimalNum);
  dcnSpaceLR_->SetAllowNegative(false);
  chbRptAllCaps_ = AddControl(new QCheckBox(QStringLiteral("All Caps"), content),
                              QStringLiteral("chbRptAllCaps"));
  chbTxtScaleRpt_ = AddControl(new QCheckBox(QStringLiteral("Text Scale"), content),
                               QStringLiteral("chbTxtScaleRpt"));
  chbDrawLines_ = AddControl(new QCheckBox(QStringLiteral("Draw Lines"), content),
                             QStringLiteral("chbDrawLines"));
  chbLinesCurrentClr_ =
      AddControl(new QCheckBox(QStringLiteral("Lines in Current Colour"), content),
                 QStringLiteral("chbLinesCurrentClr"));
  pnlRptLineClr_ = AddControl(new QPushButton(content), QStringLiteral("pnlRptLineClr"));
  auto* lblRptLyr =
      heading(*this, content, QStringLiteral("lblRptLyr"), QStringLiteral("Report Layer"), 244);
  cbReportLyr_ = AddControl(new QComboBox(content), QStringLiteral("cbReportLyr"));
  // Editable, so a layer that is not in the list can be typed, and a stored layer that the drawing
  // lacks can still be shown.
  cbReportLyr_->setEditable(true);
  CaptionFromLabel(chbRptAllCaps_, 200);
  CaptionFromLabel(chbTxtScaleRpt_, 205);
  CaptionFromLabel(chbDrawLines_, 236);
  CaptionFromLabel(chbLinesCurrentClr_, 237);
  options->addWidget(lblLR, 0, 0);
  options->addWidget(dcnSpaceLR_, 0, 1);
  options->addWidget(chbRptAllCaps_, 0, 2);
  options->addWidget(chbTxtScaleRpt_, 0, 3);
  options->addWidget(chbDrawLines_, 1, 0);
  options->addWidget(chbLinesCurrentClr_, 1, 1, 1, 2);
  options->addWidget(pnlRptLineClr_, 1, 3);
  options->addWidget(lblRptLyr, 2, 0);
  options->addWidget(cbReportLyr_, 2, 1, 1, 3);

  auto* layout = new QVBoxLayout(content);
  layout->addLayout(grid);
  layout->addLayout(options);
  layout->addStretch();
  auto* page = AddControl(scrolledPage(tsMain_, content), QStringLiteral("tsReportFormat"));
  tsMain_->addTab(page, QStringLiteral("Reports (page 2)"));
  pages_[2] = page;

  connect(chbRptAllCaps_, &QCheckBox::toggled, this, [this](bool on) {
    // As on the Labels page, the tag panel follows the box only once init_ is set.
    if (init_) rptTags_->SetAllCaps(on, true);
  });
  connect(chbTxtScaleRpt_, &QCheckBox::toggled, this, [this](bool on) { textScaleToggled(on); });
  connect(chbDrawLines_, &QCheckBox::toggled, this, [this] { showLineColour(); });
  connect(chbLinesCurrentClr_, &QCheckBox::toggled, this, [this] { showLineColour(); });
  connect(pnlRptLineClr_, &QPushButton::clicked, this, [this] {
    const std::int32_t chosen = host().GetColorIndex(lineColour_);
    // 0 must not be kept as the line colour, because in RptLineColour it means the current colour;
    // a result of 0 becomes 1.
    lineColour_ = chosen != 0 ? chosen : 1;
    showLineColour();
  });
}

// The colour button shows only when lines are drawn in a colour of their own. The panel is painted
// even while hidden, so that it is right when it next appears.
void TfmMacroSettings::showLineColour() {
  const bool lines = chbDrawLines_->isChecked();
  chbLinesCurrentClr_->setVisible(lines);
  pnlRptLineClr_->setVisible(lines && !chbLinesCurrentClr_->isChecked());
  const std::optional<LabelEntry> e = PlainCaption(kLineColourLabel);
  PaintColourPanel(*pnlRptLineClr_, lineColour_, e ? qs(e->label) : QStringLiteral("Colour"));
}

// ---- Loading ----

void TfmMacroSettings::loadTextPages() {
  const MacroLocals& l = locals();
  // TrueType first wins if both settings are stored as true. With nothing stored, SHX comes first;
  // with both stored as false, the mixed order returns.
  ttfFirst_->setChecked(model::IniGetBln("Qvzr_TtfFrst", false));
  shxFirst_->setChecked(!ttfFirst_->isChecked() && model::IniGetBln("Qvzr_ShxFrst", true));
  customFillColours_->setChecked(l.CustomFillColours);

  // Runs before the style rows load, so that they show the sizes as this call leaves them.
  labels::RescaleLabelSizes();
  txtscale_ = host().PGSavevar()->txtscale != 0;
  chbTxtScaleLbl_->setChecked(txtscale_);
  chbTxtScaleRpt_->setChecked(txtscale_);

  // fontList reads the two menu actions, so this has to follow their setting above.
  const QStringList fonts = fontList();
  for (TextStyleRow* row : styles_) row->Load(fonts);
  for (int n = 1; n <= kLabelLines; ++n)
    edLblPtn_[static_cast<std::size_t>(n - 1)]->setText(qs(labels::tags::LabelLinePattern(n)));
  // One box stands for the left and right space, read here from the title row; saveTextPages
  // stores it under QvzrSpLR6, and 6 is the number of the title style.
  dcnSpaceLR_->SetNumValue(reports::RowSpacingFactors(RowType::Title).margin);

  edTitle_->setText(qs(reports::DefaultReportTitle()));
  loadReportColumns();

  chbLblAllCaps_->setChecked(model::GetSvdBln("QvzrLblCAPS", false));
  chbRptAllCaps_->setChecked(model::GetSvdBln("QvzrRptCAPS", false));

  (l.LabelFromSymbol ? rbLabelSymbol_ : rbLabelText_)->setChecked(true);
  edSymFileName_->setText(qs(model::GetSvdStr("QvzrLbSymbol", "")));
  // The list has three entries, so a larger stored number, such as 7, is shown as the last one,
  // right.
  cbLblAlignment_->setCurrentIndex(std::min<int>(l.LabelAlign, 2));
  chbAutoPlace_->setChecked(l.AutoPlace);

  knockoutColour_ = l.Knockout.colour != 0 ? l.Knockout.colour : 1;
  PaintColourPanel(*pnlKnockoutClr_, knockoutColour_);
  // The stored type joins kind and border in one number. It is split here: BoxWithBorder checks
  // the box button and the border, Entity checks the entity button alone, and an unknown type
  // falls to no knockout. saveTextPages joins them again.
  const std::uint8_t ko = l.Knockout.type;
  (ko == knockout_type::Entity || ko == knockout_type::EntityWithBorder ? rbKnockoutEntity_
   : ko == knockout_type::Box || ko == knockout_type::BoxWithBorder     ? rbKnockoutBox_
                                                                        : rbKnockoutNone_)
      ->setChecked(true);
  chbKnockoutBorder_->setChecked(ko == knockout_type::EntityWithBorder ||
                                 ko == knockout_type::BoxWithBorder);
  dcnKO_X_->SetNumValue(l.Knockout.enlargeX);
  dcnKO_Y_->SetNumValue(l.Knockout.enlargeY);
  dcnKOmargin_->SetNumValue(l.Knockout.margin);
  // Called directly because toggled is not emitted when the wanted button was already checked, and
  // the panels would then keep their first state.
  showKnockoutPanel();

  // RptLineColour holds three cases in one number: below 0 no lines, 0 lines in the current
  // colour, above 0 a colour of their own. So -1 unchecks Draw Lines, 0 checks both boxes, and 7
  // checks Draw Lines alone with colour 7. In the first two cases the button's colour starts at 1.
  chbDrawLines_->setChecked(l.RptLineColour >= 0);
  chbLinesCurrentClr_->setChecked(l.RptLineColour == 0);
  lineColour_ = std::max(l.RptLineColour, 1);
  showLineColour();

  // The first entry stands for the current layer and is stored as an empty string, so it must stay
  // at index 0, which the empty case below selects.
  cbReportLyr_->addItem(qs(MessageText(kCurrentLayerMessage)));
  for (const std::string& name : model::LayerNames(false)) cbReportLyr_->addItem(qs(name));
  const std::string layer = model::GetSvdStr("QvzrRptLyr", "");
  if (layer.empty())
    cbReportLyr_->setCurrentIndex(0);
  else
    cbReportLyr_->setCurrentText(qs(layer));
}

void TfmMacroSettings::loadReportColumns() {
  const reports::ColumnPatterns p = reports::LoadColumnPatterns();
  const std::string align = dcal::str(locals().ReportAlign);
  // A stored alignment string that is too short counts as left for the missing places, so older or
  // empty settings do not read past its end.
  const auto letter = [&](std::size_t i) { return i < align.size() ? align[i] : 'L'; };
  for (std::size_t n = 0; n < kColumns; ++n) {
    ReportColumn& col = columns_[n];
    col.patterns[0]->setText(qs(p.headings[n]));
    col.patterns[1]->setText(qs(p.data[n]));
    col.patterns[2]->setText(qs(p.subTotals[n]));
    col.patterns[3]->setText(qs(p.totals[n]));
    col.align->setCurrentIndex(alignIndex(letter(n)));
    // Set directly as well, because currentIndexChanged is silent when the index stays the same,
    // as for a left-aligned column in a new list. The title and sub-heading below need it for the
    // same reason.
    for (QLineEdit* e : col.patterns) e->setAlignment(textAlignment(col.align->currentIndex()));
  }
  edSubHdg_->setText(qs(p.subHeading));
  cbTitleAlign_->setCurrentIndex(alignIndex(letter(kTitleAlignPos)));
  cbSubHdgAlign_->setCurrentIndex(alignIndex(letter(kSubHeadingAlignPos)));
  edTitle_->setAlignment(textAlignment(cbTitleAlign_->currentIndex()));
  edSubHdg_->setAlignment(textAlignment(cbSubHdgAlign_->currentIndex()));
}

// ---- Saving ----

TDcadNumericEdit* TfmMacroSettings::unreadableTextBox(std::string* what) const {
  // Goes through the style rows first, then the single boxes, and returns the first one that does
  // not read. what is written only when a box is returned and must not be null; a null result
  // means that the numbers on these pages can be saved.
  for (TextStyleRow* row : styles_)
    if (TDcadNumericEdit* box = row->UnreadableBox(what)) return box;
  const std::pair<TDcadNumericEdit*, const char*> others[] = {
      {dcnSpaceLR_, "the space left and right"},
      {dcnKO_X_, "the knockout's X enlargement"},
      {dcnKO_Y_, "the knockout's Y enlargement"},
      {dcnKOmargin_, "the knockout margin"}};
  for (const auto& [box, name] : others) {
    if (box->valid()) continue;
    *what = name;
    return box;
  }
  return nullptr;
}

void TfmMacroSettings::saveTextPages() {
  // Call this after unreadableTextBox has returned null: the numbers are taken from the boxes here
  // without another test. Most values go two ways, into the locals or the host's variables that
  // the running plug-in uses, and into the stored settings.
  MacroLocals& l = locals();
  l.LabelFromSymbol = rbLabelSymbol_->isChecked();
  l.AutoPlace = chbAutoPlace_->isChecked();
  model::SaveBln("QvzrAutoPlac", l.AutoPlace);
  model::SaveStr("QvzrLbSymbol", edSymFileName_->text().toStdString());
  model::SaveStr("QvzrRptTitle", edTitle_->text().toStdString());

  for (TextStyleRow* row : styles_) row->Save();
  model::SaveRl("QvzrSpLR6", dcnSpaceLR_->NumValue());
  for (int n = 1; n <= kLabelLines; ++n)
    labels::tags::SaveLabelLinePattern(
        n, edLblPtn_[static_cast<std::size_t>(n - 1)]->text().toStdString());

  // The row types stand in the index order of ReportColumn::patterns, so entry k names the kind of
  // text in box k.
  const RowType types[] = {RowType::Headings, RowType::Data, RowType::SubTotal, RowType::Totals};
  // One letter for each place: column n at n - 1, the title at 10 and the sub-heading at 11. It
  // starts as all L, so a place that is not written reads as left. A centred first column, a
  // right-aligned second and a centred title, with the rest left, give CRLLLLLLLLCL.
  std::string align(12, 'L');
  for (int n = 1; n <= kColumns; ++n) {
    const ReportColumn& col = columns_[static_cast<std::size_t>(n - 1)];
    for (std::size_t k = 0; k < 4; ++k)
      reports::SaveColumnPattern(types[k], n, col.patterns[k]->text().toStdString());
    align[static_cast<std::size_t>(n - 1)] = alignLetter(col.align->currentIndex());
  }
  align[kTitleAlignPos] = alignLetter(cbTitleAlign_->currentIndex());
  align[kSubHeadingAlignPos] = alignLetter(cbSubHdgAlign_->currentIndex());
  model::SaveStr("QvzrRptTxAln", align);
  dcal::assign(l.ReportAlign, align);
  reports::SaveSubHeadingPattern(edSubHdg_->text().toStdString());
  model::SaveBln("QvzrLblCAPS", chbLblAllCaps_->isChecked());
  model::SaveBln("QvzrRptCAPS", chbRptAllCaps_->isChecked());

  // The reverse of the loading step: -1 for no lines, 0 for the current colour, otherwise the
  // chosen colour. With no lines the chosen colour is not stored, so it starts at 1 when the
  // dialog loads the settings again.
  l.RptLineColour = !chbDrawLines_->isChecked()        ? -1
                    : chbLinesCurrentClr_->isChecked() ? 0
                                                       : lineColour_;
  model::SaveInt("QvzrRptLnClr", l.RptLineColour);

  l.LabelAlign = static_cast<std::uint8_t>(cbLblAlignment_->currentIndex());
  // The host's variable is a number, the stored setting a truth value; both are written so that
  // they agree.
  host().PGSavevar()->txtscale = txtscale_ ? 1 : 0;
  model::SaveBln("QvzrTxtScale", txtscale_);

  const bool entity = rbKnockoutEntity_->isChecked();
  const bool box = rbKnockoutBox_->isChecked();
  const bool border = chbKnockoutBorder_->isChecked();
  // The border counts only together with a kind, so a tick left in the hidden box has no effect
  // when there is no knockout.
  l.Knockout.type = entity ? (border ? knockout_type::EntityWithBorder : knockout_type::Entity)
                    : box  ? (border ? knockout_type::BoxWithBorder : knockout_type::Box)
                           : knockout_type::None;
  model::SaveInt("QvzrKOtype", l.Knockout.type);
  // Enlargement, margin and colour are saved whatever the kind, so switching the knockout off and
  // on again later finds the earlier values.
  l.Knockout.enlargeX = dcnKO_X_->NumValue();
  l.Knockout.enlargeY = dcnKO_Y_->NumValue();
  l.Knockout.margin = dcnKOmargin_->NumValue();
  model::SaveRl("QvzrKOEnlrgX", l.Knockout.enlargeX);
  model::SaveRl("QvzrKOEnlrgY", l.Knockout.enlargeY);
  model::SaveRl("QvzrKOmargin", l.Knockout.margin);
  l.Knockout.colour = knockoutColour_;
  model::SaveInt("QvzrKOClr", l.Knockout.colour);

  // The caption of the first entry is stored as an empty string, so the setting does not depend on
  // the wording of that message. Case is ignored in the comparison, as the text can also be typed;
  // an emptied box gives the empty string too and so means the current layer.
  const std::string layer = cbReportLyr_->currentText().toStdString();
  model::SaveStr("QvzrRptLyr",
                 foldCase(layer) == foldCase(MessageText(kCurrentLayerMessage)) ? "" : layer);
}

}  // namespace arvena::ui
