// The form in which the owner describes a new access token before it is created: its name, what it may do
// (a ready-made choice or a pick one by one), whether it sees cost prices, whether it may change existing
// records without asking, and how long it lives. It sends nothing: it closes with the request, or with
// nothing when cancelled, and the tokens page mints.
#pragma once

#include "tavrolinde_mobile/src/state/access_tokens.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The permissions and the act flag the sheet's choices give.
struct AccessTokenGrant {
  QStringList permissions;
  bool write = false;
};

// Opens the sheet over `context`'s window; `replacing` is the token the new one takes the place of.
QCoro::Task<std::optional<AccessTokenMintRequest>> showAccessTokenMintSheet(QWidget *context, ProviderContainer &container,
                                                                            std::optional<AccessToken> replacing = std::nullopt);

}  // namespace tavro
