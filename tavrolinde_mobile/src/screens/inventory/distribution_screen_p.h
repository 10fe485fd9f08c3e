// The widgets behind distribution_screen.h (DistributionScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/distribution_screen.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class DistributionScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPinMaxDigits = 8;

  DistributionScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Asks the PIN and finalizes (true) or cancels (false) the draft.
  QCoro::Task<void> runPinAction(DistributionOrder order, bool finalize);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void render();
  QWidget *buildCard(const DistributionOrder &order, QWidget *parent);
  void openNew();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_;
  QWidget *body_ = nullptr;
  QVBoxLayout *bodyLayout_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
