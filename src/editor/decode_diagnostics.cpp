/*
 * Shows each decode diagnostic as its own box, in order, with errors as error boxes.
 */
#include "editor/decode_diagnostics.h"

namespace quillon {

void ShowDecodeDiagnostics(const TDecodeDiagnostics& diagnostics, IDialogs& dialogs) {
  for (const TDecodeDiagnostic& d : diagnostics)
    dialogs.Show(d.Kind == TDiagnosticKind::Error ? DialogKind::ErrorOk : DialogKind::Message, d.Text);
}

}  // namespace quillon
