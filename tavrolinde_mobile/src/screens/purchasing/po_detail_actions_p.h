// The widget classes of po_detail_actions.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/po_detail_actions.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace tavro {

class ProviderContainer;
class Router;

class PoDetailActionBar final : public QWidget {
  Q_OBJECT

 public:
  PoDetailActionBar(ProviderContainer &container, Router *router, PurchaseOrderDetailDto order, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }

 private:
  void run(PoAction action);
  QCoro::Task<void> approveOrReject(bool approving);
  void afterEnqueue(const PurchasingActionResult &result, const QString &success, bool clearBusy);
  void setBusy(bool busy);
  void snack(const QString &text);

  ProviderContainer &container_;
  // Turns null by itself if the router is destroyed before the bar, so test it before each use.
  QPointer<Router> router_;
  // The bar's own value, set at construction: it does not follow later reads of the order.
  // PoDetailScreen::showRecord makes a new bar for each order it shows.
  PurchaseOrderDetailDto order_;
  bool bengali_;
  bool busy_ = false;
  QList<QPushButton *> buttons_;
};

}  // namespace tavro
