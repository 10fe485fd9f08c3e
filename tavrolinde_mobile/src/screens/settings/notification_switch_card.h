// The bordered card of a notification setting the server keeps behind one switch (the customer's receipt
// SMS, the automatic due reminders): its title and description, then a skeleton while the setting loads, a
// muted failure line with Retry, or the switch row, whose switch gives way to a progress ring while a save
// runs. The owner of the card loads, saves and tells; the card only shows.
#pragma once

#include <QString>

namespace tavro {

struct NotificationSwitchTexts {
  QString key;  // the card's name; "<key>-switch", "<key>-retry"
  QString switchKey;
  QString retryKey;
  QString title;
  QString description;
  QString rowLabel;
};

}  // namespace tavro
