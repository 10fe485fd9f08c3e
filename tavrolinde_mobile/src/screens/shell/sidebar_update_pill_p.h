// The sidebar's pill for a desktop update that is available or downloaded: "Relaunch to update" with the
// version; a tap starts an update check. It takes no space while no update waits.
#pragma once

#include <QPushButton>

namespace tavro {

class ProviderContainer;

class SidebarUpdatePill final : public QPushButton {
  Q_OBJECT

 public:
  SidebarUpdatePill(ProviderContainer &container, bool collapsed, QWidget *parent = nullptr);

 private:
  void follow(const std::optional<QString> &version);

  ProviderContainer &container_;
  bool collapsed_;
};

}  // namespace tavro
