// Window message numbers the portable decisions need, defined here so that they compile off Windows; the
// Win32 files check them against the system's headers.
#pragma once

namespace tavro::win32 {

inline constexpr unsigned kSettingChangeMessage = 0x001A;        // WM_SETTINGCHANGE
inline constexpr unsigned kColorizationChangedMessage = 0x0320;  // WM_DWMCOLORIZATIONCOLORCHANGED

}  // namespace tavro::win32
