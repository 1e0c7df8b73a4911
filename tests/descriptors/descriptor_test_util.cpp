/*
 * Holds the out-of-line checks shared by the descriptor families and the bodies of the
 * parameterised suites; each family only instantiates GoldenVectors and TruncatedInput with its
 * own tables. CheckTruncated drives each case through both the direct decoder and the factory, and
 * CheckEncodeFailures runs the encode cases.
 */
#include "descriptor_test_util.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace quillon::test {

void CheckTruncated(const TruncatedCase& c) {
  const Bytes bytes = HexToBytes(c.hex);
  // The factory is given the bytes so that it can choose the class; the assert makes sure the
  // direct decode below exercises the class the case names.
  std::unique_ptr<TBasicDescriptor> direct = CreateDescriptorForTag(bytes[0], c.privSpec, bytes);
  ASSERT_STREQ(c.className, direct->ClassName());
  direct->Tag = bytes[0];
  direct->Length = bytes[1];
  EXPECT_THROW(direct->SetDescriptorData(bytes), DecodeError);

  TDecodeContext decode;
  decode.CurrentPrivSpec = c.privSpec;
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  std::unique_ptr<TBasicDescriptor> slot;
  // AddDescriptor still reports Length + 2 consumed bytes after the failure, so a loop parser
  // moves on to the next descriptor.
  EXPECT_EQ(bytes[1] + 2, AddDescriptor(slot, bytes, decode));
  ASSERT_NE(nullptr, slot);
  EXPECT_STREQ("TUnknownDescriptor", slot->ClassName());
  EXPECT_EQ(bytes[0], slot->Tag);
  EXPECT_EQ(bytes[1], slot->Length);
  auto* unknown = dynamic_cast<TUnknownDescriptor*>(slot.get());
  ASSERT_NE(nullptr, unknown);
  EXPECT_BYTES_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 2 + bytes[1]), unknown->Data);
  ASSERT_EQ(1u, decode.Diagnostics.size());
  EXPECT_EQ(TDiagnosticKind::Error, decode.Diagnostics[0].Kind);
  EXPECT_EQ(Format("DVB_Descriptors.AddDescriptor:\r\nDescriptor %s (Tag: 0x%02X (%d)) with wrong data - "
                   "using TUnknownDescriptor instead",
                   c.className, bytes[0], bytes[0]),
            decode.Diagnostics[0].Text);
  // The failure goes only into the diagnostics; the recording dialogs show that no dialog
  // appeared.
  EXPECT_TRUE(dialogs.shown.empty());
}

void CheckEncodeFailures(std::span<const EncodeFailureCase> cases) {
  for (const EncodeFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.build()->DescriptorData(), EncodeError);
  }
}

TEST_P(GoldenVectors, EncodesAndDecodesBack) { CheckGolden(GetParam()); }

TEST_P(TruncatedInput, ThrowsAndFactoryFallsBackToUnknown) { CheckTruncated(GetParam()); }

}  // namespace quillon::test
