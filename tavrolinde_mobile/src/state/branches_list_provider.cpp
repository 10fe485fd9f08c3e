/*
 * Loads the branch list and single branches from the server, or from samples when there is no
 * client, and lays the device's unsent changes over the list. A change enters through
 * mutateBranchCache, whose bump makes both loaders run again. The loaders read the overlay without
 * watching it, so settledOverlay can drop sent entries in the middle of a load without starting
 * another.
 */
#include "tavrolinde_mobile/src/state/branches_list_provider.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/branch_server_ids.h"
#include "tavrolinde_mobile/src/net/branches_client.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

#include <QSet>

namespace tavro {

namespace branches_list_detail {

// Fixed to UTC so that the sample dates are the same instants in any device time zone. Months
// count from 1, as in QDate.
qint64 utcMidnightMs(int year, int month, int day) {
  return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

QList<Branch> withoutInactive(QList<Branch> branches, const BranchesQuery &query) {
  if (query.includeInactive) return branches;
  branches.removeIf([](const Branch &branch) { return !branch.isActive; });
  return branches;
}

// Whether the outbox still holds an unsent write of the branch: its create (by temporary id) or any later
// change (by branch id). Unknown (the database not open, a failing read) counts as yes.
bool hasUnsentWrites(Ref &ref, const QString &workspaceId, const QString &branchId) {
  // settledOverlay drops an entry on a false answer, so a wrong "no" would make a change vanish
  // from the list before the server has it. A wrong "yes" merely keeps the entry until a later
  // load.
  try {
    // Asking here must not be what opens the database.
    if (!ref.container().exists(appDatabaseProvider)) return true;
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
    if (!database) return true;
    // The id is bound twice because a branch created here sits in the overlay under its temporary
    // id: its create row carries that id as client_temp_id, and edits queued under it carry it as
    // branch_id. Any status other than 'sent' keeps the entry.
    const std::optional<SqlRow> row = database->connection().queryOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM outbox WHERE workspace_id = ? AND status != 'sent' AND "
                       "((kind = 'branch.create' AND json_extract(payload_json, '$.client_temp_id') = ?) OR "
                       "(kind IN ('branch.update', 'branch.archive', 'branch.set_default') AND "
                       "json_extract(payload_json, '$.branch_id') = ?))"),
        workspaceId, branchId, branchId);
    return !row || row->value(QStringLiteral("n")).asInt() > 0;
  } catch (...) {
    return true;
  }
}

// After a successful server read, entries whose writes have all been sent have done their part: the server's
// copy now shows them. They leave the overlay without a bump, so the lists are not read again for it.
BranchOverlay settledOverlay(Ref &ref, const BranchOverlay &overlay) {
  if (overlay.isEmpty()) return overlay;
  const std::optional<QString> slug = activeWorkspaceSlug(ref.read(activeWorkspaceProvider));
  // Outbox rows are matched by workspace, so without a slug nothing can be shown to have been sent
  // and the overlay stays whole.
  if (!slug) return overlay;
  BranchOverlay kept;
  for (const Branch &entry : overlay.entries()) {
    if (hasUnsentWrites(ref, *slug, entry.id)) kept.put(entry);
  }
  if (!(kept == overlay)) ref.container().set(branchesOptimisticCacheProvider, kept);
  return kept;
}

QCoro::Task<BranchesSnapshot> loadBranches(Ref ref, BranchesQuery query) {
  // Watched for its change alone; the number itself is not used.
  ref.watch(branchesCacheBumpProvider);
  const std::shared_ptr<BranchesClient> client = ref.watch(branchesClientProvider);
  const BranchOverlay overlay = ref.read(branchesOptimisticCacheProvider);
  if (!client) co_return BranchesSnapshot{applyBranchOverlay(sampleBranches(query), overlay, query), true};
  const Result<BranchesPage, BranchesError> page = co_await client->listBranches(query.includeInactive);
  // A workspace with a server never lists the samples: their ids would reach its sales and stock rows.
  if (page.isErr()) throw BranchesLoadError(page.error().message);
  // The overlay is read afresh because a branch action may have changed it while the request was
  // under way. The copy taken before the wait serves only the sample path.
  const BranchOverlay settled = settledOverlay(ref, ref.read(branchesOptimisticCacheProvider));
  // Inactive branches are filtered here too, so the list keeps to the query even if the server's
  // answer holds some.
  co_return BranchesSnapshot{applyBranchOverlay(withoutInactive(page.value().branches, query), settled, query), false};
}

QCoro::Task<BranchDetailSnapshot> loadBranch(Ref ref, QString id) {
  ref.watch(branchesCacheBumpProvider);
  const BranchOverlay overlay = ref.read(branchesOptimisticCacheProvider);
  const std::shared_ptr<BranchesClient> client = ref.watch(branchesClientProvider);
  // Points into this coroutine's own copy of the overlay, so it stays valid across the wait below
  // even if the provider's overlay is replaced meanwhile.
  const Branch *pending = overlay.find(id);
  if (!client) {
    if (pending) co_return BranchDetailSnapshot{*pending, true};
    if (const std::optional<Branch> sample = sampleBranchById(id)) co_return BranchDetailSnapshot{*sample, true};
    throw BranchesLoadError(QStringLiteral("No api client and no mock for branch ") + id);
  }
  // A branch opened here is asked for by the server's id once its create has been answered.
  QString asked = id;
  try {
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
    const std::optional<QString> slug = activeWorkspaceSlug(ref.read(activeWorkspaceProvider));
    // Without an open database or a slug, or when the lookup throws, the branch is asked for under
    // the id it was given.
    if (database && slug) asked = branchIdAfterItsCreate(database->connection(), *slug, id);
  } catch (...) {
  }
  const Result<Branch, BranchesError> answer = co_await client->getBranch(asked);
  // A server answer takes precedence over the pending entry here, whereas in the list the
  // overlay's entry replaces the server's. The pending entry is the fallback for any error.
  if (answer.isOk()) co_return BranchDetailSnapshot{answer.value(), false};
  // The shop's own branch whose create has not reached the server yet is no sample: it shows as it was saved.
  if (pending) co_return BranchDetailSnapshot{*pending, false};
  throw BranchesLoadError(QStringLiteral("Branch ") + id + QStringLiteral(" not found"));
}

}  // namespace branches_list_detail

// The pointer leads into the overlay's own list, so it must not be kept across a put or a remove.
const Branch *BranchOverlay::find(const QString &id) const {
  for (const Branch &branch : entries_) {
    if (branch.id == id) return &branch;
  }
  return nullptr;
}

// Keeps at most one entry per id. With A and B held, putting a changed A leaves the order A, B,
// and putting C appends it.
void BranchOverlay::put(const Branch &branch) {
  for (Branch &entry : entries_) {
    if (entry.id == branch.id) {
      entry = branch;
      return;
    }
  }
  entries_.append(branch);
}

// An id that is not held leaves the overlay unchanged.
void BranchOverlay::remove(const QString &id) {
  entries_.removeIf([&id](const Branch &branch) { return branch.id == id; });
}

// The query is the family's key, so the list with inactive branches and the one without are loaded
// and held separately.
const FutureProviderFamily<BranchesSnapshot, BranchesQuery> branchesListProvider{
    QStringLiteral("branchesListProvider"),
    [](Ref ref, BranchesQuery query) { return branches_list_detail::loadBranches(std::move(ref), query); },
    Lifetime::autoDispose};

const FutureProviderFamily<BranchDetailSnapshot, QString> branchDetailProvider{
    QStringLiteral("branchDetailProvider"),
    [](Ref ref, QString id) { return branches_list_detail::loadBranch(std::move(ref), std::move(id)); },
    Lifetime::autoDispose};

QList<Branch> applyBranchOverlay(const QList<Branch> &branches, const BranchOverlay &overlay,
                                 const BranchesQuery &query) {
  // With the list [m, s] and the overlay [s changed, n], the result is [n, m, s changed]: entries
  // the list lacks come first, and changed ones keep their place.
  if (overlay.isEmpty()) return branches;
  QList<Branch> listed = branches;
  QSet<QString> listedIds;
  for (Branch &branch : listed) {
    // The listed id is recorded so that the second loop does not add a replaced branch again.
    listedIds.insert(branch.id);
    if (const Branch *changed = overlay.find(branch.id)) branch = *changed;
  }
  QList<Branch> result;
  for (const Branch &entry : overlay.entries()) {
    if (!listedIds.contains(entry.id) && (query.includeInactive || entry.isActive)) result.push_back(entry);
  }
  result.append(listed);
  return result;
}

// The change works on a copy, so if it throws, neither the overlay nor the bump has moved. The
// overlay must be stored before the bump is raised, because a load started by the bump reads it
// and would otherwise show the old entries.
void mutateBranchCache(ProviderContainer &container, const std::function<void(BranchOverlay &)> &change) {
  BranchOverlay next = container.read(branchesOptimisticCacheProvider);
  change(next);
  container.set(branchesOptimisticCacheProvider, next);
  container.update(branchesCacheBumpProvider, [](int bump) { return bump + 1; });
}

std::optional<Branch> sampleBranchById(const QString &id) {
  // Asks for inactive samples too, so the archived one can still be opened by its id.
  for (const Branch &branch : sampleBranches(BranchesQuery{true})) {
    if (branch.id == id) return branch;
  }
  return std::nullopt;
}

QList<Branch> sampleBranches(const BranchesQuery &query) {
  using branches_list_detail::utcMidnightMs;
  Branch main;
  main.id = QStringLiteral("brn_mock_main");
  main.name = QStringLiteral("Dhanmondi main branch");
  main.address = QStringLiteral("House 12, Road 7, Dhanmondi, Dhaka 1205");
  main.phone = QStringLiteral("+8801711000001");
  main.licenseGrade = BranchLicenseGrade::a;
  main.dgdaDrugLicenseNo = QStringLiteral("DL-DHK-2019-04512");
  main.dgdaLicenseExpiryMs = utcMidnightMs(2026, 9, 30);
  main.tradeLicenseNo = QStringLiteral("TRAD/DNCC/051234/2019");
  main.tradeLicenseExpiryMs = utcMidnightMs(2026, 12, 31);
  main.ncdPermitNo = QStringLiteral("NCD-DHK-0781");
  main.ncdPermitExpiryMs = utcMidnightMs(2026, 6, 15);
  main.isDefault = true;
  main.createdAtMs = utcMidnightMs(2026, 5, 1);

  // Has no NCD permit and is not the default, so the samples also cover a branch with some fields
  // absent.
  Branch second;
  second.id = QStringLiteral("brn_mock_branch2");
  second.name = QStringLiteral("Mirpur branch");
  second.address = QStringLiteral("Plot 4, Section 10, Mirpur, Dhaka 1216");
  second.phone = QStringLiteral("+8801711000002");
  second.licenseGrade = BranchLicenseGrade::b;
  second.dgdaDrugLicenseNo = QStringLiteral("DL-DHK-2021-08833");
  second.dgdaLicenseExpiryMs = utcMidnightMs(2027, 3, 31);
  second.tradeLicenseNo = QStringLiteral("TRAD/DNCC/077120/2021");
  second.tradeLicenseExpiryMs = utcMidnightMs(2027, 1, 1);
  second.createdAtMs = utcMidnightMs(2026, 5, 1);

  // Listed only when the query includes inactive branches: such a query gives three samples, any
  // other gives two.
  Branch archived;
  archived.id = QStringLiteral("brn_mock_archived");
  archived.name = QStringLiteral("Uttara branch (closed)");
  archived.address = QStringLiteral("Sector 7, Uttara, Dhaka 1230");
  archived.licenseGrade = BranchLicenseGrade::c;
  archived.isActive = false;
  archived.createdAtMs = utcMidnightMs(2024, 3, 1);
  archived.deletedAtMs = utcMidnightMs(2025, 11, 1);

  return branches_list_detail::withoutInactive({main, second, archived}, query);
}

// Looks for the id in the list first, then for a branch still listed under its temporary id whose
// create has been answered. If the list holds "brn_tmp_x" and branchIdAfterItsCreate maps it to
// "brn_7", asking for "brn_7" gives that branch's name. A blank name counts as none.
std::optional<QString> listedBranchName(ProviderContainer &container, const BranchesSnapshot &list, const QString &branchId) {
  const auto named = [](const Branch &branch) {
    const QString name = branch.name.trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
  };
  for (const Branch &branch : list.branches) {
    // A direct match ends the search even when its name is blank.
    if (branch.id == branchId) return named(branch);
  }
  try {
    // As in hasUnsentWrites, a mere question of a name must not be what opens the database.
    if (!container.exists(appDatabaseProvider)) return std::nullopt;
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
    const std::optional<QString> slug = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    if (!database || !slug) return std::nullopt;
    for (const Branch &branch : list.branches) {
      // The prefix is tested first, so the database is asked only about branches created under a
      // temporary id.
      if (branch.id.startsWith(QLatin1String("brn_tmp_")) &&
          branchIdAfterItsCreate(database->connection(), *slug, branch.id) == branchId) {
        return named(branch);
      }
    }
  } catch (const std::exception &) {
    // An unreadable database leaves the branch unnamed, as one the list does not hold.
  }
  return std::nullopt;
}

}  // namespace tavro
