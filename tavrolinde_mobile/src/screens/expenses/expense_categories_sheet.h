// The sheet in which the shop manages its own expense categories: add one, rename or delete each. Every
// change is a direct server call (nothing is queued); the rows follow the list, which is fetched again
// after each success.
#pragma once

#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Opens the sheet in the shared modal panel; completes when it closes, however it closes.
QCoro::Task<void> openExpenseCategoriesSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
