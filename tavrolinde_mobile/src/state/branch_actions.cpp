/*
 * Turns branch form edits into outbox rows and then into overlay changes, in that order. Each
 * action checks its preconditions, builds a JSON payload and queues it through enqueue;
 * mutateBranchCache is called only once that has succeeded, so the lists never show a change that
 * was not queued. The payload and the form count expiry dates in seconds while a Branch holds
 * milliseconds, and the small helpers convert between the two. Workspace, user and clock are read
 * from the container at each call, so the controller keeps no copy that could go stale.
 */
#include "tavrolinde_mobile/src/state/branch_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QUuid>

#include <stdexcept>

namespace tavro {

namespace branch_actions_detail {

// An absent value is written as null rather than left out, so a field the user has cleared can
// still be told apart and queued by update.
Json textOrNull(const std::optional<QString> &text) { return text ? Json(utf8FromQString(*text)) : Json(nullptr); }
Json numberOrNull(const std::optional<qint64> &number) { return number ? Json(*number) : Json(nullptr); }

// Form to overlay: 1790726400 s becomes 1790726400000 ms, and an absent date stays absent.
std::optional<qint64> toEpochMs(const std::optional<qint64> &seconds) {
  return seconds ? std::optional<qint64>(*seconds * 1000) : std::nullopt;
}
// Overlay to form. The division drops anything below a second, so 1790726400500 ms gives
// 1790726400 s.
std::optional<qint64> toEpochSeconds(const std::optional<qint64> &ms) {
  return ms ? std::optional<qint64>(*ms / 1000) : std::nullopt;
}

// The branch with the form's values, keeping its identity, flags and times.
Branch withInput(Branch branch, const BranchInput &input) {
  // `branch` is a copy, so the caller's own object is untouched. A field added to the form must be
  // copied here as well as in toJson; missed here, it would be queued but not shown by the
  // overlay. It also belongs in `was` inside update, or the comparison there would run against a
  // default.
  branch.name = input.name;
  branch.address = input.address;
  branch.phone = input.phone;
  branch.licenseGrade = input.licenseGrade;
  branch.branchKind = input.branchKind;
  branch.dgdaDrugLicenseNo = input.dgdaDrugLicenseNo;
  branch.dgdaLicenseExpiryMs = toEpochMs(input.dgdaLicenseExpiry);
  branch.tradeLicenseNo = input.tradeLicenseNo;
  branch.tradeLicenseExpiryMs = toEpochMs(input.tradeLicenseExpiry);
  branch.ncdPermitNo = input.ncdPermitNo;
  branch.ncdPermitExpiryMs = toEpochMs(input.ncdPermitExpiry);
  return branch;
}

// The switch has no default label, so a compiler that checks enum switches can point out a newly
// added kind. writeFailed leaves through the final return, which gives the message without a
// cause; writeFailure is the variant that carries one.
BranchActionError errorOf(BranchActionErrorKind kind) {
  switch (kind) {
    case BranchActionErrorKind::noWorkspace:
      return {kind, QStringLiteral("No active workspace")};
    case BranchActionErrorKind::missingPin:
      return {kind, QStringLiteral("Manager PIN is required")};
    case BranchActionErrorKind::missingActor:
      return {kind, QStringLiteral("Sign in required to perform this action")};
    case BranchActionErrorKind::writeFailed:
      break;
  }
  return {BranchActionErrorKind::writeFailed, QStringLiteral("Outbox write failed")};
}

BranchActionError writeFailure(const QString &text) {
  return {BranchActionErrorKind::writeFailed, QStringLiteral("Outbox write failed: ") + text};
}

}  // namespace branch_actions_detail

Json BranchInput::toJson() const {
  using branch_actions_detail::numberOrNull;
  using branch_actions_detail::textOrNull;
  // update walks one such object and looks up each key in another, so the set of keys must not
  // depend on which values are present.
  Json object = Json::object();
  object["name"] = utf8FromQString(name);
  object["address"] = utf8FromQString(address);
  object["license_grade"] = utf8FromQString(branchLicenseGradeWireName(licenseGrade));
  object["branch_kind"] = utf8FromQString(branchKind);
  object["phone"] = textOrNull(phone);
  object["dgda_drug_license_no"] = textOrNull(dgdaDrugLicenseNo);
  object["dgda_license_expiry"] = numberOrNull(dgdaLicenseExpiry);
  object["trade_license_no"] = textOrNull(tradeLicenseNo);
  object["trade_license_expiry"] = numberOrNull(tradeLicenseExpiry);
  object["ncd_permit_no"] = textOrNull(ncdPermitNo);
  object["ncd_permit_expiry"] = numberOrNull(ncdPermitExpiry);
  return object;
}

QString BranchActionError::typeName() const {
  switch (kind) {
    case BranchActionErrorKind::noWorkspace:
      return QStringLiteral("BranchActionNoWorkspace");
    case BranchActionErrorKind::missingPin:
      return QStringLiteral("BranchActionMissingPin");
    case BranchActionErrorKind::missingActor:
      return QStringLiteral("BranchActionMissingActor");
    case BranchActionErrorKind::writeFailed:
      break;
  }
  return QStringLiteral("BranchActionWriteFailed");
}

std::optional<QString> BranchActionsController::currentUserId() const {
  const std::optional<AuthUser> user = container_->read(currentUserProvider);
  // An empty id counts as nobody signed in. Callers then queue a null or refuse the action, and no
  // payload names an empty user.
  if (!user || user->id.isEmpty()) return std::nullopt;
  return user->id;
}

std::optional<QString> BranchActionsController::workspaceSlug() const {
  return activeWorkspaceSlug(container_->read(activeWorkspaceProvider));
}

// The hash takes the user's id along with the PIN, so it cannot be made while nobody is signed in.
// That case throws instead of giving an error result, and the caller has to rule it out first, as
// archive does.
QString BranchActionsController::pinHash(const QString &pin) const {
  const std::optional<QString> userId = currentUserId();
  if (!userId) {
    throw std::logic_error(
        "BranchActionsController._pinHash called with no signed-in operator — guard the call with "
        "BranchActionMissingActor first");
  }
  return pinAttestationHash(*userId, pin);
}

QString BranchActionsController::nowIso() const { return isoUtcNow(*container_->read(clockProvider)); }

std::optional<QString> BranchActionsController::enqueue(const QString &kind, const Json &payload, const QString &slug) {
  // Reading the writer is inside the try as well, so a provider that fails to build is reported in
  // the same way as a failed insert. An empty result means success, which is why the callers' `if
  // (failure)` branches are the error paths.
  try {
    container_->read(outboxWriterProvider)->enqueue(kind, payload, slug);
    return std::nullopt;
  } catch (...) {
    return describeException(std::current_exception());
  }
}

BranchActionResult BranchActionsController::create(const BranchInput &input) {
  using branch_actions_detail::errorOf;
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return Err(errorOf(BranchActionErrorKind::noWorkspace));
  // One id serves as client_temp_id, overlay key and return value. hasUnsentWrites in
  // branches_list_provider.cpp finds the outbox row by comparing client_temp_id with the overlay
  // entry's id, and listedBranchName recognises the prefix, so neither may change alone.
  const QString id = QStringLiteral("brn_tmp_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  const std::optional<QString> userId = currentUserId();
  Json payload = Json::object();
  payload["client_temp_id"] = utf8FromQString(id);
  // Kept in a named object because items() refers to the object it is called on. Before C++23,
  // looping directly over input.toJson().items() would read an object that has already been
  // destroyed.
  const Json form = input.toJson();
  for (const auto &[key, value] : form.items()) payload[key] = value;
  payload["created_at"] = utf8FromQString(nowIso());
  // Nobody signed in gives a null here; unlike archive, creating a branch does not require a user.
  payload["created_by"] = branch_actions_detail::textOrNull(userId);
  if (const auto failure = enqueue(QStringLiteral("branch.create"), payload, *slug)) {
    return Err(branch_actions_detail::writeFailure(*failure));
  }
  Branch snapshot;
  snapshot.id = id;
  snapshot.createdAtMs = container_->read(clockProvider)->nowMillis();
  snapshot = branch_actions_detail::withInput(snapshot, input);
  // Capturing the snapshot by reference is fine here because mutateBranchCache runs the change
  // before it returns.
  mutateBranchCache(*container_, [&snapshot](BranchOverlay &overlay) { overlay.put(snapshot); });
  return Ok(id);
}

BranchActionResult BranchActionsController::update(const QString &branchId, const BranchInput &input,
                                                   const std::optional<Branch> &shown) {
  using branch_actions_detail::errorOf;
  using branch_actions_detail::toEpochSeconds;
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return Err(errorOf(BranchActionErrorKind::noWorkspace));
  const Json next = input.toJson();
  // What the form showed, in the form's terms (expiry dates in seconds).
  std::optional<Json> before;
  if (shown) {
    // The shown branch goes through the same toJson as the input, so that like is compared with
    // like. Without the conversion to seconds, an untouched expiry of 1790726400000 ms would
    // differ from the form's 1790726400 and be queued as an edit.
    BranchInput was;
    was.name = shown->name;
    was.address = shown->address;
    was.licenseGrade = shown->licenseGrade;
    was.branchKind = shown->branchKind;
    was.phone = shown->phone;
    was.dgdaDrugLicenseNo = shown->dgdaDrugLicenseNo;
    was.dgdaLicenseExpiry = toEpochSeconds(shown->dgdaLicenseExpiryMs);
    was.tradeLicenseNo = shown->tradeLicenseNo;
    was.tradeLicenseExpiry = toEpochSeconds(shown->tradeLicenseExpiryMs);
    was.ncdPermitNo = shown->ncdPermitNo;
    was.ncdPermitExpiry = toEpochSeconds(shown->ncdPermitExpiryMs);
    before = was.toJson();
  }
  Json fields = Json::object();
  for (const auto &[key, value] : next.items()) {
    // With a phone shown and the form's phone cleared, the key differs (text against null) and
    // fields becomes {"phone": null}. Untouched keys stay out, so the row does not rewrite values
    // the user did not edit.
    if (!before || (*before)[key] != value) fields[key] = value;
  }
  // An unchanged form succeeds without an outbox row, an overlay entry or a reload of the lists.
  // The workspace check comes earlier, so even an unchanged form is refused when no workspace is
  // active.
  if (fields.empty()) return Ok(branchId);

  Json payload = Json::object();
  payload["branch_id"] = utf8FromQString(branchId);
  payload["fields"] = fields;
  payload["updated_at"] = utf8FromQString(nowIso());
  payload["updated_by"] = branch_actions_detail::textOrNull(currentUserId());
  if (const auto failure = enqueue(QStringLiteral("branch.update"), payload, *slug)) {
    return Err(branch_actions_detail::writeFailure(*failure));
  }
  mutateBranchCache(*container_, [&](BranchOverlay &overlay) {
    const Branch *pending = overlay.find(branchId);
    // A pending entry is preferred to `shown` because it may carry flags set by an earlier unsent
    // action, such as isDefault, which withInput keeps. It is copied out of the overlay before put
    // writes to that same list.
    std::optional<Branch> base = pending ? std::optional<Branch>(*pending) : shown;
    // With neither a pending entry nor a shown branch, the base is a bare branch with this id, and
    // the present moment stands in for its unknown creation time.
    if (!base) {
      Branch snapshot;
      snapshot.id = branchId;
      snapshot.createdAtMs = container_->read(clockProvider)->nowMillis();
      base = snapshot;
    }
    overlay.put(branch_actions_detail::withInput(*base, input));
  });
  return Ok(branchId);
}

BranchActionResult BranchActionsController::archive(const QString &branchId, const QString &managerPin,
                                                    const std::optional<QString> &reason) {
  using branch_actions_detail::errorOf;
  // The trimmed PIN is what gets hashed, so " 1234 " and "1234" attest alike. The checks run PIN,
  // workspace, user, and the first that fails decides the error.
  const QString pin = trimText(managerPin);
  if (pin.isEmpty()) return Err(errorOf(BranchActionErrorKind::missingPin));
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return Err(errorOf(BranchActionErrorKind::noWorkspace));
  const std::optional<QString> userId = currentUserId();
  // This check keeps pinHash from throwing further down, which the class's promise not to throw
  // depends on.
  if (!userId) return Err(errorOf(BranchActionErrorKind::missingActor));
  Json payload = Json::object();
  payload["branch_id"] = utf8FromQString(branchId);
  payload["reason"] = branch_actions_detail::textOrNull(reason);
  payload["manager_pin_hash"] = utf8FromQString(pinHash(pin));
  payload["archived_at"] = utf8FromQString(nowIso());
  payload["archived_by"] = utf8FromQString(*userId);
  if (const auto failure = enqueue(QStringLiteral("branch.archive"), payload, *slug)) {
    return Err(branch_actions_detail::writeFailure(*failure));
  }
  mutateBranchCache(*container_, [&branchId](BranchOverlay &overlay) { overlay.remove(branchId); });
  return Ok(branchId);
}

BranchActionResult BranchActionsController::setDefault(const QString &branchId, const QString &managerPinHash,
                                                       const QString &managerUserId,
                                                       const std::optional<QString> &reason) {
  using branch_actions_detail::errorOf;
  // Unlike archive, this takes a hash that is already made, and the manager may be someone other
  // than the signed-in user. Trimming serves only to detect blanks: both values go into the
  // payload as given.
  if (trimText(managerPinHash).isEmpty()) return Err(errorOf(BranchActionErrorKind::missingPin));
  if (trimText(managerUserId).isEmpty()) return Err(errorOf(BranchActionErrorKind::missingActor));
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return Err(errorOf(BranchActionErrorKind::noWorkspace));
  Json payload = Json::object();
  payload["branch_id"] = utf8FromQString(branchId);
  payload["set_at"] = utf8FromQString(nowIso());
  // The signed-in user, null when there is none; manager_user_id below is the id the caller passed
  // in.
  payload["set_by"] = branch_actions_detail::textOrNull(currentUserId());
  payload["manager_pin_hash"] = utf8FromQString(managerPinHash);
  payload["manager_user_id"] = utf8FromQString(managerUserId);
  const QString trimmedReason = trimText(reason.value_or(QString()));
  // A missing or blank reason leaves the key out, whereas archive writes null for a missing one.
  if (!trimmedReason.isEmpty()) payload["reason"] = utf8FromQString(trimmedReason);
  if (const auto failure = enqueue(QStringLiteral("branch.set_default"), payload, *slug)) {
    return Err(branch_actions_detail::writeFailure(*failure));
  }
  mutateBranchCache(*container_, [&branchId](BranchOverlay &overlay) {
    // The loop runs over its own list because put writes into the overlay's.
    const QList<Branch> entries = overlay.entries();
    for (Branch entry : entries) {
      if (entry.isDefault && entry.id != branchId) {
        entry.isDefault = false;
        overlay.put(entry);
      }
    }
    // Looked up after the loop, so no put comes between finding the entry and copying it.
    if (const Branch *chosen = overlay.find(branchId)) {
      Branch promoted = *chosen;
      promoted.isDefault = true;
      overlay.put(promoted);
    }
  });
  return Ok(branchId);
}

// The controller holds a plain pointer to the container, so a shared_ptr to it must not be used
// after the container is gone.
const Provider<std::shared_ptr<BranchActionsController>> branchActionsControllerProvider{
    QStringLiteral("branchActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<BranchActionsController>(ref.container()); }};

}  // namespace tavro
