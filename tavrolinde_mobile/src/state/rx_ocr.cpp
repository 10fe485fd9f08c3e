/*
 * Passes the reading sheet's two requests to the client from rxOcrClientProvider and hands its
 * answer back unchanged. A null client stands for no active workspace and becomes an error before
 * anything is sent.
 */
#include "tavrolinde_mobile/src/state/rx_ocr.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {
namespace {

RxOcrError noWorkspace() { return RxOcrError{RxOcrErrorKind::missingWorkspace, QStringLiteral("No active workspace")}; }

}  // namespace

QCoro::Task<Result<QList<ServerPrescriptionSummary>, RxOcrError>> readOcrPrescriptions(ProviderContainer &container) {
  const std::shared_ptr<RxOcrClient> client = container.read(rxOcrClientProvider);
  if (!client) co_return Err(noWorkspace());
  co_return co_await client->listServerPrescriptions();
}

QCoro::Task<Result<OcrResult, RxOcrError>> readPrescriptionByOcr(ProviderContainer &container, QString prescriptionId) {
  // The local shared_ptr keeps the client alive while the request is suspended.
  const std::shared_ptr<RxOcrClient> client = container.read(rxOcrClientProvider);
  if (!client) co_return Err(noWorkspace());
  co_return co_await client->run(std::move(prescriptionId));
}

}  // namespace tavro
