// The symbol a symbol label copies: the file named in the settings, read into the drawing under a
// name that carries the file's date, so that a changed file is read again.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace arvena::labels {

// The drawing's name for the symbol of a file: the path without its last four characters (the
// extension), followed by the time as twelve digits YYMMDDhhmmss.
std::string DatedSymbolName(std::string_view path, const std::tm& time);

// Reads the label symbol named by "QvzrLbSymbol"; false, after the error box, when it cannot be
// read.
bool ReadLabelSymbol(lgl_addr& symbol);

}  // namespace arvena::labels
