/*
 * Helpers for the viewer tests. Rendered trees become text with trailing blanks removed, ready for
 * comparison. A hex string is decoded into one descriptor, and the test checks that every byte was
 * consumed. An RAII scope swaps the process-wide decimal separator and restores the previous one
 * on destruction.
 */
#include "viewer/viewer_test_util.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_util.h"
#include "viewer/table_tree.h"
#include "vocabulary/number_text.h"

namespace quillon::test {

std::string TrimmedLines(const std::string& rendered) {
  std::istringstream in(rendered);
  std::string out, line;
  while (std::getline(in, line)) {
    // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

std::string Shown(const TTableNode& node) { return TrimmedLines(RenderTreeText(node)); }

std::string Shown(const TBasicDescriptor& d) {
  TTableTree tree;
  return Shown(AddDescriptorNode(tree.AddRoot(u"scratch"), d));
}

std::unique_ptr<TBasicDescriptor> Decoded(const std::string& hex, uint32_t privSpec, TDecodeDiagnostics* diagnostics) {
  TDecodeContext decode;
  decode.CurrentPrivSpec = privSpec;
  Bytes bytes = HexToBytes(hex);
  std::unique_ptr<TBasicDescriptor> d;
  // The decoder must report exactly the byte count; a short or long decode fails the test, but d
  // is still returned.
  EXPECT_EQ(AddDescriptor(d, bytes, decode), static_cast<int>(bytes.size())) << hex;
  if (diagnostics) *diagnostics = std::move(decode.Diagnostics);
  return d;
}

SeparatorScope::SeparatorScope(char16_t separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }

SeparatorScope::~SeparatorScope() { SetDecimalSeparator(saved_); }

}  // namespace quillon::test
