/*
 * Adapts the services of one transport stream of a TNitEditor to the generic grid. stream_ picks
 * the stream by index, and order_ maps each screen row to the index of a service in that stream's
 * list. SetStream resets order_ to list order, ServiceAppended and ServiceRemoved keep it in step
 * with the list, and SetOrder takes a sorted order that the grid computes with Compare. Every
 * accessor goes through Stream and Service, which return null for a missing stream or an index
 * past the list, so such rows read as empty, not editable and equal.
 */
#include "editor/service_grid.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "editor/cell_rules.h"
#include "editor/edit_page.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace quillon {

namespace {

// Indexed by the Col enum, so the texts must stay in the order kName to kType.
constexpr const char16_t* kHeaders[TServiceGridTable::kColumnCount] = {
    u"Service Name", u"Service ID", u"Sichtbar", u"Kanal Nummer", u"HD Kanal Nummer", u"Kanal Liste", u"Typ"};

}  // namespace

TServiceGridTable::TServiceGridTable(TNitEditor& editor) : editor_(editor) {}

void TServiceGridTable::SetStream(int32_t stream) {
  // Example: a stream with 3 services gives order_ {0, 1, 2}; -1 or a missing stream gives an
  // empty order_ and no rows.
  stream_ = stream;
  const TTransportStreamData* s = Stream();
  order_.assign(s ? s->ServiceList().size() : 0, 0);
  std::iota(order_.begin(), order_.end(), 0);
}

TTransportStreamData* TServiceGridTable::Stream() const {
  return stream_ < 0 ? nullptr : editor_.Stream(static_cast<size_t>(stream_));
}

size_t TServiceGridTable::RowCount() const {
  const TTransportStreamData* s = Stream();
  // While order_ holds more entries than the list, which happens between a removal and
  // ServiceRemoved, no rows are shown rather than rows pointing past the list.
  return s && order_.size() <= s->ServiceList().size() ? order_.size() : 0;
}

void TServiceGridTable::ServiceAppended() {
  const TTransportStreamData* s = Stream();
  // The new service is the last of the list, and its index equals order_.size() before the push,
  // so it shows as the last row whatever the sort. Nothing is added once order_ already covers the
  // list.
  if (s && order_.size() < s->ServiceList().size()) order_.push_back(static_cast<int32_t>(order_.size()));
}

void TServiceGridTable::ServiceRemoved(size_t record) {
  const int32_t gone = static_cast<int32_t>(record);
  // Drops the removed index and shifts later indices down by one to match the list. Example: order
  // {2, 0, 3, 1} after removing record 1 becomes {1, 0, 2}.
  std::erase(order_, gone);
  for (int32_t& r : order_)
    if (r > gone) --r;
}

TServiceData* TServiceGridTable::Service(size_t record) const {
  TTransportStreamData* s = Stream();
  if (!s || record >= s->ServiceList().size()) return nullptr;
  return s->ServiceList()[record].get();
}

int TServiceGridTable::ColumnOfKey(std::string_view key) {
  static constexpr std::pair<std::string_view, int> kKeys[] = {
      {"name", kName}, {"type", kType},   {"id", kServiceID},          {"visible", kVisible},
      {"lcn", kLCN},   {"hdLcn", kHDLCN}, {"channelList", kChannelList}};
  // Linear search over the seven keys; any other key gives -1.
  for (const auto& [k, column] : kKeys)
    if (k == key) return column;
  return -1;
}

std::u16string TServiceGridTable::Header(int column) const {
  return column >= 0 && column < kColumnCount ? kHeaders[column] : u"";
}

TCellEditor TServiceGridTable::Editor(int column) const {
  if (column == kVisible || column == kChannelList || column == kType) return TCellEditor::PickList;
  if (column == kServiceID) return TCellEditor::IDText;
  return TCellEditor::Text;
}

std::vector<TPickItem> TServiceGridTable::PickList(int column) const {
  if (column == kVisible)
    return {{Utf8ToUtf16(editor_.Messages().Text(EditorMsg::strsNotVisible)), 0},
            {Utf8ToUtf16(editor_.Messages().Text(EditorMsg::strsVisible)), 1}};
  // Starts with the preset types in their own order, appends each other type found in any stream's
  // services once, and sorts only the appended part, so the presets stay on top. Example: presets
  // p1, p2 and found types 25 and 17 give p1, p2, 17, 25.
  if (column == kType) {
    std::vector<uint8_t> types = OtherServiceTypes();
    for (const auto& stream : editor_.Streams())
      for (const auto& service : stream->ServiceList())
        if (std::find(types.begin(), types.end(), service->ServiceType()) == types.end())
          types.push_back(service->ServiceType());
    std::sort(types.begin() + static_cast<long>(OtherServiceTypes().size()), types.end());
    std::vector<TPickItem> items;
    for (uint8_t type : types) items.push_back({OtherServiceTypeText(type), type});
    return items;
  }
  if (column != kChannelList) return {};
  std::vector<TPickItem> items;
  // Each item's code is read back from the text ChannelListEntryText produced; the final item with
  // code -1 stands for no list.
  for (const auto& list : editor_.ChannelList()) {
    std::u16string text = ChannelListEntryText(*list);
    items.push_back({text, ChannelListIDFromText(text)});
  }
  items.push_back({Utf8ToUtf16(EditPageMessages().Text(EditPageMsg::NoChannelList)), -1});
  return items;
}

std::u16string TServiceGridTable::Text(size_t record, int column) {
  TServiceData* s = Service(record);
  if (!s) return {};
  switch (column) {
    case kName: return ServiceNameText(s->ServiceName());
    case kServiceID: return IDText(s->ServiceID());
    case kVisible:
      return Utf8ToUtf16(editor_.Messages().Text(s->Visible() ? EditorMsg::strsVisible : EditorMsg::strsNotVisible));
    // An unset number shows as "-1" here; IsNone reports such cells separately.
    case kLCN: return Utf8ToUtf16(std::to_string(s->LogicalNumber()));
    case kHDLCN: return Utf8ToUtf16(std::to_string(s->HDSimulLogicalNumber()));
    case kChannelList: return ChannelListCellText(*s, editor_.ChannelList());
    case kType: return OtherServiceTypeText(s->ServiceType());
  }
  return {};
}

int TServiceGridTable::ImageIndex(size_t record, int column) const {
  const TServiceData* s = Service(record);
  if (!s || column != kName) return kImageNone;
  return ServiceImageIndex(s->ServiceType(), s->Visible());
}

bool TServiceGridTable::Editable(size_t record, int column) const {
  const TServiceData* s = Service(record);
  if (!s) return false;
  // A service with a nonzero Auto value keeps name and ID fixed, but its other columns stay
  // editable.
  return s->Auto() == 0 || (column != kName && column != kServiceID);
}

bool TServiceGridTable::StoreText(size_t record, int column, std::u16string_view text) {
  TServiceData* s = Service(record);
  if (!s) return false;
  // Shows the refusal text and returns false, so the grid treats the edit as storing nothing.
  auto refuse = [this](EditorMsg msg) {
    Dialogs().Show(DialogKind::Message, editor_.Messages().Text(msg));
    return false;
  };
  switch (column) {
    case kName: {
      // The name is stored without comparing it to the old one, so the edit always counts as a
      // change, unlike the other columns.
      const std::u16string name(text);
      s->SetServiceName(name);
      s->SetOrgServiceName(WideToCp1252(name));
      s->SetOrgServiceNameUni(name);
      break;
    }
    case kServiceID: {
      std::optional<uint16_t> id = ParseIDText(text);
      if (!id) return refuse(EditorMsg::strsInvalidSID);
      // An unchanged ID returns false so the editor is not marked modified.
      if (*id == s->ServiceID()) return false;
      s->SetServiceID(*id);
      break;
    }
    case kLCN:
    case kHDLCN: {
      std::optional<int32_t> nr = ParseLCNText(text);
      if (!nr) return refuse(EditorMsg::strsInvalidNr);
      const int32_t old = column == kLCN ? s->LogicalNumber() : s->HDSimulLogicalNumber();
      if (*nr == old) return false;
      if (column == kLCN) s->SetLogicalNumber(*nr);
      else s->SetHDSimulLogicalNumber(*nr);
      break;
    }
    // Pick-list columns arrive through StoreCode, so any other column stores nothing here.
    default: return false;
  }
  editor_.SetModified();
  return true;
}

// Codes come from PickList: 0 or 1 for visibility, a channel-list id or -1, a type byte. A type
// outside 0 to 255 is rejected instead of being cut down to uint8_t.
bool TServiceGridTable::StoreCode(size_t record, int column, int32_t code) {
  TServiceData* s = Service(record);
  if (!s) return false;
  if (column == kVisible) {
    if ((code != 0) == s->Visible()) return false;
    s->SetVisible(code != 0);
  } else if (column == kChannelList) {
    if (code == s->ChannelListID()) return false;
    s->SetChannelListID(code);
  } else if (column == kType) {
    if (code < 0 || code > 0xFF || code == s->ServiceType()) return false;
    s->SetServiceType(static_cast<uint8_t>(code));
  } else {
    return false;
  }
  editor_.SetModified();
  return true;
}

// Gives the sign of the comparison of the services at record indices a and b; a missing service
// compares equal, so rows past the list do not disturb a sort.
int TServiceGridTable::Compare(size_t a, size_t b, int column) const {
  const TServiceData* x = Service(a);
  const TServiceData* y = Service(b);
  if (!x || !y) return 0;
  switch (column) {
    case kName: return CompareServiceNames(x->ServiceName(), y->ServiceName());
    case kServiceID: return KeySign(x->ServiceID(), y->ServiceID());
    case kVisible: return KeySign(!x->Visible(), !y->Visible());  // visible first
    case kLCN: return KeySign(x->LogicalNumber(), y->LogicalNumber());
    case kHDLCN: return KeySign(x->HDSimulLogicalNumber(), y->HDSimulLogicalNumber());
    case kChannelList: return KeySign(x->ChannelListID(), y->ChannelListID());
    case kType: return KeySign(x->ServiceType(), y->ServiceType());
  }
  return 0;
}

// -1 marks an unset number or list; no other column ever counts as none.
bool TServiceGridTable::IsNone(size_t record, int column) const {
  const TServiceData* s = Service(record);
  if (!s) return false;
  switch (column) {
    case kLCN: return s->LogicalNumber() == -1;
    case kHDLCN: return s->HDSimulLogicalNumber() == -1;
    case kChannelList: return s->ChannelListID() == -1;
  }
  return false;
}

}  // namespace quillon
