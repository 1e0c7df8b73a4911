#pragma once
// What one decode carries from descriptor to descriptor and hands back to its caller.
// The decoders only collect their messages here; the caller decides whether and how to
// show them, so decoding never stops on a dialog and two decodes share nothing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

// No private_data_specifier_descriptor met yet.
inline constexpr uint32_t kNoPrivSpec = 0xFFFFFFFF;

// How the user is to see a message: a plain message box, or an error box with OK.
enum class TDiagnosticKind { Message, Error };

struct TDecodeDiagnostic {
  TDiagnosticKind Kind = TDiagnosticKind::Message;
  std::string Text;
  bool operator==(const TDecodeDiagnostic&) const = default;
};
using TDecodeDiagnostics = std::vector<TDecodeDiagnostic>;

struct TDecodeContext {
  // Set by each private_data_specifier_descriptor; a table parse starts without one.
  uint32_t CurrentPrivSpec = kNoPrivSpec;
  // Tags met without a class, distinct, in order of first appearance. A table parse
  // starts the list afresh only while reporting is on.
  std::vector<uint8_t> UnknownTags;
  // Off: a table parse adds no report of the unknown tags.
  bool ReportUnknownTags = true;
  // In the order they arose, over every table decoded with this context.
  TDecodeDiagnostics Diagnostics;

  void Message(std::string text) { Diagnostics.push_back({TDiagnosticKind::Message, std::move(text)}); }
  void Error(std::string text) { Diagnostics.push_back({TDiagnosticKind::Error, std::move(text)}); }
};

}  // namespace quillon
