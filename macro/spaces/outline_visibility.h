// Hiding and showing drawn outlines. A hidden outline keeps its vertices and its fill; each side
// is flagged hidden and the host fill attribute is renamed so that the host no longer fills it.
#pragma once

#include "contract/dcal.h"

namespace arvena::model {

// Hides or shows one polyline (anything else is left alone). Showing keeps the void connector
// sides hidden: they are never drawn. False when the entity is not a polyline.
bool SetOutlineHidden(entity& polyline, bool hide);

// Hides or shows every space drawn on the wall surface.
void SetSurfaceOutlinesHidden(bool hide);

// Hides or shows every centre-line outline: spaces drawn on the wall centre and the companion
// outlines of surface spaces.
void SetCentreOutlinesHidden(bool hide);

}  // namespace arvena::model
