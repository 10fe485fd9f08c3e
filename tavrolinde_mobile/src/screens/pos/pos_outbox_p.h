// The outbox indicator of the app bar and the rejected-sale banner, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_outbox.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace tavro {

class PosElidedLabel;
class ProviderContainer;
class ViraroziColors;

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
