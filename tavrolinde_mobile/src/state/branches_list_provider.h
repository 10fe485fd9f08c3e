// The workspace's branch list for pickers and filters.
//
// This is the least form of the session state's branch list: it reads the server's first page and falls
// back to the built-in sample branches (flagged) when there is no client or the read fails. Branch
// administration adds its locally pending edits in this one place.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QList>

#include <cstddef>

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

// Raised by one after every change of the locally known branches; the list is read again each time.
inline const StateProvider<int> branchesCacheBumpProvider{QStringLiteral("branchesCacheBumpProvider"),
                                                          [](Ref &) { return 0; }};

// Inactive branches only when the query includes them. Disposed when nothing watches it.
extern const FutureProviderFamily<BranchesSnapshot, BranchesQuery> branchesListProvider;

// The three built-in sample branches ("brn_mock_main", "brn_mock_branch2", "brn_mock_archived"), the
// inactive one only when the query includes inactive branches.
QList<Branch> sampleBranches(const BranchesQuery &query);

}  // namespace tavro
