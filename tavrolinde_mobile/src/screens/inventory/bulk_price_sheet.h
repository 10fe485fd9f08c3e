// The per-product editor of the bulk price editor: one product's read-only facts (stock, weighted cost,
// margin) and its price, compare-at price, brand, category, warranty, listing and status, with the fields
// the shop's vertical may change. "Apply" stages the change in the list state; nothing is sent from here.
#pragma once

#include "tavrolinde_mobile/src/state/bulk_price_list.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

// The text of a product's failure to save, by the outcome's error code.
QString bulkPriceFailureText(const BulkPriceOutcome &outcome, bool bn);

// A price field's text for minor units: whole taka without decimals ("120"), else two decimals ("120.50").
QString bulkPriceTakaText(std::optional<qint64> minor);
// A price field's text as minor units (the number times 100, halves away from zero); none when empty,
// not a decimal number, negative, or above the price cap.
std::optional<qint64> bulkPricePaisa(const QString &text);
// margin_bps as whole percent, halves away from zero.
qint64 bulkPriceMarginPercent(qint64 marginBps);

// Opens the sheet for `row` (a dialog on wide windows, a bottom sheet otherwise) until it closes.
QCoro::Task<void> showBulkPriceSheet(QWidget *context, ProviderContainer &container, BulkPriceRow row);

}  // namespace tavro
