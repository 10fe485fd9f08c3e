// The intake wizard's identity step: the dealer searches the vehicle catalogue or types a make, model and
// trim, and confirming creates the vehicle's product on the server (proposing an entry the catalogue lacks).
// The step keeps its own search, hits and typed names; a new one is made each time the step is shown, so
// they die when the step is left, and answers that come after are dropped.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_catalog_hit.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_parts_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;

class VehicleIntakeIdentityStep final : public VehicleIntakeStepView {
  Q_OBJECT

 public:
  VehicleIntakeIdentityStep(ProviderContainer &container, const VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn,
                            QWidget *parent = nullptr);
  // The form before a product is set, the confirmed product after.
  void refresh() override;

  bool isSearching() const { return searching_; }
  bool isConfirming() const { return confirming_; }

 private:
  QCoro::Task<void> search();
  QCoro::Task<void> confirm();
  void pickHit(const VehicleCatalogHit &hit);
  // A name typed by hand: the picked hit no longer stands for it.
  void editIdentity();
  void showHits();
  void refreshForm();

  ProviderContainer &container_;
  const VehicleIntakeValues &values_;
  VehicleIntakeStepHooks hooks_;
  bool bn_;

  QList<VehicleCatalogHit> hits_;
  // The text of the last search the catalog answered with nothing.
  std::optional<QString> noMatchFor_;
  bool searching_ = false;
  bool confirming_ = false;
  std::optional<QString> pickedTrimId_;
  std::optional<QString> pickedImageKey_;
  std::optional<QString> error_;

  QWidget *form_ = nullptr;
  QWidget *confirmed_ = nullptr;
  QLabel *confirmedLabel_ = nullptr;
  QLineEdit *search_ = nullptr;
  QPushButton *searchGo_ = nullptr;
  QLabel *searchGoLabel_ = nullptr;
  ButtonSpinner *searchSpinner_ = nullptr;
  QWidget *hitsBox_ = nullptr;
  QVBoxLayout *hitsColumn_ = nullptr;
  QLineEdit *make_ = nullptr;
  QLineEdit *model_ = nullptr;
  QLineEdit *trim_ = nullptr;
  QPushButton *confirm_ = nullptr;
  QLabel *confirmLabel_ = nullptr;
  ButtonSpinner *confirmSpinner_ = nullptr;
  QLabel *errorLabel_ = nullptr;
};

}  // namespace tavro
