/*
 * Tests TTableTree and TTableNode: rendering to indented text, parent, index and depth lookups,
 * and whether node addresses and texts survive growth, moves and clearing. Rendering writes each
 * node as "name | length | value | info", indented two spaces per depth level, with children right
 * after their parent and roots in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/table_node.h"

namespace quillon {
namespace {

TEST(TableNode, RenderKeepsEmptyTextsAndIndentsByDepth) {
  TTableTree tree;
  TTableNode& table = tree.AddRoot(u"NIT - Actual Network");
  TTableNode& section = table.Add(u"Section");
  // Arguments are taken in the order name, length, value, info, as the rendered line shows.
  section.Add(u"Table ID", u"8 Bit", u"0x40", u"Netz – Ä");
  // The explicit length 6 keeps the embedded NUL. NUL, newline and U+0086 in a value render as
  // bracketed hex.
  section.Add(u"Loop", {}, std::u16string(u"a\0b\nc\u0086", 6));
  tree.AddRoot(u"Second");

  // Empty texts still get their separators, so every line has four fields. Non-ASCII text comes
  // out as UTF-8.
  EXPECT_EQ(RenderTreeText(tree),
            "NIT - Actual Network |  |  | \n"
            "  Section |  |  | \n"
            "    Table ID | 8 Bit | 0x40 | Netz \u2013 \u00C4\n"
            "    Loop |  | a[0x00]b[0x0A]c[0x86] | \n"
            "Second |  |  | \n");
  // A subtree indents from its own node.
  EXPECT_EQ(RenderTreeText(section),
            "Section |  |  | \n"
            "  Table ID | 8 Bit | 0x40 | Netz \u2013 \u00C4\n"
            "  Loop |  | a[0x00]b[0x0A]c[0x86] | \n");
  // An empty tree renders to an empty string.
  EXPECT_EQ(RenderTreeText(TTableTree()), "");
}

TEST(TableNode, PositionsAndLookups) {
  TTableTree tree;
  TTableNode& root = tree.AddRoot(u"r");
  TTableNode& a = root.Add(u"a");
  TTableNode& b = root.Add(u"b");
  TTableNode& c = b.Add(u"c");
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &root);
  EXPECT_EQ(c.Parent(), &b);
  EXPECT_EQ(a.Index(), 0);
  EXPECT_EQ(b.Index(), 1);
  EXPECT_EQ(c.Depth(), 2);
  EXPECT_EQ(root.Child(1), &b);
  // An index out of range on either side gives null instead of failing.
  EXPECT_EQ(root.Child(2), nullptr);
  EXPECT_EQ(root.Child(-1), nullptr);
  EXPECT_EQ(tree.Root(0), &root);
  EXPECT_EQ(tree.Root(1), nullptr);
  // Roots are indexed among the roots, so a second root gets 1.
  EXPECT_EQ(tree.AddRoot(u"s").Index(), 1);
  tree.Clear();
  EXPECT_TRUE(tree.Empty());
}

// Nodes and texts live in the tree's own blocks: they must stay where they are and whole
// while the tree grows, moves and takes texts of any length.
TEST(TableNode, NodesAndTextsSurviveGrowthMovesAndLongTexts) {
  TTableTree tree;
  TTableNode& root = tree.AddRoot(u"r");
  // 3 * 1024 * 1024 bytes / 2 = 1,572,864 UTF-16 units.
  const std::u16string longText(3 * 1024 * 1024 / sizeof(char16_t), u'x');  // larger than any block
  // Addresses are taken while the tree grows and are compared after the move, which shows that
  // nodes are never relocated.
  std::vector<TTableNode*> made;
  for (int i = 0; i < 5000; ++i) {
    // Names of 1 to 40 characters, so texts of many sizes share the blocks.
    const std::u16string n = u"n" + std::u16string(static_cast<size_t>(i % 40), u'a');
    made.push_back(&root.Add(n, i == 2500 ? std::u16string_view(longText) : u"", u"v"));
  }
  // Info set after all 5000 additions must land on node 7 only.
  made[7]->SetInfo(u"summary");

  TTableTree moved = std::move(tree);
  // Moving the tree leaves the root at the same address.
  ASSERT_EQ(moved.Root(0), &root);
  ASSERT_EQ(root.ChildCount(), 5000);
  for (int i = 0; i < 5000; ++i) {
    const TTableNode& n = *root.Child(i);
    ASSERT_EQ(&n, made[static_cast<size_t>(i)]);
    EXPECT_EQ(n.Index(), i);
    EXPECT_EQ(n.Parent(), &root);
    EXPECT_EQ(n.Data.Name, u"n" + std::u16string(static_cast<size_t>(i % 40), u'a'));
    EXPECT_EQ(n.Data.Value, u"v");
    // Only node 2500 carries the long length text. Every other length is empty.
    EXPECT_EQ(n.Data.Length.size(), i == 2500 ? longText.size() : 0u);
  }
  EXPECT_EQ(root.Child(2500)->Data.Length, longText);
  EXPECT_EQ(root.Child(7)->Data.Info, u"summary");
  EXPECT_TRUE(root.Child(8)->Data.Info.empty());

  // A tree moved from, and one cleared, start again.
  EXPECT_EQ(tree.AddRoot(u"again").Index(), 0);
  moved.Clear();
  EXPECT_EQ(moved.AddRoot(u"fresh").Add(u"child").Depth(), 1);
  EXPECT_EQ(RenderTreeText(moved), "fresh |  |  | \n  child |  |  | \n");
}

}  // namespace
}  // namespace quillon
