// Receipts through a printer installed on the system (USB or otherwise): each job is one raw spooler
// document, titled with the document name, that reaches the printer byte for byte.
#pragma once

#include "platform/print_spooler.h"
#include "tavrolinde_mobile/src/hardware/printer/printer.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// A system printer as the printer settings offer it; `url` is what they store.
struct UsbPrinterCandidate {
  QString url;
  QString name;
  bool isDefault = false;
  bool isAvailable = true;

  bool operator==(const UsbPrinterCandidate &) const = default;
};

// "UsbPrinterCandidate(<name>, <url>, default=true)".
QString toString(const UsbPrinterCandidate &candidate);

// One candidate per installed printer, in the platform's order; empty when the platform cannot be asked.
QCoro::Task<QList<UsbPrinterCandidate>> listSystemPrinters(PrintSpooler &spooler = systemPrintSpooler());

class UsbThermalPrinter final : public Printer {
 public:
  explicit UsbThermalPrinter(QString documentName, PrintSpooler &spooler = systemPrintSpooler());

  const QString &documentName() const { return documentName_; }
  const std::optional<SystemPrinter> &selected() const { return selected_; }

  // Selects the installed printer whose address equals `address` exactly, else the system default; false
  // (nothing selected) when there is neither or the platform cannot be asked.
  QCoro::Task<bool> connect(QString address) override;
  QCoro::Task<void> disconnect() override;
  // False without a selected printer; an empty job is true without a spooler job.
  QCoro::Task<bool> printBytes(QByteArray job) override;

 private:
  QString documentName_;
  PrintSpooler &spooler_;
  std::optional<SystemPrinter> selected_;
};

}  // namespace tavro
