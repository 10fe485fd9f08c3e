// The widgets behind product_detail_screen.h (ProductDetailScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen.h"
#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace tavro {

class ProviderContainer;
class Router;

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
