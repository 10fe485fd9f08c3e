/*
 * Lists the system's printers, remembers one of them and sends it raw jobs through the spooler.
 * connect() picks a printer by address, and printBytes() repeats that search when nothing is
 * selected, then reads the queue's current state before sending. Spooler exceptions are caught and
 * become an empty list, none or false.
 */
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"

#include <algorithm>

namespace tavro {

QString toString(const UsbPrinterCandidate &candidate) {
  // Both texts go in with one arg() call, so a printer name containing "%2" is not taken for a
  // placeholder.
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

QCoro::Task<std::optional<bool>> systemPrinterInstalled(QString url, PrintSpooler &spooler) {
  try {
    const std::optional<QList<SystemPrinter>> printers = spooler.installedPrinters();
    if (!printers) co_return std::nullopt;
    co_return std::any_of(printers->begin(), printers->end(), [&](const SystemPrinter &printer) { return printer.url == url; });
  } catch (...) {
    // None keeps a failed query apart from false, which means the list was read and the address
    // was not in it.
    co_return std::nullopt;
  }
}

UsbThermalPrinter::UsbThermalPrinter(QString documentName, PrintSpooler &spooler)
    : documentName_(std::move(documentName)), spooler_(spooler) {}

QCoro::Task<bool> UsbThermalPrinter::connect(QString address) {
  selected_.reset();
  refusal_.reset();
  // The address is stored before the search, so it survives a failed attempt and printBytes() can
  // try it again.
  address_ = address;
  try {
    const std::optional<QList<SystemPrinter>> printers = spooler_.installedPrinters();
    if (!printers) co_return false;
    for (const SystemPrinter &printer : *printers) {
      if (printer.url == address) {
        selected_ = printer;
        co_return true;
      }
    }
    if (!address.isEmpty()) {
      // Returning here keeps a chosen but missing printer from falling through to the system
      // default below.
      refusal_ = PrintRefusal::queueMissing;
      co_return false;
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
  refusal_.reset();
  address_.clear();
  co_return;
}

QCoro::Task<bool> UsbThermalPrinter::printBytes(QByteArray job) {
  // Clearing first keeps an earlier job's refusal from being reported for this one; the reconnect
  // may set it anew.
  refusal_.reset();
  // The chosen printer may have come back (reinstalled under its old name) since it was missed.
  if (!selected_ && !address_.isEmpty()) (void)co_await connect(address_);
  if (!selected_) co_return false;
  if (job.isEmpty()) co_return true;
  try {
    if (const std::optional<QList<SystemPrinter>> printers = spooler_.installedPrinters()) {
      // The selection holds the state from connect time, so availability is read from the fresh
      // entry, found by queue name.
      const auto now = std::find_if(printers->begin(), printers->end(),
                                    [this](const SystemPrinter &printer) { return printer.name == selected_->name; });
      if (now == printers->end()) {
        refusal_ = PrintRefusal::queueMissing;
        co_return false;
      }
      if (!now->isAvailable) {
        refusal_ = PrintRefusal::queueOffline;
        co_return false;
      }
    }
    // This is also reached when the platform gives no printer list: the state is then unknown and
    // the job is still tried.
    co_return spooler_.printRaw(selected_->name, documentName_, job);
  } catch (...) {
    co_return false;
  }
}

}  // namespace tavro
