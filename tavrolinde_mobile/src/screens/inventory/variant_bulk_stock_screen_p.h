// Opening stock for every product of one variant group at once ("/home/inventory/variant-bulk-stock/:id"):
// a quantity and a unit cost per variant and one optional batch number, sent in one request to the
// opening-stock import. Online only: nothing is written to the device.
//
// A row keeps the id it was first sent under while its quantity, cost and the batch number stay as they
// were, so a second submit after a partial or lost answer is matched by the server's dedupe instead of
// adding the same stock twice.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;

class VariantBulkStockScreen final : public QWidget {
 public:
  VariantBulkStockScreen(ProviderContainer &container, Router *router, QString variantGroupId, QWidget *parent = nullptr);

  // The siblings whose quantity is a whole number above 0.
  int stagedCount() const;
  bool isSubmitting() const { return submitting_; }
  QCoro::Task<void> submit();

 private:
  struct Row {
    Product product;
    QLineEdit *qty = nullptr;
    QLineEdit *cost = nullptr;
  };
  // What a row was last sent with, and the id it went under.
  struct SentRow {
    qint64 qty = 0;
    QString cost;
    QString batchNo;
    QString clientRowId;
  };

  // Loads the group once; false while the local store is not open.
  bool loadSiblings();
  void buildBody();
  QWidget *variantRow(const Product &product, const QString &locale, QWidget *parent);
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString groupId_;
  bool bengali_ = false;
  bool submitting_ = false;
  std::optional<QList<Product>> siblings_;
  QHash<QString, SentRow> sent_;
  QList<Row> rows_;

  QVBoxLayout *outer_ = nullptr;
  QWidget *body_ = nullptr;
  QLineEdit *batchNo_ = nullptr;
  QLineEdit *branch_ = nullptr;
  QPushButton *submit_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
