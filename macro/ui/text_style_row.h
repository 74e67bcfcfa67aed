// One row of the settings dialog's text-style controls: font, height, aspect, slant or italic,
// weight or bold, colour and the spacing around the line. Styles 1 to 5 are the label lines,
// 6 to 11 the report rows (title, headings, sub-heading, data, sub-totals, totals). A TrueType
// font shows the italic and bold lists; any other font the slant and weight boxes.
#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <string>

class QComboBox;
class QGridLayout;
class QPushButton;
class QWidget;

namespace arvena::ui {

class DialogBase;
class TDcadNumericEdit;

// The entry a font list shows for a TrueType font is its name followed by this.
inline constexpr const char* kTrueTypeEntry = " (TTF)";

class TextStyleRow : public QObject {
 public:
  // Places the row's controls in columns 1 and up of grid row `row` (column 0 is the caller's).
  TextStyleRow(DialogBase& dialog, int style, QWidget* parent, QGridLayout& grid, int row);

  // Shows the stored style; heights as stored (already following the host's text scaling).
  void Load(const QStringList& fonts);
  // Refills the font list, keeping the chosen entry by its text.
  void SetFonts(const QStringList& fonts);
  // Multiplies (or divides) the height by the plot-scale factor.
  void ScaleHeight(double factor);

  // The first box whose text does not read, or null; what names it ("the height of text style 3").
  TDcadNumericEdit* UnreadableBox(std::string* what) const;
  // Writes the style's fields and spacing to the drawing and the ini file.
  void Save() const;

  int style() const { return style_; }
  std::int32_t colour() const { return colour_; }

 private:
  void fontChosen();
  void paintColour();
  void pickColour();

  int style_;
  std::int32_t colour_ = 1;
  QComboBox* font_ = nullptr;
  TDcadNumericEdit* height_ = nullptr;
  TDcadNumericEdit* aspect_ = nullptr;
  TDcadNumericEdit* slant_ = nullptr;
  QComboBox* italic_ = nullptr;
  TDcadNumericEdit* weight_ = nullptr;
  QComboBox* bold_ = nullptr;
  QPushButton* colourPanel_ = nullptr;
  TDcadNumericEdit* above_ = nullptr;  // report rows only
  TDcadNumericEdit* below_ = nullptr;  // not on label line 5
};

}  // namespace arvena::ui
