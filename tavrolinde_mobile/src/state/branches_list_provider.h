// The workspace's branches for the branch screens and for every picker and filter: the server's first page
// with the branches changed here shown at once through an overlay, or the built-in sample branches (flagged)
// when the program has no server connection at all.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QList>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tavro {

struct BranchesQuery {
  bool includeInactive = false;
  int limit = 50;  // the server is always asked for one page of 50

  // Two queries are the same list when they agree on inactive branches.
  bool operator==(const BranchesQuery &other) const { return includeInactive == other.includeInactive; }
};

inline std::size_t qHash(const BranchesQuery &query, std::size_t seed = 0) noexcept {
  return ::qHash(query.includeInactive, seed);
}

struct BranchesSnapshot {
  QList<Branch> branches;  // in server order
  bool isMock = false;     // true: the sample list, not the workspace's branches

  bool operator==(const BranchesSnapshot &) const = default;
};

// Branches changed here and not yet read back from the server, by id, in the order they were first put.
class BranchOverlay {
 public:
  const QList<Branch> &entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  const Branch *find(const QString &id) const;
  // Replaces the entry of the branch's id in its place, or adds it at the end.
  void put(const Branch &branch);
  void remove(const QString &id);

  bool operator==(const BranchOverlay &) const = default;

 private:
  QList<Branch> entries_;
};

// Kept until sign-out; every change goes through mutateBranchCache.
inline const StateProvider<BranchOverlay> branchesOptimisticCacheProvider{
    QStringLiteral("branchesOptimisticCacheProvider"), [](Ref &) { return BranchOverlay{}; }};

// Raised by one after every change of the overlay; the lists read again each time.
inline const StateProvider<int> branchesCacheBumpProvider{QStringLiteral("branchesCacheBumpProvider"),
                                                          [](Ref &) { return 0; }};

struct BranchDetailSnapshot {
  Branch branch;
  bool isMock = false;  // true: from the overlay or the samples, not the server

  bool operator==(const BranchDetailSnapshot &) const = default;
};

// The error of the list and detail providers when the server cannot give them.
class BranchesLoadError : public std::runtime_error {
 public:
  explicit BranchesLoadError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Inactive branches only when the query includes them; the overlay applied. Without a client the samples
// (isMock); with one a failed read is the provider's error. An entry whose writes have all been sent leaves
// the overlay at the next successful read. Disposed when nothing watches it.
extern const FutureProviderFamily<BranchesSnapshot, BranchesQuery> branchesListProvider;

// The name the list gives a branch, also while the list still offers a branch opened here under the temporary
// id whose create the server has since answered with `branchId`; none when the list does not hold it.
std::optional<QString> listedBranchName(ProviderContainer &container, const BranchesSnapshot &list, const QString &branchId);

// The server's branch as it is; when the server cannot answer, the overlay's entry (isMock), else the error
// "Branch <id> not found". Without a client the overlay's entry or the sample of that id, else the error
// "No api client and no mock for branch <id>".
extern const FutureProviderFamily<BranchDetailSnapshot, QString> branchDetailProvider;

// The overlay's new branches first (in the overlay's order; inactive ones only when the query includes
// them), then the list with the overlay's copies in their places.
QList<Branch> applyBranchOverlay(const QList<Branch> &branches, const BranchOverlay &overlay,
                                 const BranchesQuery &query);

// Applies `change` to a copy of the overlay, stores the copy and raises the bump counter.
void mutateBranchCache(ProviderContainer &container, const std::function<void(BranchOverlay &)> &change);

// The three built-in sample branches ("brn_mock_main", "brn_mock_branch2", "brn_mock_archived"), the
// inactive one only when the query includes inactive branches.
QList<Branch> sampleBranches(const BranchesQuery &query);
// Any of the three by id.
std::optional<Branch> sampleBranchById(const QString &id);

}  // namespace tavro
