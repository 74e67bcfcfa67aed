// The open drawing: entities, polyline vertex chains, attributes, layers, groups, selection sets,
// symbols, the display model and the undo history, over a storage and its spatial index.
//
// Reads are queries on the storage. Every change goes through the transaction in progress: an
// explicit one (beginTransaction / endTransaction, the host's undo transactions) or, outside of
// those, an implicit step that stays open until the front end closes it with closeStep (after each
// call into the plug-in, say). Each closed transaction is one step of undo.
//
// The interface speaks the host's records (entity, pvrec, attrib, layer) and addresses, so that
// the host functions and front ends are thin. Bad addresses, deleted objects and records of the
// wrong kind make a call fail (false, nil, nothing found) and change nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "contract/dcal.h"
#include "workbench/drawing/display_model.h"
#include "workbench/drawing/journal.h"
#include "workbench/drawing/records.h"
#include "workbench/drawing/scan_mode.h"
#include "workbench/drawing/spatial_index.h"
#include "workbench/drawing/storage.h"

namespace arvena::wb {

// The host's defaults for a new drawing's saved variables.
savevar defaultSavevar();

// The selection set that holds the entities of the current operation; highlighting adds to it.
inline constexpr int32_t kOperationSet = 10;
inline constexpr int32_t kSelectionSets = 256;

class Document {
 public:
  // An empty drawing with one ordinary layer ("Layer1"), current.
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Exchanges the whole drawing with another, keeping each object where it is (so that pointers
  // handed out to the live saved variables stay valid). Used to open a loaded drawing.
  void swap(Document& other);

  // ---- drawing settings ----
  savevar& saved() { return savevar_; }
  const savevar& saved() const { return savevar_; }
  double zBase() const { return zbase_; }
  double zHeight() const { return zhite_; }
  void setZ(double base, double height) {
    zbase_ = base;
    zhite_ = height;
  }
  const View& view() const { return view_; }
  void setView(const View& v);
  // Drawing units per screen pixel.
  double pixelSize() const { return view_.unitsPerPixel; }

  // Grows with every change to what the drawing stores (undo, redo and opening another drawing
  // included; scan marks and the screen are not), so that a front end can tell whether the
  // drawing still is what it last opened or saved.
  uint64_t editCount() const { return edits_; }

  // ---- transactions and undo ----
  void beginTransaction();
  void endTransaction();
  bool inTransaction() const { return depth_ > 0; }
  // Closes the implicit step of changes made outside explicit transactions.
  void closeStep();
  bool canUndo() const;
  bool canRedo() const { return !redo_.empty(); }
  bool undo();
  bool redo();
  // How many steps are kept; 0 keeps none (changes are not recorded at all).
  void setUndoLimit(std::size_t steps);
  void clearHistory();

  // ---- entities ----
  // A fresh record of the type with the host's defaults (current layer, colour, text style,
  // elevations), not yet in the drawing.
  void initEntity(entity& e, int32_t type) const;
  bool getEntity(lgl_addr addr, entity& e) const;
  bool entityExists(lgl_addr addr) const;
  // Adds the record as a new entity (on its layer, in the open group) and fills in its address.
  bool addEntity(entity& e);
  // Writes the record over the stored entity of its address.
  bool updateEntity(entity& e);
  bool deleteEntity(lgl_addr addr);
  // Adds a copy of src (with its vertices, and its attributes when asked) and fills dst with it.
  bool copyEntity(const entity& src, entity& dst, bool toCurrentLayer, bool withAttributes);
  // Move or turn the record; a polyline's vertices move in the drawing at once.
  void moveEntity(entity& e, double dx, double dy, double dz);
  void rotateEntity(entity& e, const Point& centre, double ang);
  Extent extentOf(const entity& e);
  // Distance in plan from a point to what the entity draws (0 inside closed areas).
  double distanceTo(const entity& e, double x, double y);

  // ---- groups ----
  // Closes the open group: the next entity added starts a new one.
  void stopGroup();
  // The groups of the two entities become one (the group of `other`).
  bool relink(lgl_addr e, lgl_addr other);
  Id groupOf(lgl_addr e) const;

  // ---- marks for scans (ent_setunused) ----
  void setUnused(lgl_addr e, bool unused);
  bool isUnused(Id id) const { return unused_.count(id) != 0; }

  // ---- selection sets and highlighting ----
  void clearSet(int32_t set);
  bool addToSet(int32_t set, lgl_addr e);
  const std::set<Id>& setMembers(int32_t set) const;
  void highlight(lgl_addr e, bool on, bool toOperationSet);
  void unhighlightAll();
  DisplayModel& display() { return display_; }
  const DisplayModel& display() const { return display_; }
  // Draws the record into the display list (it need not be in the drawing).
  void drawToDisplayList(const entity& e, bool temporary);

  // ---- polyline vertices ----
  void initVertex(pvrec& v) const;
  // The vertex at addr; when frst is not nil the vertex must be of frst's chain.
  bool getVertex(lgl_addr addr, lgl_addr frst, pvrec& v) const;
  bool addVertex(pvrec& v, lgl_addr& frst, lgl_addr& last);
  bool insertVertex(pvrec& v, lgl_addr after, lgl_addr& frst, lgl_addr& last);
  bool updateVertex(pvrec& v);
  bool deleteVertex(lgl_addr addr, lgl_addr& frst, lgl_addr& last);
  // The vertices from frst to last in chain order, as getVertex gives them, except that the
  // last one's next point is frst's point (the range measured as a closed loop). Empty when the
  // addresses are not of one chain or last does not follow frst.
  std::vector<pvrec> chainRange(lgl_addr frst, lgl_addr last) const;
  // Every vertex of the chain holding `anyVertex`, in order.
  std::vector<pvrec> chainOf(lgl_addr anyVertex) const;

  // ---- attributes ----
  void initAttribute(attrib& a, int32_t kind) const;
  bool addAttribute(OwnerKind kind, Id owner, attrib& a);
  bool findAttribute(OwnerKind kind, Id owner, const str12& name, attrib& a) const;
  bool getAttribute(lgl_addr addr, attrib& a) const;
  bool updateAttribute(attrib& a);
  bool deleteAttribute(OwnerKind kind, Id owner, lgl_addr addr);
  lgl_addr firstAttribute(OwnerKind kind, Id owner) const;
  lgl_addr nextAttribute(lgl_addr addr) const;

  // ---- layers ----
  lgl_addr currentLayer() const { return layerAddr(storage_->meta().currentLayer); }
  bool getLayer(lgl_addr addr, layer& l) const;
  bool putLayer(const layer& l);
  // Ordinary layers in order.
  lgl_addr firstLayer() const;
  lgl_addr nextLayer(lgl_addr addr) const;
  // Ordinary layer of that name, compared without regard to case.
  lgl_addr findLayer(std::string_view name) const;
  // A new ordinary layer; an existing layer of that name is returned as it is.
  lgl_addr createLayer(std::string_view name);
  bool setCurrentLayer(lgl_addr addr);
  bool layerOn(lgl_addr addr) const;
  void setLayerOn(lgl_addr addr, bool on);
  std::string layerName(lgl_addr addr) const;
  lgl_addr createScratchLayer();
  void clearScratchLayer(lgl_addr addr);
  void removeScratchLayer(lgl_addr addr);
  LayerRole layerRole(Id layer) const;

  // ---- scans ----
  lgl_addr scanFirst(const ScanMode& m);
  lgl_addr scanNext(lgl_addr after, const ScanMode& m);
  // The entity of the scan nearest to (x, y) within radius; ties go to the smaller entity, then
  // to the later one.
  lgl_addr nearest(const ScanMode& m, double x, double y, double radius, bool skipUnused);
  bool passes(Id id, const ScanMode& m) const;
  // The same with the entities that carry the scan's attribute already looked up (null when none
  // do), so that a walk does not look the name up again for every candidate.
  bool passes(Id id, const ScanMode& m, const std::map<Id, int>* withAttribute) const;
  // Entities of any layer whose extents meet the box (borders included), in identifier order,
  // which is the order scans go through a layer: what a screen showing that area draws.
  std::vector<Id> entitiesMeeting(const PlanBox& box);

  // ---- symbols ----
  // The symbol definition of that name already in the drawing, or nil.
  lgl_addr findSymbol(std::string_view name) const;
  // Copies every ordinary-layer entity of `source` into a new symbol definition named `name`.
  lgl_addr importSymbol(std::string_view name, Document& source);
  bool insertSymbol(lgl_addr symbol, const Point& at, double scale, double ang, entity& instance);

  // ---- storage, for front ends and the drawing file ----
  const Storage& storage() const { return *storage_; }
  // Recomputes the extents of entities whose vertices changed.
  void refreshExtents();
  // Loading: writes without undo, and settles indexes and extents afterwards.
  Storage& rawStorage() { return *storage_; }
  void setOpenGroup(Id g) { openGroup_ = g; }
  Id nextGroupId() const { return nextGroup_; }
  void setNextGroupId(Id g) { nextGroup_ = g; }

 private:
  Storage& write();
  void commitOpen();
  void forgetMissing();
  Id chainOfVertex(lgl_addr addr) const;
  Id takeChain(Id entity, lgl_addr frst);
  Id copyChain(Id chain, Id owner);
  void deleteChain(Id chain);
  void deleteAttributesOf(const std::vector<Id>& attrs);
  void fillVertex(Id id, pvrec& v) const;
  Point loopFirstPoint(Id id) const;
  Id newGroup();
  // Whether a change may hand out n identifiers of the kind, and a group when none is open: a
  // change that would need more than are left is refused instead of overflowing them.
  bool roomFor(AddrKind kind, std::int64_t n) const { return storage_->hasRoomFor(kind, n); }
  bool roomForGroup() const { return openGroup_ != 0 || nextGroup_ <= kMaxId; }
  // Identifiers of vertices a polyline record's chain needs when it is copied rather than taken.
  std::int64_t chainCopyIds(lgl_addr frst) const;
  void refreshExtent(Id id);
  const std::vector<Id>* attributeList(OwnerKind kind, Id owner) const;
  bool setAttributeList(OwnerKind kind, Id owner, std::vector<Id> list);
  std::vector<Id> scanLayers(const ScanMode& m) const;
  const std::vector<Id>& boxResult(const ScanMode& m);

  std::unique_ptr<SpatialIndex> spatial_;
  std::unique_ptr<Storage> storage_;

  savevar savevar_;
  double zbase_ = 0;
  double zhite_ = 3072;  // 8 feet
  View view_;

  Id openGroup_ = 0;
  Id nextGroup_ = 1;
  std::unordered_set<Id> unused_;
  std::map<int32_t, std::set<Id>> sets_;
  DisplayModel display_;

  std::unique_ptr<Journal> open_;
  std::vector<std::unique_ptr<Journal>> undo_;
  std::vector<std::unique_ptr<Journal>> redo_;
  int depth_ = 0;
  std::size_t undoLimit_ = 200;

  // The last box query, kept while the drawing does not change, so that stepping through a box
  // scan does not query the index again for every entity.
  struct BoxCache {
    double box[4] = {0, 0, 0, 0};
    uint64_t revision = ~0ull;
    std::vector<Id> ids;
  } boxCache_;
  // The entities last found near a place: a search repeated at the same place with the same
  // radius (marking each entity found and asking again) asks the index once. Asked a second time,
  // the entities within the radius are ranked once in the order the search picks them, so that
  // each further search passes over only those it has already returned.
  struct NearCache {
    double box[4] = {0, 0, 0, 0};
    double x = 0, y = 0, radius = 0;
    uint64_t version = 0;
    std::vector<Id> ids;
    int asked = 0;
    struct Ranked {
      double dist, size;
      Id id;
    };
    std::vector<Ranked> ranked;
  } nearCache_;
  uint64_t revision_ = 0;
  uint64_t edits_ = 0;
};

}  // namespace arvena::wb
