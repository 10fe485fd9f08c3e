/*
 * Reads the user's app theme from the registry, lets the header's functions decide, and passes the
 * result to the window manager.
 */
#include "platform/win32/title_bar_theme_win32.h"

#include <dwmapi.h>

namespace tavro::win32 {

static_assert(kSettingChangeMessage == WM_SETTINGCHANGE);
static_assert(kColorizationChangedMessage == WM_DWMCOLORIZATIONCOLORCHANGED);
static_assert(kRegistryDword == REG_DWORD);

void ApplyTitleBarTheme(HWND window) {
  DWORD value = 0;
  DWORD type = 0;
  // In and out: the buffer's size going in, the bytes stored coming out.
  DWORD size = sizeof(value);
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue, RRF_RT_REG_DWORD, &type, &value, &size);
  const TitleBarTheme theme = titleBarThemeFromRegistry(status == ERROR_SUCCESS, type, value);
  if (theme == TitleBarTheme::Unchanged) return;
  setImmersiveDarkMode(
      [window](unsigned attribute, bool dark) {
        const BOOL on = dark ? TRUE : FALSE;
        // A refused attribute returns false here, which makes setImmersiveDarkMode try the older
        // number.
        return SUCCEEDED(DwmSetWindowAttribute(window, attribute, &on, sizeof(on)));
      },
      theme == TitleBarTheme::Dark);
}

}  // namespace tavro::win32
