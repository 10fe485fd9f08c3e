// "/home/themes": the look of the shop's public website. The five website themes as cards with a drawn
// preview, which one the website uses now, and Apply after a confirmation and the signed-in manager's own
// PIN. Applying queues the change (it goes out with the outbox and the website takes it once it syncs), so
// it works offline. The page also carries the shop link and the website brand colour cards.
#pragma once

#include <QString>

namespace tavro {

// The PIN field's filter: digits only, 32 at most.
QString themePinDigits(const QString &typed);

}  // namespace tavro
