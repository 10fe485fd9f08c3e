/*
 * Writes four string values per scheme under the current user's class keys, taking the key and
 * command texts from the header's functions.
 */
#include "platform/win32/app_links_win32.h"

#include "platform/app_link_schemes.h"
#include "platform/win32/windows_headers.h"

namespace tavro::win32 {
namespace {

bool setText(const std::wstring &key, const wchar_t *name, const std::wstring &text) {
  // The registry wants bytes including the terminator: "abc" gives (3 + 1) * 2 = 8.
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, text.c_str(), bytes) == ERROR_SUCCESS;
}

}  // namespace

bool RegisterAppLinkSchemes(const std::wstring &programPath) {
  bool all = true;
  for (const std::string_view scheme : kAppLinkSchemes) {
    const std::wstring key = appLinkClassKey(scheme);
    // The write stands left of `&& all`, so one failed value doesn't stop the later ones.
    all = setText(key, nullptr, L"URL:Tavrolinde link") && all;
    all = setText(key, L"URL Protocol", L"") && all;
    all = setText(key + L"\\DefaultIcon", nullptr, L"\"" + programPath + L"\",0") && all;
    all = setText(key + L"\\shell\\open\\command", nullptr, appLinkOpenCommand(programPath)) && all;
  }
  return all;
}

}  // namespace tavro::win32
