// The widgets behind expiring_soon_screen.h (ExpiringSoonScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/expiring_soon_screen.h"
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class ExpiringSoonScreen final : public QWidget {
 public:
  // `router`: the one the page goes back through; none for a page shown on its own.
  explicit ExpiringSoonScreen(ProviderContainer &container, QWidget *parent = nullptr, Router *router = nullptr);

  QCoro::Task<void> refresh();
  QCoro::Task<void> dismiss(ExpiryAlertRow alert);

 private:
  void render();
  // The page of a business that keeps no expiry dates.
  void showNotApplicable();
  QWidget *buildRow(const ExpiryAlertRow &alert, QWidget *parent);

  ProviderContainer &container_;
  bool bn_ = false;
  QVBoxLayout *body_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
