/*
 * Holds the NIT editor's state: the project, the NIT built from it, the modulator address kept in
 * the settings file, and an undo history. Every change ends in Edited, which marks a step as
 * pending and calls ChangeProc. CommitStep later records that step in the history, merging it into
 * the previous one when both edited the same named field. Undo, Redo and saving first flush and
 * commit; loading and undo replace project_ and drop the NIT. A saved file or a loaded block sets
 * the history's saved state, which Modified compares against.
 */
#include "editor/nit_editor.h"

#include <algorithm>
#include <numeric>

#include "delivery/delivery_system.h"
#include "editor/decode_diagnostics.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "store/project_block.h"

namespace quillon {

namespace {
// Section and key of the settings file that hold the last modulator address.
constexpr const char* kSettingsSection = "SETTINGS";
constexpr const char* kLastIPKey = "LastIP";
}  // namespace

// ---------------------------------------------------------------- lifetime

TNitEditor::TNitEditor(TProgramPaths paths) : paths_(std::move(paths)) {
  // Made before the panel's own table: after a language change the dispatcher tells the
  // tables in the order they came, so the panel redraws with the editor's new texts.
  EditorMessages();
  // A settings file that cannot be read shows its error, and the editor is still built.
  try {
    IniFile ini(paths_.SettingsFile());
    modulatorAddress_ = ini.ReadString(kSettingsSection, kLastIPKey, kDefaultModulatorAddress);
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorOk, e.what());
  }
  // The history starts from the empty project.
  history_.Reset(project_);
}

TNitEditor::~TNitEditor() {
  // Both exception kinds are caught here so that no exception leaves the destructor.
  if (!StoreLastIPOnClose) return;
  try {
    StoreLastIP();
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorOk, e.what());
  } catch (const std::exception& e) {
    Dialogs().Show(DialogKind::ErrorOk, e.what());
  }
}

void TNitEditor::StoreLastIP() {
  IniFile ini(paths_.SettingsFile());
  // Writes only when needed. The section check matters for an empty address: with no SETTINGS
  // section, ReadString returns "" and equals it, yet the key is still written.
  if (ini.ReadString(kSettingsSection, kLastIPKey, "") == modulatorAddress_ &&
      ini.SectionExists(kSettingsSection))
    return;
  ini.WriteString(kSettingsSection, kLastIPKey, modulatorAddress_);
  ini.UpdateFile();
}

// ---------------------------------------------------------------- the project

void TNitEditor::SetProject(TNitProject project) {
  project_ = std::move(project);
  project_.RowOrder = CompleteRowOrder(project_.RowOrder, project_.Streams.size());
  // SetSelectedRow turns an index outside the streams into -1.
  SetSelectedRow(project_.SelectedRow);
  // A new start that no file holds yet: nothing to undo, and modified.
  history_.Reset(project_, false);
  // Any pending step is dropped, and lastField_ is cleared so that the next typing cannot merge
  // into the reset state.
  stepPending_ = false;
  lastField_ = kNoField;
  Changed();
}

// ---------------------------------------------------------------- general page

void TNitEditor::ClearAll() {
  // Only the NIT and the records go; the network name, ID, version and options stay.
  nit_.Delete();
  project_.Streams.clear();
  project_.ChannelLists.clear();
  project_.RowOrder.clear();
  project_.SelectedRow = -1;
}

void TNitEditor::SetNetworkType(TNetworkType type) {
  if (type == project_.NetworkType) return;
  project_.NetworkType = type;
  ClearAll();
  SetModified();
}

bool TNitEditor::ChangeNetworkType(TNetworkType type) {
  if (type == project_.NetworkType) return false;
  size_t services = 0;
  for (const auto& s : project_.Streams) services += s->ServiceList().size();
  // The user is asked only when streams or channel lists would be lost, and only Yes goes on.
  if (!project_.Streams.empty() || !project_.ChannelLists.empty()) {
    const std::string question = Format(Messages().CText(EditorMsg::strsSwitchNetworkType), project_.Streams.size(),
                                        services, project_.ChannelLists.size());
    if (Dialogs().Show(DialogKind::QuestionNoYes, question) != DialogAnswer::Yes) return false;
  }
  SetNetworkType(type);
  return true;
}

void TNitEditor::SetNetworkName(const std::u16string& name) {
  if (name == project_.NetworkName) return;
  project_.NetworkName = name;
  Edited(kNameField);
}

void TNitEditor::SetNetworkID(uint16_t id) {
  if (id == project_.NetworkID) return;
  project_.NetworkID = id;
  Edited(kIdField);
}

void TNitEditor::SetVersionNumber(uint8_t version) {
  // Only the low five bits are kept: 0x25 becomes 0x05 and 32 becomes 0.
  version &= 0x1F;
  if (version == project_.VersionNumber) return;
  project_.VersionNumber = version;
  Edited(kVersionField);
}

void TNitEditor::SetAddSLDs(bool on) {
  project_.AddSLDs = on;
  SetModified();
}

void TNitEditor::SetAddLCDs(bool on) {
  project_.AddLCDs = on;
  // HD simulcast LCNs depend on LCDs: turning LCDs off clears the flag, and SetAddHDSimulLCN
  // ignores it while they are off.
  if (!on) project_.AddHDSimulLCN = false;
  SetModified();
}

void TNitEditor::SetAddHDSimulLCN(bool on) {
  if (!project_.AddLCDs) return;
  project_.AddHDSimulLCN = on;
  SetModified();
}

void TNitEditor::SetVariant(TLcnVariant variant) {
  project_.Variant = variant;
  SetModified();
}

// ---------------------------------------------------------------- records

TTransportStreamData* TNitEditor::Stream(size_t index) {
  return index < project_.Streams.size() ? project_.Streams[index].get() : nullptr;
}

const TTransportStreamData* TNitEditor::Stream(size_t index) const {
  return index < project_.Streams.size() ? project_.Streams[index].get() : nullptr;
}

size_t TNitEditor::AddStream() { return AddStream(DeliverySystemsOf(project_.NetworkType).front()->Kind()); }

size_t TNitEditor::AddStream(TDeliveryKind kind) {
  project_.Streams.push_back(DeliverySystemOf(kind).NewStream());
  const size_t index = project_.Streams.size() - 1;
  // A new record is appended at the end of the row order, so it shows last.
  project_.RowOrder.push_back(static_cast<int32_t>(index));
  SetModified();
  return index;
}

bool TNitEditor::SetStreamSystem(size_t index, TDeliveryKind kind) {
  TTransportStreamData* s = Stream(index);
  const TDeliverySystem& system = DeliverySystemOf(kind);
  // Refused for a missing record, the same kind, or a system of another network type; otherwise
  // Converted replaces the record.
  if (!s || s->Kind() == kind || system.Network() != project_.NetworkType) return false;
  project_.Streams[index] = system.Converted(*s);
  SetModified();
  return true;
}

void TNitEditor::DeleteStream(size_t index) {
  if (index >= StreamCount()) return;
  // Later records move down by one, so the row order and the selected row are renumbered: RowOrder
  // {2,0,1} without record 0 becomes {2,1}, then {1,0}.
  project_.Streams.erase(project_.Streams.begin() + static_cast<long>(index));
  const int32_t gone = static_cast<int32_t>(index);
  std::erase(project_.RowOrder, gone);
  for (int32_t& r : project_.RowOrder)
    if (r > gone) --r;
  int32_t& selected = project_.SelectedRow;
  if (selected == gone) selected = -1;
  else if (selected > gone) --selected;
  SetModified();
}

size_t TNitEditor::AddService(size_t streamIndex, uint8_t serviceType) {
  TTransportStreamData* s = Stream(streamIndex);
  // A missing stream throws here, while DeleteService just ignores one.
  if (!s) throw QuillonError(Format(Messages().CText(EditorMsg::strsNoStream), streamIndex));
  auto service = std::make_unique<TServiceData>();
  // The new service takes its stream's Ident.
  service->SetIdent(s->Ident());
  service->SetServiceType(serviceType);
  s->ServiceList().push_back(std::move(service));
  SetModified();
  return s->ServiceList().size() - 1;
}

void TNitEditor::DeleteService(size_t streamIndex, size_t serviceIndex) {
  TTransportStreamData* s = Stream(streamIndex);
  if (!s || serviceIndex >= s->ServiceList().size()) return;
  s->ServiceList().erase(s->ServiceList().begin() + static_cast<long>(serviceIndex));
  SetModified();
}

void TNitEditor::SetRowOrder(std::vector<int32_t> order) {
  // The order must hold each record index 0..n-1 exactly once. For 3 streams, {2,0,1} is taken and
  // {0,0,2} throws.
  std::vector<int32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int32_t> expected(StreamCount());
  std::iota(expected.begin(), expected.end(), 0);
  if (sorted != expected)
    throw QuillonError(Format(Messages().CText(EditorMsg::strsRowOrder), StreamCount()));
  project_.RowOrder = std::move(order);
}

void TNitEditor::SetSelectedRow(int32_t recordIndex) {
  project_.SelectedRow = recordIndex >= 0 && static_cast<size_t>(recordIndex) < StreamCount() ? recordIndex : -1;
}

// ---------------------------------------------------------------- the NIT

bool TNitEditor::CreateNITTable() {
  FlushPendingEdits();
  TBuildOptions options;
  // BuildNit's questions are asked as Yes/Cancel, and only Yes counts as consent.
  options.Ask = [](const std::string& question) {
    return Dialogs().Show(DialogKind::QuestionYesCancel, question) == DialogAnswer::Yes;
  };
  const TBuildResult result = BuildNit(project_, nit_, options);
  // A message is shown whether or not the build succeeded.
  if (!result.Message.empty()) Dialogs().Show(DialogKind::ErrorCancel, result.Message);
  return result.Ok;
}

// ---------------------------------------------------------------- project block

bool TNitEditor::SaveConfiguration(TStream* stream) {
  if (!stream) return false;
  WriteProjectBlock(*stream, project_, nit_);
  // The block just written counts as the saved state.
  ResetModified();
  return true;
}

bool TNitEditor::LoadConfiguration(TStream* stream, int fileVer, int prgVer) {
  if (!stream) return false;
  // The whole block is read before anything is replaced, so a read that throws leaves the project
  // and the NIT as they were.
  TStoredProject stored = ReadProjectBlock(*stream, fileVer, prgVer, project_.Variant);
  // All of it was read: replace the project. The NIT holds exactly what the block held.
  nit_.Delete();
  project_ = std::move(stored.Project);
  TDecodeContext decode;
  nit_.AddRPages(stored.NitPages, decode);
  ShowDecodeDiagnostics(decode.Diagnostics);
  // Unlike SetProject, the loaded project is the saved state, so the editor is not modified.
  history_.Reset(project_);
  stepPending_ = false;
  lastField_ = kNoField;
  Changed();
  return true;
}

// ---------------------------------------------------------------- modified flag

bool TNitEditor::Modified() const {
  // Once the step is made, a change that set every value back is none.
  return stepPending_ || !history_.AtSaved();
}

void TNitEditor::SetModified() { Edited(kAnyField); }

void TNitEditor::Edited(TField field) {
  // Keys typed into one field make one step; anything else between them ends it.
  if (!stepPending_) pendingField_ = field;
  else if (pendingField_ != field) pendingField_ = kAnyField;
  stepPending_ = true;
  Changed();
}

void TNitEditor::Changed() {
  if (ChangeProc) ChangeProc();
}

void TNitEditor::ResetModified() {
  // A pending step is recorded first, so that the saved mark lands on the current project.
  CommitStep();
  history_.MarkSaved();
  lastField_ = kNoField;
}

// ---------------------------------------------------------------- undo and redo

void TNitEditor::CommitStep() {
  if (!stepPending_) return;
  // Merging needs a named field (above kAnyField) equal to the last committed one. So several
  // commits of the network name in a row make one undo step.
  const bool merge = pendingField_ > kAnyField && pendingField_ == lastField_;
  history_.Record(project_, merge);
  lastField_ = pendingField_;
  stepPending_ = false;
  pendingField_ = kNoField;
}

bool TNitEditor::Undo() { return Walk(false); }
bool TNitEditor::Redo() { return Walk(true); }

bool TNitEditor::Walk(bool forward) {
  FlushPendingEdits();
  CommitStep();
  if (!(forward ? history_.CanRedo() : history_.CanUndo())) return false;
  // The NIT is dropped because it was built from the project just replaced.
  project_ = forward ? history_.Redo() : history_.Undo();
  nit_.Delete();
  lastField_ = kNoField;
  Changed();
  return true;
}

// ---------------------------------------------------------------- project files

TProjectLoadResult LoadProjectFile(TNitEditor& editor, const std::filesystem::path& name,
                                   const TProjectMessages& messages) {
  // The result of LoadConfiguration is not passed on; errors reach the caller only as exceptions.
  return LoadProjectFile(
      [&editor](TStream& stream, int fileVer, int prgVer) { editor.LoadConfiguration(&stream, fileVer, prgVer); },
      name, messages);
}

TProjectLoadResult LoadProjectBytes(TNitEditor& editor, Bytes bytes, const std::filesystem::path& name,
                                    const TProjectMessages& messages) {
  return LoadProjectBytes(
      [&editor](TStream& stream, int fileVer, int prgVer) { editor.LoadConfiguration(&stream, fileVer, prgVer); },
      std::move(bytes), name, messages);
}

bool SaveProjectFile(TNitEditor& editor, const std::filesystem::path& name) {
  // An empty name returns false before anything is flushed or committed.
  if (name.empty()) return false;
  editor.FlushPendingEdits();
  editor.CommitStep();
  // A failure throws before the editor hears of it: the changes are still unsaved.
  if (!SaveProjectFile(editor.Project(), editor.NIT(), name)) return false;
  // The project is marked saved only after a write that succeeded.
  editor.ResetModified();
  return true;
}

}  // namespace quillon
