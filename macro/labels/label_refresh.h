// Bringing every space's labels up to date, and making one space's label again.
#pragma once

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"

namespace arvena::labels {

// Updates the labels and the companion outline of every space on every layer; with onlyOutdated
// the spaces whose stored measurements still fit their outline are left alone. With a host that
// has undo, each space's update is one undo step. l must be the current block.
void RefreshAllSpaces(MacroLocals& l, bool onlyOutdated);

// Refreshes the labels of the outdated spaces when l.LabelsPending is set, and clears it; a block
// that this run's start-up has not filled is not read.
void RefreshPendingLabels(MacroLocals& l);

// Makes the space's label again from the current patterns and styles, at the old label's
// midpoint and with its turn; the space's label count becomes the new number of entities. A
// polyline without a space record is left alone.
void RelabelSpace(MacroLocals& l, entity& space);

}  // namespace arvena::labels
