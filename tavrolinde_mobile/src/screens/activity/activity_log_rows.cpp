#include "tavrolinde_mobile/src/screens/activity/activity_log_rows.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet.h"
#include "tavrolinde_mobile/src/util/local_date_format.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/capped_lines.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavro {

QLocale activityLocale(bool bengali) {
  return bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QList<ActivityListItem> groupActivityByDay(const QList<AuditLogEntry> &entries, QDate today, const QLocale &locale, bool bengali) {
  QList<ActivityListItem> items;
  items.reserve(entries.size() + entries.size() / 8 + 1);
  const QDate yesterday = today.addDays(-1);
  std::optional<QDate> lastDay;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(entries.at(i).createdAt).toLocalTime();
    const QDate day = at.date();
    if (!lastDay || *lastDay != day) {
      QString label;
      if (day == today) {
        label = trEnBn(bengali, QStringLiteral("Today"), QStringLiteral("আজ"));
      } else if (day == yesterday) {
        label = trEnBn(bengali, QStringLiteral("Yesterday"), QStringLiteral("গতকাল"));
      } else {
        label = formatLocalSkeletons(at, {QStringLiteral("yMMMd")}, locale);
      }
      items.append(ActivityListItem{label, -1});
      lastDay = day;
    }
    items.append(ActivityListItem{std::nullopt, i});
  }
  return items;
}

QWidget *activityDayHeader(const QString &label, QWidget *parent) {
  QLabel *text = activityLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, parent, QFont::DemiBold);
  text->setObjectName(QStringLiteral("activity-day-header"));
  text->setContentsMargins(4, 8, 4, 0);
  return text;
}

namespace activity_rows_detail {

constexpr int kPadX = 14;
constexpr int kPadY = 10;
constexpr int kGap = 12;
constexpr int kLineGap = 2;   // between the title, the subtitle and the note
constexpr int kRightGap = 4;  // between the severity and the time
constexpr int kLeast = 48;

}  // namespace activity_rows_detail

namespace ard = activity_rows_detail;

ActivityRow::ActivityRow(const AuditLogEntry &entry, const std::optional<QString> &brand, const QLocale &locale,
                         std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent), onOpen_(std::move(onOpen)), severity_(severityForAction(entry.action)) {
  setObjectName(QStringLiteral("activity-row-") + entry.id);
  setMinimumHeight(ard::kLeast);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  const bool bn = isBengali(locale);
  const QString actor = auditActorLabel(entry, bn, brand);
  const AuditNarrative narrative = describeAuditEntry(auditRowOf(entry), bn, actor, brand);

  title_.text = narrative.title;
  title_.font = kitFont(kitTextTheme().titleSmall, QFont::DemiBold);
  title_.maxLines = 2;
  subtitle_.text = actor;
  if (narrative.target && !narrative.target->self) {
    subtitle_.text += QStringLiteral(" · ") + narrative.target->label;
    if (narrative.target->shortId) subtitle_.text += QStringLiteral(" · ") + *narrative.target->shortId;
  }
  subtitle_.font = kitFont(kitTextTheme().bodySmall);
  if (severity_ != AuditSeverity::info && narrative.note && !narrative.note->isEmpty()) {
    note_ = Block{};
    note_->text = *narrative.note;
    note_->font = subtitle_.font;
    note_->maxLines = 3;
  }
  switch (severity_) {
    case AuditSeverity::critical:
      severityText_ = trEnBn(bn, QStringLiteral("Critical"), QStringLiteral("গুরুতর"));
      break;
    case AuditSeverity::warning:
      severityText_ = trEnBn(bn, QStringLiteral("Warning"), QStringLiteral("সতর্কতা"));
      break;
    case AuditSeverity::info:
      severityText_ = trEnBn(bn, QStringLiteral("Info"), QStringLiteral("তথ্য"));
      break;
  }
  badgeFont_ = kitFont(kitTextTheme().labelSmall, severity_ == AuditSeverity::info ? 400 : 600);
  time_ = formatLocalSkeletons(QDateTime::fromSecsSinceEpoch(entry.createdAt), {QStringLiteral("jm")}, locale);
  timeFont_ = kitFont(kitTextTheme().labelSmall);
  // Layouts ask the row's height many times while they settle: what does not depend on the width is
  // measured once.
  const QFontMetrics badgeMetrics(badgeFont_);
  badgeSize_ = {badgeMetrics.horizontalAdvance(severityText_) + (severity_ == AuditSeverity::info ? 0 : 16), badgeMetrics.height() + 4};
  const QFontMetrics timeMetrics(timeFont_);
  timeSize_ = {timeMetrics.horizontalAdvance(time_), timeMetrics.height()};
  titleWidth_ = int(std::ceil(QFontMetricsF(title_.font).horizontalAdvance(title_.text)));
  setAccessibleName(title_.text);
  QStringList described{subtitle_.text};
  if (note_) described.append(note_->text);
  described << severityText_ << time_;
  setAccessibleDescription(described.join(QStringLiteral(" · ")));
  repaintOnThemeChange(this);
}

std::optional<QString> ActivityRow::note() const {
  if (!note_) return std::nullopt;
  return note_->text;
}

const QStringList &ActivityRow::Block::linesAt(int width) const {
  static const QStringList none;
  if (text.isEmpty() || width <= 0) return none;
  for (const auto &[at, lines] : known) {
    if (at == width) return lines;
  }
  if (!paragraphWidths) {
    const QFontMetricsF metrics(font);
    QList<qreal> widths;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) widths << metrics.horizontalAdvance(paragraph);
    paragraphWidths = std::move(widths);
  }
  // Every paragraph on one line, with a pixel to spare for rounding: the lines are the paragraphs.
  const bool oneLineEach = paragraphWidths->size() <= maxLines &&
                           std::all_of(paragraphWidths->begin(), paragraphWidths->end(), [width](qreal w) { return w <= width - 1; });
  QStringList lines;
  if (oneLineEach) {
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) lines << paragraph.trimmed();
  } else {
    lines = cappedLines(text, font, width, maxLines);
  }
  auto &slot = known[size_t(next)];
  next = (next + 1) % int(known.size());
  slot = {width, std::move(lines)};
  return slot.second;
}

int ActivityRow::Block::heightAt(int width) const { return int(linesAt(width).size()) * QFontMetrics(font).lineSpacing(); }

int ActivityRow::Block::paint(QPainter &painter, int left, int top, int width) const {
  const QStringList &lines = linesAt(width);
  if (paintedWidth != width) {
    // Shaped once for this width; a repaint draws the glyphs it kept.
    painted.clear();
    for (const QString &line : lines) {
      QStaticText shaped(line);
      shaped.setTextFormat(Qt::PlainText);
      painted.append(shaped);
    }
    paintedWidth = width;
  }
  const QFontMetrics metrics(font);
  painter.setFont(font);
  const int offset = (metrics.lineSpacing() - metrics.height()) / 2;
  int y = top;
  for (const QStaticText &line : painted) {
    painter.drawStaticText(QPointF(left, y + offset), line);
    y += metrics.lineSpacing();
  }
  return y;
}

QSize ActivityRow::badgeSize() const { return badgeSize_; }

int ActivityRow::rightWidth() const { return std::max(badgeSize_.width(), timeSize_.width()); }

int ActivityRow::textWidth(int width) const { return std::max(1, width - 2 * ard::kPadX - ard::kGap - rightWidth()); }

int ActivityRow::heightForWidth(int width) const {
  const int room = textWidth(width);
  int left = title_.heightAt(room) + ard::kLineGap + subtitle_.heightAt(room);
  if (note_) left += ard::kLineGap + note_->heightAt(room);
  const int right = badgeSize_.height() + ard::kRightGap + timeSize_.height();
  return std::max(ard::kLeast, std::max(left, right) + 2 * ard::kPadY);
}

QSize ActivityRow::sizeHint() const {
  // As wide as the title on one line (up to 480 pixels), as a label of it would ask.
  const int title = std::min(titleWidth_ + 1, 480);
  const int width = 2 * ard::kPadX + title + ard::kGap + rightWidth();
  return {width, heightForWidth(width)};
}

QSize ActivityRow::minimumSizeHint() const { return {2 * ard::kPadX + ard::kGap + rightWidth(), ard::kLeast}; }

void ActivityRow::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The border as the outer shape filled and the card inside it: two fills cost far less than a stroke.
  QPainterPath outer;
  outer.addRoundedRect(QRectF(rect()), 12, 12);
  painter.fillPath(outer, colors.get(ColorToken::border));
  QPainterPath inner;
  inner.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
  painter.fillPath(inner, colors.get(ColorToken::surface));
  paintFocusRing(painter, this, rect(), 12);

  const int room = textWidth(width());
  painter.setPen(colors.get(ColorToken::fg));
  int y = title_.paint(painter, ard::kPadX, ard::kPadY, room) + ard::kLineGap;
  painter.setPen(colors.get(ColorToken::fgMuted));
  y = subtitle_.paint(painter, ard::kPadX, y, room) + ard::kLineGap;
  if (note_) note_->paint(painter, ard::kPadX, y, room);

  // The severity, then the time under it, both at the right edge.
  const int right = width() - ard::kPadX;
  const QSize badge = badgeSize();
  const QRect badgeBox(right - badge.width(), ard::kPadY, badge.width(), badge.height());
  ColorToken foreground = ColorToken::fgMuted;
  if (severity_ != AuditSeverity::info) {
    const bool critical = severity_ == AuditSeverity::critical;
    // The strong shade reads on the subtle fill in both themes; the base red of the dark theme does not.
    foreground = critical ? ColorToken::dangerStrong : ColorToken::warningStrong;
    QPainterPath pill;
    pill.addRoundedRect(QRectF(badgeBox), 6, 6);
    painter.fillPath(pill, colors.get(critical ? ColorToken::dangerSubtle : ColorToken::warningSubtle));
  }
  painter.setPen(colors.get(foreground));
  painter.setFont(badgeFont_);
  painter.drawText(badgeBox, Qt::AlignCenter, severityText_);
  painter.setPen(colors.get(ColorToken::fgMuted));
  painter.setFont(timeFont_);
  painter.drawText(QRect(right - timeSize_.width(), badgeBox.bottom() + 1 + ard::kRightGap, timeSize_.width(), timeSize_.height()),
                   Qt::AlignRight | Qt::AlignVCenter, time_);
}

void ActivityRow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) {
    event->accept();
    onOpen_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void ActivityRow::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onOpen_) {
    onOpen_();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
