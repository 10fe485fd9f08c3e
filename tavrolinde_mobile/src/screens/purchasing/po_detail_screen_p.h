// The widget classes of po_detail_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace tavro {

class ProviderContainer;
class Router;

class PoDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  PoDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const PurchaseOrderDetailDto &order, QWidget *parent);
  QWidget *approvalAudit(const PurchaseOrderSummaryDto &order, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  bool rebuildPending_ = false;
  QStackedWidget *stack_ = nullptr;
  QWidget *content_ = nullptr;
  QWidget *bar_ = nullptr;
};

}  // namespace tavro
