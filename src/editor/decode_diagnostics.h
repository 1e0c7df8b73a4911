#pragma once
// The messages of a decode shown to the user, after the decode.
#include "core/decode_context.h"
#include "platform/dialogs.h"

namespace quillon {

// Each diagnostic in its order as its box: a message as a plain message box, an error
// as an error box with OK.
void ShowDecodeDiagnostics(const TDecodeDiagnostics& diagnostics, IDialogs& dialogs = Dialogs());

}  // namespace quillon
