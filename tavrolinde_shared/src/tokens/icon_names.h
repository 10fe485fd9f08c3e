// The bundled icons by meaning, so that every screen shows the same glyph for the same idea. Each value is
// a file of tavrolinde_shared/resources/icons/ without ".svg"; pass it to themedIcon.
#pragma once

namespace tavro::icons {

// The identifier carries the idea and the string the glyph, so a different picture for an idea
// means changing one line here. The compiler does not check that the string has a file behind it.
inline constexpr const char *search = "search";
inline constexpr const char *close = "x-lg";             // cross: close, clear a value
inline constexpr const char *check = "check-lg";
inline constexpr const char *add = "plus-lg";
inline constexpr const char *back = "arrow-left";
inline constexpr const char *forward = "arrow-right";
// These two chevrons are named for what they do, the next two only for their direction.
inline constexpr const char *expandDown = "chevron-down";
inline constexpr const char *expandUp = "chevron-up";
inline constexpr const char *chevronRight = "chevron-right";
inline constexpr const char *chevronLeft = "chevron-left";
inline constexpr const char *retry = "arrow-clockwise";
inline constexpr const char *edit = "pencil";
// Meant for removing an item; clearing a value uses close.
inline constexpr const char *remove = "trash";
inline constexpr const char *more = "three-dots";
inline constexpr const char *filter = "funnel";
// The digit is part of the file name.
inline constexpr const char *calendar = "calendar3";

// The names give the state of the password, not the action of a button: the open eye goes with
// shown.
inline constexpr const char *passwordShown = "eye";
inline constexpr const char *passwordHidden = "eye-slash";
inline constexpr const char *lightMode = "sun";
inline constexpr const char *darkMode = "moon";
inline constexpr const char *automaticBrightness = "circle-half";
inline constexpr const char *language = "globe";

// Three of these four share their names with colour roles; error does not, its nearest role being
// danger.
inline constexpr const char *success = "check-circle";
inline constexpr const char *warning = "exclamation-triangle";
inline constexpr const char *error = "exclamation-circle";
inline constexpr const char *info = "info-circle";
inline constexpr const char *noConnection = "wifi-off";
inline constexpr const char *synced = "cloud-check";
inline constexpr const char *pending = "hourglass-split";
inline constexpr const char *empty = "inbox";

inline constexpr const char *trendUp = "graph-up-arrow";
inline constexpr const char *trendDown = "graph-down-arrow";
// A plain dash, for a trend that goes neither up nor down.
inline constexpr const char *trendFlat = "dash";
inline constexpr const char *barChart = "bar-chart";

inline constexpr const char *branch = "shop";
// Singular and plural are separate files, one a single person and the other a group.
inline constexpr const char *person = "person";
inline constexpr const char *people = "people";
inline constexpr const char *verifiedAccess = "shield-check";
inline constexpr const char *email = "envelope";
inline constexpr const char *lock = "lock";

inline constexpr const char *medicine = "capsule";
inline constexpr const char *shoppingBasket = "basket";
inline constexpr const char *mobilePhone = "phone";
inline constexpr const char *car = "car-front";
inline constexpr const char *product = "box-seam";
inline constexpr const char *picture = "image";
inline constexpr const char *brokenPicture = "file-earmark-break";
inline constexpr const char *zoomIn = "zoom-in";
inline constexpr const char *zoomOut = "zoom-out";

}  // namespace tavro::icons
