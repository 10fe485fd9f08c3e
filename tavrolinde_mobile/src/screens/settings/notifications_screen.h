// The notifications page ("/home/settings/notifications"): the messages the shop's system sends by itself.
// Push on this device, the owner's daily digest SMS (saved under the manager PIN), the customer's receipt
// SMS and the nightly due reminders. Only an owner or admin may use it; every change goes online at once and
// nothing is queued offline.
#pragma once

#include <QChar>

namespace tavro {

// The digest recipient field's rule: digits and "+", at most 32.
bool digestMsisdnKeeps(QChar c);

}  // namespace tavro
