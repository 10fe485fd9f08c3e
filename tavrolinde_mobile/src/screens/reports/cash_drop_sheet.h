// Cash taken out of the drawer during the open shift: recorded at once on the device with its outbox row
// (so it works offline), approved with a manager's PIN through the server, or reversed with a reason. Only
// approved, not reversed drops reduce the expected cash at close; the sheet says so for pending ones.
#pragma once

#include "tavrolinde_mobile/src/db/cash_drop_rows.h"
#include "tavrolinde_mobile/src/state/cash_drop_book.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <array>

namespace tavro {

class ProviderContainer;

// "safe", "bank", "owner", "head_office", "other", in the order the chips show them.
inline const std::array<const char *, 5> kCashDropDestinations{"safe", "bank", "owner", "head_office", "other"};

// The shown name of a destination; "Other" for any value not known.
QString cashDropDestinationLabel(const QString &value, bool bn);

// Opens the sheet over the page; true only when it was closed with "Done" after something changed.
QCoro::Task<bool> showCashDropSheet(QWidget *context, ProviderContainer &container, QString branchId, QString shiftId,
                                    QString workspaceSlug);

}  // namespace tavro
