#include "tavrolinde_mobile/src/hardware/printer/printer.h"

namespace tavro {

QCoro::Task<bool> Printer::connect(QString) { co_return true; }

QCoro::Task<void> Printer::disconnect() { co_return; }

}  // namespace tavro
