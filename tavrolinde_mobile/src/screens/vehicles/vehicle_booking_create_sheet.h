// A buyer holds one vehicle unit: buyer name and phone, the agreed price, the deposit taken and, optionally,
// the Dhaka wall-clock moment until which the unit is held. Written offline: the booking is stored on the
// device, its unit marked booked when it was available, and an outbox row carries it to the server.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;

// What a caller may fill in: a lead passes its buyer and vehicle.
struct VehicleBookingSheetArgs {
  std::optional<QString> buyerName;
  std::optional<QString> buyerPhone;
  std::optional<QString> mktCustomerId;
  std::optional<QString> preselectUnitId;
};

class VehicleBookingCreateSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPickerLimit = 100;

  VehicleBookingCreateSheet(ProviderContainer &container, VehicleBookingSheetArgs args, std::function<void()> onBooked,
                            QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  const std::optional<QDateTime> &holdUntil() const { return holdUntil_; }
  // Sets the hold as the pickers would (a Dhaka wall-clock date and time).
  void setHoldUntil(const QDateTime &wallClock);

 private:
  QWidget *field(QLineEdit *&edit, const QString &key, const QString &caption, const QString &text, bool amount);
  void refresh();
  void fail(const QString &message);
  QCoro::Task<void> pickHoldUntil();
  void submit();

  ProviderContainer &container_;
  VehicleBookingSheetArgs args_;
  std::function<void()> onBooked_;
  bool bn_ = false;
  bool busy_ = false;
  bool picking_ = false;
  std::optional<QString> chosenUnit_;
  std::optional<QDateTime> holdUntil_;
  QComboBox *picker_ = nullptr;
  QLineEdit *buyerName_ = nullptr;
  QLineEdit *buyerPhone_ = nullptr;
  QLineEdit *agreed_ = nullptr;
  QLineEdit *deposit_ = nullptr;
  QPushButton *hold_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *submit_ = nullptr;
  QLabel *submitLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

// The sheet through showAppModalSheet: true when a booking was queued, nothing when dismissed.
QCoro::Task<std::optional<bool>> showVehicleBookingCreateSheet(QWidget *context, ProviderContainer &container,
                                                               VehicleBookingSheetArgs args = {});

}  // namespace tavro
