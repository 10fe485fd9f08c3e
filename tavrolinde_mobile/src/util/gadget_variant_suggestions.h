// Suggestions for a gadget's variant fields: the built-in choices followed by those learned from the shop's
// own catalogue.
#pragma once

#include <QStringList>

#include <optional>

namespace tavro {

// Built-in first, then learned; each trimmed, blanks dropped, and a value dropped when its lower-cased form
// was seen before (the first spelling wins).
QStringList unionSuggestions(const QStringList &builtIn, const std::optional<QStringList> &learned);

}  // namespace tavro
