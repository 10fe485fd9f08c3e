// The offline writes still on their way to the server, as the counter shows them: the indicator in the app
// bar ("Synced" or how many wait), the sheet of the waiting rows with "Sync now", and the banner of the last
// row the server refused, with "Open shift" when the refusal was for want of an open shift.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace tavro {

class PosElidedLabel;
class ProviderContainer;
class ViraroziColors;
struct OutboxRecord;

// The user's text for a stored error: the reason key of it ("rejected:" and details removed) in words.
QString humanOutboxErrorText(const QString &code, bool bengali);
// True when the key has no text of its own (the generic "Something went wrong" text stands in).
bool outboxErrorIsGeneric(const QString &code, bool bengali);

// What a row of a kind is called: the known kinds by name, any other with "." and "_" as spaces and the
// first letter upper-cased, "Change" when that leaves nothing.
QString outboxKindLabel(const QString &kind, bool bengali);
// The bundled icon of a kind.
QString outboxKindIcon(const QString &kind);
// How long ago a row was made, in whole minutes, hours or days ("just now" under a minute).
QString outboxAgeLabel(const QDateTime &createdAt, const QDateTime &now, bool bengali);
// A row that has an error, or three or more attempts.
bool outboxRowFailing(const OutboxRecord &record);

// The app bar's sync state; a tap opens the outbox sheet. "Synced" is left out on windows narrower than
// 431 pixels.
class PosOutboxIndicator final : public QToolButton {
 public:
  static constexpr int kSyncedTextFrom = 431;

  PosOutboxIndicator(ProviderContainer &container, QWidget *parent = nullptr);
  void setCount(qint64 count);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void refresh();
  QString css(const ViraroziColors &colors) const;

  ProviderContainer &container_;
  qint64 count_ = 0;
  QPointer<QWidget> watchedWindow_;
};

// The waiting rows of the active workspace (the oldest 100), with "Close" and "Sync now"; completes when it
// closes.
QCoro::Task<void> showOutboxPendingSheet(QWidget *context, ProviderContainer &container);

// The last refusal of the server, until dismissed or replaced.
class RejectedSaleBanner final : public QWidget {
 public:
  RejectedSaleBanner(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void refresh();
  QCoro::Task<void> openShift();

  ProviderContainer &container_;
  QLabel *icon_ = nullptr;
  QLabel *text_ = nullptr;
  PosElidedLabel *raw_ = nullptr;
  QPushButton *openShift_ = nullptr;
  QToolButton *dismiss_ = nullptr;
};

}  // namespace tavro
