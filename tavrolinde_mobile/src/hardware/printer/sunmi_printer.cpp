#include "tavrolinde_mobile/src/hardware/printer/sunmi_printer.h"

namespace tavro {

QByteArray stripEscPosCodepage(const QByteArray &job) {
  QByteArray out;
  out.reserve(job.size());
  for (qsizetype i = 0; i < job.size(); ++i) {
    if (job[i] == '\x1b' && i + 2 < job.size() && job[i + 1] == 't') {
      i += 2;  // ESC, t and the table number
      continue;
    }
    out.append(job[i]);
  }
  return out;
}

QCoro::Task<bool> probeSunmiAvailable() { co_return false; }

SunmiBuiltInPrinter::SunmiBuiltInPrinter(std::function<bool()> isAndroid) : isAndroid_(std::move(isAndroid)) {}

QCoro::Task<bool> SunmiBuiltInPrinter::ensureBound() {
  // Only a terminal's own system offers the printer service; this build has no plugin to bind it with.
  bound_ = false;
  co_return bound_;
}

QCoro::Task<bool> SunmiBuiltInPrinter::printBytes(QByteArray) {
  // Nothing prints without the bound service, and this build can bind none.
  co_await ensureBound();
  co_return false;
}

}  // namespace tavro
