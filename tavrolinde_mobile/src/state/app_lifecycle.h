// The application's lifecycle as the catalogue's pulls see it: shown and in front, or set aside.
#pragma once

namespace tavro {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

}  // namespace tavro
