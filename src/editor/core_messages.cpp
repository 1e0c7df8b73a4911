/*
 * Calls the message accessor of each core module once and asks every delivery system for its Noun,
 * discarding every result. The calls are made only for their side effects inside those accessors.
 */
#include "editor/core_messages.h"

#include "check/project_check.h"
#include "core/rpages.h"
#include "delivery/delivery_system.h"
#include "editor/edit_page.h"
#include "editor/grid_clipboard.h"
#include "editor/nit_editor.h"
#include "editor/project_session.h"
#include "import/nit_import.h"
#include "nit/capture_reader.h"
#include "platform/files.h"
#include "platform/udp_socket.h"
#include "project/record_stream.h"
#include "store/project_file.h"
#include "tftp/tftp_messages.h"

namespace quillon {

void AttachCoreMessages() {
  FileMessages();
  HostMessages();
  SocketMessages();
  TableMessages();
  CaptureMessages();
  RecordMessages();
  TftpMessages();
  EditorMessages();
  ProjectMessages();
  ImportMessages();
  CheckMessages();
  SessionMessages();
  ClipboardMessages();
  EditPageMessages();
  // Every registered delivery system is visited, so a newly added system is covered without
  // changing this function.
  for (const TDeliverySystem* system : DeliverySystems()) system->Noun();
}

}  // namespace quillon
