// The summary of the drawing's spaces: how many there are and their total area, perimeter and
// volume, over all layers, the layers that are on or the current layer, and over all categories,
// the spaces without one, or one category.
#pragma once

#include <string>
#include <vector>

namespace arvena::reports {

enum class SummaryScope { AllLayers = 0, LayersOn = 1, CurrentLayer = 2 };

struct CategoryFilter {
  enum class Kind { All, Blank, Named } kind = Kind::All;
  std::string name;  // Named: compared without regard to letter case
};

struct SummaryTotals {
  int count = 0;
  double area = 0.0;
  double perimeter = 0.0;  // outline perimeters only
  double volume = 0.0;
};

// The categories of the spaces in scope: distinct names (letter case ignored, the first form met
// kept) sorted without regard to case, and whether any space has a blank category.
struct SummaryCategories {
  std::vector<std::string> names;
  bool anyBlank = false;
};
SummaryCategories SummaryCategoryList(SummaryScope scope);

SummaryTotals SumSpaces(SummaryScope scope, const CategoryFilter& filter);

// The four totals as the summary shows them: numbers of the clipboard format, each followed by a
// blank and its unit when the unit is not blank.
struct SummaryTexts {
  std::string count, area, perimeter, volume;
};
SummaryTexts FormatSummary(const SummaryTotals& t);

// Caption, tab, value per line, lines joined by CR LF, no line break after the last.
std::string SummaryClipboardText(const std::vector<std::string>& captions,
                                 const SummaryTexts& values);

}  // namespace arvena::reports
