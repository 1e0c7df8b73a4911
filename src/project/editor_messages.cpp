/*
 * Returns the editor's texts through the language layer's module lookup.
 */
#include "project/editor_messages.h"

#include "platform/language.h"

namespace quillon {

const TEditorMessages& EditorMessages() { return ModuleMessages<TEditorMessages>("TTableEditFrame"); }

}  // namespace quillon
