// The store's logo as the server holds it, beside the hint that it is changed from the web admin. The
// cached copy is dropped each time a preview is made, so a logo changed elsewhere shows afresh.
#pragma once

#include <QString>

namespace tavro {

// The logo's address under the API origin: one "/" between them, the slug percent-encoded; the bare path
// without an origin.
QString storeLogoUrl(const QString &origin, const QString &slug);

}  // namespace tavro
