// The workspace's shifts as the history page reads them from the server, page by page (newest first, as the
// server orders them). Nothing is sent while no workspace is active.
#pragma once

#include "tavrolinde_mobile/src/net/shifts_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether the history can be asked for now: a workspace is active.
bool canReadShiftHistory(ProviderContainer &container);

// The page after `cursor`, the first without one; none when no workspace is active. A fault of the answer is
// thrown as the client throws it.
QCoro::Task<std::optional<ShiftResult<ShiftHistoryPage>>> readShiftHistoryPage(ProviderContainer &container,
                                                                               std::optional<QString> cursor = std::nullopt);

}  // namespace tavro
