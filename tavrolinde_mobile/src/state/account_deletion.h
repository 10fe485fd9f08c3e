// The owner's request to delete the whole business account, sent under the key of its intent: a retry after an
// unknown outcome asks again under the same key and is scheduled once.
#pragma once

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/intent_key.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The server's answer; none without the active workspace, and nothing is sent.
QCoro::Task<std::optional<ApiResult>> requestBusinessAccountDeletion(ProviderContainer &container, QString password,
                                                                     IntentKey key);

}  // namespace tavro
