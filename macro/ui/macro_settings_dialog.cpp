/*
 * Edits the macro's settings on tabbed pages and writes them back to locals(), the drawing and the
 * settings files. The constructor builds the menu and the pages; load() then fills them from
 * locals() and the stored values and sets init_, after which pageChanged() starts to check the
 * field page. Save() looks for wrong input first and writes only when it finds none, then reloads
 * the catalogue pages, because the dialog may stay open. pages_ gives each page a fixed index,
 * which is also stored so that the next dialog opens on the page shown at the last save.
 */
#include "macro/ui/macro_settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/labels/tags/name_number_tags.h"
#include "macro/labels/unit_format_store.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/model/space_flags.h"
#include "macro/platform/line_break.h"
#include "macro/spaces/outline_visibility.h"
#include "macro/ui/categories_page.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/modal.h"
#include "macro/ui/tag_panel.h"
#include "macro/ui/text_style_row.h"
#include "macro/ui/user_fields_page.h"

namespace arvena::ui {
namespace {

// The bits of MacroLocals::ShowPlin.
constexpr std::uint8_t kShowSurface = 1;
constexpr std::uint8_t kShowCentre = 2;

// The state of the reports menu: the dialog opened from it keeps its own page index.
constexpr std::int32_t kReportsMenuState = 26;
// Positions in pages_ and at the same time the numbers stored under pageIndexName(); renumbering
// them would make an index stored earlier open a different page.
constexpr int kUnitsPage = 3;
constexpr int kUserFieldsPage = 4;
constexpr int kCategoriesPage = 5;
constexpr int kWallPage = 6;
constexpr int kProcessingPage = 7;

// Reading in load() and writing in Save() both take the name from here, so a save from the reports
// menu does not move the page the dialog opens on elsewhere.
const char* pageIndexName() {
  return locals().State == kReportsMenuState ? "QvzrTabNdxRp" : "QvzrTabNdx";
}

}  // namespace

TfmMacroSettings::TfmMacroSettings(QWidget* parent)
    : DialogBase(QStringLiteral("TfmMacroSettings"), parent) {
  setWindowTitle(QStringLiteral("Arvena Settings"));
  tsMain_ = AddControl(new QTabWidget(this), QStringLiteral("tsMain"));
  auto* menus = new QMenuBar(this);
  buildOptionsMenu(menus);
  patternBoxes_ = new PatternBoxes(*this);
  buildLabelsPage();
  buildReportDataPage();
  buildReportFormatPage();
  // units_ is the dialog's working copy and is handed to UnitsPage, so it has to be filled before
  // that page is built. Save() copies it back to NumFormats after its checks.
  std::copy(std::begin(locals().NumFormats), std::end(locals().NumFormats), units_.begin());
  unitsPage_ = AddControl(new UnitsPage(*this, units_, host().PGSavevar()->scaletype, tsMain_),
                          QStringLiteral("tsUnits"));
  tsMain_->addTab(unitsPage_, QStringLiteral("Units"));
  pages_[kUnitsPage] = unitsPage_;
  buildCataloguePages();
  buildWallPage();
  buildProcessingPage();
  ItemCaptionsFromLabels(tsMain_, {183, 184, 185, 186, 129, 187, 188, 189});
  // Every page's caption shows whole, the last one too: the tab bar asks for the width of all
  // its captions instead of scrolling them.
  tsMain_->setUsesScrollButtons(false);
  tsMain_->setElideMode(Qt::ElideNone);
  // Connected before load(), which may switch to the stored page. pageChanged() then runs with
  // init_ still false and only records the page, without checking field rows that the user has not
  // touched.
  connect(tsMain_, &QTabWidget::currentChanged, this, [this] { pageChanged(); });

  // In a button text "&&" shows a single ampersand; one alone would mark a shortcut key.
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
  // Leaves without writing. What an earlier press of Save has written stays in force, since
  // nothing here takes it back.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblSaving_);
  buttons->addStretch();
  buttons->addWidget(saveExit);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menus);
  layout->addWidget(tsMain_);
  layout->addLayout(buttons);
  // At least 850 by 500, and more in either direction when the layout needs it, for instance for
  // long captions.
  setMinimumSize(QSize(850, 500).expandedTo(layout->minimumSize()));
  load();
}

// Builds the wall, outline and area options without values; load() sets them. dceWallWidth_ has to
// stay inside a group box that lies directly on the page, because Save() goes up exactly two
// parents from a wrong box to find its tab.
void TfmMacroSettings::buildWallPage() {
  auto* page = AddControl(new QWidget(tsMain_), QStringLiteral("tsWallOptions"));
  tsMain_->addTab(page, QStringLiteral("Wall && Void Options"));
  pages_[kWallPage] = page;

  auto* walls = new QGroupBox(page);
  // The two buttons exclude each other because they share the group box as parent. Save()
  // therefore reads only rbWallCenter_, and "not checked" stands for the surface.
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
  // The element type is spelled out because the list mixes a label with check boxes, from which no
  // common pointer type would be deduced.
  for (QWidget* c : std::initializer_list<QWidget*>{lblAltArea, chbWalls_, chbWindows_, chbDoors_,
                                                    chbCeilings_, chbUserDefined_})
    a->addWidget(c);
  a->addStretch();

  // The void heights option is kept and written back; its buttons are not shown.
  rbVoidSpecifyZ_ = AddControl(new QRadioButton(page), QStringLiteral("rbVoidSpecifyZ"));
  // A checked radio button that is auto-exclusive refuses setChecked(false), even when it is alone
  // on its parent. Switched off, the button can follow the stored flag both ways.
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

  // The two created outlines can not both be off: clearing one checks the other.
  connect(chbWallSurface_, &QCheckBox::toggled, this, [this](bool on) {
    // The chain ends after one step: checking the other box emits toggled(true), for which its
    // handler does nothing.
    if (!on) chbWallCenter_->setChecked(true);
  });
  connect(chbWallCenter_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) chbWallSurface_->setChecked(true);
  });
}

// Builds the increments, recalculation and positioning groups; load() gives them their values. As
// on the wall page, the number boxes sit in a group box directly on the page, which Save() relies
// on to show the right tab.
void TfmMacroSettings::buildProcessingPage() {
  auto* page = AddControl(new QWidget(tsMain_), QStringLiteral("tsProcOptions"));
  tsMain_->addTab(page, QStringLiteral("Processing Options"));
  pages_[kProcessingPage] = page;
  // Makes a wrapped label from a numbered message. The caller names the group box as parent and
  // adds the label to that box's layout.
  const auto note = [this](QWidget* parent, const QString& name, int message) {
    auto* label = AddControl(new QLabel(parent), name);
    label->setWordWrap(true);
    label->setText(QString::fromStdString(MessageText(message)));
    return label;
  };

  auto* increments =
      AddControl(new QGroupBox(QStringLiteral("Increments"), page), QStringLiteral("gbIncrements"));
  auto* lblNumInc = AddControl(new QLabel(QStringLiteral("Number Increment"), increments),
                               QStringLiteral("lblNumInc"));
  auto* lblNameInc = AddControl(new QLabel(QStringLiteral("Name Increment"), increments),
                                QStringLiteral("lblNameInc"));
  dceNumIncrement_ =
      AddControl(new TDcadNumericEdit(increments), QStringLiteral("dceNumIncrement"));
  dceNameIncrement_ =
      AddControl(new TDcadNumericEdit(increments), QStringLiteral("dceNameIncrement"));
  // Both increments are whole numbers of either sign, so -1 is accepted; Save() reads them with
  // IntValue() to match.
  for (TDcadNumericEdit* e : {dceNumIncrement_, dceNameIncrement_}) {
    e->SetNumberType(NumType::IntegerNum);
    e->SetAllowNegative(true);
  }
  auto* i = new QGridLayout(increments);
  i->addWidget(lblNumInc, 0, 0);
  i->addWidget(dceNumIncrement_, 0, 1);
  i->addWidget(lblNameInc, 1, 0);
  i->addWidget(dceNameIncrement_, 1, 1);
  i->addWidget(note(increments, QStringLiteral("lblNameIncNote"), 112), 2, 0, 1, 2);

  auto* refresh = AddControl(new QGroupBox(QStringLiteral("Automatic Recalculation"), page),
                             QStringLiteral("gbAutoRecalculation"));
  chbAutoLabelStart_ =
      AddControl(new QCheckBox(QStringLiteral("Refresh labels when the macro starts"), refresh),
                 QStringLiteral("chbAutoLabelStart"));
  chbAutoRptStart_ = AddControl(
      new QCheckBox(QStringLiteral("Recalculate reports when the macro starts"), refresh),
      QStringLiteral("chbAutoRptStart"));
  chbAutoRpt_ = AddControl(new QCheckBox(QStringLiteral("Add new spaces to reports"), refresh),
                           QStringLiteral("chbAutoRpt"));
  auto* r = new QVBoxLayout(refresh);
  r->addWidget(chbAutoLabelStart_);
  r->addWidget(chbAutoRptStart_);
  r->addWidget(chbAutoRpt_);
  r->addWidget(note(refresh, QStringLiteral("lblAutoNote"), 113));

  auto* positioning = AddControl(new QGroupBox(QStringLiteral("Automatic Positioning"), page),
                                 QStringLiteral("gbAutoPositioning"));
  chbAutoLblRecenter_ = AddControl(new QCheckBox(QStringLiteral("Recenter labels"), positioning),
                                   QStringLiteral("chbAutoLblRecenter"));
  auto* p = new QVBoxLayout(positioning);
  p->addWidget(chbAutoLblRecenter_);
  p->addWidget(note(positioning, QStringLiteral("lblAutoPosNote"), 114));

  auto* layout = new QGridLayout(page);
  layout->addWidget(increments, 0, 0);
  layout->addWidget(refresh, 0, 1);
  layout->addWidget(positioning, 1, 1);
  layout->setRowStretch(2, 1);

  CaptionFromLabel(increments, 297);
  CaptionFromLabel(refresh, 298);
  CaptionFromLabel(positioning, 299);
  CaptionFromLabel(lblNumInc, 300);
  CaptionFromLabel(lblNameInc, 301);
  CaptionFromLabel(chbAutoLabelStart_, 302);
  CaptionFromLabel(chbAutoRptStart_, 303);
  CaptionFromLabel(chbAutoRpt_, 304);
  CaptionFromLabel(chbAutoLblRecenter_, 305);
}

// The two pages are only created here. loadCatalogue() fills them, once from load() and again
// after a save has written the catalogue.
void TfmMacroSettings::buildCataloguePages() {
  udfPage_ = AddControl(new UserFieldsPage(*this, tsMain_), QStringLiteral("tsUserDefined"));
  tsMain_->addTab(udfPage_, QStringLiteral("User Defined Fields"));
  pages_[kUserFieldsPage] = udfPage_;
  catPage_ = AddControl(new CategoriesPage(*this, tsMain_), QStringLiteral("tsCat"));
  tsMain_->addTab(catPage_, QStringLiteral("Categories"));
  pages_[kCategoriesPage] = catPage_;
}

// The field rows and the category page from the catalogue in force.
void TfmMacroSettings::loadCatalogue() {
  // Either list may be missing; an empty one then takes its place, so the pages are loaded in any
  // case and show no rows left over from before.
  const model::UserFieldDefList* defs = model::CurrentUserFields();
  const model::CategoryList* cats = model::CurrentCategories();
  const model::UserFieldDefList noFields;
  const model::CategoryList noCategories;
  udfPage_->Load(defs ? *defs : noFields);
  // On the first load init_ is false and the category index comes from the stored value, or is -1
  // when there is none. On the reload after a save the page keeps the index it has.
  catPage_->Load(cats ? *cats : noCategories, defs ? *defs : noFields,
                 init_ ? catPage_->ListIndex() : model::GetSvdInt("QvzrStgCat", -1));
  const std::vector<FieldButton> buttons = udfPage_->Buttons();
  // The panels receive the new field buttons first and the all-caps state after that, in the same
  // order as in pageChanged().
  lblTags_->SetFields(buttons);
  rptTags_->SetFields(buttons);
  lblTags_->SetAllCaps(chbLblAllCaps_->isChecked(), false);
  rptTags_->SetAllCaps(chbRptAllCaps_->isChecked(), true);
}

// Leaving the field page checks its new rows; their buttons then join the tag panels.
void TfmMacroSettings::pageChanged() {
  // The signal comes after the tab has changed, so the page being left is known only from
  // shownPage_, which each call has to bring up to date.
  QWidget* left = shownPage_;
  shownPage_ = tsMain_->currentWidget();
  // Goes on only when the field page is left for another page and the dialog is fully loaded.
  if (!init_ || left != udfPage_ || shownPage_ == udfPage_) return;
  if (!udfPage_->CheckRows()) {
    // Going back to the field page would call this method again. With the tab widget's signals
    // blocked it does not, so shownPage_ has to be corrected by hand.
    const QSignalBlocker quiet(tsMain_);
    tsMain_->setCurrentWidget(udfPage_);
    shownPage_ = udfPage_;
    return;
  }
  const std::vector<FieldButton> buttons = udfPage_->Buttons();
  lblTags_->SetFields(buttons);
  rptTags_->SetFields(buttons);
  lblTags_->SetAllCaps(chbLblAllCaps_->isChecked(), false);
  rptTags_->SetAllCaps(chbRptAllCaps_->isChecked(), true);
}

// The position of the current page in pages_, for instance 6 for the wall page, or 0 when the
// current widget is not among them.
int TfmMacroSettings::storedPageIndex() const {
  const auto at = std::find(pages_.begin(), pages_.end(), tsMain_->currentWidget());
  return at == pages_.end() ? 0 : static_cast<int>(at - pages_.begin());
}

// Takes the values from locals(), so opening the dialog again shows what the last save left there.
// init_ is set last, because loadCatalogue() and pageChanged() use it to tell this first filling
// from later work.
void TfmMacroSettings::load() {
  const MacroLocals& l = locals();
  loadTextPages();
  loadCatalogue();
  dceWallWidth_->SetNumValue(l.WalWidth);
  (l.DefCntr ? rbWallCenter_ : rbWallSurface_)->setChecked(true);
  chbWallSurface_->setChecked(l.CrtSurf);
  chbWallCenter_->setChecked(l.CrtCent);
  // Each outline has its own bit: 3 checks both boxes, 2 only the centre, 0 neither.
  chbShowSurface_->setChecked((l.ShowPlin & kShowSurface) != 0);
  chbShowCenter_->setChecked((l.ShowPlin & kShowCentre) != 0);
  chbWalls_->setChecked(l.AltWallArea);
  chbCeilings_->setChecked(l.AltCeilingArea);
  chbWindows_->setChecked(l.AltWindowArea);
  chbDoors_->setChecked(l.AltDoorArea);
  chbUserDefined_->setChecked(l.AltUserFieldArea);
  rbVoidSpecifyZ_->setChecked(l.AskVoidHeights);
  chbAutoLabelStart_->setChecked(l.RefreshLabelsAtStart);
  chbAutoRptStart_->setChecked(l.RecalcReportsAtStart);
  chbAutoRpt_->setChecked(l.AddToReports);
  chbAutoLblRecenter_->setChecked(l.RecentreLabels);
  dceNumIncrement_->SetNumValue(l.NumInc);
  dceNameIncrement_->SetNumValue(l.NameInc);
  // With nothing stored the dialog opens on page 1 from the reports menu and on page 0 otherwise.
  // An index outside pages_, or one without a page, leaves the current tab as it is.
  const int stored = model::GetSvdInt(pageIndexName(), l.State == kReportsMenuState ? 1 : 0);
  if (stored >= 0 && stored < static_cast<int>(pages_.size()) && pages_[stored])
    tsMain_->setCurrentWidget(pages_[stored]);
  shownPage_ = tsMain_->currentWidget();
  init_ = true;
}

// Returns true only when the input was accepted and no settings file write failed. The checks run
// first, and each failing one brings up the page concerned and returns before locals() or any
// stored value is touched. Past the checks a false result means something else: the values are in
// force, but a file could not be written.
bool TfmMacroSettings::Save() {
  const std::pair<TDcadNumericEdit*, const char*> typed[] = {
      {dceWallWidth_, "the wall thickness"},
      {dceNumIncrement_, "the number increment"},
      {dceNameIncrement_, "the name increment"}};
  std::string badSize;
  // StoreShown() gives back the name of the box it could not read, by which the box is looked up
  // for the message and the focus.
  if (!unitsPage_->StoreShown(&badSize)) {
    auto* box = dynamic_cast<TDcadNumericEdit*>(Control(QString::fromStdString(badSize)));
    ShowErrorBox("\"" + box->text().toStdString() +
                 "\" is not a valid value for the custom unit size.");
    tsMain_->setCurrentWidget(unitsPage_);
    box->setFocus();
    return false;
  }
  for (const auto& [box, what] : typed) {
    if (box->valid()) continue;
    ShowErrorBox("\"" + box->text().toStdString() + "\" is not a valid value for " + what + ".");
    // From the box to its group box to its page. A box added to the table above must sit at the
    // same depth, or the wrong widget is passed to the tab widget.
    tsMain_->setCurrentWidget(box->parentWidget()->parentWidget());
    box->setFocus();
    return false;
  }
  // The field rows first: nothing of this save is written while one is wrong.
  for (QWidget* page : {static_cast<QWidget*>(udfPage_), static_cast<QWidget*>(catPage_)}) {
    // The field page comes first in the list, so categories are checked only once the field rows
    // are right. Save() shows no message of its own for these two pages.
    const bool ok = page == udfPage_ ? udfPage_->Validate() : catPage_->Validate();
    if (ok) continue;
    tsMain_->setCurrentWidget(page);
    return false;
  }
  std::string what;
  if (TDcadNumericEdit* box = unreadableTextBox(&what)) {
    ShowErrorBox("\"" + box->text().toStdString() + "\" is not a valid value for " + what + ".");
    // This box may be on any page and at any depth, so its page is searched for among the
    // ancestors instead of counting parents.
    for (QWidget* page : pages_)
      if (page && page->isAncestorOf(box)) tsMain_->setCurrentWidget(page);
    box->setFocus();
    return false;
  }
  lblSaving_->show();
  // A copy, not a reference: the log may grow during the save, and settingsFileWritten() compares
  // the two states.
  const model::SettingsWriteFailures failedBefore = model::SettingsWriteFailureLog();
  // Everything below goes to each settings file in one write, made before the check at the end.
  model::SettingsBatch batch;
  MacroLocals& l = locals();
  saveTextPages();
  // The edited formats have to be back in locals() first, as SaveUnitFormats() is not given any.
  std::copy(units_.begin(), units_.end(), std::begin(l.NumFormats));
  labels::SaveUnitFormats();
  // These area flags have no save call of their own here. They are put into l, which is passed as
  // a whole to SaveSpaceFlags() near the end, so they must be set before that call.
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

  l.RefreshLabelsAtStart = chbAutoLabelStart_->isChecked();
  l.RecalcReportsAtStart = chbAutoRptStart_->isChecked();
  l.AddToReports = chbAutoRpt_->isChecked();
  l.RecentreLabels = chbAutoLblRecenter_->isChecked();
  // IntValue() is read only after valid() has accepted both boxes in the checks above.
  l.NumInc = dceNumIncrement_->IntValue();
  model::SaveInt("zrQvNumInc", l.NumInc);
  l.NameInc = dceNameIncrement_->IntValue();
  model::SaveInt("zrQvNameInc", l.NameInc);

  const bool surface = chbShowSurface_->isChecked();
  const bool centre = chbShowCenter_->isChecked();
  // Compared with the old ShowPlin, so this must come before the new value is built. From 3 with
  // the centre box cleared, the surface call is skipped, SetCentreOutlinesHidden(true) runs, and
  // ShowPlin becomes 1.
  if (surface != ((l.ShowPlin & kShowSurface) != 0)) model::SetSurfaceOutlinesHidden(!surface);
  if (centre != ((l.ShowPlin & kShowCentre) != 0)) model::SetCentreOutlinesHidden(!centre);
  l.ShowPlin = static_cast<std::uint8_t>((surface ? kShowSurface : 0) | (centre ? kShowCentre : 0));
  model::SaveInt("QvzrShowPlin", l.ShowPlin);

  // Field definitions and categories are written before LoadCategories() and loadCatalogue()
  // below, which would otherwise put the old state back on the pages and drop the user's edits.
  model::UserFieldDefList defs = udfPage_->Definitions();
  model::SaveUserFieldDefs(defs);
  catPage_->Write();
  model::SaveInt("QvzrStgCat", catPage_->ListIndex());
  // The running lists and the pages follow what the drawing now holds.
  model::LoadCategories();
  loadCatalogue();
  // The page is stored only by a save, so cancelling leaves the remembered page unchanged.
  model::SaveInt(pageIndexName(), storedPageIndex());
  labels::tags::UpdateNameNumberUse();
  model::SaveSpaceFlags(l);
  // Closed here and not left to the destructor: the return expression is evaluated before batch is
  // destroyed, so a failure during a later write would be missed by the comparison.
  batch.close();
  lblSaving_->hide();
  return settingsFileWritten(failedBefore);
}

// Whether every setting of the save reached the settings file. When one did not, the drawing has
// the values but a new drawing would not start from them: the user is told (unless the settings
// store has just told them) and the dialog stays open.
bool TfmMacroSettings::settingsFileWritten(const model::SettingsWriteFailures& before) {
  const model::SettingsWriteFailures& now = model::SettingsWriteFailureLog();
  // The count is compared with the one taken before the save, not with zero, because failures of
  // earlier saves remain in it. With 2 before and 2 now this save went well; with 3 now it did
  // not.
  if (now.count == before.count) return true;
  if (now.shown == before.shown)
    ShowErrorBox("Error writing settings file" + std::string(platform::kLineBreak) +
                 platform::kLineBreak + now.path + platform::kLineBreak + platform::kLineBreak +
                 now.reason + platform::kLineBreak + platform::kLineBreak +
                 "The settings are saved in this drawing only.");
  return false;
}

void TfmMacroSettings::saveAndExit() {
  // A wrong entry or a failed write makes Save() return false, and the dialog stays open with the
  // user's input.
  if (Save()) accept();
}

// Does nothing when there is no application to show a window in. The result of RunModal() is not
// needed, because Save() has already put the settings in force by the time the dialog closes.
void ShowSettingsDialog() {
  if (!EnsureApplication()) return;
  TfmMacroSettings dialog;
  dialog.RunModal();
}

}  // namespace arvena::ui
