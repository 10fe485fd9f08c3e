/*
 * Reads both settings afresh on each call through SystemParametersInfoW, and checks at compile
 * time that the header's portable numbers equal the Windows ones.
 */
#include "platform/win32/accessibility_win32.h"

#include "platform/win32/windows_headers.h"

namespace tavro::win32 {

static_assert(kSetClientAreaAnimation == SPI_SETCLIENTAREAANIMATION);
static_assert(kSetHighContrast == SPI_SETHIGHCONTRAST);

std::optional<bool> QueryClientAreaAnimation() {
  BOOL on = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) return std::nullopt;
  return on != FALSE;
}

std::optional<bool> QueryHighContrast() {
  HIGHCONTRASTW contrast{};
  // The system reads the structure's size from this field and refuses the call without it.
  contrast.cbSize = sizeof(contrast);
  if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)) return std::nullopt;
  return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace tavro::win32
