/*
 * Deletes a fixed list of demo products and batches from the local tables and keeps track of it
 * with two markers in `sync_meta`. `purgeLegacyViraroziSeed` reads both markers, decides whether
 * work is due, then walks the list and updates the markers in one transaction. Rows are matched by
 * exact id, so products under other ids are untouched.
 */
#include "tavrolinde_mobile/src/db/demo_catalog_purge.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <array>

namespace tavro {

namespace demo_catalog_detail {

using Ids = QStringList;

// Built on the first call and kept until the program ends, which is what lets `legacyDemoCatalog`
// hand out a span over it. The array size must match the number of entries: a larger size would
// leave trailing entries with a null `productId`.
const std::array<LegacySeedEntry, 31> &catalog() {
  static const std::array<LegacySeedEntry, 31> entries{{
      {"prd_napa", Ids{QStringLiteral("btc_napa_a01")}},
      {"prd_napa_extra", Ids{QStringLiteral("btc_napx_a02")}},
      {"prd_ace", Ids{QStringLiteral("btc_ace_b11")}},
      {"prd_seclo", Ids{QStringLiteral("btc_secl_c03"), QStringLiteral("btc_secl_c04")}},
      {"prd_antacid", Ids{QStringLiteral("btc_ant_e02")}},
      {"prd_fexo", Ids{QStringLiteral("btc_fexo_f01")}},
      {"prd_monas", Ids{QStringLiteral("btc_mona_m10")}},
      {"prd_azith", Ids{QStringLiteral("btc_azi_z01"), QStringLiteral("btc_azi_z02")}},
      {"prd_amoxi", Ids{QStringLiteral("btc_amox_x05")}},
      {"prd_cipro", Ids{QStringLiteral("btc_cip_p07")}},
      {"prd_metformin", Ids{QStringLiteral("btc_metf_t02")}},
      {"prd_losartan", Ids{QStringLiteral("btc_losa_l04")}},
      {"prd_amlo", Ids{QStringLiteral("btc_amlo_k09")}},
      {"prd_atorva", Ids{QStringLiteral("btc_ator_v03")}},
      {"prd_ors", Ids{QStringLiteral("btc_ors_s01"), QStringLiteral("btc_ors_s02")}},
      {"prd_zinc", Ids{QStringLiteral("btc_zinc_n06")}},
      {"prd_vitc", Ids{QStringLiteral("btc_vitc_c08")}},
      {"prd_calbo", Ids{QStringLiteral("btc_calb_d02")}},
      {"prd_insulin", Ids{QStringLiteral("btc_insu_r01")}},
      {"prd_salbu", Ids{QStringLiteral("btc_salb_h03")}},
      {"prd_omeprazole", Ids{QStringLiteral("btc_omep_o05")}},
      {"prd_domperidone", Ids{QStringLiteral("btc_domp_q02")}},
      {"prd_cetirizine", Ids{QStringLiteral("btc_ceti_g04")}},
      {"prd_ibuprofen", Ids{QStringLiteral("btc_ibup_u06")}},
      {"prd_diclofenac", Ids{QStringLiteral("btc_dicl_w01")}},
      {"prd_saline", Ids{QStringLiteral("btc_sal_y03")}},
      {"prd_bandage", Ids{QStringLiteral("btc_band_j01")}},
      {"prd_thermometer", Ids{QStringLiteral("btc_therm_n00")}},
      {"prd_glucometer", Ids{QStringLiteral("btc_gluc_n01")}},
      {"prd_syringe", Ids{QStringLiteral("btc_syr_i02"), QStringLiteral("btc_syr_i03")}},
      {"prd_demo_sample", Ids{QStringLiteral("btc_samp_x")}},
  }};
  return entries;
}

bool hasMetaKey(SqliteDatabase &db, const char *key) {
  return db.queryOne(QStringLiteral("SELECT 1 FROM sync_meta WHERE key = ?"), key).has_value();
}

}  // namespace demo_catalog_detail

std::span<const LegacySeedEntry> legacyDemoCatalog() { return demo_catalog_detail::catalog(); }

// The clock is kept as a pointer, so the caller's clock must outlive the seeder. A null database
// is refused here, before any method dereferences it.
CatalogSeeder::CatalogSeeder(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(&clock) {
  if (!database_) throw StateError("CatalogSeeder needs an open database");
}

bool CatalogSeeder::isSeeded() { return demo_catalog_detail::hasMetaKey(database_->connection(), kSeedMarkerKey); }

bool CatalogSeeder::purgeLegacyViraroziSeed() {
  SqliteDatabase &db = database_->connection();
  // Read before the transaction, which removes this marker; the return value needs the state from
  // before.
  const bool seeded = isSeeded();
  const bool purged = demo_catalog_detail::hasMetaKey(db, kSeedPurgedMarkerKey);
  // On a new device neither marker is set: the purge runs, finds nothing to delete, records itself
  // and returns false. The next call sees only the purge marker and stops here. If the seed marker
  // is present, the purge runs even when an earlier one was recorded.
  if (!seeded && purged) return false;

  // Batches first: they reference their product. The transaction rolls back quietly on any failure and
  // rethrows it, so both markers keep their state and the next call tries again.
  db.transaction([&] {
    // Both statements are prepared once and reused, for 35 batch and 31 product deletions.
    auto deleteBatch = db.prepare(QStringLiteral("DELETE FROM batches WHERE id = ?"));
    auto deleteProduct = db.prepare(QStringLiteral("DELETE FROM products WHERE id = ?"));
    for (const LegacySeedEntry &entry : legacyDemoCatalog()) {
      for (const QString &batchId : entry.batchIds) deleteBatch.execute(batchId);
      deleteProduct.execute(entry.productId);
    }
    db.execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), kSeedMarkerKey);
    // REPLACE, because the purge marker may already exist when a marked catalog is purged again;
    // the new time then takes the place of the old.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), kSeedPurgedMarkerKey,
               isoUtcNow(*clock_));
  });
  return seeded;
}

}  // namespace tavro
