// The widget classes of po_detail_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen.h"

#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include <QPointer>

#include <optional>

namespace tavro {

class ProviderContainer;
class Router;

class PoDetailScreen final : public RecordDetailPage {
  Q_OBJECT

 public:
  PoDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

 private:
  void showRecord() override;
  void languageChanged() override;
  QWidget *buildBody(const PurchaseOrderDetailDto &order, QWidget *parent);
  QWidget *approvalAudit(const PurchaseOrderSummaryDto &order, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
};

}  // namespace tavro
