// Taka amounts as staff type them, read exactly into whole paisa.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

// The largest amount a typed field takes: 10^12 paisa.
inline constexpr qint64 kTakaAmountCapPaisa = 1'000'000'000'000;

// A taka amount typed by a user, in whole paisa: every "," removed, trimmed, read exactly as a decimal
// number (sign, point and exponent allowed) and rounded half away from zero to paisa, so "12.345" gives
// 1235 and "0.005" gives 1. Blank, unreadable, negative and over-cap texts (above 10^12 paisa) give none;
// zero is a valid amount.
std::optional<qint64> paisaOf(QStringView text);

}  // namespace tavro
