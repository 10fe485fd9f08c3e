// The widget classes of inventory_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list_p.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class Router;
class FilterChip;
class VehicleBadge;
class VehicleUnitCard;
class VehicleUnitCardMeasure;

class VehicleInventoryScreen final : public QWidget {
  Q_OBJECT

 public:
  // The next page is asked for when the list is scrolled to within this many pixels of its end.
  static constexpr int kLoadMoreDistance = 240;

  VehicleInventoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~VehicleInventoryScreen() override;

  VehicleStockList &stock() const { return *stock_; }
  VehicleUnitSortOrder sortOrder() const { return sortOrder_; }
  // The unit ids of the list's cards in their order, those made and those the list only holds room for.
  QStringList shownUnitIds() const;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  enum class OnReturn { nothing, refreshAlerts, reload, intake };

  QWidget *buildHeader();
  QWidget *buildNotMotors();
  void retranslate();
  QWidget *buildFilterBar();
  void showAccess();
  void showStock();
  // The unit shown at `at` of the order on screen.
  const VehicleUnitRow &orderedUnit(qsizetype at) const { return stock_->units().at(ordered_.at(at)); }
  void showPanel();
  void layOutCards();
  // The cards' heights at `width` from their measures (each made again only when its unit, title or the width
  // changed), the tops that follow from them, and the whole height.
  int cardsHeightAt(int width);
  // Makes the cards that are in the view or near it and puts them in their places; `all`: every card made is
  // put in its place again (the cards above it changed).
  void placeCards(bool all);
  // The list's bar kept on while the list is longer than its view (see the definition).
  void fitScrollBar();
  void refreshChips();
  void refreshBadges();
  void onScrolled();
  void toggleListed(const QString &unitId);
  void open(const QString &location, OnReturn onReturn);
  void onRouteChanged();
  void placeFab();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  VehicleStockList *stock_ = nullptr;
  VehicleUnitSortOrder sortOrder_ = VehicleUnitSortOrder::newest;
  OnReturn onReturn_ = OnReturn::nothing;
  QString ownLocation_;
  QWidget *header_ = nullptr;
  QWidget *filterBar_ = nullptr;
  QWidget *notMotors_ = nullptr;
  QWidget *content_ = nullptr;
  QToolButton *sortButton_ = nullptr;
  QToolButton *bulkImport_ = nullptr;
  QHash<QString, VehicleBadge *> navBadges_;
  QList<std::pair<FilterChip *, std::function<bool(const VehicleStockFilters &)>>> chips_;
  QScrollArea *list_ = nullptr;
  QWidget *rowsHolder_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  // The room of the cards in the column, which the cards made are children of.
  QWidget *cardsSpace_ = nullptr;
  std::unique_ptr<VehicleUnitCardMeasure> measure_;
  QWidget *panel_ = nullptr;
  QWidget *footer_ = nullptr;
  QPushButton *fab_ = nullptr;
  // The units' places in the list's units in their order on screen, with their titles, and each unit's
  // place in that order by its id; and what the cards were made from.
  QList<qsizetype> ordered_;
  QStringList titles_;
  QHash<QString, qsizetype> places_;
  QDateTime now_;
  // A unit's card height at the widths last asked; a measure is made again once its unit or title changes.
  struct CardMeasure {
    VehicleUnitRow unit;
    QString title;
    std::array<std::pair<int, int>, 3> heights{};  // (width, height); width 0 is empty
    int next = 0;
  };
  QHash<QString, CardMeasure> measures_;
  // The least height a card may take at any width (no title, the shortest texts); -1 until asked.
  int shortestCard_ = -1;
  // The tops of the cards in their order at `topsWidth_` (one more: the bottom of the last card).
  QList<int> tops_;
  int topsWidth_ = -1;
  // The cards made so far, by unit id, reused while their unit and title stay the same.
  QHash<QString, VehicleUnitCard *> cards_;
  QHash<QString, QString> cardTitles_;
  bool canManage_ = false;
  // While the screen is being made: the list is shown once, as its first load leaves it.
  bool building_ = true;
};

}  // namespace tavro
