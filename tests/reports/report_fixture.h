// Spaces with chosen numbers, names, categories and layers, and the text entities of drawn report
// tables, for the report tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "macro/host/process_state.h"
#include "macro/reports/do_report.h"
#include "macro/reports/report_definitions.h"
#include "macro/reports/report_rows.h"
#include "macro/reports/report_table.h"
#include "tests/labels/label_fixture.h"

namespace arvena::testing {

inline constexpr char kBlankCategoryText[] = "Uncategorised";
inline constexpr double kReportTextSize = 10.0;

// Rooms made with room() collect in spaces_, rows() builds the report from them, and column()
// picks cells out of it. Tests that draw a report read it back from the drawing with table() and
// textOf() instead.
class ReportTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    processState().messageLines.assign(130, "");
    // Messages are numbered from 1, so number 122 sits at index 121. It heads the group of spaces
    // whose category is blank; the other messages stay empty.
    processState().messageLines[122 - 1] = kBlankCategoryText;
    for (int n = 6; n <= 11; ++n)
      model::SaveRl("QvzrSl" + std::to_string(n) + "Siz", kReportTextSize);
    // The first letter sets "Room #" to the left and the third sets "Dimensions" to the right; the
    // table tests rely on both.
    dcal::assign(locals_.ReportAlign, "LLRRRRRRRRLL");
    // With -1 a table gets no ruled lines; a test that wants them sets 0.
    locals_.RptLineColour = -1;
  }

  // Makes the layer current, creating it when missing.
  static lgl_addr useLayer(const std::string& name) {
    const str255 n = dcal::make<str255>(name);
    lgl_addr lyr{};
    if (!host().lyr_find(&n, &lyr)) {
      EXPECT_TRUE(host().lyr_create(&n, &lyr));
    }
    host().lyr_set(lyr);
    return lyr;
  }

  // A w by h room at x on the current layer.
  lgl_addr room(const std::string& number, const std::string& name, const std::string& category,
                double x, double w = 100, double h = 100) {
    entity e = polyline(x, 0, x + w, h);
    model::StandardAtr rec{};
    // The counter keeps the tags distinct even when two rooms share a number or name.
    model::InitStandardAtr(rec, "zr~RPT" + std::to_string(next_++), name, 0, 0, 0,
                           model::CeilingMode::Flat, category, number, {});
    // Measuring fills the record's figures, so it has to come before the record is written; the
    // totals are sums of what is stored here.
    geometry::MeasureSpace(e, rec);
    EXPECT_TRUE(model::WriteSpaceAtr(e, rec));
    spaces_.push_back(e.addr);
    return e.addr;
  }

  // Links the space to a row of a stored workbook link.
  static void linkSpace(lgl_addr address, int link, int row) {
    entity e{};
    ASSERT_TRUE(host().ent_get(&e, address));
    // The stored record is read first and written back whole, so fields other than the link keep
    // their values. A failed ASSERT leaves this helper, not the calling test.
    model::StandardAtr rec{};
    ASSERT_TRUE(model::ReadSpaceAtr(e, rec));
    rec.ExcelNdx = static_cast<std::int16_t>(link);
    rec.ExcelRow = static_cast<std::int16_t>(row);
    ASSERT_TRUE(model::WriteSpaceAtr(e, rec));
  }

  // The space's record as stored.
  static model::StandardAtr record(lgl_addr address) {
    entity e{};
    model::StandardAtr rec{};
    EXPECT_TRUE(host().ent_get(&e, address) && model::ReadSpaceAtr(e, rec));
    return rec;
  }

  // Patterns are loaded on each call, so a test must save its own patterns before calling this.
  std::vector<reports::ReportRow> rows(reports::Grouping g, const std::string& title = "") {
    return reports::BuildReportRows(spaces_, g, title, reports::LoadColumnPatterns());
  }

  // Columns count from 1 here, while ReportRow::columns counts from 0.
  static std::vector<std::string> column(const std::vector<reports::ReportRow>& rs, int n,
                                         reports::RowType type) {
    std::vector<std::string> out;
    for (const auto& r : rs)
      if (r.type == type) out.push_back(r.columns[n - 1]);
    return out;
  }

  // Every entity of a report's table (cell texts and ruled lines), by kind.
  struct Table {
    std::vector<entity> texts;
    std::vector<entity> lines;
  };
  static Table table(const std::string& key) {
    Table t;
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, lyr_all);
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
      entity e{};
      if (!host().ent_get(&e, a)) continue;
      bool ours = false;
      // The loop has no step of its own: the next address comes from the attribute just read, so a
      // failed read has to break or it would repeat forever.
      for (lgl_addr at = host().atr_entfirst(&e); !dcal::isNil(at);) {
        attrib r{};
        if (!host().atr_get(&r, at)) break;
        const std::string name = dcal::str(r.name);
        // The name must be longer than the key: for "QvzrR000" an attribute "QvzrR0000" counts,
        // but one named exactly like the key does not.
        if (name.rfind(key, 0) == 0 && name.size() > key.size()) ours = true;
        at = host().atr_next(&r);
      }
      if (!ours) continue;
      (e.enttype == enttxt ? t.texts : t.lines).push_back(e);
    }
    return t;
  }

  // Gives the first match or null. The pointer leads into t, so t has to outlive it.
  static const entity* textOf(const Table& t, const std::string& s) {
    for (const entity& e : t.texts)
      if (dcal::str(e.u.txt.str) == s) return &e;
    return nullptr;
  }

  // Addresses in the order the rooms were made; a space added without room() is not in the reports
  // that rows() builds.
  std::vector<lgl_addr> spaces_;
  int next_ = 1;
};

}  // namespace arvena::testing
