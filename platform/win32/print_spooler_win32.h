// The Windows print spooler: the installed printers and one raw job (platform/raw_spool_job.h holds the
// job's steps). Standard C++ and Windows headers only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavro::win32 {

struct InstalledPrinter {
  std::u16string name;
  std::u16string driver;
  std::u16string location;
  std::u16string comment;
  bool isDefault = false;
  bool offline = false;
};

// Local and connected printers in the spooler's order; false when the spooler cannot be asked.
bool ListInstalledPrinters(std::vector<InstalledPrinter> &printers);

// One raw document of one page on `printerName`, titled `documentName`.
bool PrintRawJob(const std::u16string &printerName, const std::u16string &documentName, const unsigned char *bytes,
                 std::size_t size);

}  // namespace tavro::win32
