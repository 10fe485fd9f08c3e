// The server's review queue ("/home/rx/server"): the prescriptions held on the server, newest first, each
// opening its review page. Signed out it shows sample prescriptions under a "Mock data (offline)" banner;
// a failed load shows the error with "Retry".
#pragma once

#include "tavrolinde_mobile/src/state/prescriptions.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;

namespace tavro {

class ProviderContainer;
class Router;

// "/home/rx/server/" and the id as one encoded path segment.
QString rxServerDetailLocation(const QString &id);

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
