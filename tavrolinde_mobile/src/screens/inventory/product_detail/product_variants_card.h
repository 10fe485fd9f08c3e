// The product page's list of the variants of one model in a gadget shop (products sharing a variant group
// id): each with its label, picture, stock, price and storefront listing. Several can be selected and
// published, unpublished or re-priced together; one price can be changed in place; one can be listed or
// unlisted; a pooled variant takes stock; a variant's own page opens; more variants can be defined for the
// group. Writes go through the product actions (local, with a queued update).
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/net/products_values.h"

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

// A typed price in paisa when it is a number above 0 (read exactly, half away from zero); none otherwise.
std::optional<qint64> variantPriceFromText(const QString &text);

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
