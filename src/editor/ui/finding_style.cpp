/*
 * Maps a finding's severity to a fixed light background colour and to the style's standard
 * message-box icon; the foreground is always black, for contrast on those backgrounds.
 */
#include "editor/ui/finding_style.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

namespace quillon {

QBrush FindingBackground(TSeverity severity) {
  switch (severity) {
    case TSeverity::Error: return QColor(0xF9, 0xC9, 0xC9);
    case TSeverity::Warning: return QColor(0xFF, 0xE1, 0xA8);
    // Note, and any other value, falls through to the blue background below.
    case TSeverity::Note: break;
  }
  return QColor(0xCF, 0xE3, 0xFA);
}

QBrush FindingForeground() { return QColor(Qt::black); }

QIcon FindingIcon(TSeverity severity) {
  QStyle* style = QApplication::style();
  switch (severity) {
    case TSeverity::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TSeverity::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TSeverity::Note: break;
  }
  return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

}  // namespace quillon
