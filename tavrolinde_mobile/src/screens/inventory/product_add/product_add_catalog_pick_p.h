// The add-product page's drug, surgical and grocery catalogue: the search as the user types (after a pause),
// the pick of a hit that fills the form, a drug's detail fetched after its pick, and the two views of the
// block (the search with its hits, the card of the adopted entry). Answers are used only while what they
// were asked for is still current and the page is still there.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavro {

class CatalogPickedCard;
class CatalogSearchView;
class Timer;

class ProductAddCatalogPick final : public QObject {
 public:
  static constexpr int kSearchDebounceMs = 250;

  explicit ProductAddCatalogPick(ProductAddPartContext context);
  ~ProductAddCatalogPick() override;

  // The search and the card of the pick, added to `column` in that order.
  void buildViews(QVBoxLayout *column, QWidget *content, bool bn);
  // The views are handed new values only when what they show changes.
  void refresh(bool bn);

  bool isSearching() const { return searching_; }
  const std::optional<QString> &pickedCatalogId() const { return pickedCatalogId_; }
  const std::optional<CatalogError> &searchError() const { return searchError_; }
  const QList<CatalogSearchItem> &drugResults() const { return drugResults_; }
  const QList<SurgicalCatalogSearchItem> &surgicalResults() const { return surgicalResults_; }
  const QList<GroceryCatalogProduct> &groceryResults() const { return groceryResults_; }
  // The drug pick's detail failed to load: its regulatory values may be missing, so they can be set by hand.
  bool detailFailed() const { return detailFailed_; }
  bool drugPicked() const { return pickedDrug_.has_value(); }
  // A drug or grocery pick, whose catalogue normally brings a price.
  bool pricedPick() const { return pickedDrug_ || pickedGrocery_; }
  const std::optional<QString> &surgicalProductType() const { return surgicalProductType_; }

  void onSearchChanged(const QString &text);
  void retrySearch();  // the failed search again, of the current mode's catalogue
  QCoro::Task<void> pickCatalogItem(CatalogSearchItem entry);
  QCoro::Task<void> fetchPickedDetail(CatalogSearchItem entry);
  void pickSurgicalItem(const SurgicalCatalogSearchItem &entry);
  void pickGroceryItem(const GroceryCatalogProduct &entry);
  void clearCatalogPick();
  void clearSurgicalPick();
  // The pick's slots emptied without a refresh (the fields it filled keep their text).
  void forgetCatalogPick();
  void forgetSurgicalPick();
  // Another mode: the search emptied (not edited: no search runs for it) and its hits dropped.
  void resetSearch();

 private:
  QCoro::Task<void> runCatalogSearch(QString query);
  QCoro::Task<void> runSurgicalSearch(QString query);
  QCoro::Task<void> runGrocerySearch(QString query);
  template <class Item>
  void applySearchAnswer(const QString &query, const CatalogResult<QList<Item>> &answer, QList<Item> &results);
  void clearSearchState();
  void showDetailFailure(const CatalogSearchItem &entry);

  ProductAddPartContext context_;
  ProductAddFields &fields_;
  ProductAddDraft &draft_;

  std::unique_ptr<Timer> pendingSearch_;
  QList<CatalogSearchItem> drugResults_;
  QList<SurgicalCatalogSearchItem> surgicalResults_;
  QList<GroceryCatalogProduct> groceryResults_;
  bool searching_ = false;
  std::optional<CatalogError> searchError_;
  std::optional<QString> pickedCatalogId_;
  std::optional<CatalogSearchItem> pickedDrug_;
  std::optional<QString> drugImageUrl_;
  std::optional<GroceryCatalogProduct> pickedGrocery_;
  std::optional<SurgicalCatalogSearchItem> pickedSurgical_;
  std::optional<QString> surgicalProductType_;
  std::optional<QString> surgicalImageUrl_;
  bool detailFailed_ = false;

  CatalogSearchView *searchView_ = nullptr;
  QString searchSignature_;
  CatalogPickedCard *pickedCard_ = nullptr;
  QString pickedSignature_;
};

}  // namespace tavro
