#include "tavrolinde_mobile/src/screens/activity/activity_log_rows_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/capped_lines.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tavro {

QLocale activityLocale(bool bengali) {
  return bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QList<ActivityListItem> groupActivityByDay(const QList<AuditLogEntry> &entries, QDate today, const QLocale &locale, bool bengali) {
  QList<ActivityListItem> items;
  items.reserve(entries.size() + entries.size() / 8 + 1);
  const QDate yesterday = today.addDays(-1);
  std::optional<QDate> lastDay;
  // The instants of the last Dhaka day found: an entry inside them is on that day without working it out again.
  qint64 dayStart = 0;
  qint64 dayEnd = 0;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const qint64 seconds = entries.at(i).createdAt;
    if (lastDay && seconds >= dayStart && seconds < dayEnd) {
      items.append(ActivityListItem{std::nullopt, i});
      continue;
    }
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QDate day = dhakaCalendarDay(at);
    dayStart = QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - kDhakaOffsetSeconds;
    dayEnd = dayStart + 86'400;
    if (!lastDay || *lastDay != day) {
      QString label;
      if (day == today) {
        label = trEnBn(bengali, QStringLiteral("Today"), QStringLiteral("আজ"));
      } else if (day == yesterday) {
        label = trEnBn(bengali, QStringLiteral("Yesterday"), QStringLiteral("গতকাল"));
      } else {
        label = formatDhakaSkeletons(at, {QStringLiteral("yMMMd")}, locale);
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
  // A screen reader hears a button named by the entry, that opens it as a click does.
  announceAsButton(this, [this] {
    if (onOpen_) onOpen_();
  });
  setObjectName(QStringLiteral("activity-row-") + entry.id);
  setMinimumHeight(ard::kLeast);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  const bool bn = locale.language() == QLocale::Bengali;
  const QString actor = auditActorLabel(entry, bn, brand);
  const AuditNarrative narrative = describeAuditEntry(auditRowOf(entry), bn, actor, brand);

  title_.text = narrative.title;
  title_.font = kitFont(kitTextTheme().titleSmall, QFont::DemiBold);
  title_.maxLines = 2;
  subtitle_.text = actor;
  // What the entry was about, by its kind: the record's id is for the detail sheet, not for staff reading the list.
  if (narrative.target && !narrative.target->self) subtitle_.text += QStringLiteral(" · ") + narrative.target->label;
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
  time_ = formatDhakaSkeletons(QDateTime::fromSecsSinceEpoch(entry.createdAt), {QStringLiteral("jm")}, locale);
  timeFont_ = kitFont(kitTextTheme().labelSmall);
  // Layouts ask the row's height many times while they settle: what does not depend on the width is
  // measured once.
  // The severity and the time are shaped once, to measure them and to paint them.
  badgeStatic_.setText(severityText_);
  badgeStatic_.setTextFormat(Qt::PlainText);
  badgeStatic_.prepare(QTransform(), badgeFont_);
  badgeSize_ = {int(std::ceil(badgeStatic_.size().width())) + (severity_ == AuditSeverity::info ? 0 : 16), QFontMetrics(badgeFont_).height() + 4};
  timeStatic_.setText(time_);
  timeStatic_.setTextFormat(Qt::PlainText);
  timeStatic_.prepare(QTransform(), timeFont_);
  timeSize_ = {int(std::ceil(timeStatic_.size().width())), QFontMetrics(timeFont_).height()};
  titleWidth_ = int(std::ceil(title_.naturalWidth()));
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

bool ActivityRow::Block::plain() const { return !text.contains(QLatin1Char('\n')) && text.trimmed().size() == text.size(); }

const QStaticText &ActivityRow::Block::whole() const {
  if (!shapedWhole) {
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.prepare(QTransform(), font);
    shapedWhole = shaped;
  }
  return *shapedWhole;
}

qreal ActivityRow::Block::naturalWidth() const {
  if (natural < 0) {
    if (text.isEmpty()) {
      natural = 0;
    } else if (plain()) {
      // The text shaped once for painting tells its width too.
      natural = whole().size().width();
    } else {
      const QFontMetricsF metrics(font);
      natural = 0;
      for (const QString &paragraph : text.split(QLatin1Char('\n'))) natural = std::max(natural, metrics.horizontalAdvance(paragraph));
    }
  }
  return natural;
}

bool ActivityRow::Block::fitsWhole(int width) const { return plain() && naturalWidth() <= width - 1; }

const QStringList &ActivityRow::Block::linesAt(int width) const {
  for (const auto &[at, lines] : known) {
    if (at == width) return lines;
  }
  auto &slot = known[size_t(next)];
  next = (next + 1) % int(known.size());
  slot = {width, cappedLines(text, font, width, maxLines)};
  return slot.second;
}

const ActivityRow::Block::Wrapped &ActivityRow::Block::wrappedAt(int width) const {
  for (const Wrapped &known : wrapped) {
    if (known.width == width) return known;
  }
  Wrapped &slot = wrapped[size_t(nextWrapped)];
  nextWrapped = (nextWrapped + 1) % int(wrapped.size());
  slot.width = width;
  slot.layout = std::make_shared<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  slot.layout->setTextOption(option);
  // The glyphs are kept past the layout, so that painting these lines does not shape the text again.
  slot.layout->setCacheEnabled(true);
  const QFontMetrics metrics(font);
  const int offset = (metrics.lineSpacing() - metrics.height()) / 2;
  int count = 0;
  slot.layout->beginLayout();
  // One line past the most shown tells whether the text goes on.
  for (QTextLine line = slot.layout->createLine(); line.isValid() && count <= maxLines; line = slot.layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, count * metrics.lineSpacing() + offset));
    ++count;
  }
  slot.layout->endLayout();
  slot.count = std::min(count, maxLines);
  slot.whole = count <= maxLines;
  return slot;
}

int ActivityRow::Block::lineCount(int width) const {
  if (text.isEmpty() || width <= 0) return 0;
  if (fitsWhole(width)) return 1;
  if (!plain()) return int(linesAt(width).size());
  return wrappedAt(width).count;
}

int ActivityRow::Block::estimatedLines(int width) const {
  if (text.isEmpty() || width <= 0) return 0;
  if (!plain()) return std::min(maxLines, int(text.count(QLatin1Char('\n'))) + 1);
  return std::clamp(int(std::ceil(naturalWidth() / std::max(1, width - 1))), 1, maxLines);
}

int ActivityRow::Block::paint(QPainter &painter, int left, int top, int width) const {
  if (text.isEmpty() || width <= 0) return top;
  const QFontMetrics metrics(font);
  painter.setFont(font);
  const int offset = (metrics.lineSpacing() - metrics.height()) / 2;
  if (fitsWhole(width)) {
    painter.drawStaticText(QPointF(left, top + offset), whole());
    return top + metrics.lineSpacing();
  }
  if (plain()) {
    // Wrapped whole within its lines: drawn as laid out for the height, from the glyphs shaped then.
    const Wrapped &lines = wrappedAt(width);
    if (lines.whole) {
      lines.layout->draw(&painter, QPointF(left, top));
      return top + lines.count * metrics.lineSpacing();
    }
  }
  // Cut short (the last line ends in an ellipsis) or of several paragraphs: each line shaped once.
  if (paintedWidth != width) {
    painted.clear();
    for (const QString &line : linesAt(width)) {
      QStaticText shaped(line);
      shaped.setTextFormat(Qt::PlainText);
      shaped.prepare(QTransform(), font);
      painted.append(shaped);
    }
    paintedWidth = width;
  }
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

int ActivityRow::heightAt(int width, bool estimated) const {
  const int room = textWidth(width);
  const auto height = [&](const Block &block) {
    return (estimated ? block.estimatedLines(room) : block.lineCount(room)) * QFontMetrics(block.font).lineSpacing();
  };
  int left = height(title_) + ard::kLineGap + height(subtitle_);
  if (note_) left += ard::kLineGap + height(*note_);
  const int right = badgeSize_.height() + ard::kRightGap + timeSize_.height();
  return std::max(ard::kLeast, std::max(left, right) + 2 * ard::kPadY);
}

int ActivityRow::heightForWidth(int width) const { return heightAt(width, false); }

QSize ActivityRow::sizeHint() const {
  // As wide as the title on one line (up to 480 pixels), as a label of it would ask; the height there is
  // estimated from the texts' widths, since breaking them at a width no layout gives would be wasted.
  const int title = std::min(titleWidth_ + 1, 480);
  const int width = 2 * ard::kPadX + title + ard::kGap + rightWidth();
  return {width, heightAt(width, true)};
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
  const QSizeF badgeText = badgeStatic_.size();
  painter.drawStaticText(QPointF(badgeBox.x() + (badgeBox.width() - badgeText.width()) / 2, badgeBox.y() + (badgeBox.height() - badgeText.height()) / 2),
                         badgeStatic_);
  painter.setPen(colors.get(ColorToken::fgMuted));
  painter.setFont(timeFont_);
  painter.drawStaticText(QPointF(right - timeStatic_.size().width(), badgeBox.bottom() + 1 + ard::kRightGap), timeStatic_);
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
