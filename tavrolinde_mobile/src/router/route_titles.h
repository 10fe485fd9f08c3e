// The title each page has in English and Bengali, by route name: what the placeholder of a page that this
// version does not have yet shows in its bar.
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tavro {

// English first, then Bengali; none for a name no route has.
std::optional<std::pair<QString, QString>> routeTitle(const QString &routeName);

}  // namespace tavro
