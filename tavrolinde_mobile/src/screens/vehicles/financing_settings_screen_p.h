// The dealership's financing offer ("/home/vehicles/settings"): whether the dealer arranges financing (the
// EMI badge of listed units on Zephorn) and the free-text list of its banks, saved online under the signed-in
// user's own manager PIN; nothing is queued offline. Carries the verification banner and a link to the
// verification page.
#pragma once

#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;
class Router;

class VehicleFinancingSettingsScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBanksMaxLength = 500;

  VehicleFinancingSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  bool isSaving() const { return saving_; }
  bool savedValue() const { return saved_; }

 private:
  void showSettings(const AsyncValue<std::optional<TenantSettings>> &settings);
  void replaceBody(QWidget *body);
  QWidget *editor();
  void refreshControls();
  QCoro::Task<void> save();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  bool hydrated_ = false;
  bool switchOn_ = false;
  bool saved_ = false;
  bool saving_ = false;
  QString banks_;
  QWidget *body_ = nullptr;
  QPointer<QWidget> banner_;
  QCheckBox *toggle_ = nullptr;
  QLineEdit *banksField_ = nullptr;
  QLabel *counter_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QLabel *saveLabel_ = nullptr;
  ButtonSpinner *saveSpinner_ = nullptr;
};

}  // namespace tavro
