// The pieces of the customer directory: a key figure, a customer's card, the quick profile sheet and the
// texts they share (money in the interface's locale, figures in its digits).
#pragma once

#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace tavro {

// The number in the interface's digits: Bengali digits in Bengali, other characters kept.
QString customersLocalizedInt(qint64 value, bool bn);
// Money in "bn_BD" or "en_BD" with the symbol; `twoDecimals` false shows decimals only when there are paisa.
QString customersMoney(qint64 minor, bool bn, bool twoDecimals = true);
// What the customer owes: the balance negated when below 0, else 0.
qint64 customerDueMinor(const Customer &customer);
// The avatar's letter: the first user-perceived character of the display name, upper-cased; "?" for none.
QString customerInitial(const Customer &customer, bool bn);
// A customer's failed load as the shared sentence of its kind.
QString customerLoadErrorText(const std::exception_ptr &error, bool bn);

// The read-only quick profile: name, phone, status badge and close; balance owed (in the danger colour past
// a positive limit), limit, address and the date the customer joined. `onClose` on the close button.
QWidget *customerProfileSheet(const Customer &customer, std::function<void()> onClose, QWidget *parent);

}  // namespace tavro
