// quillon: the desktop program. `quillon [PROJEKT.nip]`; --version and --help print and
// end without a window, in the language of the locale.
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/language_module.h"
#include "app/main_form.h"
#include "app/program_icon.h"
#include "app/qt_dialogs.h"
#include "app/settings.h"
#include "app/splash_form.h"
#include "store/project_file.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "vocabulary/number_text.h"

using namespace quillon;

int main(int argc, char* argv[]) {
  const TProgramPaths program = RunningProgramPaths();
  // Until the settings are read, the locale decides the language of what is printed.
  TLanguageModule::UseLocaleLanguage(program);
  if (const std::optional<int> answered = AnswerInfoOption(argc, argv)) return *answered;
  QApplication app(argc, argv);
  const std::optional<std::filesystem::path> project = ProjectArgument(argc, argv);
  if (!project) return kStartUsageError;
  QApplication::setApplicationName("Quillon");
  QApplication::setApplicationVersion(kProgramVersion);
  QGuiApplication::setDesktopFileName(kDesktopId);
  QApplication::setWindowIcon(ProgramIcon());
  // Frequencies and symbol rates are shown and typed with the user's decimal separator.
  if (const QString point = QLocale().decimalPoint(); point.size() == 1) SetDecimalSeparator(point.at(0).unicode());

  TQtDialogs dialogs;
  ScopedDialogs useDialogs(dialogs);

  // The program's own folder (or the installation's share folder) holds the language
  // file; the settings file and "Data" move to the user's application-data folder when
  // the program's folder is read-only or part of an installation.
  const TProgramPaths paths =
      ResolveProgramPaths(program, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());

  TLanguageModule languages(program, paths);
  TZaremSplash_01::ShowStartSplash(paths);

  TMainForm mainForm(paths, nullptr, nullptr, *project);
  mainForm.show();
  return app.exec();
}
