// The warning over a page when this device's binding to the active workspace is revoked (with "Pair
// again") or waits for the shop to approve it again; nothing otherwise.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;
class ViraroziColors;

class DeviceBindingBanner final : public QWidget {
 public:
  // `pairAgain` opens the pairing screen.
  DeviceBindingBanner(ProviderContainer &container, std::function<void()> pairAgain, QWidget *parent = nullptr);

 private:
  void refresh();
  QString css(const ViraroziColors &colors) const;

  ProviderContainer &container_;
  std::function<void()> pairAgain_;
  QLabel *text_;
  QPushButton *action_;
  bool revoked_ = false;
};

}  // namespace tavro
