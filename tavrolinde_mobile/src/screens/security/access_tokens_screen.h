// "/home/security/access-tokens": the shop's access tokens for its own tools. Everyone who may change the
// business settings sees the list and may cancel a token; only the owner creates and replaces them. A new
// token's secret is shown once, in the reveal dialog, and never kept. The list lives in the tokens
// provider; this page only reloads it, never edits it.
#pragma once

#include <QString>

namespace tavro {

// The label of a permission group ("pos" "Point of sale").
QString accessTokenGroupLabel(const QString &group, bool bengali);

}  // namespace tavro
