// One raw job through the Windows print spooler: one document of one page, written in a single call, the
// bytes untouched by the spooler. The steps are written against the seven spooler calls so that every
// refusal can be tested on any platform; the Win32 form (platform/win32/print_spooler_win32.cpp) supplies
// the real calls. Standard C++ only: the Windows compile check builds this file too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro {

// The spooler's wide-character entry points, as the job uses them. A handle is opaque. Calls answer the
// spooler's own success flag; the memory hooks let a test see that every buffer of a job is released.
class SpoolerCalls {
 public:
  virtual ~SpoolerCalls() = default;

  virtual bool openPrinter(const char16_t *printerName, void **handle) = 0;
  // Level 1 document record: document name, no output file, data type. Answers the job id, 0 on refusal.
  virtual std::uint32_t startDocPrinter(void *handle, const char16_t *documentName, const char16_t *dataType) = 0;
  virtual bool startPagePrinter(void *handle) = 0;
  virtual bool writePrinter(void *handle, const void *bytes, std::uint32_t size, std::uint32_t *written) = 0;
  virtual bool endPagePrinter(void *handle) = 0;
  virtual bool endDocPrinter(void *handle) = 0;
  virtual bool closePrinter(void *handle) = 0;

  // Zero-filled native memory; null when none could be had.
  virtual void *allocate(std::size_t size);
  virtual void release(void *memory);
};

// True when the spooler took every byte. An empty printer name, any refusal, a short write or an
// exception from a call answers false; the page, document and handle opened are always ended and closed,
// and every buffer is released.
bool runRawSpoolJob(SpoolerCalls &calls, std::u16string_view printerName, std::u16string_view documentName,
                    const unsigned char *bytes, std::size_t size);

}  // namespace tavro
