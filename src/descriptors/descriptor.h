#pragma once
// The descriptor base, the raw classes, the factory AddDescriptor and descriptor loops.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bits.h"
#include "core/decode_context.h"
#include "platform/bytes.h"

namespace quillon {

inline constexpr uint32_t kPrivSpecEacem = 0x00000028;
inline constexpr uint32_t kPrivSpecNorDig = 0x00000029;
inline constexpr uint32_t kPrivSpecItc = 0x0000233A;
// A descriptor body holds at most this many bytes (one length byte).
inline constexpr size_t kMaxDescriptorBody = 255;

class TBasicDescriptor {
 public:
  TBasicDescriptor() = default;
  virtual ~TBasicDescriptor() = default;
  TBasicDescriptor(const TBasicDescriptor&) = delete;
  TBasicDescriptor& operator=(const TBasicDescriptor&) = delete;

  uint8_t Tag = 0;
  uint8_t Length = 0;  // body bytes after the length byte; set by whoever fills the object
  uint32_t PrivSpec = kNoPrivSpec;

  virtual const char* ClassName() const = 0;
  // The body bytes the fields take when encoded. Classes the NIT build makes compute it
  // from their fields, so that Length is set from it in one place (SetLengthFromBody);
  // the others report the Length they were decoded with.
  virtual size_t BodySize() const { return Length; }
  // Encode: exactly Length + 2 bytes (tag, length, body). Throws EncodeError when the
  // fields do not fit Length.
  virtual Bytes DescriptorData() const = 0;
  // Decode: `data` starts at the tag and may run on past the descriptor; Tag and Length
  // are already set. Throws DecodeError when the layout reads past the end of `data`.
  virtual void SetDescriptorData(ByteView data) = 0;

 protected:
  // A writer of Length + 2 bytes with tag and length already written.
  ByteWriter NewWriter() const;
  // A reader over `data` positioned at the body (byte 2).
  static ByteReader BodyReader(ByteView data) { return ByteReader(data, 2); }
};

#define QUILLON_DESCRIPTOR(Name)                              \
 public:                                                      \
  const char* ClassName() const override { return #Name; }    \
  Bytes DescriptorData() const override;                      \
  void SetDescriptorData(ByteView data) override;

using TBasicDescriptorArray = std::vector<std::unique_ptr<TBasicDescriptor>>;

// Sets Length to BodySize(); throws EncodeError when the body exceeds kMaxDescriptorBody.
void SetLengthFromBody(TBasicDescriptor& d);

// A user-defined tag with no known private class: the body kept raw.
class TUserDefinedDescriptor : public TBasicDescriptor {
  QUILLON_DESCRIPTOR(TUserDefinedDescriptor)
 public:
  Bytes Data;
};

// A tag without a class, or a descriptor whose decoding failed.
class TUnknownDescriptor : public TUserDefinedDescriptor {
 public:
  const char* ClassName() const override { return "TUnknownDescriptor"; }
};

// What the factory does with a tag.
enum class TagKind {
  Class,           // a class of its own
  UnknownReported, // TUnknownDescriptor, tag added to the unknown-tag list
  UnknownSilent,   // TUnknownDescriptor, not listed
  Private,         // chosen by the current private data specifier
  Extension,       // chosen by the extension tag, the first body byte
};
TagKind TagKindOf(uint8_t tag);
// The class the factory creates for `tag` under the private data specifier `privSpec`.
// `data`, the descriptor from its tag, chooses among the extension classes; without it
// an extension descriptor is kept raw.
std::unique_ptr<TBasicDescriptor> CreateDescriptorForTag(uint8_t tag, uint32_t privSpec, ByteView data = {});

// Takes one descriptor from `data` (starting at its tag) into `slot`, with the class the
// private data specifier in force in `context` picks. Returns the bytes it occupies
// (Length + 2), or -1 when none could be taken (slot stays empty). An UnknownReported tag
// joins the context's unknown tags, a private_data_specifier_descriptor puts its
// specifier in force, and what went wrong is added to the context's diagnostics.
int AddDescriptor(std::unique_ptr<TBasicDescriptor>& slot, ByteView data, TDecodeContext& context);

// Parses a loop of `loopLength` bytes from the front of `data` (which runs to the end of
// the section) into `out`, and advances `data` past the descriptors taken. A last
// descriptor that runs past the loop length counts whole. Returns false when
// AddDescriptor gave -1 (the table parse then fails).
bool ParseDescriptorLoop(ByteView& data, size_t loopLength, TBasicDescriptorArray& out, TDecodeContext& context);

// The concatenated DescriptorData of a loop, and the length its length field holds.
Bytes EncodeDescriptorLoop(const TBasicDescriptorArray& loop);
uint32_t DescriptorLoopLength(const TBasicDescriptorArray& loop);

// "Unknown Descriptor(s): 0x16 0x67 " for the context's unknown tags; empty when none
// are listed.
std::string UnknownTagReportText(const TDecodeContext& context);
// Adds that report to the diagnostics as a message when reporting is on and tags are listed.
void AddUnknownTagReport(TDecodeContext& context);

}  // namespace quillon
