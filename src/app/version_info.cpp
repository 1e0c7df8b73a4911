/*
 * Holds the program's single version record, built once on first use, and turns its file version
 * and build flags into a short release label.
 */
#include "app/version_info.h"

#include "store/project_file.h"

namespace quillon {

const TVersionInfo& ProgramVersionInfo() {
  static const TVersionInfo info{
      "Quillon NIT-Editor",
      "Quillon",
      kProgramVersion,
      kProgramVersion,
      "Editor für die DVB Network Information Table",
      "",
      "quillon",
  };
  return info;
}

std::string ReleaseText(const TVersionInfo& info) {
  const std::string& v = info.FileVersion;
  // Keeps the text before the second dot, e.g. "3.12.4" gives "Release 3.12"; with fewer than two
  // dots the whole version is kept.
  const size_t firstDot = v.find('.');
  const size_t secondDot = firstDot == std::string::npos ? std::string::npos : v.find('.', firstDot + 1);
  const std::string majorMinor = v.substr(0, secondDot);
  const bool pre = info.BuildFlags.find("Pre") != std::string::npos;
  return (pre ? "Pre-Release " : "Release ") + majorMinor;
}

}  // namespace quillon
