// The widget classes of vehicle_lead_create_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_lead_create_sheet.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

// Declared by name because this header just holds pointers to them; code that calls their methods
// includes the full headers itself.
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
  // Returns a reference into the sheet, so a caller that needs the value after a later change, or
  // after the sheet is gone, must copy it.
  const QString &leadType() const { return leadType_; }

 private:
  QComboBox *choice(const QString &key, const QStringList &values, const std::function<QString(const QString &)> &label);
  void refresh();
  void fail(const QString &message);
  void submit();

  // Kept by reference, so the container must outlive the sheet.
  ProviderContainer &container_;
  std::function<void()> onLogged_;
  bool bn_ = false;
  bool busy_ = false;
  QString leadType_ = QStringLiteral("message");
  QString source_ = QStringLiteral("walk_in");
  // Without a value the lead names no vehicle.
  std::optional<QString> unitId_;
  // The widget pointers start null, so code that could run before they are assigned must not
  // follow them.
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

}  // namespace tavro
