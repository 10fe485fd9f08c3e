// The form in which an owner or admin creates or edits a promotion: its name, scope (the whole store, a
// category or brand, one product found by search), percent or fixed discount, first and last Dhaka day,
// branch and priority. It sends the wire body through the promotions management client and closes with
// true after a save, false on Cancel.
#pragma once

#include "tavrolinde_mobile/src/state/promotions.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Epoch milliseconds of 00:00:00 (or, for a last day, 23:59:59) Dhaka time on the day; Dhaka is UTC+6.
qint64 promotionDayToEpochMs(const QDate &day, bool endOfDay);
// The Dhaka calendar day of an instant.
QDate promotionDhakaDate(qint64 epochMs);
// What the discount field shows for a stored value: "12.5" and "15" for percents, "50.00" for fixed.
QString promotionDiscountInput(const QString &discountType, qint64 value);

// Opens the form in the shared modal panel; true after a save.
QCoro::Task<std::optional<bool>> openPromotionForm(QWidget *context, ProviderContainer &container, std::optional<PromotionAdmin> editing);

}  // namespace tavro
