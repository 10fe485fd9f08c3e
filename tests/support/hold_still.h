// Pictures for the gallery that do not depend on when they are taken.
#pragma once

class QWidget;

namespace tavro::test {

// Puts every animation under `root` (its dialogs, sheets and menus too) on a frame that does not depend on
// when the picture is taken: one that ends is ended, one that loops goes back to its first frame, and the
// layouts they moved are applied. A picture taken a set time after a sheet opened caught its slide-in, a
// spinner's turn or the sidebar's scroll wherever the machine's load had left them. Call it right before
// grabbing a window for the gallery (ScreenRig::shoot does).
void holdStill(QWidget *root);

}  // namespace tavro::test
