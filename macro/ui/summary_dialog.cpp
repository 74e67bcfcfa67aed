/*
 * Shows space totals that follow two choices, a layer tab and a category, and copies them as text.
 * The constructor builds the controls, fills the category list, connects both choices to
 * ChangeParameters and calls it once for the first figures. ChangeParameters turns the two indices
 * into a scope and a filter, has the reports code sum and format, and puts the texts in read-only
 * boxes. btnClipboardClick takes what the boxes and captions show, without summing again.
 */
#include "macro/ui/summary_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "macro/host/message_files.h"
#include "macro/platform/clipboard.h"

namespace arvena::ui {
namespace {

constexpr int kBlankCategoryMessage = 122;
constexpr int kClipboardMessage = 101;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TfmSummary::TfmSummary(QWidget* parent) : DialogBase(QStringLiteral("TfmSummary"), parent) {
  setWindowTitle(QStringLiteral("Summary Report"));
  CaptionFromLabel(this, 343);
  auto* layout = new QVBoxLayout(this);
  // The tabs only choose the layer scope; the totals below them are shared.
  layers_ = AddControl(new QTabWidget(this), QStringLiteral("tsLayers"));
  // The order matters: ChangeParameters casts the tab index straight to SummaryScope, so moving a
  // tab changes which scope it selects. The pages themselves stay empty.
  for (const char* t : {"All Layers", "On Layers", "Current Layer"})
    layers_->addTab(new QWidget(layers_), QString::fromLatin1(t));
  ItemCaptionsFromLabels(layers_, {76, 75, 74});
  layout->addWidget(layers_);

  auto* form = new QFormLayout();
  category_ = AddControl(new QComboBox(this), QStringLiteral("cbCategory"));
  auto* categoryLabel =
      AddControl(new QLabel(QStringLiteral("Category"), this), QStringLiteral("lblCategory"));
  CaptionFromLabel(categoryLabel, 113);
  form->addRow(categoryLabel, category_);
  const char* names[4] = {"NumSpaces", "Area", "Perim", "Vol"};
  const char* texts[4] = {"Number of Spaces", "Total Area", "Total Perimeter", "Total Volume"};
  // Row order is shared with ChangeParameters and btnClipboardClick, which address the boxes by
  // index: 0 count, 1 area, 2 perimeter, 3 volume. The labels run along with it, from 339 for the
  // count to 342 for the volume.
  for (int i = 0; i < 4; ++i) {
    captions_[i] = AddControl(new QLabel(QString::fromLatin1(texts[i]), this),
                              QStringLiteral("lbl%1").arg(QLatin1String(names[i])));
    CaptionFromLabel(captions_[i], 339 + i);
    values_[i] =
        AddControl(new QLineEdit(this), QStringLiteral("ed%1").arg(QLatin1String(names[i])));
    values_[i]->setReadOnly(true);
    form->addRow(captions_[i], values_[i]);
  }
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout();
  auto* copy = AddControl(new QPushButton(QStringLiteral("To Clipboard"), this),
                          QStringLiteral("btnClipboard"));
  CaptionFromLabel(copy, 312);
  auto* done = AddControl(new QPushButton(QStringLiteral("Done"), this), QStringLiteral("btnDone"));
  CaptionFromLabel(done, 20);
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(done);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this, [this] { btnClipboardClick(); });
  connect(done, &QPushButton::clicked, this, &QDialog::accept);

  // The category list is filled once, from every space of the drawing.
  const reports::SummaryCategories cats =
      reports::SummaryCategoryList(reports::SummaryScope::AllLayers);
  anyBlank_ = cats.anyBlank;
  category_->addItem(QStringLiteral("All Categories"));
  ItemCaptionsFromLabels(category_, {344});
  // This entry takes index 1 only when some space has a blank category; the named ones then start
  // at 2, otherwise at 1. ChangeParameters relies on that position.
  if (anyBlank_) category_->addItem(q(MessageText(kBlankCategoryMessage)));
  for (const std::string& n : cats.names) category_->addItem(q(n));
  category_->setCurrentIndex(0);

  // Connected only after the list is filled, so that adding entries does not sum the drawing each
  // time; the first totals therefore need the direct call below.
  connect(layers_, &QTabWidget::currentChanged, this, [this] { ChangeParameters(); });
  connect(category_, &QComboBox::currentIndexChanged, this, [this] { ChangeParameters(); });
  ChangeParameters();
  adjustSize();
}

void TfmSummary::ChangeParameters() {
  reports::CategoryFilter filter;
  const int i = category_->currentIndex();
  // Index 0 leaves the filter as constructed. With a blank entry and the names Hall and Office,
  // index 1 means blank and 2 means Hall; without the blank entry, index 1 is Hall and falls to
  // the next branch.
  if (i == 1 && anyBlank_) {
    filter.kind = reports::CategoryFilter::Kind::Blank;
  } else if (i > 0) {
    filter.kind = reports::CategoryFilter::Kind::Named;
    filter.name = category_->currentText().toStdString();
  }
  // A tab widget reports -1 when no tab is current; that is raised to 0, the first scope.
  const auto scope = static_cast<reports::SummaryScope>(std::max(0, layers_->currentIndex()));
  const reports::SummaryTexts t = reports::FormatSummary(reports::SumSpaces(scope, filter));
  values_[0]->setText(q(t.count));
  values_[1]->setText(q(t.area));
  values_[2]->setText(q(t.perimeter));
  values_[3]->setText(q(t.volume));
}

void TfmSummary::btnClipboardClick() {
  std::vector<std::string> captions;
  // Read from the labels on screen, so the copied text carries the same captions the user sees.
  for (QLabel* c : captions_) captions.push_back(c->text().toStdString());
  reports::SummaryTexts t{values_[0]->text().toStdString(), values_[1]->text().toStdString(),
                          values_[2]->text().toStdString(), values_[3]->text().toStdString()};
  if (!platform::WriteClipboardText(reports::SummaryClipboardText(captions, t)))
    MessageError(kClipboardMessage);
}

void ShowSummary() {
  TfmSummary dlg;
  dlg.RunModal();
}

}  // namespace arvena::ui
