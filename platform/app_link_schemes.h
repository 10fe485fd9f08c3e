// The URL schemes of the program's app links (magic sign-in and e-mail verification links): one per
// product family, and the marker the registered open command puts before the link. Standard C++ only,
// shared by the Qt side and the Win32 registration.
#pragma once

#include <array>
#include <string_view>

namespace tavro {

inline constexpr std::array<std::string_view, 3> kAppLinkSchemes = {"tavrolinde", "holvastrine", "brindexa"};

// The system starts the program as `"program" --link "<link>"`: the one argument after the marker is the
// link, whatever it holds.
inline constexpr std::string_view kAppLinkMarker = "--link";

}  // namespace tavro
