#include "tavrolinde_mobile/src/screens/activity/activity_log_rows.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_periphery_kit.h"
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
  QLabel *badge = nullptr;
  switch (severity) {
    case AuditSeverity::critical:
      badge = peripheryTag(trEnBn(bn, QStringLiteral("Critical"), QStringLiteral("গুরুতর")), ColorToken::danger, ColorToken::dangerSubtle, this);
      break;
    case AuditSeverity::warning:
      badge = peripheryTag(trEnBn(bn, QStringLiteral("Warning"), QStringLiteral("সতর্কতা")), ColorToken::warning, ColorToken::warningSubtle, this);
      break;
    case AuditSeverity::info:
      badge = activityLabel(trEnBn(bn, QStringLiteral("Info"), QStringLiteral("তথ্য")), kitTextTheme().labelSmall, ColorToken::fgMuted, this);
      badge->setWordWrap(false);
      break;
  }
  badge->setObjectName(QStringLiteral("activity-row-severity"));
  badge->setProperty("severity", int(severity));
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
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(card, colors.get(ColorToken::surface));
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.drawPath(card);
  paintFocusRing(painter, this, rect(), 12);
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
