// Where an owner or admin sets their manager PIN for the first time or changes it: the 4 to 6 digits that
// approve voids, refunds and other manager actions. The dialog checks the entry here (digits only, the
// confirmation equal, no repeated digit or plain run) and sends it to the users service; on success the
// signed-in user has a PIN from then on.
#pragma once

#include <QString>
#include <QWidget>

namespace tavro {

struct UsersError;

// The text for a refusal of the users service, in the language of `context`.
QString managerPinErrorText(const UsersError &error, const QWidget *context);

}  // namespace tavro
