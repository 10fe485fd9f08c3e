// The dealer's bookings ("/home/vehicles/bookings", motors shops only): a buyer holds one unit with a deposit
// at an agreed price, optionally until a given moment. Filtered by outcome and paged (bookings_screen_list.h);
// a new booking opens the booking sheet, a pending booking is completed through the sell sheet or released
// under the signed-in user's own manager PIN. Works offline: the release is a local change and an outbox row.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class Router;
class VehicleBookingsList;

// The outcome as a small box: its label in its tone on the tone at 12 % opacity.
class VehicleBookingBadge final : public QAbstractButton {
  Q_OBJECT

 public:
  VehicleBookingBadge(const QString &outcome, bool bn, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString outcome_;
};

// One listed booking: title and agreed price, buyer, deposit, the hold line when held, the badge and, for a
// pending booking, "Complete sale" and the release menu.
class VehicleBookingRowWidget final : public QWidget {
  Q_OBJECT

 public:
  VehicleBookingRowWidget(const VehicleBookingRow &booking, const QString &title, bool bn, std::function<void()> onComplete,
                          std::function<void(QString outcome)> onRelease, QWidget *parent = nullptr);
  const VehicleBookingRow &booking() const { return booking_; }
  // The release menu (pending bookings only).
  QMenu *releaseMenu() const { return menu_; }

 private:
  VehicleBookingRow booking_;
  QMenu *menu_ = nullptr;
};

class VehicleBookingsScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreDistance = 240;

  VehicleBookingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  VehicleBookingsList *list() const { return list_; }

 protected:
  void refreshList() override;
  void languageChanged() override;

 private:
  QWidget *buildChips();
  QWidget *buildNotMotors();
  void tell();
  void showAccess();
  void showRows();
  void onScrolled();
  QCoro::Task<void> newBooking();
  QCoro::Task<void> release(VehicleBookingRow booking, QString outcome);
  QCoro::Task<void> complete(VehicleBookingRow booking);

  ProviderContainer &container_;
  QPointer<Router> router_;
  VehicleBookingsList *list_ = nullptr;
  QPushButton *fab_ = nullptr;
  ListRowsArea rowsArea_;
  QList<QPair<FilterChip *, QString>> chips_;
  QList<VehicleBookingRowWidget *> rows_;
};

}  // namespace tavro
