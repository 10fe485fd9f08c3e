/*
 * Connects the program to the Windows spooler in two ways. Listing asks the spooler for its
 * printer records and copies them into the program's own structures. Printing hands a thin adapter
 * over the spooler functions to runRawSpoolJob, which decides the order of the calls.
 */
#include "platform/win32/print_spooler_win32.h"

#include "platform/raw_spool_job.h"
#include "platform/win32/windows_headers.h"

#include <winspool.h>

namespace tavro::win32 {

namespace {

// The spooler takes non-const UTF-16 pointers; the cast relies on wchar_t being 16 bits wide on
// Windows.
LPWSTR spoolerMutable(const char16_t *text) { return reinterpret_cast<LPWSTR>(const_cast<char16_t *>(text)); }

std::u16string spoolerCopy(const wchar_t *text) {
  return text ? std::u16string(reinterpret_cast<const char16_t *>(text)) : std::u16string();
}

// Holds no state: the printer handle travels through the caller as a void pointer, and each method
// turns the system's result into the interface's form.
class WinspoolCalls final : public SpoolerCalls {
 public:
  bool openPrinter(const char16_t *printerName, void **handle) override {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(spoolerMutable(printerName), &printer, nullptr)) return false;
    *handle = printer;
    return true;
  }
  std::uint32_t startDocPrinter(void *handle, const char16_t *documentName, const char16_t *dataType) override {
    DOC_INFO_1W info{};
    info.pDocName = spoolerMutable(documentName);
    info.pOutputFile = nullptr;
    info.pDatatype = spoolerMutable(dataType);
    // The 1 names the DOC_INFO_1W layout. The result is the job's number, with 0 for failure.
    return StartDocPrinterW(static_cast<HANDLE>(handle), 1, reinterpret_cast<LPBYTE>(&info));
  }
  bool startPagePrinter(void *handle) override { return StartPagePrinter(static_cast<HANDLE>(handle)) != 0; }
  bool writePrinter(void *handle, const void *bytes, std::uint32_t size, std::uint32_t *written) override {
    // Starts at 0 so that the caller gets a defined count even when the call fails.
    DWORD count = 0;
    const BOOL ok = WritePrinter(static_cast<HANDLE>(handle), const_cast<void *>(bytes), size, &count);
    *written = count;
    return ok != 0;
  }
  bool endPagePrinter(void *handle) override { return EndPagePrinter(static_cast<HANDLE>(handle)) != 0; }
  bool endDocPrinter(void *handle) override { return EndDocPrinter(static_cast<HANDLE>(handle)) != 0; }
  bool closePrinter(void *handle) override { return ClosePrinter(static_cast<HANDLE>(handle)) != 0; }
};

std::u16string defaultPrinterName() {
  DWORD size = 0;
  // The first call only reports the length in characters, terminator included; it stays 0 when
  // there is no default printer.
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  std::vector<wchar_t> name(size);
  if (!GetDefaultPrinterW(name.data(), &size)) return {};
  return spoolerCopy(name.data());
}

}  // namespace

bool ListInstalledPrinters(std::vector<InstalledPrinter> &printers) {
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0;
  DWORD returned = 0;
  // Expected to fail with no buffer, but it sets `needed` to the size in bytes.
  EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  // Holds the records and also the strings they point to, so it must outlive the loop that copies
  // them.
  std::vector<BYTE> buffer(needed == 0 ? 1 : needed);
  if (!EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) {
    if (GetLastError() != ERROR_SUCCESS || needed != 0) return false;
  }
  const std::u16string fallbackDefault = defaultPrinterName();
  const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
  // Cleared only after the query succeeded, so a false result leaves the caller's list as it was.
  printers.clear();
  for (DWORD i = 0; i < returned; ++i) {
    InstalledPrinter printer;
    printer.name = spoolerCopy(info[i].pPrinterName);
    printer.driver = spoolerCopy(info[i].pDriverName);
    printer.location = spoolerCopy(info[i].pLocation);
    printer.comment = spoolerCopy(info[i].pComment);
    printer.isDefault = (info[i].Attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0 || printer.name == fallbackDefault;
    // A printer in an error state counts as offline too, as does one the user set to work offline.
    printer.offline = (info[i].Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) != 0 ||
                      (info[i].Status & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_ERROR)) != 0;
    printers.push_back(std::move(printer));
  }
  return true;
}

bool PrintRawJob(const std::u16string &printerName, const std::u16string &documentName, const unsigned char *bytes,
                 std::size_t size) {
  WinspoolCalls calls;
  return runRawSpoolJob(calls, printerName, documentName, bytes, size);
}

}  // namespace tavro::win32
