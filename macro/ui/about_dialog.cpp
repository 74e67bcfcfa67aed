/*
 * Builds a small modal box with the program's name, its version as platform::ownFileVersion gives
 * it, and an Ok button. The dialog lives on the stack and owns its child widgets, so they are
 * destroyed with it when the function ends.
 */
#include "macro/ui/about_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "macro/platform/version_info.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

void ShowAboutDialog() {
  // Qt widgets need an application object, so without one nothing is shown.
  if (!EnsureApplication()) return;
  QDialog dlg;
  dlg.setObjectName(QStringLiteral("TfmAbout"));
  dlg.setWindowTitle(QStringLiteral("About Arvena"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* name = new QLabel(QStringLiteral("Arvena"), &dlg);
  name->setObjectName(QStringLiteral("lblName"));
  QFont big = name->font();
  // Scaled from the label's own font: 10 points become 15.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  name->setFont(big);
  layout->addWidget(name);
  const std::string version = platform::ownFileVersion();
  auto* ver = new QLabel(QStringLiteral("Version ") + QString::fromStdString(version), &dlg);
  ver->setObjectName(QStringLiteral("lblVersion"));
  layout->addWidget(ver);
  auto* purpose =
      new QLabel(QStringLiteral("Rooms and areas of architectural drawings: spaces, labels, "
                                "room schedules and Excel exchange."),
                 &dlg);
  purpose->setObjectName(QStringLiteral("lblPurpose"));
  purpose->setWordWrap(true);
  layout->addWidget(purpose);
  auto* buttons = new QDialogButtonBox(&dlg);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("btnOK"));
  // The button box reports Ok as accepted, which closes the dialog.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  layout->addWidget(buttons);
  ShowModal(dlg);
}

}  // namespace arvena::ui
