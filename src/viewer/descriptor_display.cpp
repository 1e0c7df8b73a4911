/*
 * Turns one decoded descriptor into field nodes of the table tree. AddDescriptorNodes picks a path
 * from the descriptor's class and tag. An unknown class or tag 0xFF shows raw bytes. Tags 0x80 and
 * above go to ShowPrivate, which checks the class for the NorDig or EACEM logical-channel layouts.
 * Lower tags are looked up in the per-family DisplayRow tables. Anything no path recognises falls
 * back to AddDataNode. DescriptorName gives the node's title and is independent of this dispatch.
 */
#include "viewer/descriptor_display.h"

#include <algorithm>

#include "descriptors/extension.h"
#include "descriptors/logical_channel.h"
#include "viewer/display_rows.h"
#include "viewer/node_text.h"
#include "vocabulary/si_values.h"

namespace quillon {

using namespace viewer;

namespace {

// Checked before the private-range test in AddDescriptorNodes, so a 0xFF tag never reaches
// ShowPrivate even though it is above 0x80.
constexpr uint8_t kForbiddenTag = 0xFF;
constexpr uint8_t kFirstPrivateTag = 0x80;

std::u16string VisibleText(uint8_t visible) {
  return FlagText(visible, u"Visible / Selectable", u"Non-Visible / Selectable");
}

// EACEM layout: 1 + 5 + 10 bits after the service id.
void ShowEacemChannels(TTableNode& node, const TEacemLogicalChannelDescriptor& d) {
  TTableNode& loop = Group(node, u"Channel Loop");
  for (const TEacemLogChEntry& e : d.LogChEntry) {
    TTableNode& entry = Group(loop, u"Channel Entry");
    HexField(entry, u"Service ID", 16, e.ServiceID, 4);
    DecField(entry, u"Visible Service Flag", 1, e.Visible, VisibleText(e.Visible));
    DecField(entry, u"Reserved", 5, e.Reserved);
    DecField(entry, u"Logical Channel Number", 10, e.ChannelNo);
  }
}

// NorDig layout: 1 + 1 + 14 bits after the service id.
void ShowNorDigChannels(TTableNode& parent, const std::vector<TNorDigLogChEntry>& entries) {
  // Takes the entry vector instead of a descriptor so that V1's single list and every V2 channel
  // list share one layout.
  TTableNode& loop = Group(parent, u"Channel Loop");
  for (const TNorDigLogChEntry& e : entries) {
    TTableNode& entry = Group(loop, u"Channel Entry");
    HexField(entry, u"Service ID", 16, e.ServiceID, 4);
    DecField(entry, u"Visible Service Flag", 1, e.Visible, VisibleText(e.Visible));
    DecField(entry, u"Reserved", 1, e.Reserved);
    DecField(entry, u"Logical Channel Number", 14, e.ChannelNo);
  }
}

// V2 nests whole channel lists: each list carries an id, a name and a country code, then its own
// channel loop, drawn with the same layout as V1.
void ShowNorDigV2(TTableNode& node, const TNorDigLogicalChannelDescriptorV2& d) {
  TTableNode& loop = Group(node, u"Channel List Loop");
  for (const TNorDigChListEntry& list : d.ChListEntry) {
    TTableNode& entry = Group(loop, u"Channel List Entry");
    DecField(entry, u"Channel List ID", 8, list.ChListID);
    DecField(entry, u"Channel List Name Length", 8, list.ChListNameLen);
    // The Length column comes from the stored name-length byte, not from the size of the decoded
    // name.
    entry.Add(u"Channel List Name", Chars(list.ChListNameLen), list.ChListName);
    CodeField(entry, u"Country Code", list.CountryCode);
    DecField(entry, u"Channel Loop Length", 8, list.LogChLen);
    ShowNorDigChannels(entry, list.LogChEntry);
  }
}

// Tags 0x80..0xFE mean what the private data specifier in force made of them.
void ShowPrivate(TTableNode& node, const TBasicDescriptor& d) {
  // Only the descriptor's class chooses the layout here; the tag value is not consulted, and any
  // private-tag class not listed shows as the raw Data node.
  if (auto* v1 = dynamic_cast<const TNorDigLogicalChannelDescriptorV1*>(&d))
    ShowNorDigChannels(node, v1->LogChEntry);
  else if (auto* v2 = dynamic_cast<const TNorDigLogicalChannelDescriptorV2*>(&d))
    ShowNorDigV2(node, *v2);
  else if (auto* eacem = dynamic_cast<const TEacemLogicalChannelDescriptor*>(&d))
    ShowEacemChannels(node, *eacem);
  else
    AddDataNode(node, d);
}

// Scans the families in the listed order and returns the first row whose tag matches, so a tag
// listed by two families would use the earlier one. It returns nullptr when no row has the tag.
DisplayFn FindDisplay(uint8_t tag) {
  for (auto rows : {NetworkDisplayRows(), MpegDisplayRows(), ServiceDisplayRows(), EventDisplayRows(),
                    StreamDisplayRows(), ExtensionDisplayRows()})
    for (const DisplayRow& row : rows)
      if (row.tag == tag) return row.show;
  return nullptr;
}

}  // namespace

// Extension descriptors are named by their extension tag. All others are named by tag together
// with PrivSpec, so a private tag can read differently under each specifier.
std::u16string DescriptorName(const TBasicDescriptor& descriptor) {
  if (auto* ext = dynamic_cast<const TExtensionDescriptor*>(&descriptor))
    return DescriptorTagExtensionText(ext->ExtTag);
  return DescriptorTagText(descriptor.Tag, descriptor.PrivSpec);
}

void AddDescriptorNodes(TTableNode* descriptorNode, const TBasicDescriptor* descriptor) {
  if (!descriptorNode || !descriptor) return;
  TTableNode& node = *descriptorNode;
  const TBasicDescriptor& d = *descriptor;
  // These bypass every typed display, even when a row exists for the tag.
  if (dynamic_cast<const TUnknownDescriptor*>(&d) || d.Tag == kForbiddenTag) {
    AddDataNode(node, d);
  } else if (d.Tag >= kFirstPrivateTag) {
    ShowPrivate(node, d);
  } else if (DisplayFn show = FindDisplay(d.Tag)) {
    show(node, d);
  } else {
    AddDataNode(node, d);
  }
}

void AddDataNode(TTableNode& node, const TBasicDescriptor& descriptor) {
  // A user-defined descriptor already holds just its body bytes, so they are shown as stored.
  if (auto* raw = dynamic_cast<const TUserDefinedDescriptor*>(&descriptor)) {
    BytesNode(node, u"Data", raw->Data);
    return;
  }
  // DescriptorData is the whole encoded descriptor. The first two bytes (tag and length) are
  // dropped because the parent node already shows them. For example, 4D 02 01 02 becomes 01 02.
  // The min() leaves a body shorter than two bytes empty instead of erasing past its end.
  Bytes body = descriptor.DescriptorData();
  body.erase(body.begin(), body.begin() + std::min<size_t>(2, body.size()));
  BytesNode(node, u"Data", body);
}

}  // namespace quillon
