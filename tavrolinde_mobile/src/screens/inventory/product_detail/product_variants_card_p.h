// The widgets behind product_variants_card.h (ProductVariantsCard), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_variants_card.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class ProductVariantsCard final : public QWidget {
  Q_OBJECT

 public:
  ProductVariantsCard(ProviderContainer &container, Router *router, QString productId, QWidget *parent = nullptr);

  const QStringList &selection() const { return selected_; }
  bool isBusy() const { return busy_; }
  // The siblings shown; none while they load.
  const std::optional<QList<VariantSiblingSummary>> &siblings() const { return siblings_; }

  // Publish (true) or unpublish (false) every selected sibling.
  void bulkSetListed(bool listed);
  QCoro::Task<void> bulkSetPrice();
  void submitInlinePrice();
  // Opens the define-variants sheet for more products in this group.
  QCoro::Task<void> addVariants();

 private:
  void onProductChanged();
  void ensureLoaded();
  QCoro::Task<void> load(QString groupId, int generation);
  void refetch();
  void rebuild();
  QWidget *buildRow(const VariantSiblingSummary &sibling, bool isThis, QWidget *parent);
  void toggleSelected(const QString &id, bool on);
  void startEditing(const VariantSiblingSummary &sibling);
  void cancelEditing();
  // True when the product actions took the change.
  bool updateSibling(const QString &id, const ProductFields &fields);
  void bulkUpdate(const ProductFields &fields, const QString &doneMessage);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString productId_;
  QStringList selected_;
  bool busy_ = false;
  bool saving_ = false;
  std::optional<QString> loadedGroupId_;
  std::optional<QString> shownGroupId_;
  std::optional<QList<VariantSiblingSummary>> siblings_;
  std::optional<qint64> lastStock_;
  qint64 pageStock_ = 0;
  int generation_ = 0;
  std::optional<QString> editingId_;
  QLineEdit *priceEditor_ = nullptr;
  // Each pooled sibling's stock entry outlives the rebuilt rows, so a typed quantity or a request in
  // flight survives a tick of a checkbox.
  QHash<QString, QPointer<QWidget>> quickStock_;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
