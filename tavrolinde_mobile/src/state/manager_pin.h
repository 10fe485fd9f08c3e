// The signed-in user's own manager PIN, set or changed on the server. Not retried: a PIN the server may have
// taken is asked again only by the user.
#pragma once

#include "tavrolinde_mobile/src/net/users_error.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// `currentPin` only when a PIN is already set. None without the active workspace, and nothing is sent.
QCoro::Task<std::optional<Result<bool, UsersError>>> setOwnManagerPin(ProviderContainer &container, QString pin,
                                                                      std::optional<QString> currentPin);

}  // namespace tavro
