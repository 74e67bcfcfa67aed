// The plug-in's view of the host: the table of bound host functions.
#pragma once

#include "contract/dcal.h"

namespace arvena {

// Filled once by the binding when the library loads (or directly by tests); empty slots are
// functions the host does not export.
extern DcalFunctions gHost;

inline const DcalFunctions& host() {
  return gHost;
}

}  // namespace arvena
