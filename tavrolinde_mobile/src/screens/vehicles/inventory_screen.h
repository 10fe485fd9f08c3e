// The motors vertical's home ("/home/vehicles"): the dealer's units, one card each, filtered by status,
// class and listing, sorted by age in stock, paged as the list nears its end, with the verification banner
// on top and the ways into every other vehicle screen (intake, bulk import, bookings, leads, test drives,
// reports, a unit's page). The listing badge of a card switches the unit's Zephorn listing through the
// outbox, after the photo check.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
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

// The new unit's id, set by the intake wizard as it closes with a result; the stock list takes it (and
// clears it) when it is shown again, and reloads its first page.
extern const StateProvider<std::optional<QString>> vehicleIntakeResultProvider;

class VehicleInventoryScreen final : public QWidget {
  Q_OBJECT

 public:
  // The next page is asked for when the list is scrolled to within this many pixels of its end.
  static constexpr int kLoadMoreDistance = 240;

  VehicleInventoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  VehicleStockList &stock() const { return *stock_; }
  VehicleUnitSortOrder sortOrder() const { return sortOrder_; }
  // The unit ids of the cards in their order on screen.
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
  void showPanel();
  void layOutCards();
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
  QWidget *panel_ = nullptr;
  QWidget *footer_ = nullptr;
  QPushButton *fab_ = nullptr;
  // The cards made so far, by unit id, reused while their unit and title stay the same.
  QHash<QString, VehicleUnitCard *> cards_;
  QHash<QString, QString> cardTitles_;
  bool canManage_ = false;
};

}  // namespace tavro
