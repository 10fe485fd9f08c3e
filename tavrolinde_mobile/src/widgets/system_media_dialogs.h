// The system's file, save and print dialogs behind the hardware's MediaDialogs. The composition root hands
// makeSystemMediaDialogs to the hardware (setSystemMediaDialogsMaker), whose mediaDialogsProvider gives them.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"

#include <memory>

namespace tavro {

// QFileDialog and QPrintDialog; a chosen printer is a high-resolution QPrinter that keeps the page's margins.
std::shared_ptr<MediaDialogs> makeSystemMediaDialogs();

}  // namespace tavro
