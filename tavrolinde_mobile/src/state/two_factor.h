// The signed-in user's two-factor sign-in as the security page turns it on and off: its status, a new
// secret to enrol, enrolment confirmed with a code from the authenticator app, and turning it off. Each
// request is sent at once and answers none when no workspace is active (nothing is sent).
#pragma once

#include "tavrolinde_mobile/src/net/two_factor_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether two-factor can be asked about now: a workspace is active.
bool canAskTwoFactor(ProviderContainer &container);

QCoro::Task<std::optional<TwoFactorResult<bool>>> readTwoFactorStatus(ProviderContainer &container);
QCoro::Task<std::optional<TwoFactorResult<TwoFactorInit>>> startTwoFactorEnrolment(ProviderContainer &container);
QCoro::Task<std::optional<TwoFactorResult<void>>> confirmTwoFactorEnrolment(ProviderContainer &container, QString code,
                                                                            QString password, QString secret);
QCoro::Task<std::optional<TwoFactorResult<void>>> turnOffTwoFactor(ProviderContainer &container, QString code);

}  // namespace tavro
