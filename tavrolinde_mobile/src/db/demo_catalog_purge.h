// Earlier releases wrote a demo pharmacy catalog (31 products, 35 batches, marker "seed_v1" in sync_meta)
// straight into the local tables. The program writes no demo data now; CatalogSeeder removes that catalog,
// once per device, so the demo products disappear from the counter's catalog.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <span>

namespace tavro {

// One demo product and its batches, in the order they are removed.
struct LegacySeedEntry {
  const char *productId;
  QStringList batchIds;
};

// The demo catalog of the earlier releases: 31 products, 35 batches.
std::span<const LegacySeedEntry> legacyDemoCatalog();

inline constexpr const char *kSeedMarkerKey = "seed_v1";
inline constexpr const char *kSeedPurgedMarkerKey = "seed_purged_v1";

class CatalogSeeder {
 public:
  explicit CatalogSeeder(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // True when sync_meta carries "seed_v1".
  bool isSeeded();

  // Removes the demo catalog when the purge is due: the catalog is marked, or no purge was recorded yet (a
  // new device). In one transaction deletes each demo product's batches and then the product (rows that are
  // not there are skipped), removes "seed_v1" and records "seed_purged_v1" with the time. Returns whether
  // the demo catalog was marked before the purge; false, without writing, when nothing was due. A failing
  // statement rolls the whole purge back (both markers keep their state) and is rethrown.
  bool purgeLegacyViraroziSeed();

 private:
  std::shared_ptr<AppDatabase> database_;
  const Clock *clock_;
};

}  // namespace tavro
