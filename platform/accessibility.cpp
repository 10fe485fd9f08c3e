#include "platform/accessibility.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavro {

AccessibilitySettings SystemAccessibility::read() const {
  AccessibilitySettings settings;
#ifdef _WIN32
  BOOL animations = TRUE;
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) settings.reducedMotion = !animations;
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)) {
    settings.highContrast = (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  }
#endif
  return settings;
}

void publishAccessibility(const Accessibility &source) {
  const AccessibilitySettings settings = source.read();
  AccessibilityFlags::instance().set(settings.reducedMotion, settings.highContrast);
}

}  // namespace tavro
