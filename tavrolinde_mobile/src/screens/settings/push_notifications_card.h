// The push card of the notifications page: whether this device receives push notifications, and the one
// action that fits: turn push on, turn it off on this device, or open the device settings. The registration
// itself lives in the push controller that starts with the program; the card reads it and calls it.
#pragma once

#include "tavrolinde_mobile/src/push/push_registration.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace tavro {

class ButtonSpinner;

enum class PushAction { none, enable, disable, openSettings };

struct PushDescription {
  QString status;
  QString explanation;
  PushAction action = PushAction::none;
  bool operator==(const PushDescription &) const = default;
};

// The status line, the explanation and the action for a registration state.
PushDescription describePushState(const PushRegistrationState &state, bool bn);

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
