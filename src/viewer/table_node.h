#pragma once
// The decoded tree as plain nodes: four texts per node, its depth and its row colour.
// Nothing refers back to the decoded objects.
//
// A tree of the largest table has some 280,000 nodes and more than a million texts. They
// all live in blocks of the tree's own (TTableTree), so making and dropping a tree costs
// some sixty large allocations instead of three quarters of a million small ones, whose
// freeing kept the allocator busy merging fragments for longer than the tree took to build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Row backgrounds as 0xRRGGBB.
inline constexpr uint32_t kTableRowColour = 0xF3BAC6;    // depth 0
inline constexpr uint32_t kSectionRowColour = 0xCDE2D6;  // depth 1
inline constexpr uint32_t kEvenBandColour = 0xFFFFCC;    // depth 3..7 below an even sibling at depth 3
inline constexpr uint32_t kOddBandColour = 0xE3EFFB;     // ... below an odd one
inline constexpr uint32_t kHeaderColour = 0xBAD6F3;      // the column header

class TTableNode;
class TNodeText;

// The blocks of one tree: nodes, texts and child lists, freed all at once with the tree.
class TNodeArena {
 public:
  TNodeArena() = default;
  TNodeArena(const TNodeArena&) = delete;
  TNodeArena& operator=(const TNodeArena&) = delete;

  // Uninitialised room for `size` bytes aligned to `align`, a power of two of at most
  // alignof(max_align_t).
  void* Allocate(size_t size, size_t align) {
    const size_t pad = -reinterpret_cast<uintptr_t>(next_) & (align - 1);
    if (pad + size > left_) return AllocateInNewBlock(size);
    std::byte* p = next_ + pad;
    next_ = p + size;
    left_ -= pad + size;
    return p;
  }
  // A copy of `text` (nothing is kept for an empty one).
  TNodeText Text(std::u16string_view text);
  // Drops every block.
  void Release();

 private:
  void* AllocateInNewBlock(size_t size);

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
  size_t blockSize_ = 0;
};

// A text of a node, kept in its tree's arena: valid as long as the tree holds the node.
class TNodeText {
 public:
  TNodeText() = default;
  std::u16string_view View() const { return {data_, size_}; }
  operator std::u16string_view() const { return View(); }
  const char16_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  friend bool operator==(TNodeText a, std::u16string_view b) { return a.View() == b; }
  // In test failures, as gtest shows a std::u16string.
  friend void PrintTo(TNodeText text, std::ostream* os);

 private:
  friend class TNodeArena;
  TNodeText(const char16_t* data, size_t size) : data_(data), size_(size) {}

  const char16_t* data_ = nullptr;
  size_t size_ = 0;
};

struct TTableNodeData {
  TNodeText Name;
  TNodeText Length;
  TNodeText Value;
  TNodeText Info;
};

// A child as its list holds it: `->`, `*` and get() reach the node.
class TNodeLink {
 public:
  explicit TNodeLink(TTableNode* node) : node_(node) {}
  TTableNode* get() const { return node_; }
  TTableNode* operator->() const { return node_; }
  TTableNode& operator*() const { return *node_; }

 private:
  TTableNode* node_;
};

// Nodes are made by their tree (AddRoot) or their parent (Add), in the tree's arena.
class TTableNode {
 public:
  // Read only: the texts are views into the tree's arena; SetInfo replaces one.
  TTableNodeData Data;

  TTableNode(const TTableNode&) = delete;
  TTableNode& operator=(const TTableNode&) = delete;

  // Appends a child; its depth, position and colour follow from this node. The texts are
  // copied.
  TTableNode& Add(std::u16string_view name, std::u16string_view length = {}, std::u16string_view value = {},
                  std::u16string_view info = {});
  void SetInfo(std::u16string_view info);

  int Depth() const { return depth_; }
  int Index() const { return index_; }  // position among its siblings
  TTableNode* Parent() const { return parent_; }
  // Empty: the view's normal background.
  std::optional<uint32_t> Colour() const { return colour_; }
  int ChildCount() const { return static_cast<int>(childCount_); }
  // Nothing for an index out of range.
  TTableNode* Child(int index) const;
  std::span<const TNodeLink> Children() const { return {children_, childCount_}; }

 private:
  friend class TTableTree;
  TTableNode(TNodeArena& arena, TTableNode* parent, int index);

  TNodeArena* arena_;
  TTableNode* parent_;
  int depth_ = 0;
  int index_ = 0;
  std::optional<uint32_t> colour_;
  TNodeLink* children_ = nullptr;
  uint32_t childCount_ = 0;
  uint32_t childCapacity_ = 0;
};

// The root nodes of one tree, and the arena of all its nodes. Moving a tree keeps its
// nodes where they are.
class TTableTree {
 public:
  TTableTree();
  ~TTableTree();
  TTableTree(TTableTree&&) noexcept;
  TTableTree& operator=(TTableTree&&) noexcept;

  TTableNode& AddRoot(std::u16string_view name);
  void Clear();
  bool Empty() const { return roots_.empty(); }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TTableNode* Root(int index) const;
  std::span<const TNodeLink> Roots() const { return roots_; }

 private:
  std::unique_ptr<TNodeArena> arena_;
  std::vector<TNodeLink> roots_;
};

// One line per node, two blanks of indent per depth: "Name | Length | Value | Info"
// with empty texts kept; UTF-8, control characters written as "[0xNN]".
std::string RenderTreeText(const TTableTree& tree);
// The node and everything below it, indented from the node's own depth.
std::string RenderTreeText(const TTableNode& node);

}  // namespace quillon
