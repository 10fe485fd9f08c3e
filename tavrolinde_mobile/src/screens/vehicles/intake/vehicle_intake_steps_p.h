// The views of the intake wizard's steps (all but the identity step, which has its own file) and the page
// shown once the vehicle exists. Each is built from the wizard's values and writes what the user changes
// back into them; the wizard decides what follows.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_parts_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;

class VehicleIntakeEntryStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  VehicleIntakeEntryStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent = nullptr);
};

class VehicleIntakeAcquisitionStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  VehicleIntakeAcquisitionStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent = nullptr);
};

class VehicleIntakeKycStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  VehicleIntakeKycStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent = nullptr);
  void refresh() override;

  // "NID", "Passport", "Driving license", else "Birth certificate".
  static QString idTypeLabel(const QString &type, bool bn);

 private:
  VehicleIntakeValues &values_;
  bool bn_;
  QPushButton *request_ = nullptr;
  QLineEdit *code_ = nullptr;
  QPushButton *verify_ = nullptr;
  QLabel *message_ = nullptr;
  QPushButton *dob_ = nullptr;
};

class VehicleIntakeSpecStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  VehicleIntakeSpecStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent = nullptr);
  void refresh() override;

 private:
  VehicleIntakeValues &values_;
  QPushButton *car_ = nullptr;
  QPushButton *motorbike_ = nullptr;
};

class VehicleIntakePriceStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  VehicleIntakePriceStep(ProviderContainer &container, VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn,
                         QWidget *parent = nullptr);
  // Shows or hides the private amounts for the user signed in now.
  void refresh() override;

 private:
  ProviderContainer &container_;
  QWidget *floor_ = nullptr;
  QWidget *acquisition_ = nullptr;
};

class VehicleIntakeReviewStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  // `priceText` is the price as money, or "—" when it does not read.
  VehicleIntakeReviewStep(const VehicleIntakeValues &values, const QString &priceText, bool bn, QWidget *parent = nullptr);
};

// After a successful intake: the vehicle exists, photos come next. "Go to unit" runs `goToUnit`.
class VehicleIntakePhotosNudge final : public QWidget {
  Q_OBJECT

 public:
  VehicleIntakePhotosNudge(const QString &unitId, bool bn, std::function<void()> goToUnit, QAbstractButton *back, QWidget *parent = nullptr);
};

}  // namespace tavro
