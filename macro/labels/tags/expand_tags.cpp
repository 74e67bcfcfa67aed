/*
 * Turns a pattern with tags in braces into the finished text for one space. An Expansion serves a
 * single pattern: Run goes through the tag table replacing standard tags, then hands what is left
 * in braces to the user field source. Values are computed on first need and cached, and formatting
 * a length, area or volume for its own tag also notes the unit that the unit tags read. The object
 * holds references to the inputs, record and format context, so these must outlive it.
 */
#include "macro/labels/tags/expand_tags.h"

#include <array>

#include "contract/short_string.hpp"
#include "macro/labels/tags/percent_text.h"
#include "macro/labels/tags/tag_table.h"
#include "macro/labels/tags/tag_text.h"

namespace arvena::labels::tags {
namespace {

bool isBlank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// A room name as shown: trailing blanks and control characters removed.
std::string_view trimmedName(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// One expansion: each quantity is formatted at most once, whatever tags and repeats need it.
class Expansion {
 public:
  Expansion(const TagInputs& in, const FormatContext& ctx) : in_(in), rec_(*in.record), ctx_(ctx) {}

  std::string Run(std::string_view pattern, UserFieldSource* userFields) {
    std::string text(pattern);
    // The index is cast to Tag, so the enum values must match the table's rows. Standard tags have
    // to be finished before the user fields, whose pass removes each closed brace pair it meets,
    // known or not.
    for (std::size_t i = 0; i < TagTable.size(); ++i) ReplaceAll(text, static_cast<Tag>(i));
    if (userFields) ReplaceFieldTags(text, *userFields);
    return text;
  }

 private:
  void ReplaceAll(std::string& text, Tag tag) {
    const std::string_view name = EntryOf(tag).tag;
    TagMatch m = FindIgnoringCase(text, name, 0);
    while (m.found()) {
      // The tag's spelling must be examined before the erase removes it. Capitals are applied to a
      // copy, so {name} and {NAME} can share one cached value.
      const bool capitals = WrittenInCapitals(std::string_view(text).substr(m.pos, m.length));
      text.erase(m.pos, m.length);
      const std::string value = capitals ? UpperCase(ValueOf(tag)) : ValueOf(tag);
      text.insert(m.pos, value);
      // The search goes on after the value, so a value holding its own tag cannot loop.
      m = FindIgnoringCase(text, name, m.pos + value.size());
    }
  }

  static void ReplaceFieldTags(std::string& text, UserFieldSource& fields) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t open = text.find('{', from);
      if (open == std::string::npos) return;
      // The first closing brace ends the tag, so "{a{b}" is looked up as the field "a{b".
      const std::size_t close = text.find('}', open + 1);
      if (close == std::string::npos) return;
      const std::string fieldTag = text.substr(open + 1, close - open - 1);
      text.erase(open, close - open + 1);
      const std::string value = fields.ValueText(fieldTag).value_or(std::string{});
      text.insert(open, value);
      // Going on after the inserted value keeps braces inside a field's text from being read as
      // tags. With an unknown field, "x{foo}y" becomes "xy" and the search resumes at 1.
      from = open + value.size();
    }
  }

  // The reference points into the fixed array values_, so it stays valid while other tags are
  // computed. Compute may call back here for another tag, as the unit tags do, which fills a
  // different slot.
  const std::string& ValueOf(Tag tag) {
    std::optional<std::string>& slot = values_[static_cast<std::size_t>(tag)];
    if (!slot) slot = Compute(tag);
    return *slot;
  }

  // Each call overwrites the noted unit, so {dunit} takes the unit of the length formatted last
  // before its own value is cached.
  std::string Dimension(double length) {
    FormattedNumber n = FormatDimension(ctx_, in_.target, length);
    dimensionUnit_ = n.unit;
    return n.number;
  }

  std::string RoomArea(double area) {
    FormattedNumber n = FormatArea(ctx_, AreaKind::Room, in_.target, area);
    roomAreaUnit_ = n.unit;
    return n.number;
  }

  std::string WallArea(double area) {
    FormattedNumber n = FormatArea(ctx_, AreaKind::Wall, in_.target, area);
    wallAreaUnit_ = n.unit;
    return n.number;
  }

  std::string Compute(Tag tag) {
    const double hdim = rec_.hdim;
    const double vdim = rec_.vdim;
    switch (tag) {
      case Tag::nbr:
        return dcal::str(rec_.Num);
      case Tag::name:
        return std::string(trimmedName(dcal::view(rec_.Name)));
      case Tag::hdim:
        return Dimension(hdim);
      case Tag::vdim:
        return Dimension(vdim);
      case Tag::sdim:
        return Dimension(vdim < hdim ? vdim : hdim);
      case Tag::ldim:
        return Dimension(vdim > hdim ? vdim : hdim);
      case Tag::perim:
        return Dimension(rec_.OutlinePerim + rec_.VoidPerim);
      case Tag::operim:
        return Dimension(rec_.OutlinePerim);
      case Tag::vperim:
        return Dimension(rec_.VoidPerim);
      case Tag::dunit:
        // No length has been formatted yet, as in a pattern holding just {dunit}, so the perimeter
        // is formatted to obtain a unit. Going through ValueOf keeps that text for a later
        // {perim}, and Dimension sets dimensionUnit_ before it is dereferenced.
        if (!dimensionUnit_) ValueOf(Tag::perim);
        return *dimensionUnit_;
      case Tag::area:
        return RoomArea(rec_.area);
      case Tag::oarea:
        return RoomArea(rec_.GrossArea);
      case Tag::varea:
        return RoomArea(rec_.GrossArea - rec_.area);
      case Tag::aunit:
        if (!roomAreaUnit_) ValueOf(Tag::area);
        return *roomAreaUnit_;
      case Tag::parea:
        return WallArea(rec_.OutlinePerimArea + rec_.VoidPerimArea);
      case Tag::oparea:
        return WallArea(rec_.OutlinePerimArea);
      case Tag::vparea:
        return WallArea(rec_.VoidPerimArea);
      case Tag::aaunit:
        if (!wallAreaUnit_) ValueOf(Tag::parea);
        return *wallAreaUnit_;
      case Tag::vol: {
        FormattedNumber n = FormatVolume(ctx_, in_.target, rec_.volume);
        volumeUnit_ = n.unit;
        return n.number;
      }
      case Tag::vunit:
        if (!volumeUnit_) ValueOf(Tag::vol);
        return *volumeUnit_;
      case Tag::rareaPct:
        return PercentText(rec_.area, in_.reportTotalArea);
      case Tag::dareaPct:
        return PercentText(rec_.area, in_.drawingTotalArea);
      case Tag::lyr:
        return std::string(in_.layer);
      case Tag::cat:
        return dcal::str(rec_.Category);
      case Tag::grp: {
        const std::string_view category = dcal::view(rec_.Category);
        // A category of blanks counts as none: "  " on layer "Rooms" gives "Rooms".
        return std::string(isBlank(category) ? in_.layer : category);
      }
      case Tag::fllvl:
        // Levels and heights bypass Dimension, so they leave the unit for {dunit} alone; "{fllvl}
        // {dunit}" takes its unit from the perimeter.
        return FormatDimension(ctx_, in_.target, in_.floorLevel).number;
      case Tag::ceilng:
        return FormatDimension(ctx_, in_.target, in_.ceilingLevel - in_.floorLevel).number;
      case Tag::count:
        return std::to_string(in_.count);
    }
    return {};
  }

  const TagInputs& in_;
  const model::StandardAtr& rec_;
  const FormatContext& ctx_;
  std::array<std::optional<std::string>, kTagCount> values_;
  // An unset optional means no quantity of that kind has been formatted yet, which differs from a
  // unit that is an empty string.
  std::optional<std::string> dimensionUnit_;
  std::optional<std::string> roomAreaUnit_;
  std::optional<std::string> wallAreaUnit_;
  std::optional<std::string> volumeUnit_;
};

}  // namespace

std::string ExpandPattern(std::string_view pattern, const TagInputs& inputs,
                          const FormatContext& ctx, UserFieldSource* userFields) {
  // The constructor of Expansion dereferences the record, so a null one must be caught here; the
  // pattern then comes back with its tags still in it.
  if (!inputs.record) return std::string(pattern);
  return Expansion(inputs, ctx).Run(pattern, userFields);
}

}  // namespace arvena::labels::tags
