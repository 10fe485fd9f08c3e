// The branch context of each workspace kept on the device (one sync_meta row per workspace), so that the
// till has its branch at once when the program starts, even without the network.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;
class SqliteDatabase;

class BranchContextStore {
 public:
  explicit BranchContextStore(std::shared_ptr<AppDatabase> database);

  // "branch_ctx_" + slug.
  static QString branchContextMetaKey(const QString &slug);

  // Writes {"branch_id", "business_name", "bin", "tin", "address", "license_grade"} and the header title,
  // footer text and branch name when present; a context that is not a real branch is not written. Database
  // errors are thrown.
  void save(const QString &slug, const BranchContext &context);
  // The stored context when it is a real branch with a readable grade ("A", "B", "C" in any case); none on
  // any problem.
  std::optional<BranchContext> read(const QString &slug);
  // Database errors are thrown.
  void clear(const QString &slug);

 private:
  SqliteDatabase &connection();

  std::shared_ptr<AppDatabase> database_;
};

// The store over the open local database. Reading it before the database is open fails with a StateError
// "BranchContextStore read before DB ready".
extern const Provider<std::shared_ptr<BranchContextStore>> branchContextStoreProvider;

}  // namespace tavro
