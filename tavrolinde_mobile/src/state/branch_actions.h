// Branch administration: creating, editing, archiving a branch and making one the default. Every write is one
// outbox row, shown at once through the branch overlay (branches_list_provider.h).
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavro {

// The values of the branch form. Expiry dates are epoch seconds here and on the wire.
struct BranchInput {
  QString name;
  QString address;
  BranchLicenseGrade licenseGrade = BranchLicenseGrade::c;
  QString branchKind = QStringLiteral("retail");
  std::optional<QString> phone;
  std::optional<QString> dgdaDrugLicenseNo;
  std::optional<qint64> dgdaLicenseExpiry;
  std::optional<QString> tradeLicenseNo;
  std::optional<qint64> tradeLicenseExpiry;
  std::optional<QString> ncdPermitNo;
  std::optional<qint64> ncdPermitExpiry;

  // The eleven keys in this order, absent values as JSON null: "name", "address", "license_grade",
  // "branch_kind", "phone", "dgda_drug_license_no", "dgda_license_expiry", "trade_license_no",
  // "trade_license_expiry", "ncd_permit_no", "ncd_permit_expiry".
  Json toJson() const;
};

enum class BranchActionErrorKind { noWorkspace, missingPin, missingActor, writeFailed };

struct BranchActionError {
  BranchActionErrorKind kind;
  // "No active workspace", "Manager PIN is required", "Sign in required to perform this action",
  // "Outbox write failed: <error>".
  QString message;

  // "BranchActionNoWorkspace", "BranchActionMissingPin", "BranchActionMissingActor", "BranchActionWriteFailed".
  QString typeName() const;
  bool operator==(const BranchActionError &) const = default;
};

using BranchActionResult = Result<QString, BranchActionError>;

// Never throws: a refused precondition or a failed outbox write is an Err, after which neither the outbox nor
// the overlay has changed.
class BranchActionsController {
 public:
  explicit BranchActionsController(ProviderContainer &container) : container_(&container) {}

  // The new temporary id ("brn_tmp_" and a UUID).
  BranchActionResult create(const BranchInput &input);
  // Queues only the fields that differ from `shown` (all of them without it); nothing when none differ.
  BranchActionResult update(const QString &branchId, const BranchInput &input, const std::optional<Branch> &shown);
  // The signed-in operator attests with their own PIN.
  BranchActionResult archive(const QString &branchId, const QString &managerPin, const std::optional<QString> &reason);
  BranchActionResult setDefault(const QString &branchId, const QString &managerPinHash, const QString &managerUserId,
                                const std::optional<QString> &reason);

 private:
  std::optional<QString> currentUserId() const;
  std::optional<QString> workspaceSlug() const;
  QString pinHash(const QString &pin) const;
  // Queues one row; the error text of a failure.
  std::optional<QString> enqueue(const QString &kind, const Json &payload, const QString &slug);
  QString nowIso() const;

  ProviderContainer *container_;
};

extern const Provider<std::shared_ptr<BranchActionsController>> branchActionsControllerProvider;

}  // namespace tavro
