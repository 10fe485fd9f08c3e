// Whether the program runs on a desktop platform (Windows, macOS, Linux), where the product form shows its
// save chord and lists are sized for a mouse rather than a finger.
#pragma once

class QWidget;

namespace tavro {

bool productAddShowsSaveChord(const QWidget *context);

}  // namespace tavro
