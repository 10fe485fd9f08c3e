// The review page of one prescription held on the server ("/home/rx/server/:id"): its scans, the items the
// server read with their drug-class warnings, and the prescriber. A pending prescription is validated or
// rejected here; a validated or dispensed one becomes an online order through the order sheet.
#pragma once

#include "tavrolinde_mobile/src/state/prescription_review.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

namespace tavro {

class ImageLoader;

// The address of one scan: the API origin without one trailing "/", "/api/public/prescriptions/image?token="
// and the token as an encoded URI component.
QString rxScanImageUrl(const QString &origin, const QString &token);

// Loads scans with no session header: their addresses carry their own token.
extern const Provider<std::shared_ptr<ImageLoader>> rxScanImageLoaderProvider;

}  // namespace tavro
