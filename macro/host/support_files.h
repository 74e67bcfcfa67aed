// Installing support files. A new version of the plug-in drops its support files (message and
// label files, the help document, the message file of a sibling macro) into the host's macro
// folder; the first call moves them into the installed support folder. Lines that users may have
// edited in an installed message or label file are kept: only the lines a new version must
// change are taken over, and the user's old text stays on the line as a comment.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace arvena {

// Lines refreshed from a new label file, and from a new message file.
inline constexpr int kLabelLinesRefreshed[] = {19, 366};
inline constexpr int kMessageLinesRefreshed[] = {97, 108, 132};

// The installed lines with each listed line (numbered from 1) refreshed from the new lines: a
// line the new file does not have is left alone; the installed file is padded with empty lines
// up to a refreshed line. A line that changes keeps its old text after " // "; a line whose text
// (before any comment) already equals the new text is kept as it is. Merging the same new lines
// again changes nothing.
std::vector<std::string> MergeSupportLines(std::vector<std::string> installed,
                                           const std::vector<std::string>& fresh,
                                           std::span<const int> refreshed);

// Moves the support files found in macroFolder into supportFolder (created when missing). On an
// input/output failure it stops there and error receives the system's text: no file that was
// already installed is lost or left half written.
bool InstallSupportFiles(const std::string& macroFolder, const std::string& supportFolder,
                         std::string* error);

}  // namespace arvena
