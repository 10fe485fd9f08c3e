/*
 * Supplies the system's side of window setup: the monitor's DPI for the header's scaling rule, and
 * the icons sent to the window.
 */
#include "platform/win32/window_win32.h"

#include <shellscalingapi.h>

#include <initializer_list>
#include <utility>

namespace tavro::win32 {

WindowPlacement PlacementOnNearestMonitor(WindowPlacement logical) {
  const POINT origin{logical.left, logical.top};
  HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
  UINT dpiX = 96;
  UINT dpiY = 96;
  // Falls back to a scale of 1. At 144 DPI the scale is 1.5, so a width of 1281 becomes 1921.
  if (monitor == nullptr || FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) dpiX = 96;
  return scaledPlacement(dpiX, logical);
}

void UseProgramIcon(HWND window) {
  HINSTANCE program = GetModuleHandleW(nullptr);
  for (const auto &[which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
    const int side = GetSystemMetrics(metric);
    // LR_SHARED leaves the icon to the system, so it must not be destroyed here.
    auto icon = static_cast<HICON>(
        LoadImageW(program, MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON, side, side, LR_DEFAULTCOLOR | LR_SHARED));
    if (icon != nullptr) SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }
}

}  // namespace tavro::win32
