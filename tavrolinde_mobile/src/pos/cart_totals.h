// Cart totals, discounts and VAT. The amounts themselves are members of CartLine, Cart and Payment
// (till_models.h) and are defined with these helpers in cart_totals.cpp. Every division cuts toward zero.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QtGlobal>

namespace tavro {

// The highest VAT rate a line is taxed at, basis points.
inline constexpr qint64 kMaxVatRateBps = 1073741824;

// One VAT amount per line, in line order: the line's own rate, else the default (a negative default counts
// as 0), held between 0 and kMaxVatRateBps; line total × rate ÷ 10,000 cut to whole paisa for a line with
// a positive total and rate, else 0.
QList<qint64> computeVatLines(const QList<CartLine> &lines, qint64 defaultVatRateBps);

}  // namespace tavro
