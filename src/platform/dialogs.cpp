/*
 * Routes every message box through one global pointer: Dialogs() returns the installed object, or
 * else a StreamDialogs on stderr that answers no question yes. ScopedDialogs swaps that pointer
 * for one scope, and its destructor puts the previous one back, so nested scopes must end in
 * reverse order. StreamDialogs prints each box and answers questions by its fixed flag;
 * RecordingDialogs keeps every box and answers questions from its queue.
 */
#include "platform/dialogs.h"

namespace quillon {

// Kinds that share an icon share a name; the return after the switch covers a value outside the
// enum.
const char* DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::Message: return "Message";
    case DialogKind::ErrorCancel:
    case DialogKind::ErrorOk: return "Error";
    case DialogKind::Information: return "Information";
    case DialogKind::Warning: return "Warning";
    case DialogKind::QuestionYesCancel:
    case DialogKind::QuestionYesNo:
    case DialogKind::QuestionNoYes:
    case DialogKind::QuestionYesNoCancel: return "Question";
  }
  return "Message";
}

namespace {
StreamDialogs g_default(stderr);
IDialogs* g_current = nullptr;
}  // namespace

IDialogs& Dialogs() { return g_current ? *g_current : g_default; }
void SetDialogs(IDialogs* dialogs) { g_current = dialogs; }

// Saves whatever was installed, nullptr included, so ending the outermost scope restores the
// stderr default.
ScopedDialogs::ScopedDialogs(IDialogs& dialogs) : previous_(g_current) { g_current = &dialogs; }
ScopedDialogs::~ScopedDialogs() { g_current = previous_; }

// Flushes after each box so that printed text appears in order with other output.
DialogAnswer StreamDialogs::Show(DialogKind kind, const std::string& text) {
  std::fprintf(out_, "%s: %s\n", DialogKindName(kind), text.c_str());
  std::fflush(out_);
  switch (kind) {
    case DialogKind::QuestionYesCancel: return yes_ ? DialogAnswer::Yes : DialogAnswer::Cancel;
    case DialogKind::QuestionYesNo:
    case DialogKind::QuestionNoYes: return yes_ ? DialogAnswer::Yes : DialogAnswer::No;
    case DialogKind::QuestionYesNoCancel: return yes_ ? DialogAnswer::Yes : DialogAnswer::Cancel;
    case DialogKind::ErrorCancel: return DialogAnswer::Cancel;
    default: return DialogAnswer::Ok;
  }
}

DialogAnswer RecordingDialogs::Show(DialogKind kind, const std::string& text) {
  shown.push_back({kind, text});
  bool question = kind == DialogKind::QuestionYesCancel || kind == DialogKind::QuestionYesNo ||
                  kind == DialogKind::QuestionNoYes || kind == DialogKind::QuestionYesNoCancel;
  // Boxes that are not questions never take a queued answer; only ErrorCancel answers Cancel,
  // every other one Ok.
  if (!question) return kind == DialogKind::ErrorCancel ? DialogAnswer::Cancel : DialogAnswer::Ok;
  if (answers.empty()) return defaultAnswer;
  DialogAnswer a = answers.front();
  answers.pop_front();
  return a;
}

std::vector<std::string> RecordingDialogs::Texts() const {
  std::vector<std::string> out;
  for (const auto& e : shown) out.push_back(e.text);
  return out;
}

}  // namespace quillon
