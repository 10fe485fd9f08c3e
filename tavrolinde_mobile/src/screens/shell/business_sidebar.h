// The wide layout's sidebar: the collapse toggle, the workspace header, the search box that opens the
// command palette, the destinations under their section headings (or, folded, an 80-wide rail of icons),
// the update pill, the sync status and the pinned Help and Settings rows. Its width animates between 240
// and 80; the body switches form when the animated width passes 160.
#pragma once

#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <optional>

namespace tavro {

// What the sync status row says, by the first matching line: refused sync credentials, failed rows (with
// their count), the workspace's first catalog pull under way (with the products received) or failed (the
// row then offers Retry), else "Synced".
struct SyncStatusLook {
  QString label;
  QString icon;
  bool danger = false;  // the row's tone
  ColorToken dot = ColorToken::success;
  std::optional<int> badge;
  bool retry = false;   // tapping the row starts the first pull again, instead of opening diagnostics
  // While the first pull runs: the products received so far (empty before the first page), shown small before
  // the dot; none otherwise.
  std::optional<QString> progress{};
};
// `pendingCount`: the rows waiting to be sent, which the counter counts too: "Synced" only once none is left.
SyncStatusLook syncStatusLook(bool authBroken, qint64 failedCount, const TenantCatalogFirstPull &firstPull,
                              bool bengali, qint64 pendingCount = 0);

}  // namespace tavro
