// The widget classes of supplier_invoice_detail_screen.h:
// only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen.h"

#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include <QPointer>

#include <functional>

namespace tavro {

class ProviderContainer;
class Router;

class SupplierInvoiceDetailScreen final : public RecordDetailPage {
  Q_OBJECT

 public:
  // The dispute dialog's answer: the note typed, or none when the user did not confirm.
  using DisputeAsker = std::function<QCoro::Task<std::optional<QString>>(QWidget *context, bool marking)>;

  SupplierInvoiceDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  void setDisputeAsker(DisputeAsker asker) { asker_ = std::move(asker); }
  QCoro::Task<void> toggleDispute();

 private:
  void showRecord() override;
  void languageChanged() override;
  QWidget *buildBody(const SupplierInvoiceDetailDto &invoice, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  std::optional<SupplierInvoiceDetailDto> shown_;
  DisputeAsker asker_;
  QWidget *dispute_ = nullptr;
};

}  // namespace tavro
