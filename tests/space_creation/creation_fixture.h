// A plug-in run on the sample office plan, driven by session-script lines, with the spaces, their
// companions and labels read back from the drawing and the drawing dumped for comparison.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/record/space_record.h"
#include "tests/support/plugin_run.h"
#include "workbench/files/json_dump.h"
#include "workbench/files/sample_drawing.h"
#include "workbench/session/script_parser.h"
#include "workbench/session/script_player.h"

namespace arvena::testing {

// Office 1 of the sample plan, in drawing units: its wall faces and its wall centre lines.
inline constexpr Point kOfficeLow{96, 96, 0};
inline constexpr Point kOfficeHigh{6304, 6432, 0};
inline constexpr double kOfficeArea = 194.0 * 198.0 * 1024.0;
inline constexpr double kOfficeCentreArea = 200.0 * 204.0 * 1024.0;
inline constexpr double kOfficePerimeter = 2.0 * (194.0 + 198.0) * 32.0;

// The dialog answered for a new space: number 101, "Office", outline at the wall surface with a
// companion at the wall centre, 6-inch walls.
inline const std::string kOfficeDialog =
    "dialog TfmSpaceProperties: set edNumber 101; set cbName Office; check rbWallSurface; set "
    "chbWallSurface on; set chbWallCenter on; set dceWallWidth \"6\\\"\"; press btnOK\n";

class SampleRun : public PluginRun {
 protected:
  void SetUp() override {
    PluginRun::SetUp();
    std::string error;
    ASSERT_TRUE(wb::files::buildSampleDrawing(&error)) << error;
  }

  // A new host with the sample plan and a plug-in not yet started, as at the test's start.
  void freshRun() {
    TearDown();
    SetUp();
  }

  // Plays script lines on a plug-in not yet started, ending it at the end; a failing step fails
  // the test with its line and reason.
  void play(const std::string& text) {
    const auto parsed = wb::session::parseScript(text);
    for (const auto& e : parsed.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    ASSERT_TRUE(parsed.errors.empty());
    wb::session::ScriptPlayer player(*session_, *driver_);
    const auto r = player.play(parsed.script);
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.message << "\n" << text;
  }

  // The drawing without addresses, its name (which a drawing loaded from a file takes from the
  // file) and the symbol folder (which lies in each run's own folder).
  static nlohmann::json dump() {
    nlohmann::json d = wb::files::dumpDrawing({.addresses = false});
    d.erase("name");
    d["savevar"].erase("sympath");
    return d;
  }
  // The differences between two dumps, as a JSON patch (empty: the same drawing).
  static std::string changes(const nlohmann::json& before, const nlohmann::json& after) {
    const nlohmann::json patch = nlohmann::json::diff(before, after);
    return patch.empty() ? std::string() : patch.dump().substr(0, 2000);
  }

  // Every entity of a type on every layer, in scan order.
  static std::vector<entity> entities(std::int32_t type) {
    std::vector<entity> out;
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, type);
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
      entity e{};
      if (host().ent_get(&e, a)) out.push_back(e);
    }
    return out;
  }

  // The texts carrying the tag (a space's label lines), in scan order.
  static std::vector<entity> labelTexts(const std::string& tag) {
    std::vector<entity> texts;
    for (entity e : entities(enttxt))
      if (tagValue(e, tag)) texts.push_back(e);
    return texts;
  }

  static std::vector<entity> spaces() {
    std::vector<entity> out;
    for (entity e : entities(entpln))
      if (model::IsSpace(e)) out.push_back(e);
    return out;
  }

  static model::StandardAtr record(entity e) {
    model::StandardAtr rec{};
    EXPECT_TRUE(model::ReadSpaceAtr(e, rec));
    return rec;
  }

  // The integer attribute named tag on the entity, or nothing.
  static std::optional<std::int32_t> tagValue(entity e, const std::string& tag) {
    attrib a{};
    const str12 name = dcal::make<str12>(tag);
    if (!host().atr_entfind(&e, &name, &a) || a.atrtype != atr_int) return std::nullopt;
    return a.v.int_val;
  }

  static double area(const entity& e) {
    return std::fabs(host().pline_area(e.u.pln.frstvert, e.u.pln.lastvert));
  }
};

}  // namespace arvena::testing
