/*
 * Turns a host colour number into a Qt colour and paints a button with it; PaintColourPanel takes
 * its background from HostScreenColour and its caption from the host.
 */
#include "macro/ui/colour_panel.h"

#include <QPushButton>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/ui/dcad_edit.h"

namespace arvena::ui {

QColor HostScreenColour(std::int32_t colour) {
  // Without the host's converter the value is 0, which is black. A value of 0x0080FF gives red
  // 255, green 128, blue 0.
  const std::uint32_t rgb = host().DCADRGBtoRGB ? host().DCADRGBtoRGB(colour) : 0;
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

void PaintColourPanel(QPushButton& panel, std::int32_t colour, const QString& prefix) {
  str255 hostName{};
  if (host().ClrGetName) host().ClrGetName(colour, &hostName);
  const QString colourName = QString::fromStdString(dcal::str(hostName));
  panel.setText(prefix.isEmpty() ? colourName : prefix + QLatin1Char(' ') + colourName);
  const QColor back = HostScreenColour(colour);
  panel.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                          .arg(back.name(), TextColourOn(back).name()));
}

}  // namespace arvena::ui
