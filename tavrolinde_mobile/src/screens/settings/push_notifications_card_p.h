// The widgets behind push_notifications_card.h (PushNotificationsCard), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/push_notifications_card.h"

#include "tavrolinde_mobile/src/push/push_registration.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace tavro {

class ButtonSpinner;

class PushNotificationsCard final : public QWidget {
  Q_OBJECT
 public:
  PushNotificationsCard(ProviderContainer &container, QWidget *parent);

 private:
  void render(const PushRegistrationState &state);
  QCoro::Task<void> enable();
  QCoro::Task<void> disable();

  ProviderContainer &container_;
  bool bn_ = false;
  bool busy_ = false;
  QLabel *status_ = nullptr;
  QLabel *explanation_ = nullptr;
  QPushButton *enable_ = nullptr;
  ButtonSpinner *enableSpinner_ = nullptr;
  QPushButton *disable_ = nullptr;
};

}  // namespace tavro
