#include "tavrolinde_mobile/src/screens/pos/pos_checkout_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"
#include "tavrolinde_mobile/src/db/sale_no_counter.h"
#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/screens/pos/compliance_dialogs.h"
#include "tavrolinde_mobile/src/screens/pos/mrp_recheck_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"
#include "tavrolinde_mobile/src/state/counter_customer_queue.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/counter_sale_outbox.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/state/sale_share.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timed_wait.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace tavro {

PosSaleSheets &posSaleSheets() {
  static PosSaleSheets sheets;
  return sheets;
}

namespace pos_checkout_detail {

constexpr qint64 kQuickSettleMicros = 4'000'000;
constexpr std::chrono::seconds kWhatsAppNumberWait{2};

QString noBranchText(bool bn) {
  return trEnBn(bn, QStringLiteral("No branch selected. Reconnect and sign in once to record sales."),
                QStringLiteral("কোনো শাখা নির্বাচিত নেই। বিক্রি রেকর্ড করতে অনলাইনে এসে আবার সাইন ইন করুন।"));
}

// "expiredBatch" of "ComplianceBlockKind.expiredBatch".
QString kindName(ComplianceBlockKind kind) {
  const QString full = toString(kind);
  return full.mid(full.indexOf(QLatin1Char('.')) + 1);
}

// The checkout's in-flight mark, lowered however the run ends; a bar gone meanwhile is left alone.
class CheckoutRun {
 public:
  explicit CheckoutRun(QPointer<QWidget> bar, bool *flag) : bar_(std::move(bar)), flag_(flag) { *flag_ = true; }
  ~CheckoutRun() {
    if (bar_) *flag_ = false;
  }
  CheckoutRun(const CheckoutRun &) = delete;
  CheckoutRun &operator=(const CheckoutRun &) = delete;

 private:
  QPointer<QWidget> bar_;
  bool *flag_;
};

// The till as a new customer finds it. Nothing here writes: the sale's transaction already took the draft
// with it, and the cart's clear drops the draft saves that the discount and payments ask for.
void clearTill(ProviderContainer &container) {
  container.notifier(cartDiscountProvider).clear();
  container.notifier(posPaymentsProvider).clear();
  container.notifier(posCartProvider).clear();
  container.set(posAttachedCustomerProvider, std::nullopt);
  container.set(hasValidatedRxProvider, false);
  container.set(posStaleStockWarningsProvider, QList<StaleStockWarning>{});
}

struct SnapshotBase {
  QString localId;
  QDateTime completedAt;
  QString languageCode;
  Cart cart;
  QList<Payment> payments;
  std::optional<PharmacistSession> pharmacist;
  std::optional<BranchContext> branch;
  std::optional<PosAttachedCustomer> customer;
  qint64 onAccountMinor = 0;
  qint64 redeemPoints = 0;
  qint64 redeemMinor = 0;
  std::optional<EmiPlan> emiPlan;
  std::optional<QString> note;
};

enum class StoreFailure { none, placeholderBranch, notSaved, noWorkspace };

struct StoreOutcome {
  StoreFailure failure = StoreFailure::none;
  QString saleNo;
  qint64 backlog = 0;
  std::shared_ptr<OutboxDrainHandle> sync;
  QString slug;
  SnapshotBase base;
};

StoreOutcome failedStore(StoreFailure failure) {
  StoreOutcome outcome;
  outcome.failure = failure;
  return outcome;
}

LastCompletedSale makeSnap(const SnapshotBase &base, const Clock &clock, const QString &no, bool prov, bool settling,
                           std::optional<QString> publicUrl = std::nullopt,
                           std::optional<qint64> khataBalanceAfterMinor = std::nullopt,
                           std::optional<QString> khataAsOf = std::nullopt) {
  LastCompletedSale sale;
  sale.localSaleId = base.localId;
  sale.no = no;
  sale.cart = base.cart;
  sale.payments = base.payments;
  sale.pharmacist = base.pharmacist;
  sale.branch = base.branch;
  sale.saleTime = base.completedAt;
  sale.languageCode = base.languageCode;
  sale.prov = prov;
  sale.settling = settling;
  sale.recordedAt = QDateTime::fromMSecsSinceEpoch(clock.nowMillis());
  if (base.customer) {
    if (!base.customer->phone.isEmpty()) sale.customerPhone = base.customer->phone;
    if (!base.customer->displayName.isEmpty()) sale.customerName = base.customer->displayName;
    sale.customerEmail = base.customer->email;
  }
  sale.loyaltyPointsRedeemed = base.redeemPoints;
  sale.loyaltyAmountRedeemedMinor = base.redeemMinor;
  sale.emiPlan = base.emiPlan;
  sale.saleComment = base.note;
  sale.publicUrl = std::move(publicUrl);
  sale.onAccountMinor = base.onAccountMinor;
  sale.khataBalanceAfterMinor = khataBalanceAfterMinor;
  sale.khataAsOf = std::move(khataAsOf);
  if (base.onAccountMinor >= 1 && base.customer) {
    sale.khataCustomerId = base.customer->id;
    sale.khataCustomerName = base.customer->displayName;
  }
  return sale;
}

QString withoutProvPrefix(const QString &no) {
  return no.startsWith(QLatin1String("PROV-")) ? no.mid(5) : no;
}

std::optional<SiteConfig> loadedSiteConfig(ProviderContainer &container) {
  const AsyncValue<SiteConfig> config = container.read(siteConfigProvider);
  if (config.hasValue()) return config.value();
  return std::nullopt;
}

QCoro::Task<std::optional<QString>> whatsAppNumber(ProviderContainer *container) {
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

// What the server taught within the quick settle's budget.
struct SettleFacts {
  std::optional<QString> serverNo;
  std::optional<QString> url;
  std::optional<KhataBalance> khata;
};

// What is left of the quick settle's 4 seconds, never below 0.
qint64 settleBudgetLeft(const Clock &clock, qint64 startedMicros) {
  return std::max<qint64>(0, kQuickSettleMicros - (clock.nowMicros() - startedMicros));
}

// Drains at once and, with time left, asks for the public link; 4 seconds in all. Every failure is
// swallowed: the sale keeps its provisional number and the outbox delivers it later.
// `alive` is the counter's view: once it is gone the container may be too, so nothing more is read from it.
QCoro::Task<SettleFacts> quickSettle(ProviderContainer *c, QPointer<QObject> alive, std::shared_ptr<OutboxDrainHandle> sync,
                                     QString localId) {
  SettleFacts facts;
  try {
    const Clock *clock = c->read(clockProvider);
    TimerFactory *timers = c->read(timerFactoryProvider);
    const qint64 started = clock->nowMicros();
    QCoro::Task<std::optional<int>> drained =
        awaitWithin(sync->drainOnce(), std::chrono::microseconds(settleBudgetLeft(*clock, started)), *timers);
    (void)co_await std::move(drained);
    if (!alive) co_return facts;
    const std::optional<QString> serverId = sync->serverIdFor(localId);
    facts.serverNo = sync->saleNoFor(localId);
    facts.khata = sync->khataBalanceFor(localId);
    if (serverId && canShareSaleDocuments(*c) && settleBudgetLeft(*clock, started) >= 1) {
      QCoro::Task<std::optional<SaleShareLink>> asked = awaitWithin(
          saleInvoiceLinkAndNo(*c, *serverId), std::chrono::microseconds(settleBudgetLeft(*clock, started)), *timers);
      const std::optional<SaleShareLink> link = co_await std::move(asked);
      if (link) {
        facts.url = link->url;
        if (!facts.serverNo) facts.serverNo = link->saleNo;
      }
    }
  } catch (...) {
  }
  co_return facts;
}

LastCompletedSale settledSnapshot(const SnapshotBase &base, const Clock &clock, const LastCompletedSale &first,
                                  const SettleFacts &facts) {
  std::optional<qint64> balance;
  std::optional<QString> asOf;
  if (facts.khata) {
    balance = facts.khata->balanceMinor;
    asOf = facts.khata->asOf;
  }
  const bool provisional = facts.serverNo ? false : first.prov;
  return makeSnap(base, clock, facts.serverNo.value_or(first.no), provisional, false, facts.url, balance, asOf);
}

SalePrintPlan salePrintPlanOf(ProviderContainer &c) {
  const std::optional<SiteConfig> site = loadedSiteConfig(c);
  Json shopDefault;
  if (site) shopDefault = site->salePrintDefault.toStdString();
  return resolveSalePrint(Json(c.read(salePrintDeviceChoiceProvider).toStdString()), shopDefault);
}

QString nothingPrintedText(const QString &saleNo, bool bengali) {
  if (bengali) return QStringLiteral("বিক্রয় ") + saleNo + QStringLiteral(" সম্পন্ন — দোকানের সেটিং অনুযায়ী কিছু প্রিন্ট হয়নি।");
  return QStringLiteral("Sale ") + saleNo + QStringLiteral(" complete — nothing printed (shop setting).");
}

// The snapshot carries the base's branch and pharmacist (makeSnap), so the receipt prints from it alone.
SalePrintDialogRequest receiptRequest(QWidget *parent, const LastCompletedSale &snapshot, const QString &slug,
                                      const std::optional<QString> &waNumber, const SalePrintPlan &plan) {
  SalePrintDialogRequest request = salePrintRequestOf(parent, snapshot, slug, waNumber);
  request.salePrint = plan;
  return request;
}

QWidget *saleNotSavedContent(QWidget *context, ModalRoute<bool> &route) {
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("pos-sale-not-saved-dialog"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(posDialogHeader(content, QStringLiteral("exclamation-octagon"), ColorToken::danger,
                                    trEnBn(bn, QStringLiteral("Sale NOT saved!"), QStringLiteral("বিক্রয় সংরক্ষণ হয়নি!")),
                                    ColorToken::danger, true));
  QLabel *text = posDialogText(
      content,
      trEnBn(bn,
             QStringLiteral("The sale could not be saved on this device — no receipt was made and nothing was queued to "
                            "sync. The cart is unchanged; tap Pay to try again."),
             QStringLiteral("এই ডিভাইসে বিক্রয়টি সংরক্ষণ করা যায়নি — কোনো রসিদ হয়নি এবং কিছুই সিঙ্কে যায়নি। কার্ট "
                            "অপরিবর্তিত আছে, আবার \"Pay\" চেষ্টা করুন।")));
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  QHBoxLayout *actions = posDialogActions();
  QPushButton *ok = posDialogButton(content, trEnBn(bn, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")),
                                    QStringLiteral("pos-sale-not-saved-dismiss"), "filled");
  actions->addWidget(ok);
  actions->addStretch(1);
  column->addLayout(actions);
  QObject::connect(ok, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

// The names of the cart's prescription-only medicines while no prescription is attached; none outside
// pharmacies.
QStringList rxRequiredWithoutPrescription(ProviderContainer &c) {
  QStringList names;
  if (c.read(isNonViraroziProvider) || c.read(hasValidatedRxProvider)) return names;
  for (const CartLine &line : c.read(posCartProvider).lines) {
    if (line.product.rxRequired && !names.contains(line.product.name)) names.append(line.product.name);
  }
  return names;
}

QString rxAskedText(const QStringList &names, bool strict, bool bn) {
  const QString list = names.join(QStringLiteral(", "));
  if (strict) {
    return trEnBn(bn, list + QStringLiteral(" needs a prescription: attach it to sell."),
                  list + QStringLiteral(" বিক্রির জন্য প্রেসক্রিপশন লাগবে: সংযুক্ত করুন।"));
  }
  return trEnBn(bn, list + QStringLiteral(" needs a prescription: the sale records that it went without one."),
                list + QStringLiteral(" বিক্রির জন্য প্রেসক্রিপশন লাগে: বিক্রয়ে লেখা থাকবে যে প্রেসক্রিপশন ছাড়া দেওয়া হয়েছে।"));
}

QString rxRefusedText(const QStringList &names, bool bn) {
  const QString list = names.join(QStringLiteral(", "));
  return trEnBn(bn, QStringLiteral("Not sold: this shop sells ") + list + QStringLiteral(" only with a prescription attached."),
                QStringLiteral("বিক্রি হয়নি: এই দোকানে প্রেসক্রিপশন সংযুক্ত না করে ") + list + QStringLiteral(" বিক্রি হয় না।"));
}

}  // namespace pos_checkout_detail

using namespace pos_checkout_detail;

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

namespace pos_checkout_detail {

// Steps 8 to 17 of a checkout, with no wait: the tenders, the number, the one transaction, the audit row, the
// customer's cached balance, the push, and the values the receipt keeps; the till is clear when it returns a
// stored sale.
StoreOutcome storeSale(ProviderContainer *c, const PosPaymentResult &paid, bool bengali, const Clock &clock,
                       const std::optional<QString> &shiftId) {
  // 8. The tenders taken.
  PaymentsNotifier &payments = c->notifier(posPaymentsProvider);
  payments.clear();
  for (const Payment &payment : paid.payments) payments.add(payment);

  // 9. The number: a drawn sequence is used up even when the sale then fails to store.
  const std::optional<PharmacistSession> pharmacist = c->read(pharmacistSessionProvider);
  const std::optional<BranchContext> branch = c->read(branchContextProvider);
  std::optional<CounterSaleOutbox> outbox;
  QString saleNo;
  bool ready = false;
  try {
    const std::shared_ptr<SaleNoCounter> counter = c->read(saleNoCounterProvider);
    outbox.emplace(*c);
    const SaleNoDraw draw = counter->next();
    saleNo = nextSaleNo(branch ? branch->branchId : QStringLiteral("BR"), QDateTime::fromMSecsSinceEpoch(clock.nowMillis()),
                        draw.seq, draw.tillToken);
    ready = true;
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.enqueue_sale_failed"));
  }
  if (!ready) return failedStore(StoreFailure::notSaved);

  // 10. The discount counts only when the cart gives at least one paisa off.
  const Cart sold = c->read(posCartProvider);
  std::optional<CartDiscount> discount;
  if (sold.totalDiscount().minor() >= 1) discount = c->read(cartDiscountProvider).discount;
  Json audit = buildSaleAuditEntries(sold, discount);
  // A prescription-only medicine sold without a prescription attached (the shop does not insist) is on record.
  if (!rxRequiredWithoutPrescription(*c).isEmpty()) {
    Json products = Json::array();
    for (const CartLine &line : sold.lines) {
      if (line.product.rxRequired) products.push_back(line.product.id.toStdString());
    }
    audit["rx_not_attached"] = products;
  }

  // 11. The manager's approval travels with the sale only when it is complete.
  SaleOverride approval;
  if (discount && discount->overrideLogged) {
    const std::optional<DiscountOverrideCreds> creds = c->read(posDiscountOverrideCredsProvider);
    const std::optional<AuthUser> user = c->read(currentUserProvider);
    const QString managerId =
        creds && !creds->managerUserId.isEmpty() ? creds->managerUserId : (user ? user->id : QString());
    if (creds && !creds->managerPin.isEmpty() && !managerId.isEmpty()) {
      approval.pin = creds->managerPin;
      approval.reason = discount->reason;
      approval.userId = managerId;
    }
  }

  // 12. The backlog before this sale.
  const std::optional<Workspace> workspace = c->read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) return failedStore(StoreFailure::noWorkspace);
  const QString slug = workspace->slug;
  qint64 backlog = 0;
  try {
    backlog = outbox->pendingCount(slug);
  } catch (...) {
    backlog = 1;  // unknown: do not hold the cashier
  }

  // 13. One transaction: the sale, its lines, tenders and stock movements.
  SaleInput input;
  input.audit = audit;
  input.branch = branch;
  input.cart = sold;
  input.emi = paid.emiPlan;
  input.localSaleNo = provisionalPrintedSaleNo(saleNo);
  input.loyaltyRedeemPoints = paid.redeemPoints;
  input.managerOverride = approval;
  input.tenders = c->read(posPaymentsProvider);
  if (pharmacist) input.pharmacist = SalePharmacist{pharmacist->userId, pharmacist->grade};
  input.receiptNote = paid.note;
  input.shiftId = shiftId;
  input.workspaceId = slug;
  QString localId;
  bool stored = false;
  try {
    localId = outbox->enqueueSale(input);
    stored = true;
  } catch (const PlaceholderBranchSaleError &) {
    return failedStore(StoreFailure::placeholderBranch);
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.enqueue_sale_failed"));
  }
  if (!stored) return failedStore(StoreFailure::notSaved);

  // 14. The approval's audit row, outside the sale's transaction.
  if (discount) outbox->enqueueDiscountOverrideAudit(*discount, localId, slug);

  // 15. What the sale put on the customer's account.
  const std::optional<PosAttachedCustomer> customer = c->read(posAttachedCustomerProvider);
  const QList<Payment> tenders = c->read(posPaymentsProvider);
  qint64 onAccount = 0;
  for (const Payment &payment : tenders) {
    if (payment.kind == PaymentKind::onAccount) onAccount += payment.amount.minor();
  }
  if (customer && onAccount > 0) lowerCachedCustomerBalance(*c, customer->id, localId, onAccount, clock);

  // 16. Push it.
  std::shared_ptr<OutboxDrainHandle> sync;
  try {
    c->notifier(outboxCounterProvider).refresh();
    const std::shared_ptr<SyncStarter> starter = c->read(syncStarterProvider);
    sync = starter->outboxDrain(*c);
    if (sync) sync->scheduleDrain(0);
    if (std::function<QCoro::Task<int>()> replay = starter->shiftReplay(*c)) {
      fireAndForget([](std::function<QCoro::Task<int>()> shifts) -> QCoro::Task<void> {
        (void)co_await shifts();
      }(std::move(replay)), QStringLiteral("pos.shift_reconcile"));
    }
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.after_sale_failed"));
  }

  // 17. The receipt's values are fixed now; the stored sale leaves the till at once, so neither a crash nor
  // leaving the screen can bring it back to be sold again.
  SnapshotBase base;
  base.localId = localId;
  base.completedAt = QDateTime::fromMSecsSinceEpoch(clock.nowMillis());
  base.languageCode = bengali ? QStringLiteral("bn") : QStringLiteral("en");
  base.cart = outbox->withDrawnLots(c->read(posCartProvider), localId, slug);
  base.payments = tenders;
  base.pharmacist = pharmacist;
  base.branch = branch;
  base.customer = customer;
  base.onAccountMinor = onAccount;
  base.redeemPoints = paid.redeemPoints;
  base.redeemMinor = paid.redeemValueMinor;
  base.emiPlan = paid.emiPlan;
  base.note = paid.note;
  clearTill(*c);
  StoreOutcome outcome;
  outcome.saleNo = saleNo;
  outcome.backlog = backlog;
  outcome.sync = sync;
  outcome.slug = slug;
  outcome.base = std::move(base);
  return outcome;
}

}  // namespace pos_checkout_detail

QCoro::Task<void> showSaleNotSavedDialog(QWidget *context) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  ModalContentBuilder<bool> build = [](ModalRoute<bool> &route) { return saleNotSavedContent(route.context(), route); };
  return discardModalAnswer(showAppModalSheet<bool>(context, std::move(build), options));
}

PosPayBar::PosPayBar(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-pay-bar"));
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#pos-pay-bar { background: %1; border-top: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  button_ = new QPushButton(this);
  button_->setObjectName(QStringLiteral("pos-pay-button"));
  button_->setProperty("variant", QStringLiteral("filled"));
  button_->setMinimumHeight(48);
  button_->setAutoDefault(false);
  QFont font = kitFont(kitTextTheme().titleMedium);
  button_->setFont(font);
  row->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, [this] { requestCheckout(); });
  watch(this, container_, posCartProvider, [this](const Cart &) { refresh(); });
  watch(this, container_, complianceGuardProvider, [this](const ComplianceReport &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  watch(this, container_, posPayHotkeyRequestProvider, [this](int) {
    // The watch reports the value it finds first; only later changes are requests.
    if (!std::exchange(sawFirstRequest_, true)) return;
    if (enabled_) requestCheckout();
  });
}

void PosPayBar::refresh() {
  const bool bn = isBengaliContext(this);
  const Cart cart = container_.read(posCartProvider);
  const ComplianceReport report = container_.read(complianceGuardProvider);
  const bool blocked = std::any_of(report.blocks.begin(), report.blocks.end(), [](const ComplianceBlock &b) { return b.hard; });
  QString label;
  QString icon;
  if (cart.lines.isEmpty()) {
    label = trEnBn(bn, QStringLiteral("Add items to start"), QStringLiteral("শুরু করতে আইটেম যোগ করুন"));
    icon = QStringLiteral("cart3");
  } else if (blocked) {
    label = trEnBn(bn, QStringLiteral("Resolve compliance blocks"), QStringLiteral("বিক্রির বাধা সমাধান করুন"));
    icon = QStringLiteral("slash-circle");
  } else {
    label = QStringLiteral("Pay ") + posMoney(cart.total().minor(), bn);
    icon = QStringLiteral("cash-coin");
  }
  enabled_ = !cart.lines.isEmpty() && !blocked;
  button_->setText(label);
  button_->setIcon(themedIcon(icon, enabled_ ? ColorToken::accentFg : ColorToken::fgSubtle, this));
  button_->setEnabled(enabled_);
}

void PosPayBar::requestCheckout() {
  // One checkout at a time: a press or a repeated pay key while one runs belongs to that run.
  if (checkingOut_) return;
  fireAndForget(completeSale(), QStringLiteral("pos.checkout"));
}

QCoro::Task<void> PosPayBar::completeSale() {
  QPointer<PosPayBar> view(this);
  const CheckoutRun run(QPointer<QWidget>(view.data()), &checkingOut_);
  // After the first wait only these locals are used: the bar may be gone while the sale goes on.
  ProviderContainer *const c = &container_;
  const Clock &clock = *c->read(clockProvider);
  const bool bn = isBengaliContext(this);

  // 1. The cart.
  const Cart cart = c->read(posCartProvider);
  if (cart.lines.isEmpty()) co_return;
  if (const std::optional<CartDiscountError> withdrawn = c->read(cartDiscountProvider).withdrawn) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("The cart discount was removed: after the cart changed it is above your limit and needs a manager's approval."),
                               QStringLiteral("কার্টের ছাড় সরানো হয়েছে: কার্ট বদলানোর পর এটি আপনার সীমার বেশি, ম্যানেজারের অনুমোদন লাগবে।")),
                  QStringLiteral("pos-discount-withdrawn"));
  }
  const ComplianceReport startReport = c->read(complianceGuardProvider);

  // 2. A real branch.
  const std::optional<BranchContext> branchAtStart = c->read(branchContextProvider);
  if (!isRealBranch(branchAtStart)) {
    showAppSnackBarOn(this, noBranchText(bn));
    co_return;
  }

  // 3. The shift gate. The shift passed is the one the sale's cash goes into.
  std::optional<QString> saleShiftId;
  if (c->read(shiftRequiredProvider)) {
    std::optional<Shift> shift;
    try {
      shift = co_await readFuture(*c, currentShiftProvider);
    } catch (...) {
      shift.reset();
    }
    if (!view) co_return;
    if (!shift) {
      const bool opened = co_await showOpenShiftPrompt(this, *c);
      if (!view || !opened) co_return;
      try {
        shift = co_await readFuture(*c, currentShiftProvider);
      } catch (...) {
        shift.reset();
      }
      if (!view) co_return;
    }
    if (shift) saleShiftId = shift->id;
  }
  // A shop that does not ask for a shift still books the sale to the one open at the till: the one shown, or
  // the one the device opened itself.
  if (!saleShiftId) {
    const ShiftLifecycleState shown = c->read(shiftLifecycleControllerProvider);
    if (shown.kind == ShiftLifecycleKind::ready && shown.shift && shown.shift->isOpen()) saleShiftId = shown.shift->id;
  }
  if (!saleShiftId) {
    try {
      const std::optional<LocalShift> local = c->read(localShiftStoreProvider)
                                                  ->currentLocal(branchAtStart->branchId, c->read(shiftWorkspaceSlugProvider));
      if (local) saleShiftId = shiftFromLocal(*local).id;
    } catch (const std::exception &) {
      // No store (the database is not open): the server books the sale to the branch's open shift.
    }
  }

  // 3b. Prescription-only medicines. In the shop's strict mode the prescription is asked for and nothing is
  // sold without it; otherwise the cashier is told, and the sale goes and records which medicines went without
  // one (the counter is not held up by a dialog on every such sale).
  if (const QStringList names = rxRequiredWithoutPrescription(*c); !names.isEmpty()) {
    const bool strict = c->read(complianceFlagsProvider).rxStrictMode;
    showAppSnackBarOn(this, rxAskedText(names, strict, bn), QStringLiteral("pos-rx-asked"));
    if (strict) {
      QCoro::Task<bool> asked = showRxAttachDialog(this, *c);
      const bool attached = co_await std::move(asked);
      if (!view) co_return;
      if (!attached) {
        showAppSnackBarOn(this, rxRefusedText(names, bn), QStringLiteral("pos-rx-refused"));
        co_return;
      }
    }
  }

  // 4. Findings a pharmacist may let through, each with a written reason and a PIN.
  for (const ComplianceBlock &block : startReport.blocks) {
    if (block.hard) continue;
    if (block.lineIndex < 0 || block.lineIndex >= cart.lines.size()) continue;
    if (cart.lines.at(block.lineIndex).overrideReason) continue;
    QCoro::Task<std::optional<LoggedOverrideResult>> asked = showLoggedOverrideDialog(this, *c, block);
    const std::optional<LoggedOverrideResult> answer = co_await std::move(asked);
    if (!view || !answer) co_return;
    c->notifier(posCartProvider)
        .attachOverrideReason(block.lineIndex, kindName(block.kind) + QLatin1Char(':') + answer->reason +
                                                   QStringLiteral("|pin:") + answer->pin);
  }

  // 5. Findings that forbid the sale.
  {
    const ComplianceReport report = c->read(complianceGuardProvider);
    QList<ComplianceBlock> hard;
    for (const ComplianceBlock &block : report.blocks) {
      if (block.hard) hard.append(block);
    }
    if (!hard.isEmpty()) {
      QCoro::Task<bool> asked = showHardBlockDialog(this, hard);
      const bool remove = co_await std::move(asked);
      if (!view) co_return;
      if (remove) {
        QList<qsizetype> indices;
        for (const ComplianceBlock &block : hard) {
          if (!indices.contains(block.lineIndex)) indices.append(block.lineIndex);
        }
        std::sort(indices.begin(), indices.end(), std::greater<>());
        for (const qsizetype index : indices) c->notifier(posCartProvider).removeLine(index);
      }
      co_return;
    }
  }

  // 6. The MRP recheck (advisory).
  if (const QList<MrpRecheckItem> items = mrpRecheckItemsOf(c->read(complianceGuardProvider)); !items.isEmpty()) {
    QCoro::Task<void> shown = showMrpRecheckDialog(this, items);
    co_await std::move(shown);
    if (!view) co_return;
  }

  // 7. The payment sheet.
  const auto &paymentSheet = posSaleSheets().payment;
  if (!paymentSheet) co_return;
  QCoro::Task<std::optional<PosPaymentResult>> sheet = paymentSheet(this, *c);
  const std::optional<PosPaymentResult> paid = co_await std::move(sheet);
  if (!view || !paid) co_return;

  // 8.-17. The sale is stored and the till cleared. What the later waits need lives on the heap, outside the
  // coroutine's frame.
  const auto stored = std::make_shared<StoreOutcome>(storeSale(c, *paid, bn, clock, saleShiftId));
  if (stored->failure == StoreFailure::placeholderBranch) {
    if (view) showAppSnackBarOn(this, noBranchText(bn));
    co_return;
  }
  if (stored->failure == StoreFailure::notSaved) {
    if (view) {
      QCoro::Task<void> shown = showSaleNotSavedDialog(this);
      co_await std::move(shown);
    }
    co_return;
  }
  if (stored->failure != StoreFailure::none) co_return;
  if (!view) co_return;

  // 18. The first, provisional snapshot.
  const auto snapshot =
      std::make_shared<LastCompletedSale>(makeSnap(stored->base, clock, withoutProvPrefix(stored->saleNo), true, stored->backlog == 0));
  c->set(lastCompletedSaleProvider, *snapshot);

  // 19. The quick settle: only with nothing older waiting, within 4 seconds in all.
  if (stored->backlog == 0 && stored->sync) {
    QCoro::Task<SettleFacts> settling = quickSettle(c, view.data(), stored->sync, stored->base.localId);
    const auto facts = std::make_shared<SettleFacts>(co_await std::move(settling));
    if (!view) co_return;
    if (facts->serverNo || facts->khata) *snapshot = settledSnapshot(stored->base, clock, *snapshot, *facts);
  }

  // 20. The settled snapshot.
  if (!view) co_return;
  if (snapshot->settling) *snapshot = makeSnap(stored->base, clock, snapshot->no, snapshot->prov, false);
  c->set(lastCompletedSaleProvider, *snapshot);

  // 21. The shop's WhatsApp number for the receipt's QR code.
  QCoro::Task<std::optional<QString>> lookup = whatsAppNumber(c);
  const auto waNumber = std::make_shared<std::optional<QString>>(co_await std::move(lookup));

  // 22. The receipt.
  if (!view) co_return;
  const SalePrintPlan plan = salePrintPlanOf(*c);
  if (plan.mode == QLatin1String("none")) {
    showAppSnackBarOn(this, nothingPrintedText(snapshot->no, stored->base.languageCode == QLatin1String("bn")));
    co_return;
  }
  QCoro::Task<void> shown = showPosPrintDialog(*c, receiptRequest(this, *snapshot, stored->slug, *waNumber, plan));
  co_await std::move(shown);
  // 23. The till was cleared when the sale was stored.
}

}  // namespace tavro
