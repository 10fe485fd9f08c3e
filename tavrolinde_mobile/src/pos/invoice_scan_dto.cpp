#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"

namespace tavro {

InvoiceScanDetailDto InvoiceScanDetailDto::fromJson(const Json &object) {
  InvoiceScanDetailDto scan;
  scan.id = readString(object, "id").value_or(QString());
  scan.status = readString(object, "status").value_or(QStringLiteral("pending"));
  scan.raw = object;
  return scan;
}

}  // namespace tavro
