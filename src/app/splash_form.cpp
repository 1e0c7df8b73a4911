/*
 * Builds the splash window, which serves both as the timed start splash and as the About box, and
 * the TScrollText widget that scrolls version information upward inside its frame. The start
 * splash takes its names, time and on/off switch from the SPLASH settings and closes itself after
 * ShowTime; the About box switches to info mode after a delay, showing the scroller and web
 * address instead of the names, and closes on Esc or a click. Texts come from lang_ and are
 * rebuilt on a language switch, and the static showing_ keeps a second About box from opening
 * while a splash is visible.
 */
#include "app/splash_form.h"

#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include "app/version_info.h"
#include "widgets/captions.h"

namespace quillon {

namespace {

// Fixed window size; the frame rect below is in window coordinates, its right edge at x 256 and
// bottom at y 251.
constexpr QSize kWindowSize{480, 300};
constexpr QRect kFrameRect{16, 16, 241, 236};
// The scrolling text inside the frame: 8 px from its left edge, 12 px below its top.
constexpr int kScrollLeft = 8;
constexpr int kScrollTop = 12;
constexpr int kScrollWidth = 217;
// One pixel per 40 ms tick, so the text moves 25 px per second.
constexpr int kScrollStepMs = 40;

constexpr TCaptionRow kCaptions[] = {
    {"lbSmallPrint", "Caption", "© Quillon developers. Alle Rechte vorbehalten."},
};

// Headings of the version information in the About box; the values are the program's own.
constexpr std::pair<const char*, const char*> kHeadings[] = {
    {"sFileDescription", "Dateibeschreibung"}, {"sProductName", "Produktname"},
    {"sFileVersion", "Dateiversion"},         {"sProductVersion", "Produktversion"},
    {"sComments", "Kommentar"},               {"sBuildFlags", "Build-Flags"},
    {"sInternalName", "Interner Name"},       {"sContact", "Kontakt"},
};
// The version information's own texts, in the active language as well; the German ones
// are the program's version information.
constexpr char kFileDescription[] = "vFileDescription";
constexpr char kComments[] = "vComments";

// Labels get white text on a transparent background so the gradient painted by the window shows
// through.
QLabel* MakeLabel(QWidget* parent, const char* name, int pixelSize, bool bold, QRect geometry,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  label->setGeometry(geometry);
  label->setAlignment(align);
  label->setStyleSheet("color: white; background: transparent;");
  return label;
}

}  // namespace

// ---------------------------------------------------------------- TScrollText

TScrollText::TScrollText(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  setObjectName("pnScroll");
  // Mouse events pass through to the splash, so a click on the scrolling text still closes the
  // About box.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_->setInterval(kScrollStepMs);
  connect(timer_, &QTimer::timeout, this, &TScrollText::Step);
}

void TScrollText::SetLines(std::vector<QString> lines) {
  lines_ = std::move(lines);
  update();
}

void TScrollText::Step() {
  // E.g. a height of 216 px and 25 lines of 15 px give 375 px of text, so the offset climbs to
  // 592, resets to 0 and the cycle lasts about 24 seconds.
  const int textHeight = static_cast<int>(lines_.size()) * fontMetrics().lineSpacing();
  // Once the last line has left at the top, the text comes in again from the bottom.
  offset_ = offset_ > height() + textHeight ? 0 : offset_ + 1;
  update();
}

void TScrollText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::white);
  const int lineHeight = fontMetrics().lineSpacing();
  // Lines start at the bottom edge and move up with offset_; only lines at least partly inside the
  // widget are drawn.
  int y = height() - offset_;
  for (const QString& line : lines_) {
    if (y + lineHeight > 0 && y < height())
      p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
    y += lineHeight;
  }
}

// The timer runs only while the scroller is visible, so the hidden scroller of the start splash
// never ticks.
void TScrollText::showEvent(QShowEvent*) { timer_->start(); }
void TScrollText::hideEvent(QHideEvent*) { timer_->stop(); }

// ---------------------------------------------------------------- TZaremSplash_01

QPointer<TZaremSplash_01> TZaremSplash_01::showing_;

// closeTimer true makes the start splash, which closes after ShowTime and ignores Esc and clicks;
// false makes the About box.
TZaremSplash_01::TZaremSplash_01(const TProgramPaths& paths, bool closeTimer, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      settings_(LoadSplashSettings(paths)),
      lang_("TZaremSplash_01"),
      closeTimer_(closeTimer) {
  setObjectName("TZaremSplash_01");
  setFixedSize(kWindowSize);
  // A public hook; eventFilter calls it for the web-address click and skips it when empty.
  OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  pnFrame_ = new QFrame(this);
  pnFrame_->setObjectName("pnFrame");
  pnFrame_->setGeometry(kFrameRect);
  const int inner = kFrameRect.width() - 2 * kScrollLeft;
  lbPrgName1_ = MakeLabel(pnFrame_, "lbPrgName1", 34, true, QRect(kScrollLeft, 40, inner, 44), Qt::AlignCenter);
  lbPrgName2_ = MakeLabel(pnFrame_, "lbPrgName2", 20, false, QRect(kScrollLeft, 86, inner, 28), Qt::AlignCenter);
  lbRelease_ = MakeLabel(pnFrame_, "lbRelease", 14, false, QRect(kScrollLeft, 180, inner, 24), Qt::AlignCenter);
  lbPrgName1_->setText(QString::fromStdString(settings_.PrgName1));
  lbPrgName2_->setText(QString::fromStdString(settings_.PrgName2));
  lbRelease_->setText(QString::fromStdString(ReleaseText(ProgramVersionInfo())));

  pnScroll_ = new TScrollText(pnFrame_);
  pnScroll_->setGeometry(kScrollLeft, kScrollTop, kScrollWidth, kFrameRect.height() - 20);
  pnScroll_->hide();

  // Starts 12 px below the frame (y 263) and spans the window less 16 px on each side; the small
  // print and the web address share this place and are never shown together.
  const QRect bottom(kFrameRect.left(), kFrameRect.bottom() + 12, kWindowSize.width() - 2 * kFrameRect.left(), 20);
  lbSmallPrint_ = MakeLabel(this, "lbSmallPrint", 11, false, bottom);
  lbWebAddress_ = MakeLabel(this, "lbWebAddress", 12, false, bottom);
  lbWebAddress_->setText(QString("<a style=\"color: white;\" href=\"%1\">%1</a>").arg(kMakerWebAddress));
  lbWebAddress_->setCursor(Qt::PointingHandCursor);
  lbWebAddress_->installEventFilter(this);
  lbWebAddress_->hide();

  AddCaptions(lang_, kCaptions);
  for (const auto& [key, german] : kHeadings) lang_.Add(key, german);
  // The program's own version texts are the German entries, so other languages can replace them.
  lang_.Add(kFileDescription, ProgramVersionInfo().FileDescription);
  lang_.Add(kComments, ProgramVersionInfo().Comments);
  // The labels follow a language switch only once the window is complete.
  lang_.OnChange = [this] {
    if (created_) UpdateStrings();
  };
  UpdateStrings();
  created_ = true;
}

TZaremSplash_01::~TZaremSplash_01() = default;

QString TZaremSplash_01::Text(const char* key) const { return QString::fromStdString(lang_.Text(key)); }

void TZaremSplash_01::UpdateStrings() {
  ApplyCaptions(this, lang_, kCaptions);
  pnScroll_->SetLines(InfoLines());
}

std::vector<QString> TZaremSplash_01::InfoLines() const {
  TVersionInfo v = ProgramVersionInfo();
  // Description and comments come from lang_, so they follow the active language; the other fields
  // stay as the version information has them.
  v.FileDescription = lang_.Text(kFileDescription);
  v.Comments = lang_.Text(kComments);
  const std::pair<const char*, const std::string*> entries[] = {
      {"sFileDescription", &v.FileDescription}, {"sProductName", &v.ProductName},
      {"sFileVersion", &v.FileVersion},         {"sProductVersion", &v.ProductVersion},
      {"sComments", &v.Comments},               {"sBuildFlags", &v.BuildFlags},
      {"sInternalName", &v.InternalName},
  };
  std::vector<QString> lines;
  // Each entry gives three lines: heading with a colon, the value or "-" when empty, and a blank
  // line; the contact block follows without blank lines.
  for (const auto& [key, value] : entries) {
    lines.push_back(Text(key) + ":");
    lines.push_back(value->empty() ? QString("-") : QString::fromStdString(*value));
    lines.push_back(QString());
  }
  lines.push_back(Text("sContact") + ":");
  lines.push_back(kMakerName);
  lines.push_back(kMakerWebAddress);
  lines.push_back(kMakerMail);
  return lines;
}

TZaremSplash_01* TZaremSplash_01::ShowStartSplash(const TProgramPaths& paths) {
  // Built first only to read ShowSplash; when it is off the window is deleted unshown and nullptr
  // returned.
  auto* splash = new TZaremSplash_01(paths, true);
  if (!splash->Settings().ShowSplash) {
    delete splash;
    return nullptr;
  }
  // The window deletes itself on close, so the returned pointer is valid only until the close
  // timer fires.
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->CentreOn(nullptr);
  splash->show();
  return splash;
}

TZaremSplash_01* TZaremSplash_01::ShowInfoBox(const TProgramPaths& paths, QWidget* parent) {
  // No second box while a splash is visible; the caller gets nullptr.
  if (IsShowing()) return nullptr;
  auto* box = new TZaremSplash_01(paths, false, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->CentreOn(parent);
  box->show();
  box->activateWindow();
  box->setFocus();
  // A single-shot timer rather than a busy wait, so no other handler runs inside this one.
  QTimer::singleShot(kInfoDelayMs, box, &TZaremSplash_01::EnterInfoMode);
  return box;
}

// showing_ is a QPointer, so it turns null once its window is deleted.
bool TZaremSplash_01::IsShowing() { return showing_ && showing_->isVisible(); }

void TZaremSplash_01::showEvent(QShowEvent*) {
  showing_ = this;
  // Only the start splash arms the close timer, ShowTime milliseconds (3000 by default); the timer
  // is tied to the window and cannot fire after it is gone.
  if (closeTimer_) QTimer::singleShot(settings_.ShowTime, this, &QWidget::close);
}

void TZaremSplash_01::CentreOn(QWidget* over) {
  QRect area = over && over->isVisible() ? over->frameGeometry() : QRect();
  // Falls back to the screen's available area when over is null, hidden or of empty size.
  if (area.isEmpty())
    if (QScreen* s = screen()) area = s->availableGeometry();
  // E.g. a 1920×1080 area centred at (959,539) minus this 480×300 window's centre (239,149) moves
  // it to (720,390).
  move(area.center() - rect().center());
}

void TZaremSplash_01::EnterInfoMode() {
  infoMode_ = true;
  lbPrgName1_->hide();
  lbPrgName2_->hide();
  lbRelease_->hide();
  lbSmallPrint_->hide();
  lbWebAddress_->show();
  pnScroll_->show();
}

void TZaremSplash_01::CloseSoon() {
  // closing_ keeps repeated Esc presses or clicks from arming more than one close timer.
  if (closing_) return;
  closing_ = true;
  QTimer::singleShot(kCloseDelayMs, this, &QWidget::close);
}

void TZaremSplash_01::keyPressEvent(QKeyEvent* event) {
  if (!closeTimer_ && event->key() == Qt::Key_Escape) {
    CloseSoon();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TZaremSplash_01::mousePressEvent(QMouseEvent* event) {
  // Left and middle clicks close the About box; other buttons, and any click on the start splash,
  // go on to QWidget.
  if (!closeTimer_ && (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)) {
    CloseSoon();
    return;
  }
  QWidget::mousePressEvent(event);
}

bool TZaremSplash_01::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbWebAddress_ && event->type() == QEvent::MouseButtonPress) {
    if (OpenUrl) OpenUrl(QUrl(kMakerWebAddress));
    // Returning true consumes the press, so the label never handles it itself.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TZaremSplash_01::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, width(), height());
  sky.setColorAt(0, QColor(0x0B, 0x2A, 0x4A));
  sky.setColorAt(1, QColor(0x0F, 0x6E, 0x78));
  p.fillRect(rect(), sky);

  // Signal arcs rising from the lower right: the network the program describes.
  const QPointF source(width() - 40, kFrameRect.bottom() - 10);
  p.setBrush(Qt::NoBrush);
  // Four quarter arcs from the top round to the left of the source point (drawArc takes 1/16
  // degrees), radius 26 to 104 px, fading from alpha 125 to 50.
  for (int i = 1; i <= 4; ++i) {
    p.setPen(QPen(QColor(255, 255, 255, 150 - 25 * i), 3));
    const qreal r = 26.0 * i;
    p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 90 * 16, 90 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(source, 5, 5);

  // The frame: a lighter pane for the names, and in the About box for the scrolling text.
  p.setPen(QPen(QColor(255, 255, 255, 160), 1));
  p.setBrush(QColor(255, 255, 255, 28));
  p.drawRoundedRect(QRectF(kFrameRect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  p.setPen(Qt::white);
  QFont title = font();
  title.setPixelSize(36);
  title.setBold(true);
  p.setFont(title);
  // Text area right of the frame: x 272, y 26, 192 px wide; the subtitle sits 46 px lower and 2 px
  // further right.
  const QRect right(kFrameRect.right() + 16, kFrameRect.top() + 10, width() - kFrameRect.right() - 32, 48);
  p.drawText(right, Qt::AlignLeft | Qt::AlignVCenter, "Quillon");
  QFont subtitle = font();
  subtitle.setPixelSize(15);
  p.setFont(subtitle);
  p.drawText(right.translated(2, 46), Qt::AlignLeft | Qt::AlignVCenter, "NIT-Editor");
}

}  // namespace quillon
