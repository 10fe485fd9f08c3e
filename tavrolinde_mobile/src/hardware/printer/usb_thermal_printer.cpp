#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"

namespace tavro {

QString toString(const UsbPrinterCandidate &candidate) {
  return QStringLiteral("UsbPrinterCandidate(%1, %2, default=%3)")
      .arg(candidate.name, candidate.url, candidate.isDefault ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<QList<UsbPrinterCandidate>> listSystemPrinters(PrintSpooler &spooler) {
  QList<UsbPrinterCandidate> candidates;
  try {
    const std::optional<QList<SystemPrinter>> printers = spooler.installedPrinters();
    if (printers) {
      for (const SystemPrinter &printer : *printers) {
        candidates.append(UsbPrinterCandidate{printer.url, printer.name, printer.isDefault, printer.isAvailable});
      }
    }
  } catch (...) {
    candidates.clear();
  }
  co_return candidates;
}

UsbThermalPrinter::UsbThermalPrinter(QString documentName, PrintSpooler &spooler)
    : documentName_(std::move(documentName)), spooler_(spooler) {}

QCoro::Task<bool> UsbThermalPrinter::connect(QString address) {
  selected_.reset();
  try {
    const std::optional<QList<SystemPrinter>> printers = spooler_.installedPrinters();
    if (!printers) co_return false;
    for (const SystemPrinter &printer : *printers) {
      if (printer.url == address) {
        selected_ = printer;
        co_return true;
      }
    }
    for (const SystemPrinter &printer : *printers) {
      if (printer.isDefault) {
        selected_ = printer;
        co_return true;
      }
    }
  } catch (...) {
    selected_.reset();
  }
  co_return false;
}

QCoro::Task<void> UsbThermalPrinter::disconnect() {
  selected_.reset();
  co_return;
}

QCoro::Task<bool> UsbThermalPrinter::printBytes(QByteArray job) {
  if (!selected_) co_return false;
  if (job.isEmpty()) co_return true;
  try {
    co_return spooler_.printRaw(selected_->name, documentName_, job);
  } catch (...) {
    co_return false;
  }
}

}  // namespace tavro
