// A salesman logs a buyer lead by hand: a walk-in or a phone call, the kind of interest, the buyer's name and
// phone, optionally the vehicle and a note, and for an offer the amount in taka. Written offline: the lead is
// stored on the device and an outbox row carries it to the server. A booked unit takes no offers or
// test-drive requests; other leads on it are kept as backup leads.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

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

class VehicleLeadCreateSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kUnitLimit = 100;

  VehicleLeadCreateSheet(ProviderContainer &container, std::function<void()> onLogged, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  const QString &leadType() const { return leadType_; }

 private:
  QComboBox *choice(const QString &key, const QStringList &values, const std::function<QString(const QString &)> &label);
  void refresh();
  void fail(const QString &message);
  void submit();

  ProviderContainer &container_;
  std::function<void()> onLogged_;
  bool bn_ = false;
  bool busy_ = false;
  QString leadType_ = QStringLiteral("message");
  QString source_ = QStringLiteral("walk_in");
  std::optional<QString> unitId_;
  QComboBox *type_ = nullptr;
  QComboBox *sourcePicker_ = nullptr;
  QComboBox *unit_ = nullptr;
  QLineEdit *name_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *offer_ = nullptr;
  QWidget *offerField_ = nullptr;
  QLineEdit *note_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *submit_ = nullptr;
  QLabel *submitLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

// The sheet through showAppModalSheet: true when a lead was logged, nothing when dismissed.
QCoro::Task<std::optional<bool>> showVehicleLeadCreateSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
