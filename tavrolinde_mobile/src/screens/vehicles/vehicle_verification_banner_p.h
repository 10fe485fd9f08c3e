// The dealer verification notice at the top of the motors screens: while the marketplace is on and the
// dealership is not verified, a warning box that says whether the papers are under review, were rejected
// (with the reviewer's reason) or still have to be sent, and opens the verification page when tapped.
// Hidden outside the motors vertical, with the marketplace off, while the status loads, when verified,
// when nothing was submitted and when the status cannot be read. The status is read once, when the
// settings first say the marketplace is on.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class Router;

class VehicleVerificationBanner final : public QWidget {
  Q_OBJECT

 public:
  VehicleVerificationBanner(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  bool isLoading() const { return loading_; }
  const QString &status() const { return status_; }

 private:
  // The status is read once, as soon as the workspace is motors, the marketplace is on and a client exists.
  void loadOnce();
  QCoro::Task<void> load();
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool asked_ = false;
  bool loading_ = true;
  QString status_ = QStringLiteral("none");
  std::optional<QString> reason_;
  QWidget *box_ = nullptr;
};

}  // namespace tavro
