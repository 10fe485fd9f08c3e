// The pieces of the activity list: entries grouped under day headers ("Today", "Yesterday", a date), each
// entry a card told by the audit narrative with its severity badge and time.
#pragma once

#include "tavrolinde_mobile/src/net/audit_log_client.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

// A day header (its label) or the entry at `entry` of the list.
struct ActivityListItem {
  std::optional<QString> header;
  qsizetype entry = -1;

  bool operator==(const ActivityListItem &) const = default;
};

// The entries in their order, a header first whenever the local day of an entry differs from the last
// header's (so a day that returns later gets a header again). `today` is the device's local date.
QList<ActivityListItem> groupActivityByDay(const QList<AuditLogEntry> &entries, QDate today, const QLocale &locale, bool bengali);

// The interface locale's formats: Bengali ("bn_BD") or English.
QLocale activityLocale(bool bengali);

class ActivityRow final : public QWidget {
  Q_OBJECT

 public:
  ActivityRow(const AuditLogEntry &entry, const std::optional<QString> &brand, const QLocale &locale, std::function<void()> onOpen,
              QWidget *parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  std::function<void()> onOpen_;
};

// The row's severity: a pill in the danger or warning colours, or plain muted text for information.
class ActivitySeverityBadge final : public QWidget {
  Q_OBJECT

 public:
  ActivitySeverityBadge(AuditSeverity severity, const QString &text, QWidget *parent = nullptr);

  AuditSeverity severity() const { return severity_; }
  const QString &text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  AuditSeverity severity_;
  QString text_;
};

QWidget *activityDayHeader(const QString &label, QWidget *parent);

}  // namespace tavro
