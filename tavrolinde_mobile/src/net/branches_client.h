// The workspace's branch list on the server ("/api/branches").
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct BranchesPage {
  QList<Branch> branches;  // in server order

  bool operator==(const BranchesPage &) const = default;
};

// Why a read failed: the API client's failure, or an answer without an "items" list.
struct BranchesError {
  QString message;
  std::optional<QString> code;
  int status = 0;  // the HTTP status of a server error; 0 otherwise

  QString typeName() const { return QStringLiteral("BranchesError"); }
};

class BranchesClient {
 public:
  explicit BranchesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/branches" with "page" 1, "limit" 50 and, when asked, "include_inactive" "true"; the branches
  // are the objects of "items" (anything else in that list is skipped).
  QCoro::Task<Result<BranchesPage, BranchesError>> listBranches(bool includeInactive);
  // GET "/api/branches/<id>" (the id percent-encoded); the branch is the answer's "branch" object, else
  // "data"."branch", else the answer itself.
  QCoro::Task<Result<Branch, BranchesError>> getBranch(QString id);

 private:
  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<BranchesClient>> branchesClientProvider;

}  // namespace tavro
