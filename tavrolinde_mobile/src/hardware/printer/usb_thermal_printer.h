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

// Whether a printer with this address is installed now; none when the platform cannot be asked.
QCoro::Task<std::optional<bool>> systemPrinterInstalled(QString url, PrintSpooler &spooler = systemPrintSpooler());

class UsbThermalPrinter final : public Printer {
 public:
  explicit UsbThermalPrinter(QString documentName, PrintSpooler &spooler = systemPrintSpooler());

  const QString &documentName() const { return documentName_; }
  const std::optional<SystemPrinter> &selected() const { return selected_; }

  // Selects the installed printer whose address equals `address` exactly. The system default is taken
  // only while no printer was ever chosen (an empty address): a chosen printer that is gone selects
  // nothing, so receipts never go as raw bytes to whatever office printer is the default. False (nothing
  // selected) when there is no such printer or the platform cannot be asked.
  QCoro::Task<bool> connect(QString address) override;
  // Forgets the selection and the address asked for.
  QCoro::Task<void> disconnect() override;
  // False without a selected printer; an empty job is true without a spooler job. The queue is looked at
  // as the system reports it at the moment of the job: a queue that is stopped or not taking jobs, or that
  // is gone, is not printed to (lastRefusal says which), since a job held by a stopped queue comes out
  // later beside the one the cashier printed again. A chosen printer that was missing is looked for
  // again at each job.
  QCoro::Task<bool> printBytes(QByteArray job) override;
  std::optional<PrintRefusal> lastRefusal() const override { return refusal_; }

 private:
  QString documentName_;
  PrintSpooler &spooler_;
  QString address_;
  std::optional<SystemPrinter> selected_;
  std::optional<PrintRefusal> refusal_;
};

}  // namespace tavro
