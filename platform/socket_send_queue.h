// How many bytes of a connected TCP socket the system still holds unsent or unacknowledged, where the
// system can tell (Linux); none elsewhere.
#pragma once

#include <QtGlobal>

#include <optional>

namespace tavro {

std::optional<qint64> unsentSocketBytes(qintptr descriptor);

}  // namespace tavro
