// The widget class of devices_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/devices_screen.h"
#include "tavrolinde_mobile/src/state/devices.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace tavro {

class Router;

class DevicesScreen final : public QWidget {
 public:
  DevicesScreen(ProviderContainer &container, QWidget *parent = nullptr);

  // Reloads the list and waits for it; a failure shows in the error state.
  QCoro::Task<void> refresh();

 private:
  void showDenied();
  void showList(const AsyncValue<ManagedDevicesPage> &value);
  QCoro::Task<void> openActions(ManagedDevice device);
  QCoro::Task<void> rename(ManagedDevice device);
  QCoro::Task<void> revoke(ManagedDevice device);
  QCoro::Task<void> approveRepair(ManagedDevice device);
  void notify(const QString &message);
  void bump();

  ProviderContainer &container_;
  bool bengali_;
  QVBoxLayout *body_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
