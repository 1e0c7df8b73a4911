#include "app/program_icon.h"

// The icons are built into the static library, whose resources a program only gets when
// something asks for them (Q_INIT_RESOURCE must be called outside a namespace).
static void InitProgramIconResources() { Q_INIT_RESOURCE(quillon); }

namespace quillon {

QIcon ProgramIcon() {
  InitProgramIconResources();
  QIcon builtIn;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    builtIn.addFile(QStringLiteral(":/icons/quillon-%1.png").arg(size), QSize(size, size));
  return QIcon::fromTheme(QString::fromLatin1(kDesktopId), builtIn);
}

}  // namespace quillon
