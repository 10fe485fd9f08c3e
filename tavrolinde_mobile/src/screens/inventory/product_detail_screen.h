// The page of one product ("/home/inventory/products/:productId"), read from the device so it opens
// offline: the header and figures, warning banners, either the product's batches, its serialized units or a
// service card, and the specification card, the one part asked of the server.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace tavro {

class ProviderContainer;
class Router;

// Whether a product shows as out of stock: tracked and exactly 0 on hand (a negative total is not).
bool productOutOfStock(const Product &product, qint64 totalStock);
// The banners' rules, given the product (and the branch's grade or the stock where they need them).
std::optional<QString> licenseGradeBannerText(const Product &product, std::optional<LicenseGrade> branchGrade,
                                              bool bengali);
std::optional<QString> packPriceBannerText(const Product &product, bool bengali);
std::optional<QString> looseOnlyBannerText(const Product &product, qint64 totalStock, bool bengali);

class ProductDetailScreen final : public QWidget {
 public:
  ProductDetailScreen(ProviderContainer &container, Router *router, QString productId, QWidget *parent = nullptr);

  const QString &productId() const { return productId_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const ProductWithBatches &loaded);
  void rebuildActions(const AsyncValue<std::optional<ProductWithBatches>> &value);
  // The cards that keep their own state (a selection, a typed quantity, a request in flight) live as long
  // as the page and move into each rebuilt body.
  QWidget *kept(const QString &key, QWidget *parent, const std::function<QWidget *(QWidget *)> &make);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString productId_;
  QScrollArea *scroll_ = nullptr;
  QWidget *actions_ = nullptr;
  QHash<QString, QPointer<QWidget>> kept_;
  bool rebuildPending_ = false;
  bool wide_ = false;
};

}  // namespace tavro
