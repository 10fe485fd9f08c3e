// The widgets behind rx_server_detail_screen.h (RxServerDetailScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/rx/rx_server_detail_screen.h"
#include "tavrolinde_mobile/src/state/prescription_review.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;

namespace tavro {

class ImageLoader;
class Router;

class RxServerDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  RxServerDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void rebuild();
  QWidget *content(const RxDetail &detail, QWidget *parent);
  QWidget *scanView(const RxDetail &detail, QWidget *parent);
  QWidget *actionBar(const RxDetail &detail);
  void setBusy(bool busy);
  void reload();
  // The three coroutines take the detail by value: a coroutine copies its parameters into its
  // frame, so the detail stays valid across each suspension, whatever happens to the caller's own
  // copy.
  QCoro::Task<void> validate(RxDetail detail);
  QCoro::Task<void> reject(RxDetail detail);
  QCoro::Task<void> createOrder(RxDetail detail);

  // Held by reference, so the container must outlive this widget.
  ProviderContainer &container_;
  // A QPointer turns null when the router is destroyed; test it before use, above all after a
  // co_await.
  QPointer<Router> router_;
  QString id_;
  bool busy_ = false;
  QScrollArea *body_ = nullptr;
  QWidget *bar_ = nullptr;
  // The buttons are plain pointers, so an entry must not be used once its button is deleted.
  QList<QPushButton *> actions_;
};

}  // namespace tavro
