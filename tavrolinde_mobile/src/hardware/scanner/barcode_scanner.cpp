/*
 * The coroutine never suspends and leaves its widget argument unnamed and untouched.
 */
#include "tavrolinde_mobile/src/hardware/scanner/barcode_scanner.h"

namespace tavro {

QCoro::Task<std::optional<ScanOutcome>> scanBarcode(QWidget *) {
  std::optional<ScanOutcome> outcome{ScanUnsupported{}};
  co_return outcome;
}

}  // namespace tavro
