// Win32 form of the accessibility settings: "show animations in Windows" and high-contrast mode, and the
// setting-change messages after which they are read again. Standard C++ and Windows headers only.
#pragma once

#include "platform/win32/message_numbers.h"

#include <cstdint>
#include <optional>

namespace tavro::win32 {

inline constexpr unsigned kSetClientAreaAnimation = 0x1043;       // SPI_SETCLIENTAREAANIMATION
inline constexpr unsigned kSetHighContrast = 0x0043;              // SPI_SETHIGHCONTRAST

// Whether a window message reports a change of one of the two settings (the system names the changed
// setting in wparam).
constexpr bool isAccessibilitySettingChange(unsigned message, std::uintptr_t wparam) {
  return message == kSettingChangeMessage && (wparam == kSetClientAreaAnimation || wparam == kSetHighContrast);
}

// The system's answers; nullopt when the system does not answer.
std::optional<bool> QueryClientAreaAnimation();
std::optional<bool> QueryHighContrast();

}  // namespace tavro::win32
