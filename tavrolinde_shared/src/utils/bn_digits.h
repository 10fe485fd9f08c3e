// Bengali numerals: the ASCII digits of a text written as the Bengali digits of the same value.
#pragma once

#include <QString>
#include <QStringView>

namespace tavro {

// Each ASCII digit 0–9 becomes the Bengali digit ০–৯ of the same value (U+09E6 + value); every other
// character, Bengali digits and other scripts' digits included, is kept as it is.
QString toBnDigits(QStringView text);

// The reverse: each Bengali digit ০–৯ becomes the ASCII digit of the same value; everything else is kept.
QString fromBnDigits(QStringView text);

}  // namespace tavro
