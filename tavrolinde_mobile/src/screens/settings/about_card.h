// What this program is and where it talks to: the About card of Settings (version, build, server and the
// update row) and the app card of the diagnostics page (version, platform, media waiting to upload and the
// platform's public status page).
#pragma once

#include <QString>

namespace tavro {

// "Windows", "Linux", "macOS", ... for the platform this build runs on; the same in both languages.
QString appPlatformName();

}  // namespace tavro
