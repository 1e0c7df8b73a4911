/*
 * Holds the edit page's actions on the focused transport stream and its services, and the choice
 * of service type for a new service. The focused stream and service arrive as signed grid indexes,
 * -1 for none. Focused turns the stream index into a stream or nullptr, and every single-stream
 * action checks it before it calls TNitEditor. Deletes of several rows first drop indexes that
 * name nothing and then delete from the highest index down. A stream delete asks first when any of
 * the streams has services.
 */
#include "editor/edit_page.h"

#include <algorithm>

#include "editor/cell_rules.h"
#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/text.h"
#include "vocabulary/si_values.h"

namespace quillon {

const TEditPageMessages& EditPageMessages() { return ModuleMessages<TEditPageMessages>("TEditPage"); }

const std::vector<uint8_t>& OtherServiceTypes() {
  // A fixed set of service_type codes, built on the first call and shared by every caller.
  static const std::vector<uint8_t> types{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0A, 0x0B, 0x0C, 0x0D,
                                          0x0E, 0x0F, 0x10, 0x11, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B};
  return types;
}

std::u16string OtherServiceTypeText(uint8_t serviceType) {
  // For example, 0x19 gives "0x19 " followed by that type's text.
  return Utf8ToUtf16(Format("0x%02X ", serviceType)) + ServiceTypeText(serviceType);
}

uint8_t SelectedServiceType(TServicePreset preset, uint8_t otherType) {
  switch (preset) {
    case TServicePreset::Radio: return 0x02;
    case TServicePreset::Data: return 0x0C;
    case TServicePreset::Other: return otherType;
    case TServicePreset::TV:
    case TServicePreset::None: break;
  }
  // TV and None both give 0x01; Radio gives 0x02 and Data 0x0C.
  return 0x01;
}

namespace {
const TTransportStreamData* Focused(const TNitEditor& editor, int32_t focusedStream) {
  // A negative index means no stream has focus.
  return focusedStream < 0 ? nullptr : editor.Stream(static_cast<size_t>(focusedStream));
}

void NoEntrySelected(const TNitEditor& editor) {
  Dialogs().Show(DialogKind::ErrorCancel, editor.Messages().Text(EditorMsg::strsNoDelEntrySelected));
}
}  // namespace

TEditButtons EditButtons(const TNitEditor& editor, int32_t focusedStream) {
  TEditButtons b;
  if (const TTransportStreamData* s = Focused(editor, focusedStream)) {
    b.DeleteStream = true;
    b.AddService = true;
    // Deleting a service is offered only when the focused stream has at least one service.
    b.DeleteService = !s->ServiceList().empty();
  }
  return b;
}

std::optional<size_t> AddServiceToFocused(TNitEditor& editor, int32_t focusedStream, uint8_t serviceType) {
  // Without a focused stream this returns nullopt and shows no message, unlike the delete actions.
  if (!Focused(editor, focusedStream)) return std::nullopt;
  return editor.AddService(static_cast<size_t>(focusedStream), serviceType);
}

bool DeleteFocusedStream(TNitEditor& editor, int32_t focusedStream) {
  if (!Focused(editor, focusedStream)) {
    NoEntrySelected(editor);
    return false;
  }
  editor.DeleteStream(static_cast<size_t>(focusedStream));
  return true;
}

bool DeleteFocusedService(TNitEditor& editor, int32_t focusedStream, int32_t focusedService) {
  const TTransportStreamData* s = Focused(editor, focusedStream);
  // Without a focused stream this returns false silently; an out-of-range service index shows the
  // "no entry selected" box.
  if (!s) return false;
  if (focusedService < 0 || static_cast<size_t>(focusedService) >= s->ServiceList().size()) {
    NoEntrySelected(editor);
    return false;
  }
  editor.DeleteService(static_cast<size_t>(focusedStream), static_cast<size_t>(focusedService));
  return true;
}

namespace {
// Descending and without repeats, so that deleting one keeps the indexes of the rest.
std::vector<size_t> DeleteOrder(std::vector<size_t> records) {
  // For example, {1, 3, 1} becomes {3, 1}; deleting index 3 first leaves index 1 naming the same
  // stream.
  std::sort(records.begin(), records.end(), std::greater<>());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}
}  // namespace

bool ConfirmDeleteStreams(const TNitEditor& editor, const std::vector<size_t>& records) {
  size_t services = 0;
  std::string tsids;
  for (size_t record : records) {
    const TTransportStreamData* s = editor.Stream(record);
    if (!s) continue;
    services += s->ServiceList().size();
    tsids += (tsids.empty() ? "" : ", ") + Utf16ToUtf8(IDText(s->TSID()));
  }
  // Streams without services are deleted without asking.
  if (services == 0) return true;
  const TEditPageMessages& m = EditPageMessages();
  const std::string question =
      Format(m.CText(records.size() == 1 ? EditPageMsg::DeleteStreamQuestion : EditPageMsg::DeleteStreamsQuestion),
             tsids.c_str(), services);
  // Any answer other than Yes cancels the whole delete.
  return Dialogs().Show(DialogKind::QuestionNoYes, question) == DialogAnswer::Yes;
}

bool DeleteStreams(TNitEditor& editor, std::vector<size_t> records) {
  // Records that name no stream are dropped before the question, so it counts only streams that
  // exist.
  std::erase_if(records, [&](size_t r) { return !editor.Stream(r); });
  if (records.empty() || !ConfirmDeleteStreams(editor, records)) return false;
  for (size_t record : DeleteOrder(std::move(records))) editor.DeleteStream(record);
  return true;
}

bool DeleteServices(TNitEditor& editor, size_t stream, std::vector<size_t> services) {
  const TTransportStreamData* s = editor.Stream(stream);
  if (!s) return false;
  const size_t count = s->ServiceList().size();
  // Out-of-range indexes are dropped; when none is left, nothing is deleted and the result is
  // false.
  std::erase_if(services, [&](size_t i) { return i >= count; });
  if (services.empty()) return false;
  for (size_t service : DeleteOrder(std::move(services))) editor.DeleteService(stream, service);
  return true;
}

}  // namespace quillon
