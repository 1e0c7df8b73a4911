#pragma once
// quillon-cli check: the findings of a project (src/check/project_check.h), one a line
// or as JSON for scripts.
#include "cli/cli_command.h"

namespace quillon::cli {

// The command's texts in the table of commands.
enum class CheckCliMsg { Operands, Summary, Details, JsonHelp, ExitClean, ExitErrors, Counts };
const char* CliMessageText(CheckCliMsg id);
// Makes the command's texts follow the language (for the list of every text).
void AttachCheckCommandTexts();

int Check(const Args& args);

}  // namespace quillon::cli
