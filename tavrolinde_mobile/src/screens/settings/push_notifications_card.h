// The push card of the notifications page: whether this device receives push notifications, and the one
// action that fits: turn push on, turn it off on this device, or open the device settings. The registration
// itself lives in the push controller that starts with the program; the card reads it and calls it.
#pragma once

#include "tavrolinde_mobile/src/push/push_registration.h"

#include <QString>

namespace tavro {

enum class PushAction { none, enable, disable, openSettings };

struct PushDescription {
  QString status;
  QString explanation;
  PushAction action = PushAction::none;
  bool operator==(const PushDescription &) const = default;
};

// The status line, the explanation and the action for a registration state.
PushDescription describePushState(const PushRegistrationState &state, bool bn);

}  // namespace tavro
