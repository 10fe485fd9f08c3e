// "/home/inventory/expiring-soon": the workspace's pending expiry alerts, first 50, with the days each lot
// has left and a Dismiss per alert. Online only; gadget and motor shops see that alerts do not apply.
//
// Days left are counted in Dhaka calendar days, so a lot stays "Expires today" (not "Expired") for the whole
// of its expiry day and is called expired only once the day has ended.
#pragma once

#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

struct ExpiryDaysPill {
  QString text;
  ColorToken tone = ColorToken::info;
  bool operator==(const ExpiryDaysPill &) const = default;
};

// The pill of an alert expiring at `expiry`, seen at `now`.
ExpiryDaysPill expiryDaysPill(const QDateTime &expiry, const QDateTime &now, bool bengali);

}  // namespace tavro
