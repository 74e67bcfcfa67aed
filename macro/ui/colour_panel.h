// Host colours on screen: the screen colour of a host colour number, and a button painted as a
// colour panel.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

class QPushButton;

namespace arvena::ui {

// The colour a host colour number shows on screen (the host's RGB value, red in the low byte).
QColor HostScreenColour(std::int32_t colour);

// Paints a button as a colour panel: the colour as background, the host's name of the colour as
// caption (after prefix and a blank when prefix is given), in black or white as TextColourOn
// chooses.
void PaintColourPanel(QPushButton& panel, std::int32_t colour, const QString& prefix = {});

}  // namespace arvena::ui
