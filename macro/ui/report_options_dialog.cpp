/*
 * Asks for the name, title and grouping of a report and returns them as a ReportRequest. The name
 * steers the rest: when it matches a stored report, nameChanged loads that report's grouping and
 * title and turns the OK button into a redraw button; otherwise the button offers a new report.
 * The stored reports are read once, when the dialog is constructed. AskReportOptions is the way in
 * and returns nothing when there is nothing to choose from or the user cancels.
 */
#include "macro/ui/report_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "macro/host/case_fold.h"
#include "macro/host/message_files.h"
#include "macro/ui/byte_limit.h"

namespace arvena::ui {
namespace {

constexpr int kNoReportMessage = 84;
constexpr int kNoSelectionMessage = 102;
constexpr int kCreateLabel = 81;
constexpr int kRedrawLabel = 82;
constexpr std::size_t kTitleMax = 80;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TDtlRptOptions::TDtlRptOptions(bool haveSelection, reports::Grouping storedGrouping,
                               QWidget* parent)
    : DialogBase(QStringLiteral("TDtlRptOptions"), parent),
      reports_(reports::ListReportDefinitions()) {
  setWindowTitle(QStringLiteral("Report Options"));
  auto* layout = new QVBoxLayout(this);

  name_ = AddControl(new QComboBox(this), QStringLiteral("cbRptName"));
  // Without a selection no new report can be made, so the list can only be picked from, not typed
  // into.
  name_->setEditable(haveSelection);
  for (const auto& r : reports_) name_->addItem(q(r.definition.name));
  LimitToBytes(name_->lineEdit(), reports::kReportNameMax);
  auto* nameLabel =
      AddControl(new QLabel(QStringLiteral("Report Name"), this), QStringLiteral("lblRptName"));
  CaptionFromLabel(nameLabel, 315);
  layout->addWidget(nameLabel);
  layout->addWidget(name_);

  noSelection_ = AddControl(new QPlainTextEdit(this), QStringLiteral("memNoSelection"));
  noSelection_->setReadOnly(true);
  noSelection_->setPlainText(q(MessageText(kNoSelectionMessage)));
  noSelection_->setVisible(!haveSelection);
  layout->addWidget(noSelection_);

  auto* titleLabel =
      AddControl(new QLabel(QStringLiteral("Report Title"), this), QStringLiteral("lblRptTitle"));
  CaptionFromLabel(titleLabel, 316);
  title_ = AddControl(new QLineEdit(this), QStringLiteral("edRptTitle"));
  LimitToBytes(title_, kTitleMax);
  auto* copyName =
      AddControl(new QPushButton(QStringLiteral("Copy Name"), this), QStringLiteral("btnCopyName"));
  CaptionFromLabel(copyName, 83);
  auto* noTitle =
      AddControl(new QPushButton(QStringLiteral("No Title"), this), QStringLiteral("btnNoTitle"));
  CaptionFromLabel(noTitle, 84);
  layout->addWidget(titleLabel);
  auto* titleRow = new QHBoxLayout();
  titleRow->addWidget(title_, 1);
  titleRow->addWidget(copyName);
  titleRow->addWidget(noTitle);
  layout->addLayout(titleRow);
  connect(copyName, &QPushButton::clicked, this, [this] { title_->setText(name_->currentText()); });
  connect(noTitle, &QPushButton::clicked, this, [this] { title_->clear(); });

  auto* group = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group);
  none_ = AddControl(new QRadioButton(QStringLiteral("No Subtotals"), this),
                     QStringLiteral("rbNoSubtots"));
  byLayer_ = AddControl(new QRadioButton(QStringLiteral("Subtotals by Layer"), this),
                        QStringLiteral("rbSubtotsByLyr"));
  byCategory_ = AddControl(new QRadioButton(QStringLiteral("Subtotals by Category"), this),
                           QStringLiteral("rbSubtotsByCat"));
  CaptionFromLabel(none_, 309);
  CaptionFromLabel(byLayer_, 310);
  CaptionFromLabel(byCategory_, 311);
  // The layout moves the three buttons into the group box, and radio buttons with the same parent
  // exclude one another.
  for (QRadioButton* b : {none_, byLayer_, byCategory_}) groupLayout->addWidget(b);
  layout->addWidget(group);

  clipboard_ = AddControl(new QCheckBox(QStringLiteral("To Clipboard"), this),
                          QStringLiteral("chbClipboard"));
  CaptionFromLabel(clipboard_, 312);
  layout->addWidget(clipboard_);

  auto* buttons = AddOkCancel();
  // AddOkCancel made this button under the name btnOK; it is renamed because here it creates or
  // redraws. The later uses test create_ for null, in case no such button was found.
  create_ = qobject_cast<QPushButton*>(Control(QStringLiteral("btnOK")));
  if (create_) {
    create_->setObjectName(QStringLiteral("btnCreate"));
    create_->setDefault(true);
  }
  layout->addWidget(buttons);

  // A new report is proposed under the next free name and with the stored title and grouping;
  // without a selection the first stored report is chosen.
  if (haveSelection) {
    // Based on the index of the last listed report: an index of 0 proposes "Report 2", an index of
    // 4 proposes "Report 6", and an empty list proposes "Report 1".
    const int next = reports_.empty() ? 1 : reports_.back().index + 2;
    name_->setEditText(QStringLiteral("Report %1").arg(next));
    title_->setText(q(reports::DefaultReportTitle()));
    setGrouping(storedGrouping);
  } else {
    name_->setCurrentIndex(0);
  }
  // Connected only after the name is filled in, so that adding items and setting the text does not
  // trigger it. The direct call then brings button, grouping and title in line once; if the
  // proposed name already belongs to a stored report, that report's title and grouping replace the
  // defaults set above.
  connect(name_, &QComboBox::currentTextChanged, this, [this] { nameChanged(); });
  nameChanged();
  adjustSize();
}

// Case is ignored and the first match wins. The pointer refers into reports_, which is not changed
// after construction, so it stays good while the dialog exists. Null means the name is new.
const reports::ListedReport* TDtlRptOptions::listed() const {
  const std::string name = name_->currentText().toStdString();
  for (const auto& r : reports_)
    if (equalsIgnoringCase(r.definition.name, name)) return &r;
  return nullptr;
}

// Qt ignores unchecking the checked button of an exclusive group, so it is the one call with true
// that moves the choice and clears the other two.
void TDtlRptOptions::setGrouping(reports::Grouping g) {
  none_->setChecked(g == reports::Grouping::None);
  byLayer_->setChecked(g == reports::Grouping::ByLayer);
  byCategory_->setChecked(g == reports::Grouping::ByCategory);
}

void TDtlRptOptions::nameChanged() {
  const reports::ListedReport* r = listed();
  if (create_) {
    create_->setText(r ? QStringLiteral("Redraw Report") : QStringLiteral("Create New Report"));
    CaptionFromLabel(create_, r ? kRedrawLabel : kCreateLabel);
    // A name of spaces only counts as empty, so it cannot be accepted with the button.
    create_->setEnabled(!name_->currentText().trimmed().isEmpty());
  }
  // A new name leaves title and grouping alone, so what the user has entered survives further
  // typing in the name box. A name that matches overwrites both, even if they were edited before.
  if (!r) return;
  setGrouping(reports::GroupingOfLetter(r->definition.grouping));
  title_->setText(q(reports::DrawnTitle(reports::ReportKey(r->index))));
}

reports::ReportRequest TDtlRptOptions::Result() const {
  reports::ReportRequest r;
  r.name = name_->currentText().toStdString();
  r.title = title_->text().toStdString();
  // With neither subtotal button checked the result is None, so none_ need not be asked.
  r.grouping = byLayer_->isChecked()      ? reports::Grouping::ByLayer
               : byCategory_->isChecked() ? reports::Grouping::ByCategory
                                          : reports::Grouping::None;
  r.toClipboard = clipboard_->isChecked();
  return r;
}

std::optional<reports::ReportRequest> AskReportOptions(bool haveSelection,
                                                       reports::Grouping storedGrouping) {
  // With no selection and no stored report the dialog would have nothing to offer, so a message
  // takes its place.
  if (!haveSelection && !reports::AnyReportDefinition()) {
    MessageInformation(kNoReportMessage);
    return std::nullopt;
  }
  TDtlRptOptions dlg(haveSelection, storedGrouping);
  if (dlg.RunModal() != QDialog::Accepted) return std::nullopt;
  return dlg.Result();
}

}  // namespace arvena::ui
