#include "editor/project_history.h"

#include <gtest/gtest.h>

#include "delivery/delivery_system.h"

namespace quillon {
namespace {

TNitProject Named(const char16_t* name) {
  TNitProject p;
  p.NetworkName = name;
  return p;
}

TEST(ProjectHistoryTest, UndoAndRedoWalkTheStatesAndKnowTheSavedOne) {
  TProjectHistory h;
  h.Reset(Named(u"A"));
  EXPECT_FALSE(h.CanUndo());
  EXPECT_TRUE(h.AtSaved());
  h.Record(Named(u"B"));
  h.Record(Named(u"C"));
  EXPECT_FALSE(h.AtSaved());
  EXPECT_EQ(h.Undo().NetworkName, u"B");
  EXPECT_EQ(h.Undo().NetworkName, u"A");
  EXPECT_TRUE(h.AtSaved());  // undone back to the file: unmodified again
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.Redo().NetworkName, u"B");
  h.MarkSaved();
  // A new change drops what could be redone.
  h.Record(Named(u"D"));
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.Undo().NetworkName, u"B");
  EXPECT_TRUE(h.AtSaved());

  // Saved at B, undone to A and changed from there: B cannot come back, so no state is
  // the saved one any more.
  h.Undo();
  h.Record(Named(u"E"));
  EXPECT_FALSE(h.AtSaved());
  EXPECT_EQ(h.Undo().NetworkName, u"A");
  EXPECT_FALSE(h.AtSaved());
}

TEST(ProjectHistoryTest, MovingTheSelectionIsNoStepButIsKept) {
  TProjectHistory h;
  h.Reset(Named(u"A"));
  TNitProject selected = Named(u"A");
  selected.SelectedRow = 2;
  h.Record(selected);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_TRUE(h.AtSaved());
  EXPECT_EQ(h.Current().SelectedRow, 2);
  // The same state recorded again is no step either.
  h.Record(selected);
  EXPECT_FALSE(h.CanUndo());
  // A change with a new selection is one step, and undo brings the selection back.
  TNitProject changed = Named(u"B");
  changed.SelectedRow = 0;
  h.Record(changed);
  EXPECT_EQ(h.Undo().SelectedRow, 2);
}

TEST(ProjectHistoryTest, TheOldestStatesGoFirst) {
  TProjectHistory h(3);
  h.Reset(Named(u"A"));
  for (const char16_t* name : {u"B", u"C", u"D"}) h.Record(Named(name));
  EXPECT_EQ(h.Undo().NetworkName, u"C");
  EXPECT_EQ(h.Undo().NetworkName, u"B");
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.AtSaved());  // A, the saved state, was dropped
}

TEST(ProjectHistoryTest, TypingIntoOneFieldIsOneStepButNeverSwallowsTheSavedState) {
  TProjectHistory h;
  h.Reset(Named(u"A"));
  h.Record(Named(u"AB"), true);  // the first keystroke after the file's state is a step
  h.Record(Named(u"ABC"), true);
  EXPECT_EQ(h.Undo().NetworkName, u"A");
  EXPECT_FALSE(h.CanUndo());
  h.Redo();
  h.MarkSaved();
  h.Record(Named(u"ABCD"), true);  // the saved state stays reachable
  EXPECT_EQ(h.Undo().NetworkName, u"ABC");
  EXPECT_TRUE(h.AtSaved());
}

TEST(ProjectHistoryTest, LargeStatesAreBoundedBySize) {
  TNitProject big;
  big.Streams.push_back(DeliverySystemOf(TDeliveryKind::Cable).NewStream());
  for (int i = 0; i < 1000; ++i) big.Streams[0]->ServiceList().push_back(std::make_unique<TServiceData>());
  const size_t one = TProjectHistory::ApproximateBytes(big);
  EXPECT_GT(one, 1000 * sizeof(TServiceData));
  TProjectHistory h(100, 3 * one);
  h.Reset(big);
  for (uint16_t id = 1; id <= 10; ++id) {
    big.NetworkID = id;
    h.Record(big);
  }
  size_t steps = 0;
  while (h.CanUndo()) {
    h.Undo();
    ++steps;
  }
  EXPECT_EQ(steps, 2u);
  EXPECT_EQ(h.Current().NetworkID, 8);
}

}  // namespace
}  // namespace quillon
