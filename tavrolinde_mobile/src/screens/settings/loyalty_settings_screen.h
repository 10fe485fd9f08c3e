// The loyalty program page: customer points on or off, the points earned per 100 spent, what one point is
// worth in paisa when redeemed and the fewest points redeemed at once.
#pragma once

#include "tavrolinde_mobile/src/state/loyalty.h"

#include <QString>

namespace tavro {

// The example under the rules: what a sale of 1,000 earns and what the least redemption is worth, each
// number worked in whole paisa and written with Bengali digits in Bengali.
QString loyaltyExampleLine(qint64 earn, qint64 paisaPerPoint, qint64 minRedeem, const QString &symbol, bool bn);
// The failure text of a save.
QString loyaltySaveFailureText(const LoyaltyError &error, bool bn);

}  // namespace tavro
