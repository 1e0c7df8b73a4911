#pragma once
// The NIT editor without its widgets: the open project (a TNitProject), the rules that
// change it and its modified state, the NIT last built from it, and the export settings
// of the panel. The desktop panel binds its widgets to this object. Building, exporting,
// uploading and storing are functions over the project (src/output, src/store); the
// editor calls them with the desktop program's answers: its settings file for the
// modulator address and its dialogs for questions and errors.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/project_history.h"
#include "nit/nit_table.h"
#include "output/headend.h"
#include "output/nit_build.h"
#include "platform/message_table.h"
#include "platform/paths.h"
#include "project/editor_messages.h"
#include "project/nit_project.h"
#include "store/project_file.h"

namespace quillon {

class TStream;
class TDatagramSocket;

enum class TExportTarget { Brava, MerloA, MerloB };

// The modulator's factory address, used when the settings file names none. The program
// never sends to it by itself: an upload needs an explicit user action.
inline constexpr const char* kDefaultModulatorAddress = "192.168.1.100";

class TNitEditor {
 public:
  using TCloseProc = std::function<void()>;
  using TStatusProc = std::function<void(const std::string& msg)>;

  // Reads "LastIP" of section "SETTINGS" of the settings file into the modulator address.
  explicit TNitEditor(TProgramPaths paths);
  // Writes the modulator address back to "LastIP" (unless StoreLastIPOnClose is off); a
  // failure is shown through the dialogs.
  ~TNitEditor();
  TNitEditor(const TNitEditor&) = delete;
  TNitEditor& operator=(const TNitEditor&) = delete;

  const TProgramPaths& Paths() const { return paths_; }
  const TEditorMessages& Messages() const { return EditorMessages(); }

  // ---- general page
  TNetworkType NetworkType() const { return project_.NetworkType; }
  // A different type discards every stream, service and channel list (and the NIT).
  void SetNetworkType(TNetworkType type);
  // The type switch of the panel: when it would discard anything, asks first (No is the
  // default). False when the type stays.
  bool ChangeNetworkType(TNetworkType type);
  const std::u16string& NetworkName() const { return project_.NetworkName; }
  void SetNetworkName(const std::u16string& name);  // marks the field as user-modified
  uint16_t NetworkID() const { return project_.NetworkID; }
  void SetNetworkID(uint16_t id);  // marks the field as user-modified
  uint8_t VersionNumber() const { return project_.VersionNumber; }
  void SetVersionNumber(uint8_t version);  // 0..31 (masked), marks the field as user-modified

  bool AddSLDs() const { return project_.AddSLDs; }
  void SetAddSLDs(bool on);
  bool AddLCDs() const { return project_.AddLCDs; }
  // Turning it off also turns the HD simulcast option off.
  void SetAddLCDs(bool on);
  bool AddHDSimulLCN() const { return project_.AddHDSimulLCN; }
  bool AddHDSimulLCNEnabled() const { return project_.AddLCDs; }
  // Ignored while logical channel descriptors are off.
  void SetAddHDSimulLCN(bool on);
  TLcnVariant Variant() const { return project_.Variant; }
  void SetVariant(TLcnVariant variant);

  // ---- the project as a whole
  const TNitProject& Project() const { return project_; }
  // Replaces the project (the NIT stays as it is); the editor counts as modified.
  void SetProject(TNitProject project);

  // ---- records
  TStreamList& Streams() { return project_.Streams; }
  const TStreamList& Streams() const { return project_.Streams; }
  TChListDataList& ChannelList() { return project_.ChannelLists; }
  const TChListDataList& ChannelList() const { return project_.ChannelLists; }
  size_t StreamCount() const { return project_.Streams.size(); }
  TTransportStreamData* Stream(size_t index);
  const TTransportStreamData* Stream(size_t index) const;

  // Appends a stream with the defaults of a new grid row, of the network's first
  // delivery system (DVB-C, DVB-T) or of `kind`; returns its record index. The row goes
  // to the end of the row order.
  size_t AddStream();
  size_t AddStream(TDeliveryKind kind);
  // Switches a stream to another delivery system of the network: head and services stay,
  // the system's own fields take their defaults. False when nothing changed.
  bool SetStreamSystem(size_t index, TDeliveryKind kind);
  // Removes a record (and its services); the row order follows.
  void DeleteStream(size_t index);
  // Appends a service (Ident of the stream, type `serviceType`); returns its index.
  size_t AddService(size_t streamIndex, uint8_t serviceType);
  void DeleteService(size_t streamIndex, size_t serviceIndex);

  // Display order of the transport-stream grid: record indexes, a permutation of
  // 0..StreamCount()-1. The NIT always keeps the list order.
  const std::vector<int32_t>& RowOrder() const { return project_.RowOrder; }
  // Throws QuillonError when `order` is not such a permutation.
  void SetRowOrder(std::vector<int32_t> order);
  // The selected row (record index) or -1; saved as the row's selected state.
  int32_t SelectedRow() const { return project_.SelectedRow; }
  void SetSelectedRow(int32_t recordIndex);

  // ---- modified flag
  // Whether the project differs from what its file holds: undo back to the saved state
  // makes it unmodified again.
  bool Modified() const;
  // Marks the project as changed and tells ChangeProc.
  void SetModified();
  // The project is what its file holds now (saved, or just read).
  void ResetModified();

  // ---- undo and redo
  // The changes since the last step become one step. The desktop program commits once
  // per user action, so a paste of many rows is undone at once; Undo, Redo and saving
  // commit first.
  void CommitStep();
  bool CanUndo() const { return stepPending_ || history_.CanUndo(); }
  bool CanRedo() const { return !stepPending_ && history_.CanRedo(); }
  // Back to the state before the last step, or forward again; the NIT is emptied, as it
  // was built from another state. False when there is nothing to undo or redo.
  bool Undo();
  bool Redo();

  // Entry fields that take their text when editing ends: the panel commits what is still
  // being typed before anything reads the project (saving, building, closing).
  std::function<void()> PendingEditsProc;
  void FlushPendingEdits() const {
    if (PendingEditsProc) PendingEditsProc();
  }

  // ---- callbacks
  TCloseProc CloseProc;
  TStatusProc StatusProc;
  // After each change of the project (every edit that marks it modified, and a load), so
  // that what is shown of it can follow.
  std::function<void()> ChangeProc;

  // ---- the NIT
  TNIT& NIT() { return nit_; }
  const TNIT& NIT() const { return nit_; }
  // Builds table 0 from the project, asking the build's question in a dialog and
  // showing why a build stopped. False when a limit or the user stopped it, or a value
  // could not be represented; table 0 is then empty.
  bool CreateNITTable();

  // ---- export
  TExportTarget ExportTarget() const { return exportTarget_; }
  void SetExportTarget(TExportTarget target) { exportTarget_ = target; }
  const std::string& ModulatorAddress() const { return modulatorAddress_; }
  void SetModulatorAddress(const std::string& address) { modulatorAddress_ = address; }
  // TFTP settings for the upload; tests use their own port, time-out and sockets.
  uint16_t TftpPort = 69;
  int TftpTimeoutMs = 4000;
  TSocketFactory SocketFactory;  // empty: real UDP sockets
  // The desktop program remembers the modulator address for its next start; the
  // command-line tool takes it as an argument and leaves the settings file alone.
  bool StoreLastIPOnClose = true;

  static Bytes ScrambleExport(ByteView bytes) { return quillon::ScrambleExport(bytes); }
  // The export of the export button: builds, then writes or uploads; the result text
  // goes to StatusProc. `askFileName` stands for the save dialog (nullopt: cancelled).
  void ExportNIT(const std::function<std::optional<std::filesystem::path>()>& askFileName);
  bool ExportNITFile(const std::filesystem::path& fileName);
  bool TransmitNIT(const std::filesystem::path& folder, const std::string& remoteName);
  // After a TransmitNIT that returned true: whether the modulator confirmed the last block.
  bool LastUploadConfirmed() const { return lastUploadConfirmed_; }

  // ---- project block
  // Writes the block at the stream's position; clears the modified flag.
  bool SaveConfiguration(TStream* stream);
  // Reads the block. Throws StreamError (or QuillonError) on a damaged block; the
  // editor then keeps the project it had.
  bool LoadConfiguration(TStream* stream, int fileVer, int prgVer);

 private:
  // The entry fields whose typing makes one step.
  enum TField : int { kNoField = -1, kAnyField = 0, kNameField, kIdField, kVersionField };

  void ClearAll();
  void StoreLastIP();
  void Changed();
  void Edited(TField field);
  bool Walk(bool forward);  // undo or redo

  TProgramPaths paths_;
  TNitProject project_;
  TProjectHistory history_;
  bool stepPending_ = false;
  TField pendingField_ = kNoField;  // what the pending changes were: one field, or any
  TField lastField_ = kNoField;     // the same of the last step
  TNIT nit_;
  TExportTarget exportTarget_ = TExportTarget::Brava;
  std::string modulatorAddress_ = kDefaultModulatorAddress;
  bool lastUploadConfirmed_ = false;
};

// The project files of an editor: the block read into it (it keeps its project when the
// file cannot be read), or its project and NIT written. A save that fails leaves the
// editor modified; one that succeeds clears the flag.
TProjectLoadResult LoadProjectFile(TNitEditor& editor, const std::filesystem::path& name,
                                   const TProjectMessages& messages = ProjectMessages());
TProjectLoadResult LoadProjectBytes(TNitEditor& editor, Bytes bytes, const std::filesystem::path& name,
                                    const TProjectMessages& messages = ProjectMessages());
bool SaveProjectFile(TNitEditor& editor, const std::filesystem::path& name);

}  // namespace quillon
