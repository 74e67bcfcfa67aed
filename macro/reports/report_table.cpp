/*
 * Draws report rows as a table of text and line entities, and finds and removes such a table
 * again. DrawReportTable measures the texts first, because a column's width is known only once its
 * last cell is measured; it then places them and rules the lines. TableBuilder keeps the measured
 * texts between these steps and remembers the first entity added. Each entity carries an attribute
 * named from the table's key and a row number. RemoveOldTable searches for the same names, deletes
 * what it finds and hands back the title, layer and upper left corner for a redraw.
 */
#include "macro/reports/report_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/labels/label_style.h"
#include "macro/model/settings.h"

namespace arvena::reports {
namespace {

constexpr int kDrawErase = 0;
constexpr int kDrawNormal = 1;
// Stands for a spacing that was not stored. It is compared exactly, which works because the
// setting call hands the same value back untouched.
constexpr double kNotStoredSpacing = 999.97;
// A factor of the text size, not a length: RowSpacingOf multiplies it.
constexpr double kDefaultSpacing = 0.25;
// Slack for rounding, so that a line lying on the right edge is not taken to be beyond it.
constexpr double kBeyondEdge = 1e-12;
constexpr int kTypeCount = 6;

// Row types start at Title, 6, so Title gives 0 and Totals, 11, gives 5; the result indexes the
// arrays of kTypeCount entries.
int typeIndex(RowType t) {
  return static_cast<int>(t) - static_cast<int>(RowType::Title);
}

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The older names of the spacing above and below, by row type from the title on.
constexpr std::array<std::string_view, kTypeCount> kOlderSpacing = {"Tl", "Hd", "SH",
                                                                    "Li", "ST", "To"};

double spacingSetting(const std::string& current, const std::string& older) {
  const double v = model::GetSvdRl(current, kNotStoredSpacing);
  if (v != kNotStoredSpacing) return v;
  const double o = model::GetSvdRl(older, kNotStoredSpacing);
  return o != kNotStoredSpacing ? o : kDefaultSpacing;
}

// A total row's first cell may reach into the blank cells on its left when its pattern groups,
// counts or holds no tag at all.
bool spansLeft(std::string_view pattern) {
  // "{grp} Totals:" and "TOTALS:" may reach left, "{area} {aunit}" may not. A brace that is not
  // closed makes no tag, so "{abc" counts as plain text and may reach left too.
  if (pattern.find("{grp}") != std::string_view::npos) return true;
  if (pattern.find("{count}") != std::string_view::npos) return true;
  const std::size_t open = pattern.find('{');
  return open == std::string_view::npos || pattern.find('}', open) == std::string_view::npos;
}

const Columns& patternsOf(const ColumnPatterns& p, RowType t) {
  switch (t) {
    case RowType::Headings:
      return p.headings;
    case RowType::SubTotal:
      return p.subTotals;
    case RowType::Totals:
      return p.totals;
    default:
      return p.data;
  }
}

// Call setStyle before measuring, as a text is measured in the style in force and remembers it.
// placeText takes a number returned by measureText and may be called in any order after that,
// whatever style is then in force.
class TableBuilder {
 public:
  // The key and the settings are referred to, not copied, so both must outlive the builder.
  TableBuilder(std::string_view key, const TableSettings& settings, bool drawNow)
      : key_(key), settings_(settings), drawNow_(drawNow) {}

  // A text in the style in force, measured but not yet added: the layout places it first, so
  // that no text is added at one place and moved to another. Widens the column and the row.
  // Returns the text's number, or -1 for a blank text, which makes none.
  int measureText(const std::string& text, double& width, double& height) {
    if (isBlank(text)) return -1;
    entity e = textEntity(text, style_);
    Point lo{}, hi{};
    host().ent_extent(&e, &lo, &hi);
    // Width and height only ever grow here, so passing the same column width for row after row
    // leaves the widest text in it.
    width = std::max(width, hi.x - lo.x);
    height = std::max(height, hi.y - lo.y);
    pending_.push_back(PendingText{text, style_});
    return static_cast<int>(pending_.size() - 1);
  }

  void setStyle(RowType t) {
    style_ = typeIndex(t);
    // Read once per row type and kept, so that placing a text later uses the very style it was
    // measured in.
    styles_[static_cast<std::size_t>(style_)] = labels::ReadLabelTextStyle(static_cast<int>(t));
  }

  // Adds a measured text at its place with its cell attribute; the first entity of the table
  // starts the table's group and every later one joins it as it is added.
  lgl_addr placeText(int text, const Point& at, std::uint8_t just, const CellRecord& cell,
                     std::size_t row) {
    const PendingText& p = pending_[static_cast<std::size_t>(text)];
    entity e = textEntity(p.text, p.style);
    e.u.txt.pnt = at;
    e.u.txt.just = just;
    if (dcal::isNil(first_)) host().stopgroup();
    // When the host refuses the entity, the cell gets a nil address and no attribute. first_ stays
    // as it was, so if nothing has been added yet the next entity starts the group.
    if (!host().ent_add(&e)) return dcal::nilAddr();
    if (dcal::isNil(first_)) first_ = e.addr;
    attrib a{};
    host().atr_init(&a, atr_str255);
    a.name = dcal::make<str12>(CellAttributeName(key_, row));
    const auto bytes = EncodeCellRecord(cell);
    std::memcpy(a.v.long_val, bytes.data(), bytes.size());
    host().atr_add2ent(&e, &a);
    if (drawNow_) host().ent_draw(&e, kDrawNormal);
    return e.addr;
  }

  void addLine(const Point& from, const Point& to, double rightEdge) {
    // Drops lines that lie wholly to the right of the table, which is where the column lines of
    // unused trailing columns fall.
    if (from.x > rightEdge + kBeyondEdge && to.x > rightEdge + kBeyondEdge) return;
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = from;
    e.u.lin.pt2 = to;
    e.width = 1;
    e.ltype = 1;
    // A positive number is the line colour itself; 0 takes the host's current colour. Negative
    // values do not get here, as DrawReportTable then rules no lines.
    if (settings_.lineColour > 0) {
      e.color = settings_.lineColour;
    } else if (host().PGSavevar) {
      e.color = host().PGSavevar()->color;
    }
    if (dcal::isNil(first_)) host().stopgroup();
    if (!host().ent_add(&e)) return;
    if (dcal::isNil(first_)) first_ = e.addr;
    attrib a{};
    host().atr_init(&a, atr_str);
    // All lines share the name of row 0, so RemoveOldTable finds them in its first search. Only
    // the name matters there; the value is left blank.
    a.name = dcal::make<str12>(std::string(key_) + "0");
    std::memset(&a.v.str_val, 0, sizeof a.v.str_val);
    a.v.str_val.len = static_cast<std::uint8_t>(sizeof a.v.str_val.s);
    host().atr_add2ent(&e, &a);
    if (drawNow_) host().ent_draw(&e, kDrawNormal);
  }

  lgl_addr first() const { return first_; }

 private:
  // A measured text waiting for its place: its text and the row type's style it is made in. The
  // entity itself (a whole host record) is made again when it is placed, so that a table of tens
  // of thousands of cells keeps no more than their texts.
  struct PendingText {
    std::string text;
    int style = 0;
  };

  // A text entity at the origin, angle 0 and left justified, in style number `style`.
  entity textEntity(const std::string& text, int style) const {
    // Used both for measuring and for placing, which guarantees that the placed text has the size
    // the layout was computed with.
    entity e{};
    host().ent_init(&e, enttxt);
    e.u.txt.pnt = Point{0, 0, 0};
    e.u.txt.ang = 0.0;
    e.u.txt.just = just_left;
    labels::ApplyTextStyle(styles_[static_cast<std::size_t>(style)], e);
    dcal::assign(e.u.txt.str, text);
    return e;
  }

  std::string_view key_;
  const TableSettings& settings_;
  bool drawNow_;
  std::array<labels::LabelTextStyle, kTypeCount> styles_{};
  int style_ = 0;
  // Grows only, so the numbers handed out stay valid even after rows are dropped from the table.
  std::vector<PendingText> pending_;
  // Nil until an entity has been added; that is also the test for starting the group.
  lgl_addr first_{};
};

}  // namespace

// Bytes 2 and 3 hold the column, 4 the length of the space tag, 5 to 16 the tag, 18 the length of
// the text and 19 onwards the text. DecodeCellRecord reads the same places, so change both
// together; tables already in drawings hold this layout.
std::array<std::uint8_t, kCellRecordSize> EncodeCellRecord(const CellRecord& c) {
  std::array<std::uint8_t, kCellRecordSize> b{};
  b[0] = 255;
  b[1] = c.rowType;
  std::memcpy(&b[2], &c.column, sizeof c.column);
  const std::string_view tag = dcal::utf8Cut(c.spaceTag, 12);
  b[4] = static_cast<std::uint8_t>(tag.size());
  std::memcpy(&b[5], tag.data(), tag.size());
  const std::string_view text = dcal::utf8Cut(c.text, kCellTextMax);
  b[18] = static_cast<std::uint8_t>(text.size());
  std::memcpy(&b[19], text.data(), text.size());
  return b;
}

std::optional<CellRecord> DecodeCellRecord(std::span<const std::uint8_t> bytes) {
  // Gives nothing when the bytes are too few or do not start with the value the encoder writes.
  // The stored lengths are also capped below, so a damaged length cannot read past its field.
  if (bytes.size() < 19 + kCellTextMax || bytes[0] != 255) return std::nullopt;
  CellRecord c;
  c.rowType = bytes[1];
  std::memcpy(&c.column, &bytes[2], sizeof c.column);
  const std::size_t tagLen = std::min<std::size_t>(bytes[4], 12);
  c.spaceTag.assign(reinterpret_cast<const char*>(&bytes[5]), tagLen);
  const std::size_t textLen = std::min<std::size_t>(bytes[18], kCellTextMax);
  c.text.assign(reinterpret_cast<const char*>(&bytes[19]), textLen);
  return c;
}

// Factors as stored, not yet scaled by the text size. For the title, the space above is read from
// QvzrSpAbv6, then zrQVRepTlAbv, then the default.
RowSpacing RowSpacingFactors(RowType type) {
  const int t = static_cast<int>(type);
  const std::string older(kOlderSpacing[typeIndex(type)]);
  RowSpacing s;
  s.above = spacingSetting("QvzrSpAbv" + std::to_string(t), "zrQVRep" + older + "Abv");
  s.below = spacingSetting("QvzrSpBlw" + std::to_string(t), "zrQVRep" + older + "Blw");
  // One setting for the whole table: the same name is read whatever the row type.
  s.margin = model::GetSvdRl("QvzrSpLR6", 1.0);
  return s;
}

// With a text size of 8, a factor of 0.25 becomes a spacing of 2. The margin stays a factor;
// DrawReportTable scales it by the height of the first row.
RowSpacing RowSpacingOf(RowType type) {
  const double size = labels::ReadLabelTextStyle(static_cast<int>(type)).size;
  RowSpacing s = RowSpacingFactors(type);
  s.above *= size;
  s.below *= size;
  return s;
}

// Cut to 12 characters. A key of eight leaves four digits, enough for rows 0 to 9999 to have names
// of their own.
std::string CellAttributeName(std::string_view key, std::size_t row) {
  return (std::string(key) + std::to_string(row)).substr(0, 12);
}

DrawnTable DrawReportTable(std::vector<ReportRow>& rows, const ColumnPatterns& patterns,
                           std::string_view key, const Point& origin, const TableSettings& settings,
                           bool drawNow) {
  // The rows are changed in place: blank titles and sub-headings are removed, and height, first
  // cell with text and cell entities are filled in. The result stays undrawn when no row is left.
  DrawnTable out;
  if (rows.empty()) return out;
  TableBuilder b(key, settings, drawNow);
  // Width of the widest text in each column, without margins; 0 marks a column that has no text.
  std::array<double, kColumnCount> c{};
  // The measured text of each cell, by row; -1 where a cell has no text.
  std::vector<std::array<int, kColumnCount>> texts(rows.size());
  std::array<RowSpacing, kTypeCount> spacing{};

  // 1. The texts, row type by row type, each in its style.
  for (int t = static_cast<int>(RowType::Title); t <= static_cast<int>(RowType::Totals); ++t) {
    // The order of types matters: sub-totals and totals come after the data rows, so a label
    // reaching left is compared with columns already widened by the data.
    const RowType type = static_cast<RowType>(t);
    b.setStyle(type);
    spacing[typeIndex(type)] = RowSpacingOf(type);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ReportRow& row = rows[r];
      std::array<int, kColumnCount>& cellText = texts[r];
      if (row.type != type) continue;
      row.cells.fill(dcal::nilAddr());
      cellText.fill(-1);
      row.height = 0.0;
      int from = 1;
      if (type == RowType::Title || type == RowType::SubHeading) {
        // Titles and sub-headings run across the table, so their width must not widen column 1.
        double ignored = 0.0;
        cellText[0] = b.measureText(row.columns[0], ignored, row.height);
        continue;
      }
      if (type == RowType::SubTotal || type == RowType::Totals) {
        // Stays at the last column when the nine before it are blank, even if the last one is
        // blank too.
        int f = kColumnCount;
        for (int i = 1; i < kColumnCount; ++i) {
          if (!isBlank(row.columns[i - 1])) {
            f = i;
            break;
          }
        }
        row.firstNonBlank = f;
        if (spansLeft(patternsOf(patterns, type)[f - 1])) {
          double width = 0.0;
          cellText[f - 1] = b.measureText(row.columns[f - 1], width, row.height);
          // The label may use its own column and those to its left. With widths 3, 4 and 5, a
          // label of 15 in column 3 exceeds the 12 available, and column 3 grows by 3 to 8; a
          // label of 10 changes nothing. Margins between the columns are not counted.
          double span = 0.0;
          for (int i = 0; i < f; ++i) span += c[i];
          if (width > span) c[f - 1] += width - span;
          from = f + 1;
        } else {
          from = f;
        }
      }
      for (int i = from; i <= kColumnCount; ++i)
        cellText[i - 1] = b.measureText(row.columns[i - 1], c[i - 1], row.height);
    }
  }

  // 2. and 3. The cell margin; rows without any text drop out.
  const double m = spacing[0].margin * rows.front().height;
  // Rows and their text numbers are moved up together, so one index keeps naming the same row in
  // both. Only blank titles and sub-headings go; a data row without text stays.
  std::size_t kept = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool single = rows[r].type == RowType::Title || rows[r].type == RowType::SubHeading;
    if (single && texts[r][0] < 0) continue;
    if (kept != r) {
      rows[kept] = std::move(rows[r]);
      texts[kept] = texts[r];
    }
    ++kept;
  }
  rows.resize(kept);
  texts.resize(kept);
  if (rows.empty()) return out;
  const bool lines = settings.lineColour >= 0;
  auto sp = [&](const ReportRow& r) -> const RowSpacing& { return spacing[typeIndex(r.type)]; };

  // 4. The right edge.
  double right = origin.x;
  // Widths 10 and 20 with a margin of 1 give 30 plus 20 for ten columns, less 16 for the eight
  // empty ones: 34 with lines. Without lines the two outer margins go as well, leaving 32.
  for (double w : c) right += w + 2 * m;
  if (!lines) right -= 2 * m;
  for (int i = kColumnCount; i >= 2 && c[i - 1] == 0.0; --i) right -= 2 * m;

  // 5. and 6. Every cell placed on its row's baseline.
  const std::string align = settings.align + std::string(12, 'L');
  Point extent = origin;
  // The first baseline lies one text height below the origin, plus the row's upper spacing when
  // there is a top line to keep clear of.
  double y = origin.y - (lines ? sp(rows[0]).above : 0.0) - rows[0].height;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ReportRow& row = rows[r];
    double x = origin.x + (lines ? m : 0.0);
    for (int i = 1; i <= kColumnCount; ++i) {
      // Done before the blank test, so a blank cell still takes up its column. With lines, a
      // margin of 1 and a first column of 10, the texts start at 1 and 13.
      if (i > 1) x += c[i - 2] + 2 * m;
      const int text = texts[r][i - 1];
      if (text < 0) continue;
      Point at{x, y, origin.z};
      std::uint8_t just = just_left;
      const bool total = row.type == RowType::SubTotal || row.type == RowType::Totals;
      // The first text of a total row ends at its column's right edge, whatever the alignment
      // setting says, so a long label extends left over the blank cells. In column 1 there is
      // nothing to its left, and the setting applies.
      if (total && i >= 2 && i == row.firstNonBlank) {
        at.x = x + c[i - 1];
        just = just_right;
      } else if (row.type == RowType::Title || row.type == RowType::SubHeading) {
        // Positions 0 to 9 of the alignment text belong to the columns, 10 to the title and 11 to
        // sub-headings. The twelve letters L appended to it make these positions valid even for an
        // empty setting.
        const char letter = align[row.type == RowType::Title ? 10 : 11];
        if (letter == 'C') {
          at.x = (origin.x + right) / 2;
          just = just_center;
        } else if (letter == 'R') {
          at.x = lines ? right - m : right;
          just = just_right;
        }
      } else {
        const char letter = align[i - 1];
        if (letter == 'C') {
          at.x = x + c[i - 1] / 2;
          just = just_center;
        } else if (letter == 'R') {
          at.x = x + c[i - 1];
          just = just_right;
        }
      }
      CellRecord cell;
      cell.rowType = static_cast<std::uint8_t>(row.type);
      cell.column = static_cast<std::int16_t>(i);
      if (row.type == RowType::Data) cell.spaceTag = dcal::str(row.record.tag);
      // Titles and headings are recorded as shown, other cells as the pattern they were expanded
      // from.
      if (row.type == RowType::Title || row.type == RowType::Headings)
        cell.text = row.columns[i - 1];
      else if (row.type == RowType::SubHeading)
        cell.text = patterns.subHeading;
      else
        cell.text = patternsOf(patterns, row.type)[i - 1];
      row.cells[i - 1] = b.placeText(text, at, just, cell, r);
      // Measured to the edge of the cell's column, not of the text, so a title longer than the
      // table does not widen the frame. The lower limit is the lowest baseline that holds text.
      extent.x = std::max(extent.x, x + c[i - 1]);
      extent.y = std::min(extent.y, y);
    }
    // With text heights of 2 and spacings of 0.5 above and below, successive baselines lie 3
    // apart.
    y -= sp(row).below;
    if (r + 1 < rows.size()) y -= sp(rows[r + 1]).above + rows[r + 1].height;
  }

  // 7. Ruled lines: the frame, one line under each row, and the column lines broken where a
  // row's cell spans them.
  if (lines) {
    extent.x += m;
    const double rightX = extent.x;
    b.addLine(origin, Point{rightX, origin.y, origin.z}, rightX);
    std::vector<double> bottoms(rows.size());
    double yb = origin.y;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Adds up the same amounts as the baselines above, so each line falls the row's lower
      // spacing below its text. Change one and the other must follow.
      yb -= rows[r].height + sp(rows[r]).above + sp(rows[r]).below;
      bottoms[r] = yb;
      b.addLine(Point{origin.x, yb, origin.z}, Point{rightX, yb, origin.z}, rightX);
    }
    b.addLine(origin, Point{origin.x, yb, origin.z}, rightX);
    b.addLine(Point{rightX, origin.y, origin.z}, Point{rightX, yb, origin.z}, rightX);
    double xk = origin.x;
    for (int k = 1; k < kColumnCount; ++k) {
      xk += c[k - 1] + 2 * m;
      double start = origin.y;
      double end = origin.y;  // bottom of the last row the present run crosses
      auto flush = [&] {
        if (start - end > 0.0)
          b.addLine(Point{xk, start, origin.z}, Point{xk, end, origin.z}, rightX);
      };
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const ReportRow& row = rows[r];
        // A total row whose first text is in column 3 interrupts the lines after columns 1 and 2,
        // which its label may cross, but not those further right.
        const bool breaks = row.type == RowType::Title || row.type == RowType::SubHeading ||
                            ((row.type == RowType::SubTotal || row.type == RowType::Totals) &&
                             k < row.firstNonBlank);
        // For a title, headings, one data row and a sub-heading, the line starts under the title
        // and ends under the data row. Two breaking rows in succession leave a run of no length,
        // which is not drawn.
        if (breaks) {
          flush();
          start = end = bottoms[r];
        } else {
          end = bottoms[r];
        }
      }
      // The last run has no breaking row after it, so it is drawn here.
      flush();
    }
  }
  out.drawn = true;
  out.upperLeft = origin;
  out.lowerRight = extent;
  out.first = b.first();
  return out;
}

OldTable RemoveOldTable(std::string_view key) {
  OldTable old;
  const double inf = std::numeric_limits<double>::infinity();
  double minX = inf;
  double maxY = -inf;
  int lastFound = -1;
  // Row numbers can have gaps, since a row without text leaves no entity. The search goes five
  // numbers past the last one found, so up to four missing in a row are bridged.
  for (int j = 0; j <= lastFound + 5; ++j) {
    const str12 name = dcal::make<str12>(CellAttributeName(key, static_cast<std::size_t>(j)));
    mode_type mode{};
    host().mode_init(&mode);
    host().mode_lyr(&mode, lyr_all);
    host().mode_atr(&mode, &name);
    // Addresses are gathered before anything is deleted, because the scan finds the next entity
    // from the previous one.
    std::vector<lgl_addr> found;
    for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode))
      found.push_back(a);
    if (!found.empty()) lastFound = j;
    for (const lgl_addr a : found) {
      entity e{};
      if (!host().ent_get(&e, a)) continue;
      // Erased while the entity still exists, and only where its layer is showing.
      if (host().lyr_ison(e.lyr)) host().ent_draw(&e, kDrawErase);
      double z = 0.0;
      if (e.enttype == enttxt) {
        Point corners[4];
        host().txtbox(&e, corners);
        for (const Point& p : corners) {
          minX = std::min(minX, p.x);
          maxY = std::max(maxY, p.y);
        }
        z = e.u.txt.pnt.z;
        attrib at{};
        if (!old.hadTitle && host().atr_entfind(&e, &name, &at) && at.atrtype == atr_str255) {
          const auto cell = DecodeCellRecord(std::span<const std::uint8_t>(at.v.long_val));
          if (cell && cell->rowType == static_cast<std::uint8_t>(RowType::Title)) {
            // Takes the text the entity holds now, not the one recorded in its attribute, and
            // keeps the first title found.
            old.title = dcal::str(e.u.txt.str);
            old.hadTitle = true;
          }
        }
      } else if (e.enttype == entlin) {
        minX = std::min({minX, e.u.lin.pt1.x, e.u.lin.pt2.x});
        maxY = std::max({maxY, e.u.lin.pt1.y, e.u.lin.pt2.y});
        z = e.u.lin.pt1.z;
      }
      // The first entity read settles the layer and the elevation. The layer passed to lyr_set is
      // not set back here, so the caller goes on with the old table's layer.
      if (!old.found) {
        old.found = true;
        old.layer = e.lyr;
        old.upperLeft.z = z;
        host().lyr_set(e.lyr);
      }
      host().ent_del(&e);
    }
  }
  // Copied only when something was found; otherwise the infinite starting values would end up in
  // the corner.
  if (old.found) {
    old.upperLeft.x = minX;
    old.upperLeft.y = maxY;
  }
  return old;
}

}  // namespace arvena::reports
