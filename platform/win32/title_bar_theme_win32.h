// The title bar follows the user's light or dark app theme. The decisions are plain functions (tested on
// every platform); ApplyTitleBarTheme is the Win32 form. Standard C++ and Windows headers only.
#pragma once

#include "platform/win32/message_numbers.h"

#include <string_view>

namespace tavro::win32 {

enum class TitleBarTheme { Dark, Light, Unchanged };

// Where Windows keeps the app theme, under HKEY_CURRENT_USER; 0 means apps use the dark theme.
inline constexpr const wchar_t *kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const wchar_t *kAppsUseLightThemeValue = L"AppsUseLightTheme";
inline constexpr unsigned long kRegistryDword = 4;  // REG_DWORD

// The window attribute of the dark title bar, and its number on Windows 10 builds before 20H1, which
// refuse 20.
inline constexpr unsigned kImmersiveDarkModeAttribute = 20;
inline constexpr unsigned kImmersiveDarkModeAttributeBefore20H1 = 19;

inline constexpr std::wstring_view kImmersiveColorSetArea = L"ImmersiveColorSet";

// The theme a registry read asks for: nothing read, or a value that is not a 32-bit number, changes nothing.
constexpr TitleBarTheme titleBarThemeFromRegistry(bool read, unsigned long type, unsigned long value) {
  if (!read || type != kRegistryDword) return TitleBarTheme::Unchanged;
  return value == 0 ? TitleBarTheme::Dark : TitleBarTheme::Light;
}

// Whether a window message means the theme may have changed: a switch between light and dark arrives as a
// setting change of the area "ImmersiveColorSet" (`area` is the message's lparam text, possibly null), a
// new accent colour as the colourisation message.
constexpr bool reappliesTitleBarTheme(unsigned message, const wchar_t *area) {
  if (message == kColorizationChangedMessage) return true;
  return message == kSettingChangeMessage && area != nullptr && std::wstring_view(area) == kImmersiveColorSetArea;
}

// Sets the dark-mode attribute through `setAttribute(attribute, dark) -> bool`: 20 first, 19 only when 20
// is refused. True when one of them was taken.
template <typename SetAttribute>
bool setImmersiveDarkMode(SetAttribute &&setAttribute, bool dark) {
  if (setAttribute(kImmersiveDarkModeAttribute, dark)) return true;
  return setAttribute(kImmersiveDarkModeAttributeBefore20H1, dark);
}

}  // namespace tavro::win32

#if defined(_WIN32)
#include "platform/win32/windows_headers.h"

namespace tavro::win32 {

// Reads "AppsUseLightTheme" and sets the window's title bar dark or light; changes nothing when the value
// cannot be read.
void ApplyTitleBarTheme(HWND window);

}  // namespace tavro::win32
#endif
