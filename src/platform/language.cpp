/*
 * Gives window texts in the active language, with the built-in German as fallback. TLangDispatcher
 * keeps one name and one key-to-text map per language, with index 1 always German and an empty
 * map. It fills the others from the INI file's [Languages] entries 2, 3 and on, and calls OnChange
 * of every attached table when the loaded set or the active language changes. TLanguageTable::Text
 * uses a translation only when both texts give equal PrintfConversions, then fits its line breaks
 * to the German text. Tables attach in their constructor and detach in their destructor, so the
 * dispatcher must outlive them.
 */
#include "platform/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace quillon {

namespace {

// A text line cannot hold a line break: "\n" in the file stands for one (CR LF, as in the
// built-in texts), "\\" for a backslash; "\s" is a space that the line's trimming keeps,
// for a text that begins or ends with one.
std::string Unescape(const std::string& value) {
  // Example: a value holding backslash, 'n' becomes "\r\n"; a backslash before any other
  // character, or at the very end, is copied unchanged.
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
    if (value[i] == '\\' && (next == 'n' || next == '\\' || next == 's')) {
      out += next == 'n' ? "\r\n" : next == 's' ? " " : "\\";
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

// The line breaks of a translation as the German text has them: CR LF in the desktop
// program's texts, LF alone in the command-line tool's.
std::string LineBreaksLike(const std::string& german, std::string text) {
  // The text is kept as is when the German text has no LF at all or has a CR LF; otherwise each CR
  // LF loses its CR. Example: German "a\nb" with translation "x\r\ny" gives "x\ny".
  if (german.find('\n') == std::string::npos || german.find("\r\n") != std::string::npos) return text;
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

}  // namespace

std::vector<std::string> PrintfConversions(std::string_view format) {
  constexpr std::string_view kFlags = "-+ #0'";
  constexpr std::string_view kLengths = "hlLqjzt";
  constexpr std::string_view kConversions = "diouxXeEfFgGaAcspn";
  std::vector<std::string> out;
  // Example: "%-5.*lld" skips the flag '-' and the width 5, keeps '*' from the precision, then
  // "ll" and 'd', giving "*lld".
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    std::string conversion;
    size_t j = i + 1;
    while (j < format.size() && kFlags.find(format[j]) != std::string_view::npos) ++j;
    auto widthOrPrecision = [&] {
      if (j < format.size() && format[j] == '*') {
        conversion += '*';
        ++j;
      }
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    };
    widthOrPrecision();
    if (j < format.size() && format[j] == '.') {
      ++j;
      widthOrPrecision();
    }
    while (j < format.size() && kLengths.find(format[j]) != std::string_view::npos) conversion += format[j++];
    if (j < format.size() && kConversions.find(format[j]) != std::string_view::npos) {
      conversion += format[j];
      out.push_back(std::move(conversion));
    } else {
      // No known conversion character: "?" plus the character found, or "?" alone after a final
      // '%'. For example, "%1$s" gives "?$" because the digit is read as a width.
      std::string unknown(1, '?');
      if (j < format.size()) unknown += format[j];
      out.push_back(std::move(unknown));
    }
    // The loop's ++i then steps past the conversion character; at the end of the format it stops
    // the loop.
    i = j < format.size() ? j : format.size();
  }
  return out;
}

TLanguageTable::TLanguageTable(std::string window, TLangDispatcher* dispatcher)
    : window_(std::move(window)), dispatcher_(dispatcher ? dispatcher : &TLangDispatcher::Instance()) {
  dispatcher_->Attach(this);
}

TLanguageTable::~TLanguageTable() { dispatcher_->Detach(this); }

const std::string& TLanguageTable::Add(const std::string& key, const std::string& german) {
  return german_[key] = german;
}

// A key that was never added has an empty German text. Then only a translation without any
// conversions can replace it.
std::string TLanguageTable::Text(const std::string& key) const {
  auto it = german_.find(key);
  std::string german = it == german_.end() ? std::string() : it->second;
  int active = dispatcher_->ActiveIndex();
  // Index 1 is German, so only indexes from 2 up are looked up. An empty translation, or one whose
  // conversions differ (German "%d", translation "%s"), falls back to German.
  if (active > 1) {
    std::string t = dispatcher_->Lookup(window_, key, active);
    if (!t.empty() && PrintfConversions(t) == PrintfConversions(german)) return LineBreaksLike(german, std::move(t));
  }
  return german;
}

std::vector<std::string> TLanguageTable::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : german_) keys.push_back(entry.first);
  return keys;
}

TLangDispatcher::TLangDispatcher() = default;

TLangDispatcher& TLangDispatcher::Instance() {
  static TLangDispatcher dispatcher;
  return dispatcher;
}

std::filesystem::path TLangDispatcher::FindLanguageFile(const std::filesystem::path& folder,
                                                        const std::string& programName) {
  // ".sib" wins over ".sil"; the error code keeps a path that cannot be examined from throwing,
  // and such a path counts as absent.
  for (const char* ext : {".sib", ".sil"}) {
    std::filesystem::path p = folder / (programName + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::filesystem::path TLangDispatcher::FindProgramLanguageFile(const std::filesystem::path& programFolder) {
  std::filesystem::path file = FindLanguageFile(programFolder, "quillon");
  if (file.empty()) {
    if (const std::filesystem::path share = InstalledShareFolder(programFolder); !share.empty())
      file = FindLanguageFile(share, "quillon");
  }
  return file;
}

void TLangDispatcher::LoadFile(const std::filesystem::path& file) {
  // Resets to German alone first, so a second load replaces the languages rather than adding to
  // them.
  names_ = {"German"};
  texts_ = {{}};
  // Whatever the file holds, the tables show the texts of what is loaded afterwards.
  auto settle = [this] {
    // Keeps the active index among the loaded languages; for example, active 3 after a file with
    // one extra language becomes 2. Tables are told even when nothing changed.
    if (active_ > LanguageCount()) active_ = LanguageCount();
    NotifyTables();
  };
  try {
    IniFile ini(file);
    // Entry 1 is never read. Reading stops at the first missing or empty name, so a gap after
    // entry 3 hides every later language.
    for (int i = 2;; ++i) {
      std::string name = ini.ReadString("Languages", std::to_string(i), "");
      if (name.empty()) break;
      std::map<std::string, std::string> texts;
      for (const std::string& key : ini.ReadSectionKeys(name)) texts[key] = Unescape(ini.ReadString(name, key, ""));
      names_.push_back(name);
      texts_.push_back(std::move(texts));
    }
  } catch (...) {
    names_ = {"German"};
    texts_ = {{}};
    settle();
    throw;
  }
  settle();
}

void TLangDispatcher::SetActiveIndex(int index) {
  // Example: with 2 languages, 0 becomes 1 and 5 becomes 2; tables are told only when the clamped
  // index differs from the current one.
  index = std::clamp(index, 1, LanguageCount());
  bool changed = index != active_;
  active_ = index;
  if (changed) NotifyTables();
}

void TLangDispatcher::NotifyTables() {
  // A copy: a handler may create or destroy windows.
  std::vector<TLanguageTable*> tables = tables_;
  // Each table is checked against the live list before its handler runs, so one detached by an
  // earlier handler is skipped. Tables attached during the loop are not called this round.
  for (TLanguageTable* t : tables)
    if (std::find(tables_.begin(), tables_.end(), t) != tables_.end() && t->OnChange) t->OnChange();
}

int TLangDispatcher::SwitchLanguage(int index) {
  // An index below 1 is passed on, and SetActiveIndex clamps it to 1.
  if (index > LanguageCount()) return -1;
  if (index == active_) return 1;
  SetActiveIndex(index);
  return 0;
}

std::string TLangDispatcher::Lookup(const std::string& window, const std::string& key, int index) const {
  if (index < 1 || index > LanguageCount()) return {};
  // Index 1 maps to texts_[0], German's empty map, so German lookups always return empty.
  const auto& texts = texts_[static_cast<size_t>(index - 1)];
  // The INI layer compares keys case-insensitively; the map keeps the file's spelling.
  auto it = texts.find(window + "." + key);
  if (it != texts.end()) return it->second;
  std::string wanted = window + "." + key;
  // The linear scan runs only when the exact spelling is absent, and it folds ASCII case alone.
  for (const auto& [k, v] : texts)
    if (k.size() == wanted.size() && std::equal(k.begin(), k.end(), wanted.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return v;
  return {};
}

void TLangDispatcher::Attach(TLanguageTable* table) {
  // Attaching twice keeps a single entry, so a table is told once per change.
  if (std::find(tables_.begin(), tables_.end(), table) == tables_.end()) tables_.push_back(table);
}

void TLangDispatcher::Detach(TLanguageTable* table) { std::erase(tables_, table); }

// Only the first variable that is set and non-empty decides. For example, LANG=de_DE.UTF-8 yields
// "de" and German, but LC_ALL=en_US with LANG=de_DE yields English.
bool LocaleWantsEnglish() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    return language != "de" && language != "C" && language != "POSIX";
  }
  return false;
}

int LanguageIndex(const TLangDispatcher& dispatcher, const std::string& name) {
  const std::vector<std::string>& names = dispatcher.LanguageNames();
  const auto it = std::find(names.begin(), names.end(), name);
  // Names compare exactly, with case; "German" is index 1 because names_ always starts with it.
  return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
}

}  // namespace quillon
