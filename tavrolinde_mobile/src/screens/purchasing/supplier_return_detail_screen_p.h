// The widget classes of supplier_return_detail_screen.h:
// only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class SupplierReturnAttachmentsSection;

class SupplierReturnDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  SupplierReturnDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  const std::optional<SupplierReturnDetailDto> &detail() const { return detail_; }

  QCoro::Task<void> load();
  QCoro::Task<void> finalize();
  QCoro::Task<void> reopen();
  QCoro::Task<void> recordCredit();
  QCoro::Task<void> shareMemo();

 private:
  struct Attestation {
    QString pinHash;
    QString userId;
  };
  QCoro::Task<std::optional<Attestation>> attest(QString title, QString hint, QString actionLabel);
  void showBody();
  void refreshBar();
  QWidget *content(const SupplierReturnDetailDto &detail);
  void notify(const QString &message);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  bool loading_ = true;
  std::optional<QString> error_;
  std::optional<SupplierReturnDetailDto> detail_;
  bool finalizing_ = false;
  bool reopening_ = false;
  bool crediting_ = false;

  QToolButton *share_ = nullptr;
  QStackedWidget *body_ = nullptr;
  QWidget *messagePage_ = nullptr;
  QVBoxLayout *messageColumn_ = nullptr;
  QWidget *contentPage_ = nullptr;
  QWidget *bar_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
  // The files section moved into the content made again for a language switch, so that an upload or an
  // opening in progress goes on.
  QPointer<SupplierReturnAttachmentsSection> carriedAttachments_;
};

}  // namespace tavro
