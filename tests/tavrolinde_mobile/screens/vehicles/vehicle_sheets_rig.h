// The vehicle sheets over the vehicles rig: units and bookings stored in the real mirror, a plain host page
// in a shown window, and the sheets opened on it as the screens open them, their answers kept.
#pragma once

#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_booking_create_sheet_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLineEdit>

#include <memory>
#include <optional>

namespace tavro::vehicles_test {

// Lets a test open a sell or booking sheet, go on working while it is open, and read its answer
// afterwards. openSell and openBooking create a SheetAnswer, start the matching coroutine without
// waiting for it, and run the event loop until the sheet's submit button is visible. The coroutine
// holds the same shared answer and fills it in once the sheet returns. Rows are stored before a
// sheet is opened, because the sheets take rows read back from the mirror.
struct SheetAnswer {
  // Set after the result, so a test that sees true can read the result at once. An empty sold or
  // booked does not by itself tell whether the sheet is still open.
  bool done = false;
  std::optional<VehicleSellOutcome> sold;
  std::optional<bool> booked;
};

// The row, booking and answer are taken by value because the coroutine outlives the call that
// starts it. The host and container are plain pointers and must stay alive until the sheet
// returns.
inline QCoro::Task<void> runSellSheet(QWidget *host, ProviderContainer *container, VehicleUnitRow unit,
                                      std::optional<VehicleBookingRow> booking, std::shared_ptr<SheetAnswer> answer) {
  answer->sold = co_await showVehicleSellSheet(host, *container, std::move(unit), std::move(booking));
  answer->done = true;
}

inline QCoro::Task<void> runBookingSheet(QWidget *host, ProviderContainer *container, VehicleBookingSheetArgs args,
                                         std::shared_ptr<SheetAnswer> answer) {
  answer->booked = co_await showVehicleBookingCreateSheet(host, *container, std::move(args));
  answer->done = true;
}

class SheetsRig : public VehicleRig {
 public:
  explicit SheetsRig(VehicleRigOptions options = {}) : VehicleRig(std::move(options)) {}

  QWidget *host(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    return show(
        [](QWidget *parent) {
          auto *page = new QWidget(parent);
          page->setObjectName(QStringLiteral("sheet-host"));
          return page;
        },
        size, bengali, brightness);
  }
  // A unit stored in the mirror as the server would send it, read back.
  VehicleUnitRow storeUnit(const QString &id, const Json &extra = Json::object()) {
    units()->upsert(VehicleUnitDto::fromJson(serverUnit(id, 24, extra)));
    // Dereferenced without a check, so the unit must have been stored under this very id.
    return *units()->findById(id);
  }
  std::shared_ptr<VehicleBookingsRepository> bookings() { return container->read(vehicleBookingsRepositoryProvider); }
  VehicleBookingRow storeBooking(const Json &booking) {
    bookings()->upsertFromList(VehicleBookingDto::fromJson(booking));
    return *bookings()->findById(QString::fromStdString(booking.value("id", "")));
  }
  std::shared_ptr<SheetAnswer> openSell(QWidget *on, const VehicleUnitRow &unit, const std::optional<VehicleBookingRow> &booking = std::nullopt) {
    auto answer = std::make_shared<SheetAnswer>();
    // Passes control back while the sheet is still open; the wait below gives it time to appear.
    fireAndForget(runSellSheet(on, container.get(), unit, booking, answer), QStringLiteral("test.sell-sheet"));
    settleUntil([this] { return visible(QStringLiteral("vehicle-sell-submit")) != nullptr; });
    return answer;
  }
  std::shared_ptr<SheetAnswer> openBooking(QWidget *on, VehicleBookingSheetArgs args = {}) {
    auto answer = std::make_shared<SheetAnswer>();
    fireAndForget(runBookingSheet(on, container.get(), std::move(args), answer), QStringLiteral("test.booking-sheet"));
    settleUntil([this] { return visible(QStringLiteral("vehicle-booking-submit")) != nullptr; });
    return answer;
  }
  QString text(const QString &name) const {
    // A marker rather than an empty string, so a missing or hidden field is not confused with an
    // empty one.
    auto *edit = visible<QLineEdit>(name);
    return edit ? edit->text() : QStringLiteral("<hidden>");
  }
  void retype(const QString &name, const QString &value) {
    // Cleared first so that the typed value replaces the old text instead of joining it.
    if (auto *edit = visible<QLineEdit>(name)) edit->clear();
    type(name, value);
  }
};

}  // namespace tavro::vehicles_test
