#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"

namespace tavro {

QCoro::Task<bool> FakePrinter::printBytes(QByteArray job) {
  // QByteArray copies on write: a caller that reuses its buffer afterwards leaves the stored job alone.
  received_.append(std::move(job));
  co_return true;
}

}  // namespace tavro
