#include "tavrolinde_mobile/src/screens/activity/activity_log_rows.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet.h"
#include "tavrolinde_mobile/src/util/local_date_format.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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

ActivityRow::ActivityRow(const AuditLogEntry &entry, const std::optional<QString> &brand, const QLocale &locale,
                         std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent), onOpen_(std::move(onOpen)) {
  setObjectName(QStringLiteral("activity-row-") + entry.id);
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  const bool bn = isBengali(locale);
  const AuditSeverity severity = severityForAction(entry.action);
  const QString actor = auditActorLabel(entry, bn, brand);
  const AuditNarrative narrative = describeAuditEntry(auditRowOf(entry), bn, actor, brand);

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, 10, 14, 10);
  row->setSpacing(12);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  auto *title = new LineCappedLabel(2, ColorToken::fg, this);
  title->setObjectName(QStringLiteral("activity-row-title"));
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  title->setText(narrative.title);
  left->addWidget(title);
  QString subtitle = actor;
  if (narrative.target && !narrative.target->self) {
    subtitle += QStringLiteral(" · ") + narrative.target->label;
    if (narrative.target->shortId) subtitle += QStringLiteral(" · ") + *narrative.target->shortId;
  }
  auto *sub = new LineCappedLabel(1, ColorToken::fgMuted, this);
  sub->setObjectName(QStringLiteral("activity-row-subtitle"));
  sub->setFont(kitFont(kitTextTheme().bodySmall));
  sub->setText(subtitle);
  left->addWidget(sub);
  if (severity != AuditSeverity::info && narrative.note) {
    auto *note = new LineCappedLabel(3, ColorToken::fgMuted, this);
    note->setObjectName(QStringLiteral("activity-row-note"));
    note->setFont(kitFont(kitTextTheme().bodySmall));
    note->setText(*narrative.note);
    left->addWidget(note);
  }
  row->addLayout(left, 1);

  auto *right = new QVBoxLayout;
  right->setSpacing(4);
  QString badgeText;
  switch (severity) {
    case AuditSeverity::critical:
      badgeText = trEnBn(bn, QStringLiteral("Critical"), QStringLiteral("গুরুতর"));
      break;
    case AuditSeverity::warning:
      badgeText = trEnBn(bn, QStringLiteral("Warning"), QStringLiteral("সতর্কতা"));
      break;
    case AuditSeverity::info:
      badgeText = trEnBn(bn, QStringLiteral("Info"), QStringLiteral("তথ্য"));
      break;
  }
  auto *badge = new ActivitySeverityBadge(severity, badgeText, this);
  badge->setObjectName(QStringLiteral("activity-row-severity"));
  right->addWidget(badge, 0, Qt::AlignRight);
  QLabel *time = activityLabel(formatLocalSkeletons(QDateTime::fromSecsSinceEpoch(entry.createdAt), {QStringLiteral("jm")}, locale),
                               kitTextTheme().labelSmall, ColorToken::fgMuted, this);
  time->setObjectName(QStringLiteral("activity-row-time"));
  time->setWordWrap(false);
  right->addWidget(time, 0, Qt::AlignRight);
  right->addStretch(1);
  row->addLayout(right);
  repaintOnThemeChange(this);
}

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
}

ActivitySeverityBadge::ActivitySeverityBadge(AuditSeverity severity, const QString &text, QWidget *parent)
    : QWidget(parent), severity_(severity), text_(text) {
  setFont(kitFont(kitTextTheme().labelSmall, severity == AuditSeverity::info ? 400 : 600));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

QSize ActivitySeverityBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  const int pad = severity_ == AuditSeverity::info ? 0 : 16;
  return {metrics.horizontalAdvance(text_) + pad, metrics.height() + 4};
}

void ActivitySeverityBadge::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  ColorToken foreground = ColorToken::fgMuted;
  if (severity_ != AuditSeverity::info) {
    const bool critical = severity_ == AuditSeverity::critical;
    // The strong shade reads on the subtle fill in both themes; the base red of the dark theme does not.
    foreground = critical ? ColorToken::dangerStrong : ColorToken::warningStrong;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(pill, colors.get(critical ? ColorToken::dangerSubtle : ColorToken::warningSubtle));
  }
  painter.setPen(colors.get(foreground));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text_);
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
