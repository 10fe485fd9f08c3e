// A Win32 call that only a real compile against the Windows headers refuses: DwmSetWindowAttribute takes
// the size of the value as its fourth argument. The compile check must fail on this file.
#include "platform/win32/windows_headers.h"

#include <dwmapi.h>

void setDarkTitleBar(HWND window) {
  const BOOL on = TRUE;
  DwmSetWindowAttribute(window, 20, &on);
}
