#include "tavrolinde_mobile/src/state/sale_checkout.h"

#include "tavrolinde_mobile/src/db/sale_input.h"
#include "tavrolinde_mobile/src/db/sale_no_counter.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/counter_customer_queue.h"
#include "tavrolinde_mobile/src/state/counter_sale_outbox.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/sale_share.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timed_wait.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace tavro {

namespace sale_checkout_detail {

constexpr qint64 kQuickSettleMicros = 4'000'000;
constexpr std::chrono::seconds kWhatsAppNumberWait{2};

// A sale that could not be stored: on record under the checkout's context, and nothing was queued.
SaleStoreError saleNotSaved(const std::exception &failure) {
  const QString message = QString::fromUtf8(failure.what());
  reportError(message, QString(), QStringLiteral("pos.enqueue_sale_failed"));
  return SaleStoreError{SaleStoreErrorKind::notSaved, message};
}

// "expiredBatch" of "ComplianceBlockKind.expiredBatch".
QString blockKindName(ComplianceBlockKind kind) {
  const QString full = toString(kind);
  return full.mid(full.indexOf(QLatin1Char('.')) + 1);
}

QString withoutProvPrefix(const QString &no) { return no.startsWith(QLatin1String("PROV-")) ? no.mid(5) : no; }

qint64 onAccountOf(const QList<Payment> &payments) {
  qint64 sum = 0;
  for (const Payment &payment : payments) {
    if (payment.kind == PaymentKind::onAccount) sum += payment.amount.minor();
  }
  return sum;
}

// The values of a sale that the payment sheet gave.
StoredSale saleOf(const PosPaymentResult &paid, const QString &languageCode) {
  StoredSale sale;
  sale.languageCode = languageCode;
  sale.payments = paid.payments;
  sale.redeemPoints = paid.redeemPoints;
  sale.redeemMinor = paid.redeemValueMinor;
  sale.emiPlan = paid.emiPlan;
  sale.note = paid.note;
  return sale;
}

// The next number of the till; a drawn sequence is used up even when the sale then fails to store.
Result<QString, SaleStoreError> drawSaleNo(ProviderContainer &c, const std::optional<BranchContext> &branch,
                                           const Clock &clock) {
  try {
    const SaleNoDraw draw = c.read(saleNoCounterProvider)->next();
    return Ok(nextSaleNo(branch ? branch->branchId : QStringLiteral("BR"), QDateTime::fromMSecsSinceEpoch(clock.nowMillis()),
                         draw.seq, draw.tillToken));
  } catch (const std::exception &failure) {
    return Err(saleNotSaved(failure));
  }
}

// The sale's audit entries; a prescription-only medicine sold without a prescription attached (the shop does
// not insist) is on record.
Json saleAudit(const Cart &sold, const std::optional<CartDiscount> &discount, bool withoutPrescription) {
  Json audit = buildSaleAuditEntries(sold, discount);
  if (withoutPrescription) {
    Json products = Json::array();
    for (const CartLine &line : sold.lines) {
      if (line.product.rxRequired) products.push_back(line.product.id.toStdString());
    }
    audit["rx_not_attached"] = products;
  }
  return audit;
}

// The sale as the writer stores it.
SaleInput saleInputOf(const StoredSale &sale, const Cart &sold, const Json &audit, const SaleOverride &approval,
                      const std::optional<QString> &shiftId) {
  SaleInput input;
  input.audit = audit;
  input.branch = sale.branch;
  input.cart = sold;
  input.emi = sale.emiPlan;
  input.localSaleNo = provisionalPrintedSaleNo(sale.saleNo);
  input.loyaltyRedeemPoints = sale.redeemPoints;
  input.managerOverride = approval;
  input.tenders = sale.payments;
  if (sale.pharmacist) input.pharmacist = SalePharmacist{sale.pharmacist->userId, sale.pharmacist->grade};
  input.receiptNote = sale.note;
  input.shiftId = shiftId;
  input.workspaceId = sale.slug;
  return input;
}

// The manager's approval travels with the sale only when it is complete.
SaleOverride managerApproval(ProviderContainer &c, const std::optional<CartDiscount> &discount) {
  SaleOverride approval;
  if (!discount || !discount->overrideLogged) return approval;
  const std::optional<DiscountOverrideCreds> creds = c.read(posDiscountOverrideCredsProvider);
  const std::optional<AuthUser> user = c.read(currentUserProvider);
  const QString managerId = creds && !creds->managerUserId.isEmpty() ? creds->managerUserId : (user ? user->id : QString());
  if (creds && !creds->managerPin.isEmpty() && !managerId.isEmpty()) {
    approval.pin = creds->managerPin;
    approval.reason = discount->reason;
    approval.userId = managerId;
  }
  return approval;
}

// The outbox row is queued and the writer has asked the drain to run: the counter's figure follows, and the
// shifts opened or closed here are replayed beside the sale. The drain, for the quick settle.
std::shared_ptr<OutboxDrainHandle> followSale(ProviderContainer &c) {
  std::shared_ptr<OutboxDrainHandle> sync;
  try {
    c.notifier(outboxCounterProvider).refresh();
    const std::shared_ptr<SyncStarter> starter = c.read(syncStarterProvider);
    sync = starter->outboxDrain(c);
    if (std::function<QCoro::Task<int>()> replay = starter->shiftReplay(c)) {
      fireAndForget([](std::function<QCoro::Task<int>()> shifts) -> QCoro::Task<void> {
        (void)co_await shifts();
      }(std::move(replay)), QStringLiteral("pos.shift_reconcile"));
    }
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.after_sale_failed"));
  }
  return sync;
}

// The till as a new customer finds it. Nothing here writes: the sale's transaction already took the draft
// with it, and the cart's clear drops the draft saves that the discount and payments ask for.
void clearTill(ProviderContainer &container) {
  container.notifier(cartDiscountProvider).clear();
  container.notifier(posPaymentsProvider).clear();
  container.notifier(posCartProvider).clear();
  container.set(posAttachedCustomerProvider, std::nullopt);
  container.set(hasValidatedRxProvider, false);
  container.set(posStaleStockWarningsProvider, QList<StaleStockWarning>{});
  container.set(posRestoreShortfallProvider, RestoreShortfall{});
}

std::optional<SiteConfig> loadedSiteConfig(ProviderContainer &container) {
  const AsyncValue<SiteConfig> config = container.read(siteConfigProvider);
  if (config.hasValue()) return config.value();
  return std::nullopt;
}

QCoro::Task<std::optional<QString>> whatsAppNumberOf(ProviderContainer *container) {
  if (const std::optional<SiteConfig> loaded = loadedSiteConfig(*container)) {
    if (loaded->whatsappWaMeNumber) co_return loaded->whatsappWaMeNumber;
  }
  try {
    TimerFactory *timers = container->read(timerFactoryProvider);
    QCoro::Task<std::optional<SiteConfig>> loading =
        awaitWithin(readFuture(*container, siteConfigProvider), kWhatsAppNumberWait, *timers);
    const std::optional<SiteConfig> config = co_await std::move(loading);
    if (config) co_return config->whatsappWaMeNumber;
  } catch (...) {
    Breadcrumbs::add(QStringLiteral("pos"), QStringLiteral("wa_number_lookup_failed"));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<Shift>> currentShiftOf(ProviderContainer *container) {
  try {
    co_return co_await readFuture(*container, currentShiftProvider);
  } catch (...) {
    co_return std::nullopt;
  }
}

// What the server taught within the quick settle's budget.
struct SettleFacts {
  std::optional<QString> serverNo;
  std::optional<QString> url;
  std::optional<KhataBalance> khata;
};

// What is left of the quick settle's 4 seconds, never below 0.
std::chrono::microseconds settleBudgetLeft(const Clock &clock, qint64 startedMicros) {
  return std::chrono::microseconds(std::max<qint64>(0, kQuickSettleMicros - (clock.nowMicros() - startedMicros)));
}

// Drains at once and, with time left, asks for the public link; 4 seconds in all. A failure ends it with what
// was learnt: the sale keeps its provisional number and the outbox delivers it later. Once `alive` is gone
// the container may be too, so nothing more is read from it.
QCoro::Task<SettleFacts> quickSettle(ProviderContainer *c, QPointer<QObject> alive, std::shared_ptr<OutboxDrainHandle> sync,
                                     QString localId) {
  SettleFacts facts;
  try {
    const Clock *clock = c->read(clockProvider);
    TimerFactory *timers = c->read(timerFactoryProvider);
    const qint64 started = clock->nowMicros();
    QCoro::Task<std::optional<int>> drained = awaitWithin(sync->drainOnce(), settleBudgetLeft(*clock, started), *timers);
    (void)co_await std::move(drained);
    if (!alive) co_return facts;
    const std::optional<QString> serverId = sync->serverIdFor(localId);
    facts.serverNo = sync->saleNoFor(localId);
    facts.khata = sync->khataBalanceFor(localId);
    if (serverId && canShareSaleDocuments(*c) && settleBudgetLeft(*clock, started).count() >= 1) {
      QCoro::Task<std::optional<SaleShareLink>> asked =
          awaitWithin(saleInvoiceLinkAndNo(*c, *serverId), settleBudgetLeft(*clock, started), *timers);
      const std::optional<SaleShareLink> link = co_await std::move(asked);
      if (link) {
        facts.url = link->url;
        if (!facts.serverNo) facts.serverNo = link->saleNo;
      }
    }
  } catch (...) {
    Breadcrumbs::add(QStringLiteral("pos"), QStringLiteral("quick_settle_failed: ") + describeException(std::current_exception()));
  }
  co_return facts;
}

QCoro::Task<std::optional<LastCompletedSale>> settleSale(ProviderContainer *c, std::shared_ptr<const StoredSale> sale,
                                                         QPointer<QObject> alive) {
  const Clock &clock = *c->read(clockProvider);
  LastCompletedSale snapshot = saleSnapshot(*sale, clock, withoutProvPrefix(sale->saleNo), true, sale->backlog == 0);
  c->set(lastCompletedSaleProvider, snapshot);
  // Only with nothing older waiting: a cashier never waits behind a backlog.
  if (sale->backlog == 0 && sale->sync) {
    QCoro::Task<SettleFacts> settling = quickSettle(c, alive, sale->sync, sale->localId);
    const SettleFacts facts = co_await std::move(settling);
    if (!alive) co_return std::nullopt;
    if (facts.serverNo || facts.khata) {
      const bool provisional = facts.serverNo ? false : snapshot.prov;
      snapshot = saleSnapshot(*sale, clock, facts.serverNo.value_or(snapshot.no), provisional, false, facts.url, facts.khata);
    }
  }
  if (snapshot.settling) snapshot = saleSnapshot(*sale, clock, snapshot.no, snapshot.prov, false);
  c->set(lastCompletedSaleProvider, snapshot);
  co_return snapshot;
}

}  // namespace sale_checkout_detail

namespace scd = sale_checkout_detail;

Json buildSaleAuditEntries(const Cart &cart, const std::optional<CartDiscount> &discount) {
  Json audit = Json::object();
  for (qsizetype i = 0; i < cart.lines.size(); ++i) {
    const CartLine &line = cart.lines.at(i);
    if (!line.overrideReason) continue;
    Json entry = Json::object();
    entry["product_id"] = line.product.id.toStdString();
    entry["batch_id"] = line.batch.id.toStdString();
    entry["override"] = line.overrideReason->toStdString();
    audit["line_" + std::to_string(i)] = entry;
  }
  if (discount) audit["discount"] = discount->toJson();
  return audit;
}

QString SaleStoreError::typeName() const {
  switch (kind) {
    case SaleStoreErrorKind::placeholderBranch: return QStringLiteral("SalePlaceholderBranch");
    case SaleStoreErrorKind::notSaved: return QStringLiteral("SaleNotSaved");
    case SaleStoreErrorKind::noWorkspace: return QStringLiteral("SaleNoWorkspace");
    case SaleStoreErrorKind::noGradeAPharmacist: return QStringLiteral("SaleNoGradeAPharmacist");
  }
  return QStringLiteral("SaleNotSaved");
}

LastCompletedSale saleSnapshot(const StoredSale &sale, const Clock &clock, const QString &no, bool prov, bool settling,
                               std::optional<QString> publicUrl, const std::optional<KhataBalance> &khata) {
  LastCompletedSale snapshot;
  snapshot.localSaleId = sale.localId;
  snapshot.no = no;
  snapshot.cart = sale.cart;
  snapshot.payments = sale.payments;
  snapshot.pharmacist = sale.pharmacist;
  snapshot.branch = sale.branch;
  snapshot.saleTime = sale.completedAt;
  snapshot.languageCode = sale.languageCode;
  snapshot.prov = prov;
  snapshot.settling = settling;
  snapshot.recordedAt = QDateTime::fromMSecsSinceEpoch(clock.nowMillis());
  if (sale.customer) {
    if (!sale.customer->phone.isEmpty()) snapshot.customerPhone = sale.customer->phone;
    if (!sale.customer->displayName.isEmpty()) snapshot.customerName = sale.customer->displayName;
    snapshot.customerEmail = sale.customer->email;
  }
  snapshot.loyaltyPointsRedeemed = sale.redeemPoints;
  snapshot.loyaltyAmountRedeemedMinor = sale.redeemMinor;
  snapshot.emiPlan = sale.emiPlan;
  snapshot.saleComment = sale.note;
  snapshot.publicUrl = std::move(publicUrl);
  snapshot.onAccountMinor = sale.onAccountMinor;
  if (khata) {
    snapshot.khataBalanceAfterMinor = khata->balanceMinor;
    snapshot.khataAsOf = khata->asOf;
  }
  if (sale.onAccountMinor >= 1 && sale.customer) {
    snapshot.khataCustomerId = sale.customer->id;
    snapshot.khataCustomerName = sale.customer->displayName;
  }
  return snapshot;
}

QCoro::Task<std::optional<Shift>> SaleCheckoutController::currentShift() { return scd::currentShiftOf(&ref_.container()); }

std::optional<QString> SaleCheckoutController::tillShiftId(const QString &branchId) {
  const ShiftLifecycleState shown = ref_.read(shiftLifecycleControllerProvider);
  if (shown.kind == ShiftLifecycleKind::ready && shown.shift && shown.shift->isOpen()) return shown.shift->id;
  try {
    const std::optional<LocalShift> local =
        ref_.read(localShiftStoreProvider)->currentLocal(branchId, ref_.read(shiftWorkspaceSlugProvider));
    if (local) return shiftFromLocal(*local).id;
  } catch (const std::exception &) {
    // No store (the database is not open): the server books the sale to the branch's open shift.
  }
  return std::nullopt;
}

QStringList SaleCheckoutController::medicinesWithoutPrescription() {
  QStringList names;
  if (ref_.read(isNonViraroziProvider) || ref_.read(hasValidatedRxProvider)) return names;
  for (const CartLine &line : ref_.read(posCartProvider).lines) {
    if (line.product.rxRequired && !names.contains(line.product.name)) names.append(line.product.name);
  }
  return names;
}

QStringList SaleCheckoutController::controlledDrugsWithoutPharmacist() {
  QStringList names;
  if (ref_.read(isNonViraroziProvider)) return names;
  const std::optional<PharmacistSession> onDuty = ref_.read(pharmacistSessionProvider);
  if (onDuty && onDuty->grade == LicenseGrade::a) return names;
  for (const CartLine &line : ref_.read(posCartProvider).lines) {
    const std::optional<NcdClass> ncd = line.product.ncdClass;
    if ((ncd == NcdClass::a || ncd == NcdClass::b) && !names.contains(line.product.name)) names.append(line.product.name);
  }
  return names;
}

bool SaleCheckoutController::prescriptionRequired() { return ref_.read(complianceFlagsProvider).rxStrictMode; }

void SaleCheckoutController::attachOverride(const ComplianceBlock &block, const QString &reason, const QString &pin) {
  ref_.container()
      .notifier(posCartProvider)
      .attachOverrideReason(block.lineIndex, scd::blockKindName(block.kind) + QLatin1Char(':') + reason + QStringLiteral("|pin:") + pin);
}

void SaleCheckoutController::removeBlockedLines(const QList<ComplianceBlock> &hard) {
  QList<qsizetype> indices;
  for (const ComplianceBlock &block : hard) {
    if (!indices.contains(block.lineIndex)) indices.append(block.lineIndex);
  }
  // From the highest index down, so the indices still to go stay valid.
  std::sort(indices.begin(), indices.end(), std::greater<>());
  for (const qsizetype index : indices) ref_.container().notifier(posCartProvider).removeLine(index);
}

SaleStoreResult SaleCheckoutController::store(const PosPaymentResult &paid, const std::optional<QString> &shiftId,
                                              const QString &languageCode) {
  ProviderContainer &c = ref_.container();
  // A controlled drug goes out only under a Grade-A pharmacist's registration, whatever led here.
  if (!controlledDrugsWithoutPharmacist().isEmpty()) return Err(SaleStoreError{SaleStoreErrorKind::noGradeAPharmacist, {}});
  const Clock &clock = *c.read(clockProvider);
  // The tenders taken replace the till's; a stop from here on leaves them so.
  PaymentsNotifier &payments = c.notifier(posPaymentsProvider);
  payments.clear();
  for (const Payment &payment : paid.payments) payments.add(payment);

  StoredSale sale = scd::saleOf(paid, languageCode);
  sale.pharmacist = c.read(pharmacistSessionProvider);
  sale.branch = c.read(branchContextProvider);
  std::optional<CounterSaleOutbox> outbox;
  try {
    outbox.emplace(c);
  } catch (const std::exception &failure) {
    return Err(scd::saleNotSaved(failure));
  }
  Result<QString, SaleStoreError> drawn = scd::drawSaleNo(c, sale.branch, clock);
  if (drawn.isErr()) return Err(drawn.error());
  sale.saleNo = drawn.value();

  // The discount counts only when the cart gives at least one paisa off.
  const Cart sold = c.read(posCartProvider);
  std::optional<CartDiscount> discount;
  if (sold.totalDiscount().minor() >= 1) discount = c.read(cartDiscountProvider).discount;
  const Json audit = scd::saleAudit(sold, discount, !medicinesWithoutPrescription().isEmpty());

  const std::optional<Workspace> workspace = c.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) return Err(SaleStoreError{SaleStoreErrorKind::noWorkspace, {}});
  sale.slug = workspace->slug;
  try {
    sale.backlog = outbox->pendingCount(sale.slug);
  } catch (...) {
    sale.backlog = 1;  // unknown: do not hold the cashier
  }
  // One transaction: the sale, its lines, tenders and stock movements.
  try {
    sale.localId = outbox->enqueueSale(scd::saleInputOf(sale, sold, audit, scd::managerApproval(c, discount), shiftId));
  } catch (const PlaceholderBranchSaleError &) {
    return Err(SaleStoreError{SaleStoreErrorKind::placeholderBranch, {}});
  } catch (const std::exception &failure) {
    return Err(scd::saleNotSaved(failure));
  }

  // The approval's audit row, outside the sale's transaction.
  if (discount) outbox->enqueueDiscountOverrideAudit(*discount, sale.localId, sale.slug);
  // What the sale put on the customer's account comes off the cached balance at once.
  sale.customer = c.read(posAttachedCustomerProvider);
  sale.onAccountMinor = scd::onAccountOf(paid.payments);
  if (sale.customer && sale.onAccountMinor > 0) {
    lowerCachedCustomerBalance(c, sale.customer->id, sale.localId, sale.onAccountMinor, clock);
  }
  sale.sync = scd::followSale(c);

  // The receipt's values are fixed now; the stored sale leaves the till at once, so neither a crash nor
  // leaving the screen can bring it back to be sold again.
  sale.completedAt = QDateTime::fromMSecsSinceEpoch(clock.nowMillis());
  sale.cart = outbox->withDrawnLots(c.read(posCartProvider), sale.localId, sale.slug);
  scd::clearTill(c);
  return Ok(std::move(sale));
}

QCoro::Task<std::optional<LastCompletedSale>> SaleCheckoutController::settle(std::shared_ptr<const StoredSale> sale,
                                                                             QPointer<QObject> alive) {
  return scd::settleSale(&ref_.container(), std::move(sale), std::move(alive));
}

QCoro::Task<std::optional<QString>> SaleCheckoutController::whatsAppNumber() { return scd::whatsAppNumberOf(&ref_.container()); }

SalePrintPlan SaleCheckoutController::printPlan() {
  const std::optional<SiteConfig> site = scd::loadedSiteConfig(ref_.container());
  Json shopDefault;
  if (site) shopDefault = site->salePrintDefault.toStdString();
  return resolveSalePrint(Json(ref_.read(salePrintDeviceChoiceProvider).toStdString()), shopDefault);
}

const Provider<std::shared_ptr<SaleCheckoutController>> saleCheckoutControllerProvider{
    QStringLiteral("saleCheckoutControllerProvider"),
    [](Ref &ref) { return std::make_shared<SaleCheckoutController>(ref); }};

}  // namespace tavro
