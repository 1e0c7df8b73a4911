#pragma once
// The desktop program's command line: `quillon [PROJEKT.nip]`, --version and --help.
// Standard C++ only, so the tests can call it without a window.
#include <filesystem>
#include <optional>
#include <vector>

namespace quillon {

enum class StartMsg { Usage, UnknownOption, OneProject };

// The text in the active language (window "TQuillonStart" of the language file).
const char* StartText(StartMsg id);

// --version and --help, answered before the window system starts, so that they need no
// display; the exit status, or nullopt when neither is asked for.
std::optional<int> AnswerInfoOption(int argc, char* argv[]);

// The project the command line names (empty: none), read once QApplication has taken its
// own options (-platform, -style ...) out of argv. Nullopt after a usage error, which it
// has reported on stderr.
std::optional<std::filesystem::path> ProjectArgument(int argc, char* argv[]);

inline constexpr int kStartUsageError = 2;

}  // namespace quillon
