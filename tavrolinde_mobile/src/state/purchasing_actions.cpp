/*
 * Checks purchasing operations and writes them as JSON rows to the outbox. An operation validates
 * its input, finds the active workspace, builds a payload from the shared helpers and hands it to
 * one enqueue function, which stores the rows and then bumps the refresh counter. Checks return
 * early with an error value, so nothing is written until they have passed. Manager decisions also
 * need a signed-in user, because the PIN hash is tied to that user's id. The id returned on
 * success is the one the caller can use to refer to the record.
 */
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QUuid>

#include <functional>

namespace tavro {

namespace purchasing_actions_detail {

PurchasingActionError invalid(const char *message) {
  return PurchasingActionError(PurchasingActionErrorKind::invalidInput, QString::fromUtf8(message));
}

// Blank means empty after trimming, so a name or PIN made only of spaces counts as missing.
bool isBlank(const QString &text) { return trimText(text).isEmpty(); }

void putText(Json &object, const char *key, const QString &value) { object[key] = utf8FromQString(value); }

// An unset or empty text leaves the key out altogether. Text made only of spaces is still written,
// since nothing is trimmed here.
void putIfFilled(Json &object, const char *key, const std::optional<QString> &value) {
  if (value && !value->isEmpty()) putText(object, key, *value);
}

// Appends every key of `fields` to `payload`, in their order.
void append(Json &payload, const Json &fields) {
  // A key already in the payload is overwritten, so what is put before and after this call matters
  // when names collide.
  for (auto it = fields.begin(); it != fields.end(); ++it) payload[it.key()] = it.value();
}

// The prefix is followed by a random UUID without braces, so ids can be made on the device without
// asking anyone for the next number.
QString temporaryId(const char *prefix) {
  return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The counterpart of leaving a key out: an explicit null says the field is now empty, which an
// edit needs in order to clear a stored value.
Json textOrNull(const std::optional<QString> &value) {
  if (!value || value->isEmpty()) return nullptr;
  return utf8FromQString(*value);
}

// The time comes from the clock provider, not straight from the system, so overriding that
// provider changes the stamps made here.
QString nowText(Ref &ref) { return isoUtcNow(*ref.read(clockProvider)); }

// When and by whom: `at` is `when`, `by` the signed-in actor (null when nobody is signed in).
void putStamp(Json &payload, Ref &ref, const char *at, const QString &when, const char *by) {
  putText(payload, at, when);
  // A missing actor is written as null and does not stop the row. Operations that must have a user
  // check for one themselves.
  payload[by] = textOrNull(currentActorId(ref));
}

// The manager's PIN attestation: the PIN's hash for that manager, and who the manager is.
void putManagerPin(Json &payload, const QString &manager, const QString &pin) {
  // The hash and the id beside it must come from the same manager, since the id is part of what is
  // hashed.
  putText(payload, "manager_pin_hash", purchasingPinHash(manager, pin));
  putText(payload, "manager_user_id", manager);
}

// A create row: the client's temporary id, the form's fields, then when and by whom it was made.
Json createRow(Ref &ref, const QString &tempId, const Json &fields) {
  Json payload = Json::object();
  putText(payload, "client_temp_id", tempId);
  append(payload, fields);
  // The stamp goes in last, so it would win over a form field of the same name.
  putStamp(payload, ref, "created_at", nowText(ref), "created_by");
  return payload;
}

// A row about one purchase order, queued for the active workspace: the order's id, then what `fill` puts.
PurchasingActionResult orderRow(Ref &ref, const QString &kind, const QString &poId, const std::function<void(Json &)> &fill) {
  // The workspace is checked before the callback runs, so no payload is built when there is
  // nowhere to queue it. The callback is called before this function returns, which is why callers
  // may capture their own object in it.
  const std::optional<QString> workspace = currentWorkspaceSlug(ref);
  if (!workspace) return Err(purchasingNoWorkspace());
  Json payload = Json::object();
  putText(payload, "po_id", poId);
  fill(payload);
  return enqueuePurchasingRows(ref, {{kind, payload}}, *workspace, poId);
}

// A manager's decision on a purchase order (the PIN already checked as given): the order's id, the manager's
// attestation, the reason when there is one, and when.
PurchasingActionResult managerOrderRow(Ref &ref, const QString &kind, const QString &poId, const QString &pin,
                                       const std::optional<QString> &reason) {
  const std::optional<QString> workspace = currentWorkspaceSlug(ref);
  if (!workspace) return Err(purchasingNoWorkspace());
  const std::optional<QString> actor = currentActorId(ref);
  // Unlike an ordinary order row, this one cannot go out with a null user: the attestation is
  // formed from the user's id.
  if (!actor) return Err(purchasingMissingActor());
  Json payload = Json::object();
  putText(payload, "po_id", poId);
  putManagerPin(payload, *actor, pin);
  // Callers pass the reason already trimmed; without one the key is absent, not null.
  if (reason) putText(payload, "reason", *reason);
  putText(payload, "updated_at", nowText(ref));
  return enqueuePurchasingRows(ref, {{kind, payload}}, *workspace, poId);
}

}  // namespace purchasing_actions_detail

namespace pad = purchasing_actions_detail;

PurchasingActionError purchasingMissingPin() {
  return PurchasingActionError(PurchasingActionErrorKind::missingPin, QStringLiteral("Manager PIN is required"));
}

PurchasingActionError purchasingMissingActor() {
  return PurchasingActionError(PurchasingActionErrorKind::missingActor,
                               QStringLiteral("Sign in required to perform this action"));
}

// Shared by the operations, so that the same failed check gives the same kind and text wherever it
// occurs.
PurchasingActionError purchasingNoWorkspace() {
  return PurchasingActionError(PurchasingActionErrorKind::noWorkspace, QStringLiteral("No active workspace"));
}

// The three numbers are written even when they are 0, while empty optional texts are left out.
Json SupplierFormInput::toJson() const {
  Json json = Json::object();
  pad::putText(json, "name", name);
  pad::putIfFilled(json, "contact_name", contactName);
  pad::putIfFilled(json, "phone", phone);
  pad::putIfFilled(json, "email", email);
  pad::putIfFilled(json, "address", address);
  json["payment_terms_days"] = paymentTermsDays;
  json["credit_limit_minor"] = creditLimitMinor;
  json["opening_balance_minor"] = openingBalanceMinor;
  pad::putIfFilled(json, "notes", notes);
  return json;
}

Json VariantBreakdownEntry::toJson() const {
  Json json = Json::object();
  pad::putText(json, "value", value);
  json["qty"] = qty;
  pad::putIfFilled(json, "storage", storage);
  pad::putIfFilled(json, "ram", ram);
  pad::putIfFilled(json, "region", region);
  return json;
}

// The product name and variant label stay on the device; only the product id identifies the line
// in the row.
Json PurchaseOrderLineInput::toJson() const {
  Json json = Json::object();
  pad::putText(json, "product_id", productId);
  json["qty_ordered"] = qtyOrdered;
  json["unit_cost_minor"] = unitCostMinor;
  // Tested for presence, not for being above zero: a rate explicitly set to 0 is written, an unset
  // one is left out.
  if (vatRateBps) json["vat_rate_bps"] = *vatRateBps;
  if (!variantBreakdown.isEmpty()) {
    Json entries = Json::array();
    for (const VariantBreakdownEntry &entry : variantBreakdown) entries.push_back(entry.toJson());
    json["variant_breakdown"] = std::move(entries);
  }
  if (uom && !uom->isEmpty()) pad::putText(json, "uom", *uom);
  return json;
}

Json PurchaseOrderFormInput::toJson() const {
  Json json = Json::object();
  pad::putText(json, "supplier_id", supplierId);
  pad::putText(json, "branch_id", branchId);
  if (expectedDate) json["expected_date"] = *expectedDate;
  pad::putIfFilled(json, "notes", notes);
  // A shipping of 0 is not written, so in this row no shipping and zero shipping look the same.
  // The body of an online edit decides by the typed text instead.
  if (shippingCostMinor > 0) json["shipping_cost_minor"] = shippingCostMinor;
  Json lineList = Json::array();
  for (const PurchaseOrderLineInput &line : lines) lineList.push_back(line.toJson());
  json["lines"] = std::move(lineList);
  return json;
}

Json SupplierInvoiceFormInput::toJson() const {
  Json json = Json::object();
  pad::putText(json, "supplier_id", supplierId);
  pad::putText(json, "invoice_no", invoiceNo);
  // Both dates are plain numbers that are written even at their default of 0, so the form must
  // fill them in.
  json["invoice_date"] = invoiceDate;
  json["due_date"] = dueDate;
  json["amount_minor"] = amountMinor;
  pad::putIfFilled(json, "grn_id", grnId);
  pad::putIfFilled(json, "notes", notes);
  return json;
}

Json SupplierPaymentFormInput::toJson() const {
  Json json = Json::object();
  pad::putText(json, "supplier_id", supplierId);
  json["amount_minor"] = amountMinor;
  pad::putText(json, "method", method);
  pad::putIfFilled(json, "invoice_id", invoiceId);
  pad::putIfFilled(json, "reference", reference);
  pad::putIfFilled(json, "notes", notes);
  // An empty hash or manager id is left out, so the row never carries an empty attestation.
  if (!managerPinHash.isEmpty()) pad::putText(json, "manager_pin_hash", managerPinHash);
  if (!managerUserId.isEmpty()) pad::putText(json, "manager_user_id", managerUserId);
  return json;
}

QString purchasingPinHash(const QString &userId, const QString &pin) {
  // Trimming before hashing makes " 1234 " and "1234" give the same hash. The user's id is used
  // exactly as given, so it has to match the manager id recorded in the same row.
  return pinAttestationHash(userId, trimText(pin));
}

PurchasingActionResult enqueuePurchasingRows(Ref &ref, const QList<std::pair<QString, Json>> &rows,
                                             const QString &workspace, const QString &id) {
  // Reading the writer is inside the try as well, so a failure to obtain it is returned as a write
  // failure just like a failed insert. Callers get an error value and need no catch of their own
  // for this step.
  try {
    const std::shared_ptr<OutboxWriter> writer = ref.read(outboxWriterProvider);
    writer->enqueueMany(rows, workspace);
  } catch (...) {
    return Err(PurchasingActionError(PurchasingActionErrorKind::writeFailed,
                                     QStringLiteral("Outbox write failed: ") + describeException(std::current_exception())));
  }
  // Bumped only after the rows are stored, so whatever watches the counter does not refresh for a
  // write that failed. Several rows in one call give a single bump.
  ref.container().update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
  return Ok(id);
}

PurchasingActionResult PurchasingActionsController::createSupplier(const SupplierFormInput &input) {
  // Trimming applies to the check only; the name itself is written as the form gave it.
  if (pad::isBlank(input.name)) return Err(pad::invalid("Supplier name is required"));
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  // The same temporary id goes into the row and back to the caller, so the screen can refer to the
  // supplier it has just recorded.
  const QString tempId = pad::temporaryId("sup_tmp_");
  return enqueuePurchasingRows(ref_, {{QStringLiteral("supplier.create"), pad::createRow(ref_, tempId, input.toJson())}}, *workspace,
                               tempId);
}

// Builds a sparse set of changed fields first, and only then decides whether a PIN is needed.
// Without a current supplier to compare with, every field counts as changed, the opening balance
// included, so that path requires the PIN too.
PurchasingActionResult PurchasingActionsController::updateSupplier(const QString &supplierId,
                                                                   const SupplierFormInput &input,
                                                                   const std::optional<QString> &pin,
                                                                   const std::optional<SupplierDto> &current) {
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  // Unset and empty count as equal, so a form that turns a missing phone into an empty text does
  // not produce a change.
  const auto differs = [](const std::optional<QString> &a, const std::optional<QString> &b) {
    return a.value_or(QString()) != b.value_or(QString());
  };
  Json fields = Json::object();
  if (!current || current->name != input.name) pad::putText(fields, "name", input.name);
  // Pairs of pointers to the typed and the stored text, so one loop serves all four fields. The
  // second pointer is null when there is no current supplier. They point into the arguments, which
  // outlive the loop.
  const std::pair<const char *, std::pair<const std::optional<QString> *, const std::optional<QString> *>> texts[] = {
      {"contact_name", {&input.contactName, current ? &current->contactName : nullptr}},
      {"phone", {&input.phone, current ? &current->phone : nullptr}},
      {"email", {&input.email, current ? &current->email : nullptr}},
      {"address", {&input.address, current ? &current->address : nullptr}},
  };
  for (const auto &[key, values] : texts) {
    // A cleared field is sent as null, not skipped: a stored phone "123" with nothing typed gives
    // "phone": null, while an unchanged email adds no key.
    if (!values.second || differs(*values.first, *values.second)) fields[key] = pad::textOrNull(*values.first);
  }
  if (!current || current->paymentTermsDays != input.paymentTermsDays) {
    fields["payment_terms_days"] = input.paymentTermsDays;
  }
  if (!current || current->creditLimitMinor != input.creditLimitMinor) {
    fields["credit_limit_minor"] = input.creditLimitMinor;
  }
  // Remembered apart from the fields because it decides three things: the new figure, the PIN
  // check and the attestation. From 5000 to 5000 asks for no PIN; from 5000 to -200 does.
  const bool balanceChanged = !current || current->openingBalanceMinor != input.openingBalanceMinor;
  if (balanceChanged) fields["opening_balance_minor"] = input.openingBalanceMinor;
  if (!current || differs(input.notes, current->notes)) fields["notes"] = pad::textOrNull(input.notes);
  // Success without a row or a bump. It comes before the PIN check, so saving an untouched form
  // does not ask for a PIN.
  if (fields.empty()) return Ok(supplierId);

  std::optional<QString> actor;
  if (balanceChanged) {
    if (!pin || pad::isBlank(*pin)) return Err(purchasingMissingPin());
    actor = currentActorId(ref_);
    if (!actor) return Err(purchasingMissingActor());
  }
  Json payload = Json::object();
  pad::putText(payload, "supplier_id", supplierId);
  payload["fields"] = std::move(fields);
  pad::putStamp(payload, ref_, "updated_at", pad::nowText(ref_), "updated_by");
  // Safe to dereference both: this branch is reached only after the checks above found a PIN and
  // an actor.
  if (balanceChanged) pad::putManagerPin(payload, *actor, *pin);
  return enqueuePurchasingRows(ref_, {{QStringLiteral("supplier.update"), payload}}, *workspace, supplierId);
}

// Retiring a supplier always needs the PIN and a signed-in user, unlike an edit, where only a
// changed balance does.
PurchasingActionResult PurchasingActionsController::archiveSupplier(const QString &supplierId, const QString &pin) {
  if (pad::isBlank(pin)) return Err(purchasingMissingPin());
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  const std::optional<QString> actor = currentActorId(ref_);
  if (!actor) return Err(purchasingMissingActor());
  Json payload = Json::object();
  pad::putText(payload, "supplier_id", supplierId);
  payload["reason"] = "archived from mobile";
  pad::putText(payload, "manager_pin_hash", purchasingPinHash(*actor, pin));
  pad::putText(payload, "archived_at", pad::nowText(ref_));
  // The same actor whose id went into the hash above, so this field names whose PIN was attested;
  // the row has no separate manager id.
  pad::putText(payload, "archived_by", *actor);
  return enqueuePurchasingRows(ref_, {{QStringLiteral("supplier.archive"), payload}}, *workspace, supplierId);
}

PurchasingActionResult PurchasingActionsController::createPurchaseOrder(const PurchaseOrderFormInput &input,
                                                                        bool alsoSend) {
  if (input.supplierId.isEmpty()) return Err(pad::invalid("Supplier is required"));
  // The placeholder branch id is not empty, so it has to be refused by name or it would be stored
  // as if it were a chosen branch.
  if (input.branchId.isEmpty() || input.branchId == QLatin1String(kPlaceholderBranchId)) {
    return Err(pad::invalid("Select a branch"));
  }
  if (input.lines.isEmpty()) return Err(pad::invalid("Add at least one line"));
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  const QString poId = pad::temporaryId("po_");
  // Read once, so an order created and sent together carries the same time in created_at and
  // sent_at.
  const QString stamp = pad::nowText(ref_);
  Json create = Json::object();
  // The order gets two separate ids. This one is what the send row and the returned result refer
  // to; the client temporary id appears only in the create row.
  pad::putText(create, "id", poId);
  pad::putText(create, "client_temp_id", pad::temporaryId("po_tmp_"));
  pad::append(create, input.toJson());
  pad::putStamp(create, ref_, "created_at", stamp, "created_by");
  QList<std::pair<QString, Json>> rows = {{QStringLiteral("po.create"), create}};
  // Created and sent in one transaction: an order is never reported sent while its send row is missing.
  if (alsoSend) {
    Json send = Json::object();
    pad::putText(send, "po_id", poId);
    pad::putStamp(send, ref_, "sent_at", stamp, "sent_by");
    // Appended after the create row, which introduces the order id that this row uses.
    rows.append({QStringLiteral("po.send"), send});
  }
  return enqueuePurchasingRows(ref_, rows, *workspace, poId);
}

// Records only the order id and the time; the row kind is what tells a submission from a
// reopening, whose payload has the same shape.
PurchasingActionResult PurchasingActionsController::submitPurchaseOrder(const QString &poId) {
  return pad::orderRow(ref_, QStringLiteral("po.submit"), poId, [this](Json &payload) { pad::putText(payload, "updated_at", pad::nowText(ref_)); });
}

// The same row kind and keys as the send row of an order created and sent at once, but with a time
// of its own.
PurchasingActionResult PurchasingActionsController::sendPurchaseOrder(const QString &poId) {
  return pad::orderRow(ref_, QStringLiteral("po.send"), poId,
                       [this](Json &payload) { pad::putStamp(payload, ref_, "sent_at", pad::nowText(ref_), "sent_by"); });
}

PurchasingActionResult PurchasingActionsController::approvePurchaseOrder(const QString &poId, const QString &pin,
                                                                         const std::optional<QString> &reason) {
  if (pad::isBlank(pin)) return Err(purchasingMissingPin());
  // The reason is optional here: one that is blank after trimming becomes none, and the row then
  // has no reason key.
  return pad::managerOrderRow(ref_, QStringLiteral("po.approve"), poId, pin,
                              reason && !pad::isBlank(*reason) ? std::optional<QString>(trimText(*reason)) : std::nullopt);
}

PurchasingActionResult PurchasingActionsController::rejectPurchaseOrder(const QString &poId, const QString &pin,
                                                                        const QString &reason) {
  if (pad::isBlank(pin)) return Err(purchasingMissingPin());
  // A rejection must say why, whereas an approval may leave the reason out. The PIN is checked
  // first, so with both missing the caller sees the PIN error.
  if (pad::isBlank(reason)) return Err(pad::invalid("A rejection reason is required"));
  return pad::managerOrderRow(ref_, QStringLiteral("po.reject"), poId, pin, trimText(reason));
}

// Needs no PIN; the reason is a fixed text, and the user is recorded if one is signed in,
// otherwise as null.
PurchasingActionResult PurchasingActionsController::cancelPurchaseOrder(const QString &poId) {
  return pad::orderRow(ref_, QStringLiteral("po.cancel"), poId, [this](Json &payload) {
    payload["reason"] = "cancelled from mobile";
    pad::putStamp(payload, ref_, "cancelled_at", pad::nowText(ref_), "cancelled_by");
  });
}

PurchasingActionResult PurchasingActionsController::reopenPurchaseOrder(const QString &poId) {
  return pad::orderRow(ref_, QStringLiteral("po.reopen"), poId, [this](Json &payload) { pad::putText(payload, "updated_at", pad::nowText(ref_)); });
}

PurchasingActionResult PurchasingActionsController::createSupplierInvoice(const SupplierInvoiceFormInput &input) {
  if (input.supplierId.isEmpty()) return Err(pad::invalid("Supplier is required"));
  if (pad::isBlank(input.invoiceNo)) return Err(pad::invalid("Invoice number is required"));
  // The smallest amount accepted is 1 minor unit; 0 and negative figures are refused before
  // anything is built.
  if (input.amountMinor < 1) return Err(pad::invalid("Amount must be positive"));
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  const QString tempId = pad::temporaryId("sin_tmp_");
  return enqueuePurchasingRows(ref_, {{QStringLiteral("invoice.create"), pad::createRow(ref_, tempId, input.toJson())}}, *workspace,
                               tempId);
}

PurchasingActionResult PurchasingActionsController::createSupplierPayment(const SupplierPaymentFormInput &input) {
  if (input.supplierId.isEmpty()) return Err(pad::invalid("Supplier is required"));
  if (input.amountMinor < 1) return Err(pad::invalid("Amount must be positive"));
  // The PIN arrives here already hashed by the caller, so only its presence can be checked, while
  // approving or rejecting an order takes the plain PIN and hashes it here.
  if (input.managerPinHash.isEmpty()) return Err(purchasingMissingPin());
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  const QString tempId = pad::temporaryId("spm_tmp_");
  return enqueuePurchasingRows(ref_, {{QStringLiteral("payment.create"), pad::createRow(ref_, tempId, input.toJson())}}, *workspace,
                               tempId);
}

// The controller keeps the Ref it is built with and looks up the workspace, user, clock and writer
// through it on each call, so a change of workspace or sign-in between two calls is picked up.
const Provider<std::shared_ptr<PurchasingActionsController>> purchasingActionsControllerProvider{
    QStringLiteral("purchasingActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<PurchasingActionsController>(ref); }};

}  // namespace tavro
