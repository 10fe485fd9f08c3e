// The widget classes of vehicle_sell_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet.h"
#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_records.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;

class VehicleSellSheet final : public QWidget {
  Q_OBJECT

 public:
  VehicleSellSheet(ProviderContainer &container, VehicleUnitRow unit, std::optional<VehicleBookingRow> booking,
                   std::function<void(VehicleSellOutcome)> onSold, QWidget *parent = nullptr);

  bool isSubmitting() const { return submitting_; }
  const std::optional<VehicleApiError> &error() const { return error_; }
  const std::optional<Customer> &attachedCustomer() const { return customer_; }
  // Sets the customer as the picker would (for the gallery and tests of the sheet alone).
  void attachCustomer(const Customer &customer);

 private:
  // The field is a reference to a pointer, so the helper can set the caller's own member while its
  // return value is left free for the widget that goes into the layout.
  QWidget *amountField(QLineEdit *&field, const QString &key, const QString &caption, const QString &text);
  QComboBox *methodDropdown(const QString &key);
  void refresh();
  void setError(VehicleApiError error);
  // The unit's model as this device's catalogue names it; none when it is not there.
  std::optional<QString> catalogueName() const;
  // Both coroutines are members, so across a co_await their frames hold a bare `this`. Code that
  // resumes must not touch the fields unless the sheet still exists.
  QCoro::Task<void> pickCustomer();
  QCoro::Task<void> submit();

  // Held by reference: the container must outlive the sheet. The unit and the booking below are
  // the sheet's own values and do not depend on the caller's rows.
  ProviderContainer &container_;
  VehicleUnitRow unit_;
  // None for a sale that completes no booking.
  std::optional<VehicleBookingRow> booking_;
  // Kept for the sheet's lifetime, so whatever the callback captures must stay valid as long as
  // the sheet does.
  std::function<void(VehicleSellOutcome)> onSold_;
  bool bn_ = false;
  bool submitting_ = false;
  bool picking_ = false;
  // Empty while there is no error to report; error() hands out a reference to this member, so it
  // is valid only as long as the sheet.
  std::optional<VehicleApiError> error_;
  std::optional<Customer> customer_;
  // The widget pointers start null so that nothing reads an indeterminate pointer before the
  // widgets exist.
  QLineEdit *buyerName_ = nullptr;
  QLineEdit *buyerPhone_ = nullptr;
  QLineEdit *price_ = nullptr;
  QComboBox *method_ = nullptr;
  QWidget *methodRow_ = nullptr;
  QCheckBox *financed_ = nullptr;
  QWidget *financedBox_ = nullptr;
  QLineEdit *down_ = nullptr;
  QComboBox *downMethod_ = nullptr;
  QComboBox *bankTiming_ = nullptr;
  QLineEdit *financingBank_ = nullptr;
  QPushButton *customerPick_ = nullptr;
  QLabel *note_ = nullptr;
  QLineEdit *depositAdjust_ = nullptr;
  QLabel *errorLabel_ = nullptr;
  QPushButton *submit_ = nullptr;
  QLabel *submitLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
