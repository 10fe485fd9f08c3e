// The gadget shop's search over its phone, gadget and laptop catalogues on the add-product page: the query
// searched after a pause once it has three letters, again at once when the kind chip changes, and its view
// with the kind chips and the hits. An answer is used only while both the text and the kind it was asked for
// are current.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavro {

class FederatedCatalogSearchView;
class Timer;

class ProductAddFederatedSearch final : public QObject {
 public:
  static constexpr int kFederatedDebounceMs = 400;

  // `onPick` takes the hit tapped.
  ProductAddFederatedSearch(ProductAddPartContext context, std::function<void(const FederatedCatalogItem &)> onPick);
  ~ProductAddFederatedSearch() override;

  void buildView(QVBoxLayout *column, QWidget *content, bool bn);
  // The view is handed new values only when what it shows changes.
  void refresh(bool bn, bool shown);
  // The kind chips' words in the new language, in place: the view makes them once, and making it again would
  // leave the query field it holds with a second search icon.
  void retell(bool bn);

  const QString &kind() const { return kind_; }
  const FederatedCatalogOutcome &outcome() const { return outcome_; }
  bool loading() const { return loading_; }
  const std::optional<CatalogError> &error() const { return error_; }

  void onSearchChanged(const QString &text);
  void onKindChanged(const QString &kind);
  QCoro::Task<void> run(QString query);
  // The query emptied and its answer dropped (the kind stays).
  void reset();
  void resetKind() { kind_ = QStringLiteral("all"); }

 private:
  ProductAddPartContext context_;
  std::function<void(const FederatedCatalogItem &)> onPick_;
  QString kind_ = QStringLiteral("all");
  FederatedCatalogOutcome outcome_;
  bool loading_ = false;
  std::optional<CatalogError> error_;
  std::unique_ptr<Timer> pending_;
  FederatedCatalogSearchView *view_ = nullptr;
  QString signature_;
};

}  // namespace tavro
