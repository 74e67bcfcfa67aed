// The host's current layer record, read, changed and written back: its reference point, spacing
// pair and angle belong to the host; the macro only sets them.
#pragma once

#include "contract/dcal.h"

namespace arvena {

// Reads the current layer; false when the host has none.
bool ReadCurrentLayer(layer& lyr);
// Writes a layer record back.
void WriteLayer(layer& lyr);

// The angle of the current layer (0 when there is none), and setting it.
double CurrentLayerAngle();
void SetCurrentLayerAngle(double ang);

}  // namespace arvena
