// The shape and check digit of IMEI numbers typed or scanned at stock-in and trade-in.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavro {

// The ASCII digits of `text` alone, in order.
QString normalizeImei(QStringView text);

// Exactly fifteen ASCII digits once trimmed.
bool isImeiShaped(QStringView text);

// IMEI-shaped and passing the Luhn check over all fifteen digits: from the left, every second digit is
// doubled (less 9 when that passes 9) and the sum must be a multiple of 10.
bool isLikelyValidImei(QStringView text);

// How many of the codes look like an IMEI but fail its check digit (likely typos).
qsizetype mistypedImeiCount(const QStringList &codes);

}  // namespace tavro
