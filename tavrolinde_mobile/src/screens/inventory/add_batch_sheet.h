// The sheet that receives one new lot of a product straight into stock. This version has no add-batch form
// yet: the sheet opens as it will (a draggable sheet at 85 % of the height, between 50 % and 95 %; a dialog on
// wide windows) and holds the stand-in of a page not available here.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

inline constexpr qreal kAddBatchSheetInitialSize = 0.85;
inline constexpr qreal kAddBatchSheetMinSize = 0.5;
inline constexpr qreal kAddBatchSheetMaxSize = 0.95;

// True after a created batch; none when the sheet was closed otherwise.
QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, Product product);

}  // namespace tavro
