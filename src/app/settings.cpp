/*
 * Reads and writes the program's options in the INI file named by SettingsFile, through IniFile,
 * and turns their text into integers, booleans, a window geometry and a recent-files list. Every
 * read opens the file afresh and falls back to the caller's default when IniFile throws
 * QuillonError; every write loads it, changes keys and rewrites it with UpdateFile, letting errors
 * through. ResolveProgramPaths picks the folder that holds the file.
 */
#include "app/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/language.h"

namespace quillon {

namespace fs = std::filesystem;

// Trims only spaces and tabs, then parses the rest in full; e.g. " 0x1F " gives 31, "12abc" gives
// the default, and "0x" alone is parsed as decimal, stops at 'x' and gives the default.
int ParseSettingInteger(const std::string& text, int defaultValue) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return defaultValue;
  const size_t last = text.find_last_not_of(" \t");
  const std::string value = text.substr(first, last - first + 1);
  const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
  const char* start = value.c_str() + (hex ? 2 : 0);
  // strtol would accept a sign or blanks after "0x"; the hex digits must follow at once.
  if (hex && !std::isxdigit(static_cast<unsigned char>(*start))) return defaultValue;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(start, &end, hex ? 16 : 10);
  // end == start means no digits, a nonzero *end means trailing characters; the INT range check
  // matters where long is wider than int.
  if (end == start || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return defaultValue;
  return static_cast<int>(v);
}

std::string ReadSettingString(const TProgramPaths& paths, const char* section, const char* key,
                              const std::string& defaultValue) {
  try {
    return IniFile(paths.SettingsFile()).ReadString(section, key, defaultValue);
  } catch (const QuillonError&) {
    return defaultValue;  // an unreadable file gives the defaults
  }
}

bool HasSetting(const TProgramPaths& paths, const char* section, const char* key) {
  try {
    const std::vector<std::string> keys = IniFile(paths.SettingsFile()).ReadSectionKeys(section);
    const auto lower = [](std::string text) {
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    // Keys are compared without regard to case, so "showfindings" counts as ShowFindings.
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return lower(k) == lower(key); });
  } catch (const QuillonError&) {
    return false;
  }
}

int ReadSettingInteger(const TProgramPaths& paths, const char* section, const char* key, int defaultValue) {
  // The empty default makes a missing key reach ParseSettingInteger as "", which yields
  // defaultValue.
  return ParseSettingInteger(ReadSettingString(paths, section, key, ""), defaultValue);
}

bool ReadSettingBool(const TProgramPaths& paths, const char* section, const char* key, bool defaultValue) {
  return ReadSettingInteger(paths, section, key, defaultValue ? 1 : 0) != 0;
}

void WriteSettingInteger(const TProgramPaths& paths, const char* section, const char* key, int value) {
  // Each write loads the whole file, changes one key and rewrites it; errors are not caught here.
  IniFile ini(paths.SettingsFile());
  ini.WriteInteger(section, key, value);
  ini.UpdateFile();
}

void WriteSettingBool(const TProgramPaths& paths, const char* section, const char* key, bool value) {
  WriteSettingInteger(paths, section, key, value ? 1 : 0);
}

void WriteSettingString(const TProgramPaths& paths, const char* section, const char* key, const std::string& value) {
  IniFile ini(paths.SettingsFile());
  ini.WriteString(section, key, value);
  ini.UpdateFile();
}

std::optional<TWindowGeometry> ParseWindowGeometry(const std::string& text) {
  int values[5] = {};
  size_t start = 0;
  // Expects exactly five comma-separated fields: the first four must end at a comma and the last
  // must not, so "1,2,3,4" and "1,2,3,4,5,6" both fail.
  for (int i = 0; i < 5; ++i) {
    const size_t comma = text.find(',', start);
    if ((comma == std::string::npos) != (i == 4)) return std::nullopt;
    // Out of range of any screen is no number either: such a value is a damaged file.
    constexpr int kInvalid = INT_MIN;
    const std::string field = comma == std::string::npos ? text.substr(start) : text.substr(start, comma - start);
    values[i] = ParseSettingInteger(field, kInvalid);
    // An unparsable field returns INT_MIN, which the ±100000 bound rejects like any out-of-range
    // value.
    if (values[i] == kInvalid || values[i] < -100000 || values[i] > 100000) return std::nullopt;
    start = comma + 1;
  }
  // E.g. "10,20,800,600,1" gives a maximized 800×600 window at (10,20); a zero width or a last
  // field of 2 fails.
  if (values[2] <= 0 || values[3] <= 0 || (values[4] != 0 && values[4] != 1)) return std::nullopt;
  return TWindowGeometry{values[0], values[1], values[2], values[3], values[4] == 1};
}

std::string WindowGeometryText(const TWindowGeometry& g) {
  return std::to_string(g.X) + "," + std::to_string(g.Y) + "," + std::to_string(g.Width) + "," +
         std::to_string(g.Height) + "," + (g.Maximized ? "1" : "0");
}

std::optional<TWindowGeometry> LoadWindowGeometry(const TProgramPaths& paths) {
  return ParseWindowGeometry(ReadSettingString(paths, kSettingsSection, kWindowGeometryKey, ""));
}

void SaveWindowGeometry(const TProgramPaths& paths, const TWindowGeometry& geometry) {
  WriteSettingString(paths, kSettingsSection, kWindowGeometryKey, WindowGeometryText(geometry));
}

bool LoadShowFindings(const TProgramPaths& paths) {
  return ReadSettingBool(paths, kSettingsSection, kShowFindingsKey, true);
}

void SaveShowFindings(const TProgramPaths& paths, bool value) {
  WriteSettingBool(paths, kSettingsSection, kShowFindingsKey, value);
}

namespace {

std::string RecentKey(int index) { return kRecentFileKey + std::to_string(index + 1); }

}  // namespace

std::vector<fs::path> LoadRecentFiles(const TProgramPaths& paths) {
  std::vector<fs::path> files;
  for (int i = 0; i < kRecentFileCount; ++i) {
    const std::string file = ReadSettingString(paths, kSettingsSection, RecentKey(i).c_str(), "");
    // Skips empty keys and later duplicates, keeping file order, so a list with gaps closes up.
    if (!file.empty() && std::find(files.begin(), files.end(), fs::path(file)) == files.end()) files.push_back(file);
  }
  return files;
}

void SaveRecentFiles(const TProgramPaths& paths, const std::vector<fs::path>& files) {
  IniFile ini(paths.SettingsFile());
  // All kRecentFileCount keys are written, unused ones as empty strings, so entries of a longer
  // earlier list are cleared; files past the count are dropped.
  for (int i = 0; i < kRecentFileCount; ++i)
    ini.WriteString(kSettingsSection, RecentKey(i), i < static_cast<int>(files.size()) ? files[i].string() : "");
  ini.UpdateFile();
}

std::vector<fs::path> WithRecentFile(std::vector<fs::path> files, const fs::path& file) {
  // E.g. [a,b,c,d] with c gives [c,a,b,d]; with e gives [e,a,b,c,d], cut to [e,a,b,c].
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
  files.insert(files.begin(), file);
  if (files.size() > static_cast<size_t>(kRecentFileCount)) files.resize(kRecentFileCount);
  return files;
}

bool LoadStartWithNew(const TProgramPaths& paths) {
  return ReadSettingBool(paths, kSettingsSection, kOpenNewOnStartKey, false);
}

void SaveStartWithNew(const TProgramPaths& paths, bool value) {
  WriteSettingBool(paths, kSettingsSection, kOpenNewOnStartKey, value);
}

TSplashSettings LoadSplashSettings(const TProgramPaths& paths) {
  TSplashSettings s;
  s.PrgName1 = ReadSettingString(paths, kSplashSection, "PrgName1", s.PrgName1);
  s.PrgName2 = ReadSettingString(paths, kSplashSection, "PrgName2", s.PrgName2);
  s.ShowTime = ReadSettingInteger(paths, kSplashSection, "ShowTime", s.ShowTime);
  s.ShowSplash = ReadSettingBool(paths, kSplashSection, "ShowSplash", s.ShowSplash);
  return s;
}

void ApplyOptions(TSettings& settings, bool startWithNew, int languagePosition, TLangDispatcher& dispatcher) {
  settings.StartWithNew = startWithNew;
  // Turns the 0-based list position into the dispatcher's 1-based index, clamped to the last
  // language; e.g. position 5 with 3 languages gives index 3. The index is read back so settings
  // hold what the dispatcher accepted.
  const int index = std::min(languagePosition + 1, dispatcher.LanguageCount());
  dispatcher.SetActiveIndex(index);
  settings.ActLangIdx = dispatcher.ActiveIndex();
}

bool IsReadOnlyFolder(const fs::path& folder) {
  struct statvfs fsInfo {};
  // statvfs catches read-only mounts even for root; if statvfs fails, access decides, and a folder
  // it cannot reach, such as one that does not exist, counts as read-only.
  if (::statvfs(folder.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY)) return true;
  return ::access(folder.c_str(), W_OK) != 0;
}

TProgramPaths ResolveProgramPaths(const TProgramPaths& program, const fs::path& fallbackFolder,
                                  const std::function<bool(const fs::path&)>& readOnly) {
  const bool installed = !InstalledShareFolder(program.ProgramFolder).empty();
  // Keeps the program folder when no fallback is given, or when the program is not installed and
  // its folder is writable.
  if (fallbackFolder.empty() || (!installed && !readOnly(program.ProgramFolder))) return program;
  std::error_code ec;
  fs::create_directories(fallbackFolder, ec);
  if (ec) return program;  // nowhere better: reads still work, writes report their error
  TProgramPaths paths = program;
  // Only ProgramFolder changes; everything else stays as in program.
  paths.ProgramFolder = fallbackFolder;
  return paths;
}

}  // namespace quillon
