// The IMEI checker's requests as its page and wallet card send them, each at once: a paid check, one check
// order, starting a wallet top-up and one top-up. Each answers none when no workspace is active, and then
// sends nothing. The caller keeps an intent key across its retries, so a check or a top-up whose answer was
// lost and is asked again is made once.
#pragma once

#include "tavrolinde_mobile/src/net/imei_checker_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether the checker can be asked now: a workspace is active.
bool canAskImeiChecker(ProviderContainer &container);
QCoro::Task<std::optional<Result<ImeiCheckoutResult, ImeiCheckerError>>> checkOutImeiCheck(ProviderContainer &container, QString imei,
                                                                                          qint64 serviceId);
QCoro::Task<std::optional<Result<ImeiCheckOrderDetail, ImeiCheckerError>>> readImeiCheckOrder(ProviderContainer &container,
                                                                                             QString orderId);
QCoro::Task<std::optional<Result<ImeiWalletTopupStart, ImeiCheckerError>>> startImeiWalletTopup(ProviderContainer &container,
                                                                                               qint64 amountMinor);
QCoro::Task<std::optional<Result<ImeiWalletTopupDetail, ImeiCheckerError>>> readImeiWalletTopup(ProviderContainer &container,
                                                                                               QString topupId);

}  // namespace tavro
