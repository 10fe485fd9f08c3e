// The main window's placement and icon on Windows. The placement rule is a plain function (tested on every
// platform); the rest is the Win32 form. Standard C++ and Windows headers only.
#pragma once

namespace tavro::win32 {

struct WindowPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr bool operator==(const WindowPlacement &) const = default;
};

// Logical pixels (96 DPI = 100 %) scaled by the monitor's DPI, each truncated towards zero.
constexpr WindowPlacement scaledPlacement(unsigned dpi, WindowPlacement logical) {
  const double scale = dpi / 96.0;
  return {static_cast<int>(logical.left * scale), static_cast<int>(logical.top * scale),
          static_cast<int>(logical.width * scale), static_cast<int>(logical.height * scale)};
}

inline constexpr int kProgramIconResource = 101;

}  // namespace tavro::win32

#if defined(_WIN32)
#include "platform/win32/windows_headers.h"

namespace tavro::win32 {

// The placement in device pixels for the monitor nearest to the logical origin (96 DPI when the system
// cannot tell).
WindowPlacement PlacementOnNearestMonitor(WindowPlacement logical);

// Gives the window the program's icon resource, large and small.
void UseProgramIcon(HWND window);

}  // namespace tavro::win32
#endif
