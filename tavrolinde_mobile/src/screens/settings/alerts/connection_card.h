// The Telegram connection card of the alerts page: whether the server offers Telegram alerts and whether a
// chat is linked, the button that links one with the hint that follows it, the delivery mode of a linked
// chat and the button that unlinks it. It holds no state of its own: the page gives it everything and
// performs every request.
#pragma once

#include "tavrolinde_mobile/src/state/telegram_alerts.h"

#include <QString>

namespace tavro {

struct AlertsConnectionInputs {
  TelegramAlertsStatus status;
  QString mode = QStringLiteral("telegram");
  bool connecting = false;
  bool disconnecting = false;
  bool savingMode = false;
  bool awaitingStart = false;
  bool refreshing = false;
};

}  // namespace tavro
