// The courier settings page's reads and saves: one courier's stored settings to watch, and a save that reads
// them again once the server kept it.
#pragma once

#include "tavrolinde_mobile/src/net/courier_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// A courier's stored settings ("pathao", "steadfast", "redx"); none as the server has none.
const FutureProviderFamily<std::optional<CourierConfig>, QString> &storedCourierConfigProvider();

// Saves the typed credentials (a key left out keeps its stored value) and the switch; none without the
// active workspace, and nothing is sent.
QCoro::Task<std::optional<Result<CourierConfig, CourierConfigError>>> saveCourierConfig(ProviderContainer &container,
                                                                                        QString courier,
                                                                                        CourierCredentials credentials,
                                                                                        bool enabled);

}  // namespace tavro
