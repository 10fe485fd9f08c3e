/*
 * Builds the test receipt from the same column helpers and document type as a sale receipt, so
 * that printing it exercises the ordinary rendering path.
 */
#include "tavrolinde_mobile/src/hardware/printer/printer_test_doc.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

ReceiptDoc buildPrinterTestDoc(const QString &brandName, ReceiptWidth width, const Clock &clock) {
  using namespace receipt_layout;
  const int cols = ReceiptWidthChars::cols(width);
  // One reading serves both the date and the time row, so the two cannot fall on different sides
  // of midnight.
  const QDateTime now = toDhaka(clock.nowUtc());
  const QString rule(cols, QLatin1Char('-'));
  ReceiptDoc doc;
  doc.width = width;
  // A brand name with characters beyond ASCII sends its own line out as a raster image.
  doc.lines = {center(QStringLiteral("TEST PRINT"), cols),
               center(sanitizeForEscPos(brandName) + QStringLiteral(" printer check"), cols),
               rule,
               kv(QStringLiteral("Date"), fmtDate(now), cols),
               kv(QStringLiteral("Time"), fmtTime(now), cols),
               kv(QStringLiteral("Result"), QStringLiteral("OK"), cols),
               rule,
               center(QStringLiteral("If this prints, the printer path works."), cols),
               QString()};
  return doc;
}

}  // namespace tavro
