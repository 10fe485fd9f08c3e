// The strip over the counter when this device's sync binding to the active workspace is revoked (with "Pair
// again") or waits for approval in admin; it takes no space otherwise. Another workspace's binding says
// nothing here.
#pragma once

#include <QWidget>

#include <functional>

namespace tavro {

class BannerStrip;
class ProviderContainer;

class DeviceBindingBanner final : public QWidget {
  Q_OBJECT

 public:
  // `pairAgain` opens the pairing screen.
  DeviceBindingBanner(ProviderContainer &container, std::function<void()> pairAgain, QWidget *parent = nullptr);

 private:
  void refresh();

  ProviderContainer &container_;
  std::function<void()> pairAgain_;
};

}  // namespace tavro
