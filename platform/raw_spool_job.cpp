#include "platform/raw_spool_job.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace tavro {

void *SpoolerCalls::allocate(std::size_t size) { return std::calloc(size == 0 ? 1 : size, 1); }

void SpoolerCalls::release(void *memory) { std::free(memory); }

namespace {

// A block of the calls' native memory, released when the job ends by any path.
class SpoolBuffer {
 public:
  SpoolBuffer(SpoolerCalls &calls, std::size_t size) : calls_(calls), memory_(calls.allocate(size)) {}
  ~SpoolBuffer() {
    if (memory_) calls_.release(memory_);
  }
  SpoolBuffer(const SpoolBuffer &) = delete;
  SpoolBuffer &operator=(const SpoolBuffer &) = delete;

  template <class T>
  T *as() const { return static_cast<T *>(memory_); }
  explicit operator bool() const { return memory_ != nullptr; }

 private:
  SpoolerCalls &calls_;
  void *memory_;
};

// NUL-terminated UTF-16 in native memory.
bool copyWide(SpoolBuffer &buffer, std::u16string_view text) {
  if (!buffer) return false;
  std::memcpy(buffer.as<char16_t>(), text.data(), text.size() * sizeof(char16_t));
  return true;
}

}  // namespace

bool runRawSpoolJob(SpoolerCalls &calls, std::u16string_view printerName, std::u16string_view documentName,
                    const unsigned char *bytes, std::size_t size) {
  if (printerName.empty()) return false;
  if (size > std::numeric_limits<std::uint32_t>::max()) return false;
  constexpr std::u16string_view dataType = u"RAW";

  SpoolBuffer name(calls, (printerName.size() + 1) * sizeof(char16_t));
  SpoolBuffer handleSlot(calls, sizeof(void *));
  SpoolBuffer document(calls, (documentName.size() + 1) * sizeof(char16_t));
  SpoolBuffer type(calls, (dataType.size() + 1) * sizeof(char16_t));
  SpoolBuffer data(calls, size);
  SpoolBuffer writtenSlot(calls, sizeof(std::uint32_t));
  if (!copyWide(name, printerName) || !handleSlot || !copyWide(document, documentName) || !copyWide(type, dataType) ||
      !data || !writtenSlot) {
    return false;
  }
  if (size > 0) std::memcpy(data.as<unsigned char>(), bytes, size);

  bool opened = false;
  bool docStarted = false;
  bool pageStarted = false;
  void **handle = handleSlot.as<void *>();
  try {
    if (!calls.openPrinter(name.as<char16_t>(), handle)) return false;
    opened = true;
    if (calls.startDocPrinter(*handle, document.as<char16_t>(), type.as<char16_t>()) == 0) {
      opened = false;
      calls.closePrinter(*handle);
      return false;
    }
    docStarted = true;
    if (!calls.startPagePrinter(*handle)) {
      docStarted = opened = false;
      calls.endDocPrinter(*handle);
      calls.closePrinter(*handle);
      return false;
    }
    pageStarted = true;
    std::uint32_t *written = writtenSlot.as<std::uint32_t>();
    const bool wrote = calls.writePrinter(*handle, data.as<unsigned char>(), static_cast<std::uint32_t>(size), written);
    const bool ok = wrote && *written == size;
    pageStarted = false;
    calls.endPagePrinter(*handle);
    docStarted = false;
    calls.endDocPrinter(*handle);
    opened = false;
    calls.closePrinter(*handle);
    return ok;
  } catch (...) {
    // Whatever was opened is ended and closed, in order; a second failure while closing changes nothing.
    try {
      if (pageStarted) calls.endPagePrinter(*handle);
    } catch (...) {
    }
    try {
      if (docStarted) calls.endDocPrinter(*handle);
    } catch (...) {
    }
    try {
      if (opened) calls.closePrinter(*handle);
    } catch (...) {
    }
    return false;
  }
}

}  // namespace tavro
