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

enum class BranchesErrorKind {
  unauthorized,
  notFound,    // a refusal with "not_found"
  validation,  // any other refusal, with its code
  server,      // with its status; also a list answer without an "items" list
  network,     // a time-out, a lost or cancelled request
};

// Why a read failed, with the message of the API client's error it came from.
struct BranchesError {
  BranchesErrorKind kind = BranchesErrorKind::network;
  QString message;
  std::optional<QString> code;
  int status = 0;  // the HTTP status of a server error; 0 otherwise

  static BranchesError fromApiError(const AuthApiError &error);
  // "BranchesUnauthorizedError", "BranchesNotFoundError", "BranchesValidationError", "BranchesServerError",
  // "BranchesNetworkError".
  QString typeName() const;
};

class BranchesClient {
 public:
  explicit BranchesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/branches" with "page" 1, "limit" 50 and, when asked, "include_inactive" "true"; the branches
  // are the objects of "items" (anything else in that list is skipped). An answer without an "items" list is
  // a server error, never an empty page: the pickers would show the shop as having no branch at all.
  QCoro::Task<Result<BranchesPage, BranchesError>> listBranches(bool includeInactive);
  // GET "/api/branches/<id>" (the id percent-encoded); the branch is the answer's "branch" object, else
  // "data"."branch", else its "data" object, else the answer itself.
  QCoro::Task<Result<Branch, BranchesError>> getBranch(QString id);

 private:
  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<BranchesClient>> branchesClientProvider;

}  // namespace tavro
