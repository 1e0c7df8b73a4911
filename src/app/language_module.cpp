#include "app/language_module.h"

#include "app/settings.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace quillon {

namespace {

// The language a first start shows: English for a locale that is not German, else German.
int LocaleLanguageIndex(const TLangDispatcher& dispatcher) {
  const int english = LanguageIndex(dispatcher, "English");
  return LocaleWantsEnglish() && english > 0 ? english : 1;
}

}  // namespace

void TLanguageModule::UseLocaleLanguage(const TProgramPaths& program, TLangDispatcher& dispatcher) {
  if (!LocaleWantsEnglish()) return;
  const std::filesystem::path file = TLangDispatcher::FindProgramLanguageFile(program.ProgramFolder);
  if (file.empty()) return;
  try {
    dispatcher.LoadFile(file);
  } catch (const QuillonError&) {
    return;  // the module reports it once the window system is up
  }
  dispatcher.SetActiveIndex(LocaleLanguageIndex(dispatcher));
}

TLanguageModule::TLanguageModule(const TProgramPaths& program, TProgramPaths settings, TLangDispatcher& dispatcher)
    : settings_(std::move(settings)), dispatcher_(dispatcher) {
  languageFile_ = TLangDispatcher::FindProgramLanguageFile(program.ProgramFolder);
  if (!languageFile_.empty()) {
    try {
      dispatcher_.LoadFile(languageFile_);
    } catch (const QuillonError& e) {
      Dialogs().Show(DialogKind::ErrorOk, e.what());
    }
  }
  // Out-of-range indexes are clamped to the first or the last language.
  dispatcher_.SetActiveIndex(
      ReadSettingInteger(settings_, kLanguageSection, kActiveIdxKey, LocaleLanguageIndex(dispatcher_)));
}

TLanguageModule::~TLanguageModule() {
  if (IsReadOnlyFolder(settings_.ProgramFolder)) return;
  try {
    WriteSettingInteger(settings_, kLanguageSection, kActiveIdxKey, dispatcher_.ActiveIndex());
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorOk, e.what());
  }
}

}  // namespace quillon
