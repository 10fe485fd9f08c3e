#include "platform/print_spooler.h"

#if defined(_WIN32)
#include "platform/win32/print_spooler_win32.h"
#else
#include <cups/cups.h>
#endif

namespace tavro {

namespace {

#if defined(_WIN32)

std::u16string spoolerWide(const QString &text) {
  return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
}

QString spoolerText(const std::u16string &text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class WindowsPrintSpooler final : public PrintSpooler {
 public:
  std::optional<QList<SystemPrinter>> installedPrinters() override {
    std::vector<win32::InstalledPrinter> found;
    if (!win32::ListInstalledPrinters(found)) return std::nullopt;
    QList<SystemPrinter> printers;
    for (const win32::InstalledPrinter &p : found) {
      // The spooler addresses a printer by its name; the name is its address too.
      printers.append(SystemPrinter{spoolerText(p.name), spoolerText(p.name), spoolerText(p.driver),
                                    spoolerText(p.location), spoolerText(p.comment), p.isDefault, !p.offline});
    }
    return printers;
  }

  bool printRaw(const QString &printerName, const QString &documentName, const QByteArray &bytes) override {
    return win32::PrintRawJob(spoolerWide(printerName), spoolerWide(documentName),
                              reinterpret_cast<const unsigned char *>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
  }
};

#else

QString cupsOption(const cups_dest_t &dest, const char *name) {
  return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

class CupsPrintSpooler final : public PrintSpooler {
 public:
  std::optional<QList<SystemPrinter>> installedPrinters() override {
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
      cupsFreeDests(count, dests);
      return std::nullopt;
    }
    QList<SystemPrinter> printers;
    for (int i = 0; i < count; ++i) {
      const cups_dest_t &dest = dests[i];
      if (dest.instance) continue;  // an instance is a set of options on a queue, not a printer
      SystemPrinter printer;
      printer.name = QString::fromUtf8(dest.name);
      printer.url = cupsOption(dest, "printer-uri-supported");
      if (printer.url.isEmpty()) printer.url = cupsOption(dest, "device-uri");
      printer.model = cupsOption(dest, "printer-make-and-model");
      printer.location = cupsOption(dest, "printer-location");
      printer.comment = cupsOption(dest, "printer-info");
      printer.isDefault = dest.is_default != 0;
      // IPP printer-state 5 is "stopped".
      printer.isAvailable = cupsOption(dest, "printer-state") != QLatin1String("5") &&
                            cupsOption(dest, "printer-is-accepting-jobs") != QLatin1String("false");
      printers.append(printer);
    }
    cupsFreeDests(count, dests);
    return printers;
  }

  bool printRaw(const QString &printerName, const QString &documentName, const QByteArray &bytes) override {
    if (printerName.isEmpty()) return false;
    const QByteArray name = printerName.toUtf8();
    const QByteArray title = documentName.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job == 0) return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
      return false;
    }
    const bool wrote = bytes.isEmpty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                                              static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (!wrote || !finished) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
      return false;
    }
    return true;
  }
};

#endif

}  // namespace

PrintSpooler &systemPrintSpooler() {
#if defined(_WIN32)
  static WindowsPrintSpooler spooler;
#else
  static CupsPrintSpooler spooler;
#endif
  return spooler;
}

}  // namespace tavro
