/*
 * Reads the shift history through the client the container holds at the moment of the call, a null
 * client meaning that there is nobody to ask.
 */
#include "tavrolinde_mobile/src/state/shift_history.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canReadShiftHistory(ProviderContainer &container) { return container.read(shiftsClientProvider) != nullptr; }

QCoro::Task<std::optional<ShiftResult<ShiftHistoryPage>>> readShiftHistoryPage(ProviderContainer &container,
                                                                               std::optional<QString> cursor) {
  // This local pointer keeps the client alive through the await.
  const std::shared_ptr<ShiftsClient> client = container.read(shiftsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->history(std::move(cursor));
}

}  // namespace tavro
