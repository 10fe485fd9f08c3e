// The courier settings page: the built-in test courier, and one card per real courier (Pathao, Steadfast,
// RedX) that loads, fails and saves on its own. Credentials are write-only: the fields start empty, the
// server's masked values are their hints, and a field left blank keeps the stored value.
#pragma once

#include "tavrolinde_mobile/src/net/courier_values.h"

#include <QList>
#include <QString>

namespace tavro {

struct CourierField {
  QString key;
  bool secret = false;
};

// The credential fields of a courier in their order; none for a courier not in the catalogue.
QList<CourierField> courierFields(const QString &courier);
// "pathao" is "Pathao", "steadfast" "Steadfast", "redx" "RedX"; another key as it stands.
QString courierDisplayName(const QString &courier);
// The failure text of a save.
QString courierSaveFailureText(const CourierConfigError &error, bool bn);

}  // namespace tavro
