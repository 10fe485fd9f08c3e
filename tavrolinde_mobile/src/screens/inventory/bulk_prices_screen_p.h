// The bulk price editor ("/home/inventory/bulk-prices"): the workspace's products page by page with their
// price, stock, weighted cost and margin; a tap stages a change through the product's sheet, and the save
// bar sends every staged change in one request under the manager's own PIN. Nothing is written offline.
//
// The list may hold ten thousand products: cards are made only for the rows in view and reused as the
// list scrolls, so `revealRow` scrolls a product into view to reach its card.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;
class Timer;
struct BulkPriceListState;

namespace bulk_prices_detail {
class PriceCard;
}

// The scrolling list of product cards, made only where they are seen.
class BulkPriceListView final : public QAbstractScrollArea {
 public:
  static constexpr int kCardHeight = 104;
  static constexpr int kGap = 8;
  static constexpr int kTrailingHeight = 56;
  static constexpr int kBottomRoom = 24;

  BulkPriceListView(bool bengali, std::function<void(int)> onTap, QWidget *parent = nullptr);

  void setState(const BulkPriceListState &state);
  // Tells the cards again in Bengali or in English.
  void setBengali(bool bengali);
  // Scrolls until the row's card is in view; null when the row is not loaded.
  QWidget *revealRow(const QString &productId);
  qsizetype cardCount() const { return cards_.size(); }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void relayout();

  bool bengali_;
  std::function<void(int)> onTap_;
  std::shared_ptr<const BulkPriceListState> state_;
  QList<bulk_prices_detail::PriceCard *> cards_;
  QWidget *trailing_ = nullptr;
};

class BulkPricesScreen final : public QWidget {
 public:
  BulkPricesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~BulkPricesScreen() override;

  BulkPriceListView *list() const { return list_; }
  QWidget *revealRow(const QString &productId) { return list_->revealRow(productId); }

 private:
  void onScroll();
  void onSearchChanged();
  void refresh();
  void render(const BulkPriceListState &state);
  QCoro::Task<void> save();
  QCoro::Task<void> openRow(int index);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  QLineEdit *search_ = nullptr;
  BulkPriceListView *list_ = nullptr;
  QLabel *empty_ = nullptr;
  QWidget *spinner_ = nullptr;
  QLabel *pendingText_ = nullptr;
  QPushButton *discard_ = nullptr;
  QPushButton *save_ = nullptr;
  ButtonSpinner *saveSpinner_ = nullptr;
  std::unique_ptr<Timer> debounce_;
};

}  // namespace tavro
