/*
 * Loads cash receipts and their purposes for the screens, and sends the user's changes to the
 * server. The loaders watch refresh counters, and the controller raises the receipts counter after
 * a change succeeds, so open lists fetch again instead of being edited in place. Controller
 * actions return an error value, or none on success, whereas a failed list load throws.
 */
#include "tavrolinde_mobile/src/state/cash_receipts.h"

#include "tavrolinde_shared/src/tokens/app_language.h"

namespace tavro {

namespace cash_receipts_state_detail {

// Both providers are watched before the early return, so a list that came back empty for lack of a
// client loads again once there is one. Having no client is not an error and gives an empty page.
QCoro::Task<CashReceiptsPage> loadReceipts(Ref ref, CashReceiptsFilter filter) {
  ref.watch(cashReceiptsRefreshProvider);
  const std::shared_ptr<CashReceiptsClient> client = ref.watch(cashReceiptsClientProvider);
  if (!client) co_return CashReceiptsPage{};
  CashReceiptsResult<CashReceiptsPage> answer = co_await client->list(filter.from, filter.to, filter.purpose);
  // Thrown so that the provider ends in its error state and a failure is not mistaken for an empty
  // list.
  if (answer.isErr()) throw CashReceiptsLoadError(answer.error());
  co_return answer.value();
}

// Does not pass on a server error: the purposes built in for the business type stand in, so a
// purpose can still be chosen.
QCoro::Task<CashReceiptPurposes> loadPurposes(Ref ref) {
  ref.watch(cashReceiptPurposesRefreshProvider);
  CashReceiptPurposes defaults;
  defaults.builtin = defaultCashReceiptPurposes(ref.watch(businessTypeProvider));
  const std::shared_ptr<CashReceiptsClient> client = ref.watch(cashReceiptsClientProvider);
  if (!client) co_return defaults;
  CashReceiptsResult<CashReceiptPurposes> answer = co_await client->purposes();
  // An answer without built-in purposes is replaced as a whole by the defaults, its custom entries
  // included.
  if (answer.isErr() || answer.value().builtin.isEmpty()) co_return defaults;
  co_return answer.value();
}

}  // namespace cash_receipts_state_detail

namespace crsd = cash_receipts_state_detail;

// The shared purposes frame those of the trade, so "other" stays last. For gadget the list is the
// three of `head`, then repair_income and scrap_sale, then opening_float and other.
QStringList defaultCashReceiptPurposes(BusinessVertical vertical) {
  const QStringList head{QStringLiteral("owner_capital"), QStringLiteral("supplier_rebate"), QStringLiteral("supplier_refund")};
  const QStringList tail{QStringLiteral("opening_float"), QStringLiteral("other")};
  switch (vertical) {
    case BusinessVertical::virarozi:
      return head + QStringList{QStringLiteral("insurance_claim")} + tail;
    case BusinessVertical::supermarket:
      return head + QStringList{QStringLiteral("scrap_sale"), QStringLiteral("rent_income")} + tail;
    case BusinessVertical::gadget:
      return head + QStringList{QStringLiteral("repair_income"), QStringLiteral("scrap_sale")} + tail;
    case BusinessVertical::motors:
      return head + QStringList{QStringLiteral("commission_income"), QStringLiteral("rent_income")} + tail;
  }
  // Reached for a value outside the listed cases. With no default in the switch, a compiler can
  // warn when a new vertical is not handled.
  return head + tail;
}

// The number itself means nothing; a change of it makes the loaders that watch it run again.
const StateProvider<int> cashReceiptsRefreshProvider{QStringLiteral("cashReceiptsRefreshProvider"), [](Ref &) { return 0; }};
const StateProvider<int> cashReceiptPurposesRefreshProvider{QStringLiteral("cashReceiptPurposesRefreshProvider"),
                                                            [](Ref &) { return 0; }};

const FutureProviderFamily<CashReceiptsPage, CashReceiptsFilter> cashReceiptsViewProvider{
    QStringLiteral("cashReceiptsViewProvider"),
    [](Ref ref, CashReceiptsFilter filter) { return crsd::loadReceipts(std::move(ref), std::move(filter)); },
    Lifetime::autoDispose};

const FutureProvider<CashReceiptPurposes> cashReceiptPurposesProvider{
    QStringLiteral("cashReceiptPurposesProvider"), [](Ref ref) { return crsd::loadPurposes(std::move(ref)); },
    Lifetime::autoDispose};

// Read anew for every action, so a change of workspace takes effect with the next one.
std::shared_ptr<CashReceiptsClient> CashReceiptsActionsController::client() const {
  return container_.read(cashReceiptsClientProvider);
}

// One counter serves every filter, so all receipt lists in use reload. The purposes have their own
// counter, which is not touched here.
void CashReceiptsActionsController::bump() {
  container_.set(cashReceiptsRefreshProvider, container_.read(cashReceiptsRefreshProvider) + 1);
}

QCoro::Task<std::optional<CashReceiptsError>> CashReceiptsActionsController::create(CashReceiptInput input, IntentKey key) {
  // The shared pointer is held in a local so that the client outlives the suspension at the
  // request, even if the provider drops it meanwhile.
  const std::shared_ptr<CashReceiptsClient> receipts = client();
  if (!receipts) co_return CashReceiptsError::noWorkspace();
  CashReceiptsResult<CashReceipt> answer = co_await receipts->create(std::move(input), std::move(key));
  if (answer.isErr()) co_return answer.error();
  bump();
  co_return std::nullopt;
}

// The manager's attestation is optional here, whereas `remove` requires it.
QCoro::Task<std::optional<CashReceiptsError>> CashReceiptsActionsController::update(QString id, CashReceiptInput input,
                                                                                    std::optional<QString> managerPinHash,
                                                                                    std::optional<QString> managerUserId,
                                                                                    IntentKey key) {
  const std::shared_ptr<CashReceiptsClient> receipts = client();
  if (!receipts) co_return CashReceiptsError::noWorkspace();
  CashReceiptsResult<CashReceipt> answer =
      co_await receipts->update(std::move(id), std::move(input), std::move(key), std::move(managerPinHash),
                                std::move(managerUserId));
  if (answer.isErr()) co_return answer.error();
  bump();
  co_return std::nullopt;
}

QCoro::Task<std::optional<CashReceiptsError>> CashReceiptsActionsController::remove(QString id, QString managerPinHash,
                                                                                    QString managerUserId, IntentKey key) {
  const std::shared_ptr<CashReceiptsClient> receipts = client();
  if (!receipts) co_return CashReceiptsError::noWorkspace();
  CashReceiptsResult<bool> answer = co_await receipts->deleteReceipt(std::move(id), std::move(key), std::move(managerPinHash),
                                                                std::move(managerUserId));
  if (answer.isErr()) {
    const CashReceiptsError &error = answer.error();
    // Already gone, from another device perhaps: what the user asked for holds.
    const bool gone = error.kind() == CashReceiptsErrorKind::validation && error.code() == QStringLiteral("not_found");
    // A receipt that is already gone falls through to `bump`, so the stale row leaves the list.
    if (!gone) co_return error;
  }
  bump();
  co_return std::nullopt;
}

const Provider<std::shared_ptr<CashReceiptsActionsController>> cashReceiptsActionsControllerProvider{
    QStringLiteral("cashReceiptsActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<CashReceiptsActionsController>(ref.container()); }};

// The order of the tests decides the label: built-in names come first, then the shop's own entries
// by id. A custom id no longer in `custom` reads "Unspecified", so the raw id is not shown. Any
// other unknown purpose is left to the built-in labelling.
QString cashReceiptPurposeLabel(const QString &purpose, bool bengali, const QList<CashReceiptPurposes::Custom> &custom) {
  if (isBuiltinCashReceiptPurpose(purpose)) return builtinCashReceiptPurposeLabel(purpose, bengali);
  for (const CashReceiptPurposes::Custom &entry : custom) {
    if (entry.id == purpose) return entry.name;
  }
  if (purpose.isEmpty() || isCustomCashReceiptPurposeId(purpose)) {
    return trEnBn(bengali, QStringLiteral("Unspecified"), QStringLiteral("অনির্দিষ্ট"));
  }
  return builtinCashReceiptPurposeLabel(purpose, bengali);
}

// Kind and code must both match; the same code under another kind does not count as a suspension.
bool isTenantSuspended(const CashReceiptsError &error) {
  return error.kind() == CashReceiptsErrorKind::server && error.code() == QStringLiteral("tenant_suspended");
}

}  // namespace tavro
