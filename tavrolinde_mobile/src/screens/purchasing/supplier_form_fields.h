// The nine fields both supplier forms show (name, contact, phone, e-mail, address, payment terms, credit
// limit, opening balance, notes), the conversions from their texts to what a save records, and the name a
// supplier goes by in headings.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QString>

#include <optional>

namespace tavro {

// The trimmed name; a blank name gives "Unnamed supplier #" and the id without "-", cut to its last five
// characters.
QString supplierDisplayName(const QString &id, const QString &name, bool bengali);

// The edit screen's credit limit: commas and white space dropped, blank is 0, a value not above 0 is 0,
// any other read exactly from its digits with more than two decimals rounded half away from zero. A text
// that is no number, or one above 10¹² paisa, gives none: it must never replace a stored limit.
std::optional<qint64> supplierEditCreditLimitPaisa(const QString &text);

// Paisa as taka with exactly two decimals: 150000 → "1500.00", -2500 → "-25.00".
QString supplierTakaText(qint64 minor);

}  // namespace tavro
