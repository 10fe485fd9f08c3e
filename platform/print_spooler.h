// The system's printers and raw print jobs: the CUPS scheduler here, the Windows print spooler on
// Windows. A raw job reaches the printer as it is (ESC/POS bytes, not rendered). Calls block the calling
// thread for the length of the job.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// One installed printer as the platform reports it.
struct SystemPrinter {
  QString url;  // the platform's address of the printer (CUPS: the queue's URI)
  QString name; // what the spooler opens the printer by (CUPS: the queue name)
  QString model;
  QString location;
  QString comment;
  bool isDefault = false;
  bool isAvailable = true;  // false when the platform reports it offline (stopped or refusing jobs)

  bool operator==(const SystemPrinter &) const = default;
};

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;

  // In the platform's order; none when the platform call failed.
  virtual std::optional<QList<SystemPrinter>> installedPrinters() = 0;
  // One raw job titled `documentName`; true when the spooler took every byte.
  virtual bool printRaw(const QString &printerName, const QString &documentName, const QByteArray &bytes) = 0;
};

// CUPS (the server libcups finds: CUPS_SERVER, client.conf, else the local scheduler) or the Windows
// spooler.
PrintSpooler &systemPrintSpooler();

}  // namespace tavro
