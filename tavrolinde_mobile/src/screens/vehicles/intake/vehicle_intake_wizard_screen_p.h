// The intake wizard ("/home/vehicles/intake"): one vehicle into the dealer's stock, bought from a seller
// (identity record and a phone verified by a code, sent online in one request) or recorded from existing
// stock (stored locally and queued, so it works offline). The wizard owns every value; each step's view is
// built from them. After the vehicle exists the photos nudge shows; its "Go to unit" hands the unit id back
// to the stock list (vehicleIntakeResultProvider) and closes the page.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_parts_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;

class VehicleIntakeWizardScreen final : public QWidget {
  Q_OBJECT

 public:
  // The calendar the date of birth is picked in (tests answer it themselves).
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;
  static void setDatePicker(DatePicker picker);

  VehicleIntakeWizardScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const VehicleIntakeValues &values() const { return values_; }
  QString currentStep() const { return vehicleIntakeCurrentStep(values_); }

 private:
  void showStep();
  void changed();
  void refreshChrome();
  void next();
  void back();
  void leave(std::optional<QString> unitId);
  QString reviewPriceText() const;
  std::optional<QString> role() const;
  QCoro::Task<void> requestOtp();
  QCoro::Task<void> verifyOtp();
  QCoro::Task<void> pickDob();
  QCoro::Task<void> submit();
  void submitExistingStock();
  QCoro::Task<void> submitSellerIntake();
  void showNudge();
  // Shows `words` in the wizard's language as `shown`, and keeps them to tell again after a language switch.
  using Words = std::function<QString(bool bn)>;
  void tell(std::optional<QString> &shown, Words &kept, Words words);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  VehicleIntakeValues values_;
  VehicleIntakeStepHooks hooks_;
  Words errorWords_;
  Words codeWords_;

  QWidget *wizard_ = nullptr;
  QToolButton *back_ = nullptr;
  QProgressBar *progress_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QPointer<VehicleIntakeStepView> step_;
  QLabel *error_ = nullptr;
  QPushButton *primary_ = nullptr;
  QLabel *primaryLabel_ = nullptr;
  ButtonSpinner *primarySpinner_ = nullptr;
};

}  // namespace tavro
