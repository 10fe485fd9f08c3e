// Win32 form of app-link registration: each scheme of kAppLinkSchemes opens this program for the current
// user (HKEY_CURRENT_USER\Software\Classes), which receives the link as the argument after the marker.
// The key and command texts are plain functions (tested on every platform). Standard C++ and Windows
// headers only.
#pragma once

#include "platform/app_link_schemes.h"

#include <string>
#include <string_view>

namespace tavro::win32 {

// "Software\Classes\<scheme>", the class key of a scheme under HKEY_CURRENT_USER.
inline std::wstring appLinkClassKey(std::string_view scheme) {
  return L"Software\\Classes\\" + std::wstring(scheme.begin(), scheme.end());
}

// The open command: the program path and the link, each quoted (the path may hold blanks), the link after
// the fixed marker, so that the program reads it as a link and nothing else whatever it holds.
inline std::wstring appLinkOpenCommand(std::wstring_view programPath) {
  return L"\"" + std::wstring(programPath) + L"\" " + std::wstring(kAppLinkMarker.begin(), kAppLinkMarker.end()) +
         L" \"%1\"";
}

// Registers every scheme for `programPath`. False when one of the keys could not be written.
bool RegisterAppLinkSchemes(const std::wstring &programPath);

}  // namespace tavro::win32
