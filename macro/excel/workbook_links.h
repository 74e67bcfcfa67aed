// The drawing's links to sheets and the folder placeholder in their paths.
//
// Link n is the system attribute "QvzrXL" + n, a long string holding the workbook's path (kept
// compacted), "|" and the sheet's name. Links are numbered densely from 1 and never deleted.
// "QvzrXL" + n + "UD" holds, as a distance, the size in drawing units of the unit in which the
// sheet's lengths are written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace arvena::excel {

// The last sheet row a space's record can link to: its row field holds 16 bits with a sign.
inline constexpr int kLastLinkedRow = 32767;
// The most rows, cells or spaces a closing message of the exchange names one by one; it counts
// the rest.
inline constexpr std::size_t kNamedAtMost = 20;

inline constexpr int kMaxLinks = 9999;
inline constexpr std::string_view kExcelFolderMark = "|pathxls|";

// The number of the link whose text equals link exactly (letter case counts; link is cut to 255
// bytes first). A missing link is stored as the next number when create is set; otherwise, and
// when every number is taken, the result is 0.
int LinkIndex(std::string_view link, bool create);

// The stored text of link n; none when there is no such link or it is not a long string.
std::optional<std::string> ReadWorkbookLink(int link);

// A link as shown to the user: a leading "|pathxls|" reads "{Excel Path}" and every "|" reads
// " | ".
std::string ShownWorkbookLink(std::string_view link);

// The unit size stored for link n; none when it is absent or not a distance.
std::optional<double> SheetUnitSize(int link);
// Stores the unit size of link n as a distance: the stored one is updated, one of another kind
// replaced. False when the host refuses.
bool StoreSheetUnitSize(int link, double size);

// A path that begins with the host's Excel folder (in any letter case) with that folder replaced
// by "|pathxls|"; other paths as they are.
std::string CompactExcelPath(std::string_view path);
// A path that begins with "|pathxls|" with the mark replaced by the host's Excel folder.
std::string ExpandExcelPath(std::string_view path);

}  // namespace arvena::excel
