/*
 * Turns the actual-network table of a built NIT into what leaves the program. ExportPackets caps
 * the packet count, and HeadendFile scrambles those packets for the head-end file. UploadNit pads
 * each packet into a block, writes the blocks to a file in the given folder, sends that file over
 * TFTP and removes it again.
 */
#include "output/headend.h"

#include <system_error>

#include "core/rpages.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "project/editor_messages.h"
#include "tftp/tftp_client.h"

namespace quillon {

namespace {

// The address field's empty value: no modulator chosen yet.
constexpr const char* kNoAddress = "0.0.0.0";
constexpr uint8_t kBlockPadding = 0xFF;

// Removes the upload file however the transfer ends: it only exists to be sent.
struct RemoveAtEnd {
  std::filesystem::path path;
  // The error_code form of remove keeps the destructor from throwing during unwinding; a file that
  // was never written is simply not found.
  ~RemoveAtEnd() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace

Bytes ScrambleExport(ByteView bytes) {
  Bytes out(bytes.begin(), bytes.end());
  ScrambleExport(out, 0);
  return out;
}

void ScrambleExport(std::span<uint8_t> bytes, uint64_t offset) {
  // Each byte is XORed with one of the key's four bytes in turn, highest first, chosen by its
  // absolute position offset+i. A piece starting at offset 6 therefore begins with the key's third
  // byte, just as the whole run would at that position. Applying it twice restores the input.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] ^= static_cast<uint8_t>(kExportKey >> (24 - 8 * ((offset + i) % 4)));
}

RawString ExportPackets(const TNIT& nit) {
  RawString packets = BuildTablePackets(*nit.Actual());
  const size_t k = packets.size() / RPAGE_LEN;
  if (k > static_cast<size_t>(kMaxExportPackets))
    throw QuillonError(Format(EditorMessages().CText(EditorMsg::strsTooManyPackets), k, kMaxExportPackets));
  return packets;
}

Bytes HeadendFile(const TNIT& nit) {
  const RawString packets = ExportPackets(nit);
  if (packets.empty()) return {};
  return ScrambleExport(AsBytes(packets));
}

TUploadResult UploadNit(const TNIT& nit, const std::filesystem::path& folder, const std::string& remoteName,
                        const TUploadOptions& options) {
  if (folder.empty() || options.Host == kNoAddress) return TUploadResult::NotSent;
  const RawString packets = ExportPackets(nit);
  if (packets.empty()) return TUploadResult::NotSent;

  Bytes blocks;
  blocks.reserve(packets.size() / RPAGE_LEN * kUploadBlock);
  for (size_t p = 0; p < packets.size(); p += RPAGE_LEN) {
    blocks.insert(blocks.end(), packets.begin() + static_cast<std::ptrdiff_t>(p),
                  packets.begin() + static_cast<std::ptrdiff_t>(p + RPAGE_LEN));
    // Each packet is followed by kUploadBlock - RPAGE_LEN padding bytes, so k packets make a file
    // of k * kUploadBlock bytes.
    blocks.insert(blocks.end(), kUploadBlock - RPAGE_LEN, kBlockPadding);
  }
  // This is declared before the write, so the file is removed even when the write or the transfer
  // throws.
  const RemoveAtEnd upload{folder / kUploadFileName};
  WriteFileBytes(upload.path, blocks);

  TTftpClient client(options.SocketFactory ? options.SocketFactory
                                           : TSocketFactory([] { return std::make_unique<TUdpSocket>(); }));
  client.SetHost(options.Host);
  client.SetPort(options.Port);
  client.SetMode(TftpMode::Octet);
  client.SetReceiveTimeout(options.TimeoutMs);
  auto status = [&options](const std::string& text) {
    if (options.Status) options.Status(text);
  };
  const TEditorMessages& messages = EditorMessages();
  client.SetOnConnected([&] { status(messages.Text(EditorMsg::strsConnected)); });
  client.SetOnDisconnected([&] { status(messages.Text(EditorMsg::strsDisconnected)); });
  client.SetOnStatus(status);
  client.Activate();
  const bool confirmed = client.Put(upload.path, remoteName) == TftpPutResult::Confirmed;
  client.Deactivate();
  return confirmed ? TUploadResult::Confirmed : TUploadResult::Unconfirmed;
}

}  // namespace quillon
