/*
 * Reads the desktop command line in two passes: AnswerInfoOption answers --version and help before
 * any window exists, and ProjectArgument later takes the single project path. It reports unknown
 * options or several files on stderr. Those texts come from the active language through the module
 * "TQuillonStart", and the German rows are the defaults.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string>

#include "store/project_file.h"
#include "platform/language.h"
#include "platform/message_table.h"
#include "platform/text.h"

namespace quillon {

namespace {

// Each row gives the id, its key in the language file and the default text; ProjectArgument fills
// %s with the option and %zu with the file count.
inline constexpr TMessageRow<StartMsg> kStartMessageRows[] = {
    {StartMsg::Usage, "Usage",
     "Aufruf: quillon [PROJEKT.nip]\n"
     "  PROJEKT.nip   dieses NIT-Projekt beim Start öffnen\n"
     "  --version     Programmversion zeigen\n"
     "  -h, --help    diese Hilfe zeigen\n"},
    {StartMsg::UnknownOption, "UnknownOption", "Unbekannte Option „%s“.\nHilfe: quillon --help\n"},
    {StartMsg::OneProject, "OneProject",
     "Ein Fenster hält ein NIT-Projekt; angegeben waren %zu Dateien. Geben Sie eine an.\nHilfe: quillon --help\n"},
};
using TStartMessages = TMessageTable<StartMsg, kStartMessageRows>;

// A lone "-" is not an option, so it is taken as a file name.
bool IsOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

}  // namespace

const char* StartText(StartMsg id) {
  return ModuleMessages<TStartMessages>("TQuillonStart").Text(id).c_str();
}

std::optional<int> AnswerInfoOption(int argc, char* argv[]) {
  // Stops at "--", so "quillon -- --help" asks for a project named --help; the first info option
  // found wins.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
    const std::string a = argv[i];
    if (a == "--version") {
      std::printf("quillon %s\n", kProgramVersion);
      return 0;
    }
    if (a == "-h" || a == "--help") {
      std::fputs(StartText(StartMsg::Usage), stdout);
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ProjectArgument(int argc, char* argv[]) {
  std::vector<std::filesystem::path> files;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Only the first "--" ends the options; a later one is kept as a file name.
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && IsOption(a)) {
      std::fputs(Format(StartText(StartMsg::UnknownOption), a.c_str()).c_str(), stderr);
      return std::nullopt;
    } else {
      files.emplace_back(a);
    }
  }
  if (files.size() > 1) {
    std::fputs(Format(StartText(StartMsg::OneProject), files.size()).c_str(), stderr);
    return std::nullopt;
  }
  // An empty path means no project was named, which differs from nullopt after a usage error.
  return files.empty() ? std::filesystem::path() : files[0];
}

}  // namespace quillon
