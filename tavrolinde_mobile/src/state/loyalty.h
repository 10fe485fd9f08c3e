// A customer's loyalty points and the shop's loyalty rules, as the screens read them: loaded when first
// watched, dropped when nobody watches, rebuilt when the workspace changes. Without a loyalty client (signed
// out) both fail with LoyaltyMissingWorkspaceError; a failed request fails with the client's LoyaltyError.
#pragma once

#include "tavrolinde_mobile/src/net/loyalty_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The loyalty error of a caller that finds no workspace to ask.
struct LoyaltyMissingWorkspaceError {
  QString message = QStringLiteral("No active workspace");
  // The shared "sign in again" text is chosen by this name.
  QString typeName() const { return QStringLiteral("LoyaltyMissingWorkspaceError"); }
  bool operator==(const LoyaltyMissingWorkspaceError &) const = default;
};

// One customer's points with the first 50 ledger entries, by customer id.
extern const FutureProviderFamily<LoyaltyAccount, QString> loyaltyAccountProvider;
// The shop's loyalty rules; the loyalty settings page invalidates it after a save and on retry.
extern const FutureProvider<LoyaltyProgram> loyaltyProgramProvider;

// Whether loyalty can be asked about now: a workspace is active.
bool canAskLoyalty(ProviderContainer &container);

// Read afresh, past the providers' cache (the payment sheet reads the rules and the attached customer's points
// each time it opens); none when no workspace is active (nothing is sent). The points are the server's less
// those the device's unsent sales redeem.
QCoro::Task<std::optional<Result<LoyaltyProgram, LoyaltyError>>> readLoyaltyProgramNow(ProviderContainer &container);
QCoro::Task<std::optional<Result<LoyaltyAccount, LoyaltyError>>> readLoyaltyAccountNow(ProviderContainer &container,
                                                                                        QString customerId);

// Saves the shop's loyalty rules and answers them as the server kept them; none when no workspace is active.
QCoro::Task<std::optional<Result<LoyaltyProgram, LoyaltyError>>> saveLoyaltyProgram(ProviderContainer &container,
                                                                                     LoyaltyProgram program);

}  // namespace tavro
