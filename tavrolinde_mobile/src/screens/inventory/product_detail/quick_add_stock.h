// A one-line stock entry of a product: "Add stock" opens a quantity field, and confirming creates a new lot on
// the server with a generated lot reference, no expiry and no cost, mirrored into the device's batches.
//
// The entry's client request id is made when it opens and kept until it succeeds or is cancelled, so a
// confirm after a time-out (whose lot the server may already have made) names the same request and cannot
// book the stock twice.
#pragma once

#include <QString>

namespace tavro {

// "OPEN-", the local date of `nowMillis` as yyyyMMdd, "-" and four upper-case hexadecimal characters taken
// from a new random identifier.
QString quickStockLotRef(qint64 nowMillis);

}  // namespace tavro
