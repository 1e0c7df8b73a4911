/*
 * Finds the running program's folder and name, and the share folder of an installation laid out as
 * a "bin" folder beside "share/quillon".
 */
#include "platform/paths.h"

#include <system_error>

namespace quillon {

TProgramPaths RunningProgramPaths() {
  std::error_code ec;
  // Uses Linux's /proc link to the executable; when it cannot be read, the current directory is
  // used and ProgramName stays empty.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  TProgramPaths paths;
  if (ec) {
    paths.ProgramFolder = std::filesystem::current_path(ec);
    return paths;
  }
  paths.ProgramFolder = exe.parent_path();
  paths.ProgramName = exe.stem().string();
  return paths;
}

std::filesystem::path InstalledShareFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path folder = programFolder.lexically_normal();
  // "bin/" normalised keeps an empty last element; its parent is the folder itself.
  const std::filesystem::path bin = folder.has_filename() ? folder : folder.parent_path();
  if (bin.filename() != "bin") return {};
  std::filesystem::path share = bin.parent_path() / "share" / "quillon";
  std::error_code ec;
  return std::filesystem::is_directory(share, ec) ? share : std::filesystem::path();
}

}  // namespace quillon
