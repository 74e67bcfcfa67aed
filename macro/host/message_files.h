// The message file ("Arvena.msg") and the label file ("Arvena.lbl"): every prompt, error line,
// message box, function-key label and menu title of the plug-in is taken from them by number.
// Entry n is line n of its file, counting from 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "contract/dcal.h"
#include "contract/short_string.hpp"
#include "macro/host/text_entries.h"

namespace arvena {

// Loads the message file name + ".msg" and, when withLabels, the label file name + ".lbl" into the
// process-wide lists. Each file is looked for in the host's support folder + "mervane/", and,
// when it is not there, in the host's macro folder + "mervane/". A file that cannot be read shows
// an error box saying that the macro will exit; the result is then false.
bool LoadMessageFiles(std::string_view name, bool withLabels);

// Loads one file's lines (decoded to UTF-8); on failure shows the box of that file and returns
// false. Exposed for the loader above and for tools that read a file from a known path.
bool LoadMessageLines(const std::string& path, bool isLabelFile, std::vector<std::string>& lines);

// ---- Messages ----

// Message n with its placeholders replaced; "***" when n is not a line of the message file.
std::string MessageText(int n, const TextArgs& args = {});

// Message n cut to the capacity of dst (on a character boundary).
template <typename S>
void MessageInto(S& dst, int n, const TextArgs& args = {}) {
  dcal::assign(dst, MessageText(n, args));
}

// Message n for a message box: "|" becomes a line break.
std::string MessageBoxText(int n, const TextArgs& args = {});

void ShowPrompt(int n, const TextArgs& args = {});     // the host's prompt line
void ShowErrorLine(int n, const TextArgs& args = {});  // the host's error line
void MessageInformation(int n, const TextArgs& args = {});
void MessageError(int n, const TextArgs& args = {});
// True when the user answers Yes.
bool MessageQuestion(int n, const TextArgs& args = {});

// ---- Labels ----

// Label n and its hint; "***" and no hint when n is not a line of the label file.
LabelEntry LabelText(int n, const TextArgs& args = {});

void ShowMenuTitle(int n, const TextArgs& args = {});
// Sets function key key (1 to 20) to label n with its hint.
void SetKeyLabel(int key, int n, const TextArgs& args = {});
// The same with an on/off mark.
void SetKeyToggle(int key, int n, bool on, const TextArgs& args = {});

// A plain dialog caption and hint: line n unchanged, split at its first "|". Nothing when n is not
// a line of the label file (the control keeps its own caption).
std::optional<LabelEntry> PlainCaption(int n);

}  // namespace arvena
