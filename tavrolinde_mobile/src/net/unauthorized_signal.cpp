/*
 * Formats a signal's slug and time as one line of text.
 */
#include "tavrolinde_mobile/src/net/unauthorized_signal.h"

namespace tavro {

QString UnauthorizedSignal::toString() const {
  return QStringLiteral("UnauthorizedSignal(slug: %1, at: %2)").arg(slug).arg(at);
}

}  // namespace tavro
