// The URL schemes of the program's app links (magic sign-in and e-mail verification links): one per
// product family. Standard C++ only, shared by the Qt side and the Win32 registration.
#pragma once

#include <array>
#include <string_view>

namespace tavro {

inline constexpr std::array<std::string_view, 3> kAppLinkSchemes = {"tavrolinde", "holvastrine", "brindexa"};

}  // namespace tavro
