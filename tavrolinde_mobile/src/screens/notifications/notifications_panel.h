// The notification panel the bell opens: the notifications page by page as the list scrolls, read and
// unread at a glance, a tap that marks one read and opens the page it is about, and the header's "Mark all
// read" and "Clear read notifications". Each opening starts with an empty list and a fresh first page.
#pragma once

#include "tavrolinde_mobile/src/state/notifications.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class LazyRowFiller;
class Router;

// One notification: the severity dot while unread, title and age, the body in at most two lines.
class NotificationTile final : public QAbstractButton {
  Q_OBJECT

 public:
  NotificationTile(const AppNotification &notification, bool bengali, qint64 nowMs, bool divider, QWidget *parent = nullptr);

  void present(const AppNotification &notification, bool bengali, qint64 nowMs);
  const AppNotification &notification() const { return notification_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  AppNotification notification_;
  bool divider_;
  QWidget *dot_;
  QLabel *title_;
  QLabel *age_;
  QLabel *body_;
};

class NotificationsPanel final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreWithin = 200;
  static constexpr int kDialogHeight = 560;

  // `close` closes the sheet the panel sits in.
  NotificationsPanel(ProviderContainer &container, Router *router, std::function<void()> close, QWidget *parent = nullptr);

  QScrollArea *list() const { return scroll_; }
  int madeRows() const;
  // Tall enough as a dialog for a page of rows, or the error with its button, whatever the list holds yet.
  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  enum class Body { none, loading, failed, empty, rows };

  NotificationsController &controller();
  void follow(const NotificationsState &state);
  void showPanel(Body body, const NotificationsState &state);
  void showRows(const NotificationsState &state);
  void tap(const AppNotification &notification);
  void onScroll();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::function<void()> close_;
  QToolButton *markAll_ = nullptr;
  QToolButton *clear_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QVBoxLayout *rowsLayout_ = nullptr;
  QWidget *more_ = nullptr;
  LazyRowFiller *filler_ = nullptr;
  QList<NotificationTile *> tiles_;
  QList<AppNotification> shown_;
  Body body_ = Body::none;
  NotificationsState state_;
};

// Opens the panel over `context` and completes when it closes.
QCoro::Task<void> showNotificationsPanel(ProviderContainer &container, Router *router, QWidget *context);
// Makes the bell open the panel on `container`, until `owner` goes.
void installNotificationsPanelOpener(ProviderContainer &container, QObject *owner);

}  // namespace tavro
