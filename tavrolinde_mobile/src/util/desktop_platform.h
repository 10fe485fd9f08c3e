// Whether the program runs on a desktop platform (Windows, macOS, Linux): there the product form shows its save
// chord, and lists and pickers are sized and focused for a mouse and a keyboard rather than a finger.
#pragma once

namespace tavro {

bool isDesktopPlatform();

}  // namespace tavro
