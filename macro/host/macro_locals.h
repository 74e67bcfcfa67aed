// MacroLocals: everything the plug-in remembers from one host call to the next. The host allocates
// the block with the size the plug-in reports and passes it on every call; the plug-in keeps no
// other state between calls except the few process-wide lists of process_state.h.
//
// The record is plain data (standard layout, trivially copyable): the host may move or copy the
// block, and nothing in it may own memory except the two list pointers, which the exit clean-up
// releases once and clears. The host's block holds garbage until the first call's start-up fills
// it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "contract/dcal.h"
#include "macro/host/records/arrow_settings.h"
#include "macro/host/records/detail_lines.h"
#include "macro/host/records/knockout_settings.h"
#include "macro/host/records/label_layer_settings.h"
#include "macro/host/records/report_selection.h"
#include "macro/host/records/short_text.h"
#include "macro/host/records/unit_format.h"

namespace arvena::model {
// The user-field definitions and the categories of the open drawing; defined by the space model.
class UserFieldDefList;
class CategoryList;
}  // namespace arvena::model

namespace arvena {

inline constexpr int kStateHistoryDepth = 6;
inline constexpr int kFillColourCount = 22;
inline constexpr int kMainMenuState = 1;

// Label text alignment.
namespace label_align {
inline constexpr std::uint8_t Left = 0;
inline constexpr std::uint8_t Centre = 1;
inline constexpr std::uint8_t Right = 2;
}  // namespace label_align

// Host version classes: which host features may be used.
namespace host_version_class {
inline constexpr std::uint8_t Unknown = 0;   // not yet determined
inline constexpr std::uint8_t Below17 = 1;   // below 17.0.0.0
inline constexpr std::uint8_t From17 = 2;    // 17.0.0.0 or later
inline constexpr std::uint8_t WithUndo = 3;  // 21.0.1.0 or later: undo transactions
}  // namespace host_version_class

struct MacroLocals {
  std::int32_t State;  // current state; 0 ends the macro
  // The most recent states, newest first; element 0 equals State after a push or pop.
  std::int32_t StateHistory[kStateHistoryDepth];
  std::uint8_t HostVersionClass;            // host_version_class
  std::int32_t InputMode;                   // how a space outline is entered: 2, 3, 4, 6, 7 or 8
  std::int32_t VoidInputMode;               // how a void outline is entered: 2, 3, 4 or 7
  UnitFormat NumFormats[kUnitFormatCount];  // indexed by unitFormatIndex(kind, target)
  std::uint8_t LabelAlign;                  // label_align
  bool LabelFromSymbol;                     // labels are made from a symbol file
  str9 NextNum;                             // number proposed for the next space
  std::int32_t NumInc;                      // step added to the number after each new space
  str25 NextName;                           // name proposed for the next space
  std::int32_t NameInc;                     // step added to a trailing number in the name
  bool AutoPlace;                           // place a new space's label automatically
  std::uint8_t ShowPlin;                    // display mode of space outlines
  Point Pnt1;                               // first picked point of the current operation
  Point Pnt2;                               // second picked point, or a displacement
  entity Ent;                               // the space outline being created or edited
  // The second working entity (void outline, temporary polyline); while it is not in use the same
  // storage holds the space details or a typed edit text.
  union {
    entity Ent2;
    DetailLines Details;
    str255 EditText;
  };
  mode_type LabelDrag;  // selects a freshly drawn label for dragging
  Point LabelPnt;       // label insertion point
  bool LabelTurned;     // label-placement toggles
  bool TurnAfterPlace;
  std::uint8_t PlinOpts[4];  // option bytes passed to the host's polyline input
  double ContourThick;       // wall thickness assumed by the contour search
  double MaxOpening;         // largest door opening the contour search bridges
  std::uint8_t PlnFill;      // fill new spaces (0 or 1)
  std::uint8_t FilOutLn;     // draw the fill's outline (0 or 1)
  std::uint8_t Opacity;      // fill opacity, 0..255
  bool CustomFillColours;    // the fill colour panels are in use
  bool NamesCaps;            // space names in capitals
  bool NumbersCaps;          // space numbers in capitals
  bool LayersSorted;         // layer lists shown sorted
  std::int32_t FillColours[kFillColourCount];
  double SavedLayerAngle;  // the current layer's angle at start-up, restored at exit
  model::UserFieldDefList* UserFieldDefs;  // owned; released by the exit clean-up
  model::CategoryList* Categories;         // owned; released by the exit clean-up
  bool NameUsed;                           // label or report patterns use {name}
  bool NumberUsed;                         // label or report patterns use {nbr}
  str255 NamesFile;                        // full path of the proposed-names file
  bool AltWallArea;                        // wall areas in the alternate area units
  bool AltUserFieldArea;                   // area-typed user fields in the alternate units
  bool AltCeilingArea;                     // ceiling areas in the alternate units
  bool AltWindowArea;                      // window areas in the alternate units
  bool AltDoorArea;                        // door areas in the alternate units
  bool RefreshLabelsAtStart;               // refresh outdated labels when the macro starts
  bool RecalcReportsAtStart;               // recalculate reports when the macro starts
  bool AddToReports;                       // new spaces join the stored reports
  double WalWidth;                         // wall width added to typed rectangle sizes
  bool DefCntr;
  bool CrtSurf;
  bool CrtCent;
  bool SizeInside;    // typed rectangle sizes are inside sizes
  double RectAngle;   // rotation of typed rectangles
  double TypedWidth;  // values typed while creating rectangles
  double TypedHeight;
  double TypedSpacing;
  std::uint8_t Corner;  // 1 to 4: the corner a typed rectangle hangs from
  Point ResizeInfo[4];  // the corners of a rectangle being resized
  bool RecentreLabels;  // recentre labels when they are recalculated
  str12 ReportAlign;    // per report column: L, C or R
  bool LabelsPending;   // refresh labels at the start of the next menu step
  ArrowSettings Arrow;
  std::uint8_t SavedOrtho;  // the host's orthogonal flag while a leader is drawn
  bool AskVoidHeights;      // ask for top and bottom heights of voids
  bool DetailsShown;
  bool DetailsDlg;
  KnockoutSettings Knockout;
  std::int16_t EditSel;       // current edit operation
  lgl_addr PickedVertex;      // vertex found on an outline; in the copy menu the target layer
  bool MoveConnected;         // moving a side moves the vertices connected to it
  ReportSelection ReportSel;  // spaces chosen for a report
  std::int32_t RptSubTotal;   // report grouping: 0 none, 23 by layer, 24 by category
  std::int32_t RptLineColour;
  double TurnAngle;      // angle typed in the rotate states
  std::uint8_t CopySel;  // 1 copy one picked space, 2 copy by window
  LabelLayerSettings LabelLayer;
  dcal_input InputResult;  // the host writes the answer to each input request here
};

static_assert(std::is_standard_layout_v<MacroLocals>);
static_assert(std::is_trivially_copyable_v<MacroLocals>);

}  // namespace arvena
