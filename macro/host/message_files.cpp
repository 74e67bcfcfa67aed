/*
 * Loads the message and label files into the lists of ProcessState and serves entries from them by
 * number. A request passes through lineAt, EntryText and ReplacePlaceholders; labels are then
 * split into label and hint. The result goes to a message box, or is converted to str255 for the
 * host's prompt, error, title and key functions. LoadMessageFiles has to run first, since until
 * then every number is out of range.
 */
#include "macro/host/message_files.h"

#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_box.h"
#include "macro/host/process_state.h"
#include "macro/platform/file_io.h"
#include "macro/platform/line_break.h"
#include "macro/platform/text_decoding.h"

namespace arvena {

namespace {

const std::string kBr = platform::kLineBreak;

std::string openFailureText(bool isLabelFile, const std::string& systemError) {
  if (isLabelFile)
    return "Error loading label file" + kBr + kBr + systemError + kBr + kBr + "(Macro will exit)";
  return "Error loading message file" + kBr + kBr + systemError + kBr + kBr + "(Macro will exit)" +
         kBr + "If you have recently upgraded to a new version of DataCAD " +
         "then check that the mervane folder has been copied from " +
         "the Support Files folder in your old version.";
}

// Where a file of the given extension is read from: the installed copy in the support folder,
// or one in the macro folder's maker sub-folder when only that exists.
std::string locate(std::string_view name, std::string_view extension) {
  // When neither copy exists the support folder's path is returned, so the load that follows fails
  // there and shows the error box.
  const std::string file = std::string(name) + std::string(extension);
  const std::string installed = FindIgnoringCase(MakerFolder(path_support), file);
  if (platform::fileExists(installed)) return installed;
  const std::string old = FindIgnoringCase(MakerFolder(path_macro), file);
  if (platform::fileExists(old)) return old;
  return installed;
}

const std::string* lineAt(const std::vector<std::string>& lines, int n) {
  // Entry n sits at index n - 1: with three lines, 1 to 3 are valid and 3 gives lines[2]. The test
  // for n < 1 also keeps 0 from wrapping to a huge index. The pointer holds only until the list is
  // next changed.
  if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return nullptr;
  return &lines[static_cast<std::size_t>(n) - 1];
}

str255 toHost(std::string_view text) {
  return dcal::make<str255>(text);
}

}  // namespace

bool LoadMessageLines(const std::string& path, bool isLabelFile, std::vector<std::string>& lines) {
  std::string bytes;
  std::string error;
  // lines is assigned only after a complete read and keeps its old contents otherwise. A failed
  // open has a system error to quote; a failed read falls through to the shorter text below.
  switch (platform::readWholeFile(path, bytes, &error)) {
    case platform::ReadStatus::Ok:
      lines = platform::splitLines(platform::decodeText(bytes));
      return true;
    case platform::ReadStatus::OpenFailed:
      ShowErrorBox(openFailureText(isLabelFile, error));
      return false;
    case platform::ReadStatus::ReadFailed:
      break;
  }
  ShowErrorBox(isLabelFile ? "Error loading label file (Macro will exit)"
                           : "Error loading message file (Macro will exit)");
  return false;
}

bool LoadMessageFiles(std::string_view name, bool withLabels) {
  ProcessState& ps = processState();
  // Both lists are emptied before anything is read, so a failed load or one without labels leaves
  // no entries of an earlier load behind.
  ps.messageLines.clear();
  ps.labelLines.clear();
  if (!LoadMessageLines(locate(name, ".msg"), false, ps.messageLines)) return false;
  if (!withLabels) return true;
  return LoadMessageLines(locate(name, ".lbl"), true, ps.labelLines);
}

std::string MessageText(int n, const TextArgs& args) {
  const std::string* line = lineAt(processState().messageLines, n);
  if (!line) return std::string(kMissingEntry);
  return ReplacePlaceholders(EntryText(*line), args);
}

std::string MessageBoxText(int n, const TextArgs& args) {
  const std::string* line = lineAt(processState().messageLines, n);
  if (!line) return std::string(kMissingEntry);
  std::string text;
  // Bars are converted before the placeholders are filled in, so a "|" inside an argument, such as
  // a name typed by the user, stays a bar in the box.
  for (char c : EntryText(*line)) {
    if (c == '|')
      text += kBr;
    else
      text.push_back(c);
  }
  return ReplacePlaceholders(std::move(text), args);
}

void ShowPrompt(int n, const TextArgs& args) {
  // With the slot unbound the prompt is dropped without composing its text.
  if (!host().wrtmsg) return;
  const str255 s = toHost(MessageText(n, args));
  host().wrtmsg(&s);
}

void ShowErrorLine(int n, const TextArgs& args) {
  if (!host().wrterr) return;
  const str255 s = toHost(MessageText(n, args));
  host().wrterr(&s, 0);
}

void MessageInformation(int n, const TextArgs& args) {
  ShowInformationBox(MessageBoxText(n, args));
}

void MessageError(int n, const TextArgs& args) {
  ShowErrorBox(MessageBoxText(n, args));
}

bool MessageQuestion(int n, const TextArgs& args) {
  return AskYesNo(MessageBoxText(n, args));
}

LabelEntry LabelText(int n, const TextArgs& args) {
  const std::string* line = lineAt(processState().labelLines, n);
  if (!line) return {std::string(kMissingEntry), {}};
  // Placeholders are replaced before the split, so arguments can appear in the hint as well as in
  // the label.
  return SplitLabel(ReplacePlaceholders(EntryText(*line), args));
}

void ShowMenuTitle(int n, const TextArgs& args) {
  if (!host().wrtlvl) return;
  const str255 s = toHost(LabelText(n, args).label);
  host().wrtlvl(&s);
}

void SetKeyLabel(int key, int n, const TextArgs& args) {
  const LabelEntry e = LabelText(n, args);
  const str255 label = toHost(e.label);
  const str255 hint = toHost(e.hint);
  // Label and hint go through separate host functions, each tested by itself, so a missing one
  // does not hold back the other.
  if (host().Lblset) host().Lblset(key, &label);
  if (host().LblMsg) host().LblMsg(key, &hint);
}

void SetKeyToggle(int key, int n, bool on, const TextArgs& args) {
  const LabelEntry e = LabelText(n, args);
  const str255 label = toHost(e.label);
  const str255 hint = toHost(e.hint);
  // The on/off state is passed to the host as 1 or 0 along with the label; the hint is set exactly
  // as for a plain key.
  if (host().Lblsett) host().Lblsett(key, &label, on ? 1 : 0);
  if (host().LblMsg) host().LblMsg(key, &hint);
}

// Works on the raw line, without EntryText or placeholder replacement. A missing line gives
// nullopt rather than the "***" entry of LabelText.
std::optional<LabelEntry> PlainCaption(int n) {
  const std::string* line = lineAt(processState().labelLines, n);
  if (!line) return std::nullopt;
  return SplitPlainCaption(*line);
}

}  // namespace arvena
