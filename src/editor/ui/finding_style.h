#pragma once
// How the findings of the project check look wherever they are shown: a light background
// per severity, dark text on it, and the severity's icon.
#include <QBrush>
#include <QIcon>

#include "check/project_check.h"

namespace quillon {

// Light red for an error, light orange for a warning, light blue for a note.
QBrush FindingBackground(TSeverity severity);
// Dark, whatever the style's text colour: the backgrounds are light in every theme.
QBrush FindingForeground();
QIcon FindingIcon(TSeverity severity);

}  // namespace quillon
