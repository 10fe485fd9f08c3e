// The Facebook & Instagram page: the one-click catalog connection, the product feed Commerce Manager reads
// with its address and preview, the set-up steps, the web shop's Pixel and the Conversions API. Only an owner
// or admin may use it. Turning the feed on or off and saving or clearing the Conversions API settings are
// confirmed with the user's own manager PIN; nothing is queued: every change is sent at once or not at all.
#pragma once

#include "tavrolinde_mobile/src/state/meta_commerce.h"

#include <QString>

#include <optional>

namespace tavro {

// The feed's address: the API origin less one trailing "/", followed by the feed path as received; none
// without a feed path or an origin.
std::optional<QString> metaFeedUrl(const QString &origin, const std::optional<QString> &feedPath);

// The text shown for a failed save of the page.
QString metaRejectionMessage(bool bengali, const MetaCommerceError &error);

}  // namespace tavro
