// The owner's and admin's list of the workspace's registered devices: kind, platform, last contact and
// status of each, with renaming, revoking (with the manager PIN), approving a re-pairing, and minting the
// pairing token a new device needs. Everyone else sees only that they cannot manage devices.
#pragma once

#include "tavrolinde_mobile/src/state/devices.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace tavro {

class Router;

// "Desktop POS · Windows · Dec 14, 2026 3:05 PM".
QString deviceMetaLine(const ManagedDevice &device, bool bengali);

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
