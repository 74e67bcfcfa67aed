/*
 * Stored changes go through write(), which opens a journal on first use; commitOpen() settles the
 * extents, detaches that journal and puts it on the undo stack. undo() and redo() commit first,
 * then replay one journal and move it to the other stack. Selection sets, scan marks and the
 * display model hold bare identifiers outside the journals, so a replay is followed by pruning
 * them.
 */
#include "workbench/drawing/document.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "contract/short_string.hpp"
#include "workbench/drawing/entity_geometry.h"
#include "workbench/drawing/entity_record.h"

namespace arvena::wb {

savevar defaultSavevar() {
  savevar s{};
  s.scaletype = 0;  // feet and inches
  s.angstyl = 1;    // degrees
  s.fraction = 1;
  s.txtscale = 0;
  s.ortho = 0;
  s.copyflag = 0;
  s.scaleindex = 0;
  s.pickaper = 6;
  s.pickradius = 8;
  s.copysel = 0;
  s.dimdecpl = 2;
  s.wallwidth = 144.0;  // 4.5 inches at 32 units to the inch
  s.txtsize = 192.0;    // 6 inches
  s.txtaspect = 1.0;
  s.txtslant = 0.0;
  s.color = 1;
  s.copydisp = Point{0, 0, 0};
  dcal::assign(s.font, "Romans");
  return s;
}

Document::Document()
    : spatial_(std::make_unique<SpatialIndex>()),
      storage_(std::make_unique<Storage>(*spatial_)),
      savevar_(defaultSavevar()) {
  const Id id = storage_->newId(AddrKind::layer);
  LayerRecord l;
  l.name = "Layer1";
  // Written to storage_ directly rather than through write(), so a new drawing starts with nothing
  // to undo.
  storage_->putLayer(id, l);
  storage_->setMeta(DrawingMeta{{id}, {}, id});
}

Document::~Document() = default;

void Document::swap(Document& o) {
  std::swap(spatial_, o.spatial_);
  std::swap(storage_, o.storage_);
  std::swap(savevar_, o.savevar_);
  std::swap(zbase_, o.zbase_);
  std::swap(zhite_, o.zhite_);
  std::swap(view_, o.view_);
  std::swap(openGroup_, o.openGroup_);
  std::swap(nextGroup_, o.nextGroup_);
  std::swap(unused_, o.unused_);
  std::swap(sets_, o.sets_);
  std::swap(display_, o.display_);
  std::swap(open_, o.open_);
  std::swap(undo_, o.undo_);
  std::swap(redo_, o.redo_);
  std::swap(depth_, o.depth_);
  std::swap(undoLimit_, o.undoLimit_);
  std::swap(boxCache_, o.boxCache_);
  std::swap(nearCache_, o.nearCache_);
  // The counters advance instead of being exchanged, so neither document's count ever steps back
  // to a number a front end has already seen.
  ++revision_;
  ++o.revision_;
  ++edits_;
  ++o.edits_;
  display_.clearTemporary();
}

void Document::setView(const View& v) {
  view_ = v;
  // The negated test also catches NaN, which a plain <= 0 would let through.
  if (!(view_.unitsPerPixel > 0)) view_.unitsPerPixel = 1.0;
}

// ---- transactions ----

Storage& Document::write() {
  ++revision_;
  ++edits_;
  // The journal is attached before the storage is handed out, so the caller's first change is
  // already recorded. Later writes share it until commitOpen().
  if (undoLimit_ > 0 && !open_) {
    open_ = std::make_unique<Journal>();
    storage_->attachJournal(open_.get());
  }
  return *storage_;
}

void Document::commitOpen() {
  if (!open_) return;
  // Must come before the journal is detached, so that the recomputed extents belong to the same
  // undo step as the changes that caused them.
  refreshExtents();
  storage_->attachJournal(nullptr);
  storage_->completeJournal(*open_);
  if (!open_->empty()) {
    undo_.push_back(std::move(open_));
    redo_.clear();
    // The oldest steps go first: with a limit of 200, the 201st step drops one from the front.
    if (undo_.size() > undoLimit_)
      undo_.erase(undo_.begin(), undo_.begin() + static_cast<long>(undo_.size() - undoLimit_));
  }
  open_.reset();
}

void Document::beginTransaction() {
  // Only the outermost begin closes the implicit step, keeping earlier loose changes out of this
  // transaction. Nested pairs just count: depth 1, 2, 1, 0 commits once, at 0.
  if (depth_ == 0) commitOpen();
  ++depth_;
}

void Document::endTransaction() {
  if (depth_ == 0) return;
  if (--depth_ == 0) commitOpen();
}

void Document::closeStep() {
  if (depth_ == 0) commitOpen();
}

bool Document::canUndo() const {
  return !undo_.empty() || (open_ && !open_->empty());
}

bool Document::undo() {
  if (depth_ > 0) return false;
  commitOpen();
  if (undo_.empty()) return false;
  std::unique_ptr<Journal> j = std::move(undo_.back());
  undo_.pop_back();
  storage_->restore(*j, false);
  redo_.push_back(std::move(j));
  ++revision_;
  ++edits_;
  // No journal is attached here, so these extent writes do not become a step of their own.
  refreshExtents();
  forgetMissing();
  return true;
}

bool Document::redo() {
  if (depth_ > 0) return false;
  // Committing pending changes empties redo_, so a redo after a fresh edit finds nothing and
  // returns false.
  commitOpen();
  if (redo_.empty()) return false;
  std::unique_ptr<Journal> j = std::move(redo_.back());
  redo_.pop_back();
  storage_->restore(*j, true);
  undo_.push_back(std::move(j));
  ++revision_;
  ++edits_;
  refreshExtents();
  forgetMissing();
  return true;
}

// After undo or redo: entities that are gone leave the selection sets, the marks and the screen.
void Document::forgetMissing() {
  auto gone = [this](Id id) { return storage_->entity(id) == nullptr; };
  for (auto& [n, members] : sets_) std::erase_if(members, gone);
  std::erase_if(unused_, gone);
  // Collected first because forget() erases from the very sets these loops walk, which would
  // invalidate their iterators.
  std::vector<Id> stale;
  for (Id id : display_.highlighted())
    if (gone(id)) stale.push_back(id);
  for (Id id : display_.erased())
    if (gone(id)) stale.push_back(id);
  for (Id id : stale) display_.forget(id);
}

void Document::setUndoLimit(std::size_t steps) {
  // The open step is closed under the old limit, so it counts as the newest step when the stack is
  // trimmed below.
  commitOpen();
  undoLimit_ = steps;
  if (undo_.size() > steps)
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<long>(undo_.size() - steps));
  if (steps == 0) redo_.clear();
}

void Document::clearHistory() {
  if (open_) {
    // Detached before the reset, or the storage would keep a pointer to a destroyed journal. The
    // changes themselves stay; only their record is dropped.
    storage_->attachJournal(nullptr);
    open_.reset();
  }
  depth_ = 0;
  undo_.clear();
  redo_.clear();
}

// ---- extents ----

void Document::refreshExtent(Id id) {
  const EntityRecord* r = storage_->entity(id);
  if (!r) return;
  entity e;
  entityFromRecord(*r, id, *storage_, e);
  EntityRecord copy = *r;
  copy.extent = entityExtent(e, *storage_);
  // Bypasses write(), so settling an extent neither opens an undo step nor counts as an edit.
  storage_->putEntity(id, std::move(copy));
}

void Document::refreshExtents() {
  std::unordered_set<Id> dirty = storage_->takeDirtyEntities();
  if (dirty.empty()) return;
  ++revision_;
  for (Id id : dirty) refreshExtent(id);
}

// ---- groups ----

Id Document::newGroup() {
  // 0 means no group is left. After kMaxId is handed out the counter rests at INT32_MAX, which
  // still fits an Id.
  if (nextGroup_ > kMaxId) return 0;
  return nextGroup_++;
}

void Document::stopGroup() {
  openGroup_ = 0;
}

Id Document::groupOf(lgl_addr e) const {
  const EntityRecord* r = storage_->entity(entityId(e));
  return r ? r->group : 0;
}

bool Document::relink(lgl_addr e, lgl_addr other) {
  const Id a = entityId(e), b = entityId(other);
  const EntityRecord* ra = storage_->entity(a);
  const EntityRecord* rb = storage_->entity(b);
  if (!ra || !rb) return false;
  const Id from = ra->group, to = rb->group;
  if (from == to) return true;
  Storage& s = write();
  std::vector<Id> members;
  if (const IdList* g = from ? s.entitiesInGroup(from) : nullptr) {
    // Copied so that the loop below does not walk the group's list while regrouping its members.
    // If e is in group 3 with two others and other is in group 5, all three move to 5; with no
    // group, only e moves.
    members.assign(g->begin(), g->end());
  } else {
    members.push_back(a);
  }
  for (Id id : members) {
    EntityRecord r = *s.entity(id);
    r.group = to;
    s.putEntity(id, std::move(r));
  }
  // The open group follows the merge, so that it does not keep naming the group just emptied.
  if (openGroup_ == from && from != 0) openGroup_ = to;
  return true;
}

// ---- marks, selection sets, highlighting ----

void Document::setUnused(lgl_addr e, bool unused) {
  const Id id = entityId(e);
  if (!storage_->entity(id)) return;
  if (unused) {
    unused_.insert(id);
  } else {
    unused_.erase(id);
  }
  // Only revision_ moves: a mark is not a stored change, so editCount() must not report one.
  ++revision_;
}

void Document::clearSet(int32_t set) {
  if (set < 0 || set >= kSelectionSets) return;
  sets_.erase(set);
}

bool Document::addToSet(int32_t set, lgl_addr e) {
  const Id id = entityId(e);
  if (set < 0 || set >= kSelectionSets || !storage_->entity(id)) return false;
  sets_[set].insert(id);
  return true;
}

const std::set<Id>& Document::setMembers(int32_t set) const {
  // One shared empty set lets the function return a reference without creating an entry for an
  // unused number.
  static const std::set<Id> kEmpty;
  auto it = sets_.find(set);
  return it == sets_.end() ? kEmpty : it->second;
}

void Document::highlight(lgl_addr e, bool on, bool toOperationSet) {
  const Id id = entityId(e);
  if (!storage_->entity(id)) return;
  display_.setHighlighted(id, on);
  if (!toOperationSet) return;
  if (on) {
    sets_[kOperationSet].insert(id);
  } else if (auto it = sets_.find(kOperationSet); it != sets_.end()) {
    it->second.erase(id);
  }
}

void Document::unhighlightAll() {
  if (auto it = sets_.find(kOperationSet); it != sets_.end()) {
    // Runs before clearHighlight(), since the highlighted set tells which members to take out.
    // Members added without highlighting stay.
    for (Id id : display_.highlighted()) it->second.erase(id);
  }
  display_.clearHighlight();
}

void Document::drawToDisplayList(const entity& e, bool temporary) {
  DisplayItem item;
  item.ent = e;
  item.temporary = temporary;
  // The chain is read now, so later vertex edits do not alter the image.
  if (e.enttype == entpln) item.vertices = chainOf(e.u.pln.frstvert);
  display_.addItem(std::move(item));
}

}  // namespace arvena::wb
