// The widgets behind tenant_toggle_cards.h (TenantToggleCard), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/tenant_toggle_cards.h"

#include <QCheckBox>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class TenantToggleCard final : public QWidget {
  Q_OBJECT

 public:
  TenantToggleCard(ProviderContainer &container, TenantToggle toggle, QWidget *parent = nullptr);

  // From the shown value to the wanted one: a confirmation when switching on, the PIN, then the write.
  QCoro::Task<void> toggle(bool current, bool wanted);

  bool isBusy() const { return busy_; }
  // The value the settings give now: off while they load, after a failed load and when the field is absent.
  bool serverValue() const;
  QCheckBox *switchControl() const { return switch_; }

 private:
  void rebuild();
  bool shown() const;

  ProviderContainer &container_;
  TenantToggle toggle_;
  bool busy_ = false;
  QVBoxLayout *column_;
  QPointer<QCheckBox> switch_;
};

}  // namespace tavro
