// Short forms of long record ids for display: "bat_9f2c4a1b-77e3" is shown as "#b77e3".
#pragma once

#include <QString>
#include <QStringView>

namespace tavro {

// The trimmed id; "—" when it is empty; "#" and the last 5 characters of the id with every "-" removed when
// it is "lot_" or "bat_" followed by at least 8 hexadecimal digits and "-".
QString friendlyBatchCode(QStringView id);

// As friendlyBatchCode for any prefix of a lower-case ASCII letter followed by lower-case letters and "_"
// ("exp_", "cash_drop_"), then "_" and the same tail.
QString friendlyRefCode(QStringView id);

}  // namespace tavro
