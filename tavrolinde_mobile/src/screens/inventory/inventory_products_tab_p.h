// The widgets behind inventory_products_tab.h (InventoryProductsTab), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QHash>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class InventoryVariantGroupHeader;
class InventoryProductCard;
class ProviderContainer;
class Router;

class InventoryProductsTab final : public QWidget {
 public:
  struct Inputs {
    InventorySnapshot snapshot;
    InventoryFilter filter = InventoryFilter::all;
    bool loadingMore = false;
    bool hasMore = false;
    std::optional<QString> loadMoreError{};
  };
  struct Actions {
    std::function<void(InventoryFilter)> applyFilter;
    std::function<void()> loadMore;
    // Extra content above the list that scrolls with it (filter bar, chips, alerts); may be empty.
    std::function<void(QVBoxLayout *header, const InventoryProductsTab &tab)> buildHeader;
  };

  InventoryProductsTab(ProviderContainer &container, Router *router, Actions actions, QWidget *parent = nullptr);
  ~InventoryProductsTab() override;

  void setInputs(Inputs inputs);
  const Inputs &inputs() const { return inputs_; }

  QScrollArea *scrollArea() const { return scroll_; }
  bool selectionMode() const { return selectionMode_; }
  QStringList selectedIds() const { return selected_; }
  // The products shown now, after the quick filter.
  const QList<inventory::Product> &shownProducts() const { return shown_; }
  const QSet<QString> &duplicateIds() const { return duplicates_; }
  const QList<inventory::Batch> &batches() const { return batches_; }
  // The card made for a loaded product, or null. Cards are made only for the rows in and near the view, and
  // kept by product id (hidden) while their rows are out of it.
  InventoryProductCard *card(const QString &productId) const { return cards_.value(productId); }

  void enterSelection(const QString &productId);
  void toggleSelect(const QString &productId);
  void exitSelection();
  QCoro::Task<void> bulkArchive();

 protected:
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Every card is made again when next shown: it is told in the language and for the business it shows.
  void remakeCards();

  static constexpr int kRowGap = 8;
  static constexpr int kMinReach = 400;  // pixels above and below the view whose cards are made too
  static constexpr int kKeptCards = 240;

  struct HeaderKey;
  struct RowPlace {
    int top = 0;
    int height = 0;
    qsizetype product = -1;                          // index in shown_ of a product's own row
    InventoryVariantGroupHeader *header = nullptr;  // or the group row standing here
  };

  void rebuild();
  bool isFiltered() const;
  // Arranges the shown products into rows (a gadget shop's groups fold into one), measures them at the column's width and sizes the column to hold them.
  void placeRows();
  // Makes or updates the cards of the rows in and near the view, and hides the others.
  void showCardsInView();
  void placeFilters();
  void followScroll(int value);

  ProviderContainer &container_;
  QPointer<Router> router_;
  Actions actions_;
  Inputs inputs_;
  QList<inventory::Batch> batches_;
  QList<inventory::Product> shown_;
  QSet<QString> duplicates_;
  bool selectionMode_ = false;
  QStringList selected_;
  bool archiving_ = false;

  QWidget *bulkBar_ = nullptr;
  QLabel *bulkCount_ = nullptr;
  QToolButton *bulkCancel_ = nullptr;
  QPushButton *bulkArchive_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  // The filters (the shop's own header part, the filter bar and the quick chips) float over the top of the
  // list: they scroll away with it and slide back in on any upward scroll. The list keeps their room.
  QWidget *filters_ = nullptr;
  QVBoxLayout *filtersLayout_ = nullptr;
  QWidget *filtersRoom_ = nullptr;
  int filtersOffset_ = 0;  // 0 shown whole, down to minus its height when scrolled away
  int lastScroll_ = 0;
  QVBoxLayout *headerLayout_ = nullptr;  // what follows the filters in the list: alerts, active filters, count
  QWidget *cardColumn_ = nullptr;  // the rows, placed by placeRows rather than a layout
  QVBoxLayout *extrasLayout_ = nullptr;
  QWidget *extras_ = nullptr;  // empty panel or footer of the current build
  QList<RowPlace> rows_;       // one per listed row: a shown product or a group of them
  int rowsWidth_ = -1;
  QHash<QString, InventoryProductCard *> cards_;
  std::unique_ptr<HeaderKey> headerKey_;  // what the header now shows
  QPointer<QWidget> headerExtra_;
  QPointer<QWidget> headerBar_;
  QPointer<QWidget> headerChips_;
  QPointer<QWidget> headerAlerts_;
  QPointer<QWidget> headerActive_;
  QLabel *duplicatesLine_ = nullptr;
  // Worked out again only when the loaded products change.
  QList<inventory::Product> loadedSeen_;
  QSet<QString> loadedIds_;
};

}  // namespace tavro
