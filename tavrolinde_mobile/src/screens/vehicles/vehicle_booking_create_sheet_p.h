// The widget classes of vehicle_booking_create_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_booking_create_sheet.h"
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

}  // namespace tavro
