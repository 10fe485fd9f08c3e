// The widget class of invoice_scans_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scans_screen.h"
#include "tavrolinde_mobile/src/state/invoice_scans.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;

namespace tavro {

class Router;

class InvoiceScansScreen final : public QWidget {
 public:
  static constexpr int kPlaceholderRows = 6;

  InvoiceScansScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Reloads the list and waits for it.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showList(const AsyncValue<QList<InvoiceScanSummaryDto>> &value);
  QWidget *row(const InvoiceScanSummaryDto &scan, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  QScrollArea *body_ = nullptr;
};

}  // namespace tavro
