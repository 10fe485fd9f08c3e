// The fix-all for products the server hides from the online shop because their selling price looks like the
// price of one piece of a pack: a confirmation, the conversion (state/pack_price_conversion.h) and its notice.
#pragma once

#include "tavrolinde_mobile/src/state/pack_price_conversion.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

// "3 product(s) converted" and, with skipped ones, " — 2 need manual review"; in Bengali with its digits.
QString packPriceConvertedText(qint64 converted, qint64 skipped, bool bengali);

// Asks for confirmation, converts every hidden product on the server, reports the outcome in a notice and
// loads the inventory list and the count again. Never fails; a failure is reported in the notice.
QCoro::Task<void> confirmAndConvertPackPrices(QWidget *context, ProviderContainer &container, qint64 hiddenCount,
                                              bool bengali);

}  // namespace tavro
