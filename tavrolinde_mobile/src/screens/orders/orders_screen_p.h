// The workspace's online orders ("/home/orders"): orders from the shop's website and app and those made
// from prescriptions, in the server's order, twenty at a time as the list scrolls, narrowed by status with
// a row of chips. A row opens the order's page. F5 and the refresh button load the list again.
#pragma once

#include "tavrolinde_mobile/src/net/orders_list_controller.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class FilterChip;
class LazyRowFiller;
class ProviderContainer;
class Router;

class OrdersScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreWithin = 200;

  OrdersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  QScrollArea *list() const { return scroll_; }
  // How many order rows are widgets now (rows are made as they scroll into view).
  int madeRows() const;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  enum class Body { none, loading, failed, empty, rows };

  // The bar's texts in the language in force.
  void retranslate();
  OrdersListController &controller();
  void follow(const OrdersListState &state);
  void showPanel(Body body, const OrdersListState &state);
  void showRows(const OrdersListState &state, bool fresh);
  void updateFooter(const OrdersListState &state);
  QWidget *row(const OrderListItem &item, bool first, QWidget *parent);
  void onScroll();

  ProviderContainer &container_;
  QPointer<Router> router_;
  BusinessPageHeader *header_ = nullptr;
  QToolButton *back_ = nullptr;
  QToolButton *reload_ = nullptr;
  QList<FilterChip *> chips_;
  QScrollArea *scroll_ = nullptr;
  QWidget *content_ = nullptr;
  QVBoxLayout *rowsLayout_ = nullptr;
  QVBoxLayout *block_ = nullptr;  // the rows' last block
  static constexpr int kRowsPerBlock = 20;
  QWidget *footer_ = nullptr;
  LazyRowFiller *filler_ = nullptr;
  Body body_ = Body::none;
  QPixmap rowIcon_;
  QList<OrderListItem> shown_;  // the rows of the list body, as the state had them
  OrdersListState state_;
};

}  // namespace tavro
