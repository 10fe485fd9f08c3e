// What the add-product form says when a catalog refuses a search because today's browse limit is used up:
// the message of one catalog's search and the banner of the combined gadget search over several catalogs.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// A server refusal with the code "catalog_daily_browse_limit"; nothing else, network errors included.
bool isDailyBrowseCap(const CatalogError &error);

// The closed catalog's name: the Bengali name of a known scope when Bengali is shown, else the server's
// trimmed label; none without either.
std::optional<QString> catalogScopeName(const CatalogError &error, bool bengali);

// The message for one closed catalog: the day's limit (2500 when the server gives none above 0) in ASCII
// digits, with the catalog's name when there is one.
QString dailyBrowseCapMessage(const CatalogError &error, bool bengali);

// The banner over a combined search when these catalogs are closed, naming each distinct catalog once.
QString catalogClosedBanner(const QList<CatalogError> &errors, bool bengali);

}  // namespace tavro
