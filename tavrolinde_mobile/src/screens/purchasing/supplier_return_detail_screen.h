// One return to a supplier ("/home/purchasing/supplier-returns/:id"): its number, supplier, status, lines
// and value, the memo shared as a PDF and the return's files. A draft is finalized (its stock taken out); a
// finalized return is reopened (stock put back) or closed by recording the supplier's credit. Each of the
// three steps is attested with the signed-in user's own PIN and reloads the return. Online only.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_returns.h"

#include <QPointer>
#include <QString>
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
struct SupplierReturnMemoLabels;
struct SupplierReturnMemoRow;

// What an action's refusal says: a refused PIN by its reason, any other error by its message.
QString supplierReturnActionError(const SupplierReturnsError &error, const QWidget *context);
// The memo's labels and rows for a loaded return, in the screen's language.
SupplierReturnMemoLabels supplierReturnMemoLabels(const SupplierReturnDetailDto &detail, bool gadget, bool bengali);
QList<SupplierReturnMemoRow> supplierReturnMemoRows(const SupplierReturnDetailDto &detail);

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
