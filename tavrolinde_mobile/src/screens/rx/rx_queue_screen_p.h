// The widgets behind rx_queue_screen.h (RxQueueScreen), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/rx/rx_queue_screen.h"
#include "tavrolinde_mobile/src/state/prescriptions.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;

namespace tavro {

class ProviderContainer;
class Router;

class RxQueueScreen final : public QWidget {
  Q_OBJECT

 public:
  RxQueueScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Loads the queue again and waits for it; a failure stays for the body to show.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showQueue(const AsyncValue<PrescriptionsSnapshot> &value);
  QWidget *row(const Prescription &prescription, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QScrollArea *body_ = nullptr;
};

}  // namespace tavro
