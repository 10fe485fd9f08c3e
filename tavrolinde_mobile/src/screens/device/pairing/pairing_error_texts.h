// What the pairing screen says when a pairing goes wrong: a refused registration (with the one button that
// helps next), a refused QR code, and the screen's own refusals. Each text stands as written in each
// language; the two are not always translations of each other.
#pragma once

#include "tavrolinde_mobile/src/state/device_pairing.h"

#include <QString>

#include <optional>

namespace tavro {

// Only `unknown` shows the failure's own message.
QString pairRegisterErrorText(bool bengali, PairRegisterErrorKind kind, const QString &message);
QString pairPayloadErrorText(bool bengali, PairPayloadError error);

// The button offered under a refused registration.
enum class PairRecoveryAction {
  checkToken,    // hides the error, keeps the token for correcting
  enterAnother,  // a fresh, focused token field in the manual form
  retry,         // the last submission again, with the inputs as they are now
};
std::optional<PairRecoveryAction> pairRecoveryActionFor(PairRegisterErrorKind kind);
QString pairRecoveryActionLabel(bool bengali, PairRecoveryAction action);
// "pair-error-check-token", "pair-error-enter-another", "pair-error-retry".
QString pairRecoveryActionKey(PairRecoveryAction action);

// The screen's own refusals.
QString pairNoWorkerUrlText(bool bengali);
QString pairInvalidSlugText(bool bengali);
QString pairTokenFormatText(bool bengali);
QString pairRegisteredNotStoredText(bool bengali);

}  // namespace tavro
