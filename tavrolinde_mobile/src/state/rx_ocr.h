// Reading a prescription held on the server with the AI reader, as the reading sheet asks for it: the
// prescriptions it can pick from and one reading, each sent at once. Without a workspace each answers the
// missing-workspace error and sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/rx_ocr_client.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

QCoro::Task<Result<QList<ServerPrescriptionSummary>, RxOcrError>> readOcrPrescriptions(ProviderContainer &container);
QCoro::Task<Result<OcrResult, RxOcrError>> readPrescriptionByOcr(ProviderContainer &container, QString prescriptionId);

}  // namespace tavro
