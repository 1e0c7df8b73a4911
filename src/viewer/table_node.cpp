#include "viewer/table_node.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/text.h"

namespace quillon {

namespace {

// Each descriptor of a loop and each transport-stream entry sits at depth 3; it and its
// fields down to depth 7 form one band, and neighbouring bands alternate.
constexpr int kBandDepth = 3;
constexpr int kLastBandDepth = 7;

// A small tree (one descriptor) takes a few KiB; a large one grows to blocks of 1 MiB,
// each handed back to the allocator whole.
constexpr size_t kFirstBlock = 4 * 1024;
constexpr size_t kLargestBlock = 1024 * 1024;

// Names from the air may hold control codes (a NUL, a line break, C1 emphasis marks);
// in a dump they would end or split the line, so they are written as "[0xNN]".
std::string LineText(std::u16string_view text) {
  std::u16string visible;
  for (char16_t c : text) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      visible += Utf8ToUtf16(Format("[0x%2.2X]", static_cast<unsigned>(c)));
    else
      visible += c;
  }
  return Utf16ToUtf8(visible);
}

void RenderInto(std::string& out, const TTableNode& node, int baseDepth) {
  out.append(static_cast<size_t>(2 * (node.Depth() - baseDepth)), ' ');
  const TTableNodeData& d = node.Data;
  out += LineText(d.Name) + " | " + LineText(d.Length) + " | " + LineText(d.Value) + " | " + LineText(d.Info) + "\n";
  for (const auto& child : node.Children()) RenderInto(out, *child, baseDepth);
}

}  // namespace

void* TNodeArena::AllocateInNewBlock(size_t size) {
  blockSize_ = blockSize_ == 0 ? kFirstBlock : std::min(2 * blockSize_, kLargestBlock);
  const size_t block = std::max(blockSize_, size);
  // A new block is aligned for any type.
  blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block));
  std::byte* p = blocks_.back().get();
  next_ = p + size;
  left_ = block - size;
  return p;
}

void TNodeArena::Release() {
  blocks_.clear();
  next_ = nullptr;
  left_ = 0;
  blockSize_ = 0;
}

void PrintTo(TNodeText text, std::ostream* os) { *os << "u\"" << Utf16ToUtf8(text.View()) << "\""; }

TNodeText TNodeArena::Text(std::u16string_view text) {
  if (text.empty()) return {};
  auto* p = static_cast<char16_t*>(Allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
  std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
  return {p, text.size()};
}

TTableNode::TTableNode(TNodeArena& arena, TTableNode* parent, int index)
    : arena_(&arena), parent_(parent), depth_(parent ? parent->depth_ + 1 : 0), index_(index) {
  if (depth_ == 0)
    colour_ = kTableRowColour;
  else if (depth_ == 1)
    colour_ = kSectionRowColour;
  else if (depth_ == kBandDepth)
    colour_ = index_ % 2 ? kOddBandColour : kEvenBandColour;
  else if (depth_ > kBandDepth && depth_ <= kLastBandDepth)
    colour_ = parent->colour_;
}

TTableNode& TTableNode::Add(std::u16string_view name, std::u16string_view length, std::u16string_view value,
                            std::u16string_view info) {
  TNodeArena& arena = *arena_;
  if (childCount_ == childCapacity_) {
    // The old list stays in the arena: at most as much again as the lists in use.
    const uint32_t capacity = childCapacity_ == 0 ? 4 : 2 * childCapacity_;
    auto* grown = static_cast<TNodeLink*>(arena.Allocate(capacity * sizeof(TNodeLink), alignof(TNodeLink)));
    if (childCount_ > 0) std::memcpy(static_cast<void*>(grown), children_, childCount_ * sizeof(TNodeLink));
    children_ = grown;
    childCapacity_ = capacity;
  }
  auto* node = new (arena.Allocate(sizeof(TTableNode), alignof(TTableNode)))
      TTableNode(arena, this, static_cast<int>(childCount_));
  node->Data = {arena.Text(name), arena.Text(length), arena.Text(value), arena.Text(info)};
  new (children_ + childCount_) TNodeLink(node);
  ++childCount_;
  return *node;
}

void TTableNode::SetInfo(std::u16string_view info) { Data.Info = arena_->Text(info); }

TTableNode* TTableNode::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

// Nodes hold nothing to release, so the arena's blocks go without a destructor run per node.
static_assert(std::is_trivially_destructible_v<TTableNode>);

TTableTree::TTableTree() : arena_(std::make_unique<TNodeArena>()) {}
TTableTree::~TTableTree() = default;
TTableTree::TTableTree(TTableTree&&) noexcept = default;
TTableTree& TTableTree::operator=(TTableTree&&) noexcept = default;

TTableNode& TTableTree::AddRoot(std::u16string_view name) {
  if (!arena_) arena_ = std::make_unique<TNodeArena>();  // a tree moved from
  void* room = arena_->Allocate(sizeof(TTableNode), alignof(TTableNode));
  auto* node = new (room) TTableNode(*arena_, nullptr, RootCount());
  node->Data.Name = arena_->Text(name);
  roots_.emplace_back(node);
  return *node;
}

void TTableTree::Clear() {
  roots_.clear();
  if (arena_) arena_->Release();
}

TTableNode* TTableTree::Root(int index) const {
  return index >= 0 && index < RootCount() ? roots_[static_cast<size_t>(index)].get() : nullptr;
}

std::string RenderTreeText(const TTableTree& tree) {
  std::string out;
  for (const auto& root : tree.Roots()) RenderInto(out, *root, 0);
  return out;
}

std::string RenderTreeText(const TTableNode& node) {
  std::string out;
  RenderInto(out, node, node.Depth());
  return out;
}

}  // namespace quillon
