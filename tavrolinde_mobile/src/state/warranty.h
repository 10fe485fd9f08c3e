// Warranty and repair claims as their pages read and change them, each request sent at once (nothing is
// queued): the claims of a status with the count per status, one claim with its timeline, the lookup of a
// sold device, opening a claim, moving it to another status and correcting its intake identifiers. Each
// answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/warranty_client.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether claims can be asked for now: a workspace is active.
bool canAskWarranty(ProviderContainer &container);

struct WarrantyClaimsRead {
  Result<WarrantySummaryDto, WarrantyError> summary;
  Result<QList<WarrantyClaimDto>, WarrantyError> claims;
};

// The first claims of `status` (all of them without one) and the count per status, both asked before either
// answer is awaited.
QCoro::Task<std::optional<WarrantyClaimsRead>> readWarrantyClaims(ProviderContainer &container, std::optional<QString> status);
QCoro::Task<std::optional<Result<WarrantyClaimDetailDto, WarrantyError>>> readWarrantyClaim(ProviderContainer &container,
                                                                                            QString claimId);
QCoro::Task<std::optional<Result<WarrantyLookupDto, WarrantyError>>> lookUpWarrantyDevice(ProviderContainer &container,
                                                                                          std::optional<QString> imei,
                                                                                          std::optional<QString> serial);
// A claim sent again unchanged after its answer was lost is opened once.
QCoro::Task<std::optional<Result<WarrantyCreateResultDto, WarrantyError>>> openWarrantyClaim(ProviderContainer &container,
                                                                                             WarrantyCreateInput input);
QCoro::Task<std::optional<Result<void, WarrantyError>>> moveWarrantyClaim(ProviderContainer &container, QString claimId,
                                                                          WarrantyTransitionInput input);
// Under the PIN of the manager `managerUserId`, sent as its attestation hash (the input's hash and manager
// are set here).
QCoro::Task<std::optional<Result<void, WarrantyError>>> correctWarrantyClaim(ProviderContainer &container, QString claimId,
                                                                             WarrantyCorrectInput input, QString managerUserId,
                                                                             QString pin);

}  // namespace tavro
