#pragma once
// The program's identity towards the desktop: the name of its .desktop file, icon and
// metainfo, and its icon.
#include <QIcon>

namespace quillon {

// The desktop file, icon and AppStream id ("org.quillon.Quillon.desktop", ...).
inline constexpr char kDesktopId[] = "org.quillon.Quillon";

// The icon of the installed theme, else the copy built into the program.
QIcon ProgramIcon();

}  // namespace quillon
