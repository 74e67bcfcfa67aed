// Undo transactions: every change inside one transaction goes back and comes again as one step,
// vertices and attributes included; indexes follow.
#include <gtest/gtest.h>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

using UndoTest = HostTest;

// Counts by running a fresh scan with an attribute filter, so the result shows what a search by
// name finds in the document, not what a local entity copy still holds.
std::size_t countWith(const std::string& name) {
  const str12 n = name12(name);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 2);
  mode_atr(&m, &n);
  return scanAll(m).size();
}

TEST_F(UndoTest, ATransactionIsOneStep) {
  auto& doc = wb::document();
  entity keep = addRectangle(0, 0, 10, 10);
  // Ends the step that holds the rectangle. Without it the rectangle and the transaction could
  // share a step, and the undo below would take keep away too.
  doc.closeStep();

  UndoStartTransaction();
  entity added = addLine(0, 0, 5, 5);
  attrib a = intAttribute("zrArvenaPln", 1);
  ASSERT_TRUE(atr_add2ent(&keep, &a));
  pvrec v = straightVertex(5, 15);
  // The vertex joins the chain of an entity from an earlier step, so undo has to shorten that
  // chain from 5 vertices to 4 rather than remove the entity.
  ASSERT_TRUE(polyvert_add(&v, &keep.u.pln.frstvert, &keep.u.pln.lastvert));
  str255 n = name255("New");
  lgl_addr lyr;
  ASSERT_TRUE(lyr_create(&n, &lyr));
  attrib s = intAttribute("QvzrX", 3);
  ASSERT_TRUE(atr_add2sys(&s));
  UndoEndTransaction();

  ASSERT_TRUE(doc.undo());
  entity probe;
  EXPECT_FALSE(ent_get(&probe, added.addr));
  // Read again from the document, because the local keep still holds the chain ends it was given
  // inside the transaction.
  ASSERT_TRUE(ent_get(&probe, keep.addr));
  EXPECT_EQ(walkChain(probe).size(), 4u);
  EXPECT_EQ(countWith("zrArvenaPln"), 0u);
  EXPECT_FALSE(lyr_find(&n, &lyr));
  const str12 sn = name12("QvzrX");
  attrib found;
  EXPECT_FALSE(atr_sysfind(&sn, &found));

  // Redo is checked with the address and names saved before the undo, so the line must return at
  // its old address, not as a new entity.
  ASSERT_TRUE(doc.redo());
  EXPECT_TRUE(ent_get(&probe, added.addr));
  ASSERT_TRUE(ent_get(&probe, keep.addr));
  EXPECT_EQ(walkChain(probe).size(), 5u);
  EXPECT_EQ(countWith("zrArvenaPln"), 1u);
  EXPECT_TRUE(lyr_find(&n, &lyr));
  EXPECT_TRUE(atr_sysfind(&sn, &found));
}

TEST_F(UndoTest, UndoingADeletionBringsBackVerticesAttributesAndThePick) {
  auto& doc = wb::document();
  entity pl = addRectangle(1000, 1000, 1100, 1100);
  attrib a = intAttribute("zr~Tag", 2);
  ASSERT_TRUE(atr_add2ent(&pl, &a));
  // Separates creation from deletion, so one undo reverses the deletion alone.
  doc.closeStep();
  const auto before = walkChain(pl);
  const lgl_addr addr = pl.addr;
  ASSERT_TRUE(ent_del(&pl));
  doc.closeStep();
  ASSERT_TRUE(doc.undo());
  entity back;
  ASSERT_TRUE(ent_get(&back, addr)) << "the entity returns at its address";
  const auto after = walkChain(back);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_TRUE(addr_equal(after[i].addr, before[i].addr)) << "vertex addresses come back";
  EXPECT_EQ(countWith("zr~Tag"), 1u);
  // The point (1050, 1000) lies on the lower edge, 50 units from the nearest corner. With a radius
  // of 1 only the edge itself can be hit.
  PGSavevar()->pickradius = 1;
  entity near{};
  mode_type m;
  mode_init(&m);
  EXPECT_TRUE(ent_near(&near, 1050, 1000, &m, false)) << "back in the spatial index";
}

TEST_F(UndoTest, NestedTransactionsCloseWithTheOutermost) {
  auto& doc = wb::document();
  doc.closeStep();
  UndoStartTransaction();
  addLine(0, 0, 1, 1);
  UndoStartTransaction();
  addLine(0, 0, 2, 2);
  // Ends the inner transaction only. The third line therefore still joins the outer one, and undo
  // is refused until that ends as well.
  UndoEndTransaction();
  addLine(0, 0, 3, 3);
  EXPECT_FALSE(doc.undo()) << "not while a transaction is open";
  UndoEndTransaction();
  // One undo takes back all three lines, so the scan is empty and a second undo finds no step.
  ASSERT_TRUE(doc.undo());
  mode_type m;
  mode_init(&m);
  EXPECT_TRUE(scanAll(m).empty());
  EXPECT_FALSE(doc.undo());
}

TEST_F(UndoTest, ScratchWorkInsideAStepLeavesNothingToUndo) {
  auto& doc = wb::document();
  doc.closeStep();
  ASSERT_FALSE(doc.canUndo());
  const lgl_addr user = getlyrcurr();
  const lgl_addr scratch = lyr_init();
  lyr_set(scratch);
  addRectangle(0, 0, 5, 5);
  lyr_clear(scratch);
  // The user's layer becomes current again before the scratch layer is terminated, so the current
  // layer is not the one being removed.
  lyr_set(user);
  lyr_term(scratch);
  doc.closeStep();
  EXPECT_FALSE(doc.canUndo());
}

TEST_F(UndoTest, RecordsWrittenBackAsTheyWereLeaveNothingToUndo) {
  // A layer turned and turned back, an entity moved and moved back: the step changed nothing,
  // so an undo after it goes back to the change before.
  auto& doc = wb::document();
  entity line = addLine(0, 0, 5, 5);
  doc.closeStep();
  layer l{};
  ASSERT_TRUE(lyr_get(getlyrcurr(), &l));
  const double angle = l.ang;
  l.ang = angle + 0.5;
  ASSERT_TRUE(lyr_put(&l));
  // Writes back the saved value instead of subtracting 0.5, which avoids any rounding difference
  // from the original angle.
  l.ang = angle;
  ASSERT_TRUE(lyr_put(&l));
  ent_move(&line, 3, 4, 0);
  ASSERT_TRUE(ent_update(&line));
  ent_move(&line, -3, -4, 0);
  ASSERT_TRUE(ent_update(&line));
  doc.closeStep();

  // Had the step without net change been kept, this undo would use it up and the line would still
  // be there.
  ASSERT_TRUE(doc.undo());
  entity probe{};
  EXPECT_FALSE(ent_get(&probe, line.addr)) << "the undo went to the step that added the line";
  EXPECT_FALSE(doc.canUndo());
}

TEST_F(UndoTest, UndoneEntitiesLeaveSetsAndHighlighting) {
  auto& doc = wb::document();
  doc.closeStep();
  entity e = addLine(0, 0, 1, 1);
  doc.closeStep();
  // Highlighting and set membership come after the line's step has closed, yet undoing that step
  // must leave neither referring to the line.
  hi_lite(true, &e, true, true);
  ssAdd(4, &e);
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.setMembers(10).empty());
  EXPECT_TRUE(doc.setMembers(4).empty());
  EXPECT_FALSE(doc.display().isHighlighted(e.addr.ofs));
  ASSERT_TRUE(doc.redo());
  EXPECT_TRUE(ent_get(&e, e.addr));
}

TEST_F(UndoTest, ANewChangeDropsTheRedoSteps) {
  auto& doc = wb::document();
  addLine(0, 0, 1, 1);
  doc.closeStep();
  ASSERT_TRUE(doc.undo());
  // Makes sure a redo step exists first; otherwise the final check would hold even if the new line
  // dropped nothing.
  ASSERT_TRUE(doc.canRedo());
  addLine(0, 0, 2, 2);
  doc.closeStep();
  EXPECT_FALSE(doc.canRedo());
}

}  // namespace
}  // namespace arvena::testing
