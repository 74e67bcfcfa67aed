// The host's process-wide state: the open drawing, the folders getpath answers, the
// saved-variables record, the clock. Front ends and tests set it up through here.
#pragma once

#include <string>

#include "contract/dcal.h"

namespace arvena::wb {

class Document;

struct HostSetup {
  std::string macroDir;                  // getpath 4: where the plug-in and its ini file live
  std::string symbolsDir;                // getpath 5
  std::string supportDir;                // getpath 6
  std::string tempDir;                   // getpath 10
  std::string drawingsDir;               // getpath 14
  std::string programDir;                // getpath 30
  std::string excelDir;                  // getpath 55
  std::string drawingName = "Untitled";  // dwgname
  double clock = 0.0;  // host_clock: days since 1899-12-30, settable for repeatable runs
  // The clock runs on from `clock` with the real time since resetHost, as a host's clock does
  // (the desktop window); otherwise it stays where it was set, so that scripted runs repeat.
  bool clockRuns = false;
};

// Starts over with an empty drawing (one ordinary layer, current) and default saved variables.
void resetHost(const HostSetup& setup = {});

// What host_clock answers now: the set clock, plus the real time since resetHost when it runs.
double hostClock();

// The open drawing.
Document& document();

// The folders and names given to resetHost, as they stand now.
HostSetup& hostSetup();

}  // namespace arvena::wb
