// The widget classes of notifications_panel.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/notifications/notifications_panel.h"
#include "tavrolinde_mobile/src/state/notifications.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class LazyRowFiller;
class Router;

// One notification: the severity dot while unread, title and age, the body in at most two lines. Everything
// is painted, its lines broken once per width: a tile of four labels and three layouts was most of the cost
// of opening the panel. What is painted is also given to screen readers through the accessible name and
// description.
class NotificationTile final : public QAbstractButton {
  Q_OBJECT

 public:
  NotificationTile(const AppNotification &notification, bool bengali, qint64 nowMs, bool divider, QWidget *parent = nullptr);

  void present(const AppNotification &notification, bool bengali, qint64 nowMs);
  const AppNotification &notification() const { return notification_; }
  const QString &title() const { return title_; }
  const QString &age() const { return age_; }
  // The whole body, and the body as shown at the tile's width: at most two lines, the second cut with an
  // ellipsis when more is left.
  const QString &body() const { return body_; }
  QString shownBody() const;
  const QFont &bodyFont() const { return bodyFont_; }
  // Where the body is painted; empty without one.
  QRect bodyRect() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  struct Shape {
    int width = -1;
    QStringList titleLines;
    QString body;  // as shown, its lines parted by "\n"
  };
  const Shape &shapeAt(int width) const;
  int titleWidth(int width) const;
  int bodyWidth(int width) const;
  int heightOf(const Shape &shape) const;

  AppNotification notification_;
  bool divider_;
  std::optional<ColorToken> dot_;
  QString title_;
  QString age_;
  QString body_;
  QFont titleFont_;
  QFont ageFont_;
  QFont bodyFont_;
  int ageWidth_ = 0;
  mutable std::array<Shape, 3> shapes_;
  mutable int next_ = 0;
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

}  // namespace tavro
