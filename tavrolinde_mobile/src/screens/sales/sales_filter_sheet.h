// The sheet in which the sales list's status, payment method, cashier and custom days are chosen. It is
// given the current filter and the loaded sales (for the cashier list) and answers a new filter on Apply;
// it loads nothing and changes no shared state.
//
// Days are shop days: a picked day stands for its Dhaka midnight, and the end bound is the midnight after
// the last day picked, whatever zone the machine is set to.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// The Dhaka day a start bound falls on, and the last day an (exclusive) end bound includes.
QDate salesFilterStartDay(qint64 fromSeconds);
QDate salesFilterEndDay(qint64 toSeconds);
// The Dhaka midnight starting `day`, and the one after it, in seconds since the epoch.
qint64 salesFilterStartBound(QDate day);
qint64 salesFilterEndBound(QDate day);
// One entry per cashier of the loaded sales (its first sale's name, else the id), sorted by the text in
// lower case.
QList<QPair<QString, QString>> salesFilterCashiers(const QList<Sale> &sales);

// Through the kit's modal sheet; none when dismissed.
QCoro::Task<std::optional<SalesFilter>> openSalesFilterSheet(QWidget *context, SalesFilter filter, QList<Sale> loadedSales,
                                                             const Clock &clock);

}  // namespace tavro
