// The counter's checkout without a widget, over a real database file: a sale stored with the tenders it was
// given and the till left clean, the refusals that store nothing and keep the cart, the manager's approval
// carried only when complete, the attached customer's cached balance, the drain asked once, the lines of
// forbidding findings taken out, and the provisional receipt of a sale that waits behind older rows.
#include "tavrolinde_mobile/src/state/sale_checkout.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sale_no_counter.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/sync_starter.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <QObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace tavro::sale_checkout_test {

using test::tillTestUser;
using test::tillTestWorkspace;

// The program's drain, counting the pushes asked of it through the handle the checkout holds.
class CountedDrain final : public OutboxDrainHandle {
 public:
  CountedDrain(std::shared_ptr<OutboxDrainHandle> drain, int *asked) : drain_(std::move(drain)), asked_(asked) {}
  void scheduleDrain(int attempt) override {
    ++*asked_;
    drain_->scheduleDrain(attempt);
  }
  QCoro::Task<int> drainOnce() override { return drain_->drainOnce(); }
  std::optional<QString> serverIdFor(const QString &localId) const override { return drain_->serverIdFor(localId); }
  std::optional<QString> saleNoFor(const QString &localId) const override { return drain_->saleNoFor(localId); }
  std::optional<KhataBalance> khataBalanceFor(const QString &localId) const override {
    return drain_->khataBalanceFor(localId);
  }

 private:
  std::shared_ptr<OutboxDrainHandle> drain_;
  int *asked_;
};

// The program's sync, handing out its drain counted.
class CountedSync final : public SyncStarter {
 public:
  explicit CountedSync(int *asked) : sync_(makeSyncStarter()), asked_(asked) {}
  void scheduleDrain(ProviderContainer &c) override {
    ++*asked_;
    sync_->scheduleDrain(c);
  }
  QCoro::Task<void> pullCatalog(ProviderContainer &c, bool force) override { return sync_->pullCatalog(c, force); }
  bool hasCatalogService(ProviderContainer &c) override { return sync_->hasCatalogService(c); }
  QCoro::Task<void> pullCatalogNow(ProviderContainer &c) override { return sync_->pullCatalogNow(c); }
  QCoro::Task<void> uploadCrashReports(ProviderContainer &c) override { return sync_->uploadCrashReports(c); }
  QCoro::Task<int> sendCrashReports(ProviderContainer &c) override { return sync_->sendCrashReports(c); }
  QCoro::Task<void> drainVehiclePhotos(ProviderContainer &c, QString unitId) override {
    return sync_->drainVehiclePhotos(c, std::move(unitId));
  }
  std::shared_ptr<OutboxDrainHandle> outboxDrain(ProviderContainer &c) override {
    std::shared_ptr<OutboxDrainHandle> drain = sync_->outboxDrain(c);
    return drain ? std::make_shared<CountedDrain>(std::move(drain), asked_) : nullptr;
  }
  std::function<QCoro::Task<int>()> shiftReplay(ProviderContainer &c) override { return sync_->shiftReplay(c); }
  QCoro::Task<void> sendUnitPhotos(ProviderContainer &c, QString unitId, QList<CapturedPhoto> photos) override {
    return sync_->sendUnitPhotos(c, std::move(unitId), std::move(photos));
  }
  void markDeviceBound(ProviderContainer &c, const QString &slug) override { sync_->markDeviceBound(c, slug); }

 private:
  std::shared_ptr<SyncStarter> sync_;
  int *asked_;
};

Payment tender(PaymentKind kind, qint64 minor) {
  Payment payment;
  payment.kind = kind;
  payment.amount = Money(minor);
  return payment;
}

Product strip(const char *id, qint64 priceMinor) {
  Product product;
  product.id = QString::fromLatin1(id);
  product.name = QStringLiteral("Napa ") + product.id;
  product.sellingPriceMinor = Money(priceMinor);
  product.mrpMinor = Money(priceMinor);
  product.packSize = 10;
  product.stockTracked = true;
  return product;
}

Batch lotOf(const Product &product, const char *id, qint64 stock) {
  Batch batch;
  batch.id = QString::fromLatin1(id);
  batch.productId = product.id;
  batch.batchNo = batch.id;
  batch.expiryDate = QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc());
  batch.stockQty = stock;
  return batch;
}

// A till with one strip of Napa in the cart at a real branch, its writer and sync counting the pushes
// asked for.
class CheckoutTill {
 public:
  CheckoutTill()
      : till({overrideWith(outboxWriterProvider,
                           [this](Ref &ref) {
                             const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
                             const OutboxWriter::AfterEnqueue wake = outboxDrainWake(ref);
                             return std::make_shared<OutboxWriter>(
                                 database,
                                 [this, wake] {
                                   ++writerWakes;
                                   wake();
                                 },
                                 *ref.watch(clockProvider));
                           }),
              overrideWithValue(syncStarterProvider, std::static_pointer_cast<SyncStarter>(std::make_shared<CountedSync>(&drainAsks)))}) {
    AuthUser user;
    user.id = QStringLiteral("usr_7");
    till.container->set(tillTestUser, std::optional<AuthUser>(user));
    BranchContext branch;
    branch.branchId = QStringLiteral("br-dhanmondi");
    branch.branchName = QStringLiteral("Dhanmondi");
    till.container->set(branchContextProvider, branch);
    till.addProductRow(QStringLiteral("p-1"), QStringLiteral("Napa p-1"), 10, 12000);
    till.addBatchRow(QStringLiteral("b-1"), QStringLiteral("p-1"), 20);
    const Product napa = strip("p-1", 12000);
    ready = cart().addLine(napa, lotOf(napa, "b-1", 20), {10});
  }

  SaleCheckoutController &checkout() { return *till.container->read(saleCheckoutControllerProvider); }
  PosCartNotifier &cart() { return till.container->notifier(posCartProvider); }
  qint64 count(const QString &sql) { return till.db().queryOne(sql)->at(0).asInt(); }
  qint64 outboxOf(const char *kind) {
    return count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = '%1'").arg(QString::fromLatin1(kind)));
  }
  Json saleHeader() {
    return *parseJson(till.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"))->at(0).asText());
  }
  qint64 due() { return till.container->read(posCartProvider).total().minor(); }
  PosPaymentResult paidInCash() {
    PosPaymentResult paid;
    paid.payments = {tender(PaymentKind::cash, due())};
    return paid;
  }
  SaleStoreResult store(const PosPaymentResult &paid) {
    return checkout().store(paid, QStringLiteral("shift-9"), QStringLiteral("en"));
  }

  int writerWakes = 0;
  int drainAsks = 0;
  test::TillFixture till;
  bool ready = false;
};

TEST(SaleCheckout, AStoredSaleCarriesItsTendersAsGivenAndLeavesACleanTill) {
  CheckoutTill t;
  ASSERT_TRUE(t.ready);
  PosPaymentResult paid;
  paid.payments = {tender(PaymentKind::cash, 2000), tender(PaymentKind::bkash, t.due() - 2000)};
  paid.note = QStringLiteral("Deliver by six");
  t.till.container->set(posAttachedCustomerProvider,
                      PosAttachedCustomer{QStringLiteral("cus_rahim"), QStringLiteral("Rahim Uddin"), QStringLiteral("01712345678")});
  const SaleStoreResult stored = t.store(paid);
  ASSERT_TRUE(stored.isOk()) << stored.error().typeName().toStdString();
  const StoredSale &sale = stored.value();

  EXPECT_EQ(t.outboxOf("sales"), 1);
  EXPECT_EQ(t.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b-1'")), 10);
  const Json header = t.saleHeader();
  EXPECT_EQ(header.value("local_id", ""), sale.localId.toStdString());
  EXPECT_EQ(header.value("local_sale_no", ""), ("PROV-" + sale.saleNo).toStdString());
  EXPECT_EQ(header.value("shift_id", ""), "shift-9");
  EXPECT_EQ(header.value("receipt_note", ""), "Deliver by six");
  ASSERT_EQ(header["tenders"].size(), 2u);
  EXPECT_EQ(header["tenders"][0].value("amount_minor", qint64(0)), 2000);
  EXPECT_EQ(header["tenders"][1].value("kind", ""), "bkash");

  // The receipt keeps what was sold; the till is ready for the next customer.
  EXPECT_EQ(sale.backlog, 0);
  EXPECT_EQ(sale.payments, paid.payments);
  EXPECT_EQ(sale.cart.lines.size(), 1);
  EXPECT_EQ(sale.customer->id, QStringLiteral("cus_rahim"));
  EXPECT_EQ(sale.slug, QStringLiteral("shop-a"));
  EXPECT_TRUE(t.till.container->read(posCartProvider).lines.isEmpty());
  EXPECT_TRUE(t.till.container->read(posPaymentsProvider).isEmpty());
  EXPECT_FALSE(t.till.container->read(posAttachedCustomerProvider).has_value());
}

// The writer asks the drain to push every row it queues: the checkout holds the drain for the quick settle
// and asks for no second push.
TEST(SaleCheckout, TheDrainIsAskedToPushTheSaleOnce) {
  CheckoutTill t;
  ASSERT_TRUE(t.ready);
  const SaleStoreResult stored = t.store(t.paidInCash());
  ASSERT_TRUE(stored.isOk());
  ASSERT_NE(stored.value().sync, nullptr) << "the drain is handed to the quick settle";
  EXPECT_EQ(t.writerWakes + t.drainAsks, 1);
}

TEST(SaleCheckout, ARefusedSaleStoresNothingKeepsTheCartAndUsesUpItsNumber) {
  struct Case {
    const char *name;
    std::function<void(CheckoutTill &)> arrange;
    const char *typeName;
    const char *reported;  // the crash log's context, when it is told
  };
  const Case cases[] = {
      {"the demo branch",
       [](CheckoutTill &t) {
         BranchContext demo;
         demo.branchId = QString::fromLatin1(kPlaceholderBranchId);
         t.till.container->set(branchContextProvider, demo);
       },
       "SalePlaceholderBranch", nullptr},
      {"no workspace", [](CheckoutTill &t) { t.till.container->set(tillTestWorkspace, std::nullopt); }, "SaleNoWorkspace",
       nullptr},
      {"the stock cannot be written",
       [](CheckoutTill &t) {
         t.till.db().execute(QStringLiteral("CREATE TRIGGER stock_refused BEFORE UPDATE OF stock_qty ON batches "
                                            "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
       },
       "SaleNotSaved", "pos.enqueue_sale_failed"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutTill t;
    ASSERT_TRUE(t.ready);
    c.arrange(t);
    const Cart before = t.till.container->read(posCartProvider);
    const qint64 drawn = t.till.container->read(saleNoCounterProvider)->peek();
    QList<ErrorReport> reports;
    const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.append(report); });
    const SaleStoreResult stored = t.store(t.paidInCash());
    setErrorReportSink(previous);

    ASSERT_TRUE(stored.isErr());
    EXPECT_EQ(stored.error().typeName(), QString::fromLatin1(c.typeName));
    EXPECT_EQ(t.count(QStringLiteral("SELECT COUNT(*) FROM outbox")), 0) << "nothing queued, the sale's row rolled back";
    EXPECT_EQ(t.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b-1'")), 20);
    EXPECT_EQ(t.till.container->read(posCartProvider), before) << "the cart waits for Pay again";
    EXPECT_EQ(t.till.container->read(saleNoCounterProvider)->peek(), drawn + 1) << "a refused sale's number is not given again";
    if (c.reported) {
      ASSERT_EQ(reports.size(), 1);
      EXPECT_TRUE(reports[0].text.contains(QLatin1String("disk I/O error"))) << reports[0].text.toStdString();
      EXPECT_TRUE(reports[0].text.contains(QLatin1String(c.reported))) << reports[0].text.toStdString();
    } else {
      EXPECT_TRUE(reports.isEmpty());
    }
  }
}

// An NCD Class A or B medicine goes out only under a Grade-A pharmacist: without one the sale stores nothing,
// draws no number and leaves the cart; Class C, no class, or a Grade-A pharmacist on duty sells, and the sale
// names that pharmacist.
TEST(SaleCheckout, AControlledDrugSellsOnlyUnderAGradeAPharmacist) {
  struct Case {
    const char *name;
    std::optional<NcdClass> ncd;
    std::optional<LicenseGrade> onDuty;
    bool sold;
  };
  const Case cases[] = {
      {"class A, nobody on duty", NcdClass::a, std::nullopt, false},
      {"class B, a Grade-B pharmacist", NcdClass::b, LicenseGrade::b, false},
      {"class A, a Grade-C pharmacist", NcdClass::a, LicenseGrade::c, false},
      {"class B, a Grade-A pharmacist", NcdClass::b, LicenseGrade::a, true},
      {"class C, nobody on duty", NcdClass::c, std::nullopt, true},
      {"no class, nobody on duty", std::nullopt, std::nullopt, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutTill t;
    ASSERT_TRUE(t.ready);
    Product pethidine = strip("p-1", 12000);
    pethidine.name = QStringLiteral("Pethidine 50 mg");
    pethidine.ncdClass = c.ncd;
    t.cart().clear();
    ASSERT_TRUE(t.cart().addLine(pethidine, lotOf(pethidine, "b-1", 20), {10}));
    if (c.onDuty) {
      t.till.container->set(pharmacistSessionProvider,
                            PharmacistSession{QStringLiteral("usr_ph"), QStringLiteral("Nasrin Akter"), QStringLiteral("pharmacist"), *c.onDuty});
    }
    const Cart before = t.till.container->read(posCartProvider);
    const qint64 drawn = t.till.container->read(saleNoCounterProvider)->peek();
    EXPECT_EQ(t.checkout().controlledDrugsWithoutPharmacist(),
              c.sold ? QStringList() : QStringList{QStringLiteral("Pethidine 50 mg")});
    const SaleStoreResult stored = t.store(t.paidInCash());
    EXPECT_EQ(stored.isOk(), c.sold);
    if (c.sold) {
      EXPECT_EQ(t.outboxOf("sales"), 1);
      const Json header = t.saleHeader();
      EXPECT_EQ(header["pharmacist_user_id"], c.onDuty ? Json("usr_ph") : Json(nullptr));
      continue;
    }
    EXPECT_EQ(stored.error().typeName(), QStringLiteral("SaleNoGradeAPharmacist"));
    EXPECT_EQ(t.count(QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
    EXPECT_EQ(t.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b-1'")), 20);
    EXPECT_EQ(t.till.container->read(posCartProvider), before);
    EXPECT_EQ(t.till.container->read(saleNoCounterProvider)->peek(), drawn) << "no number is drawn for a sale that cannot go";
  }
}

// A price rung below the line's own goes with the sold line: who typed it, the price it replaced, the one it
// became and the manager who approved it.
TEST(SaleCheckout, APriceGivenBelowTheLinesOwnIsRecordedOnTheSoldLine) {
  CheckoutTill t;
  ASSERT_TRUE(t.ready);
  LinePriceOverride record;
  record.fromMinor = 12000;
  record.byUserId = QStringLiteral("usr_7");
  record.managerUserId = QStringLiteral("usr_mgr");
  record.managerPinHash = QStringLiteral("f00d");
  t.cart().setLineUnitPrice(0, 1000, record);
  ASSERT_TRUE(t.store(t.paidInCash()).isOk());
  const Json line = *parseJson(t.till.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sale_lines'"))->at(0).asText());
  EXPECT_EQ(line.value("unit_price_minor", qint64(0)), 1000);
  EXPECT_EQ(line["price_override"],
            (Json{{"from_minor", 12000}, {"to_minor", 1000}, {"by_user_id", "usr_7"}, {"manager_user_id", "usr_mgr"}, {"manager_pin_hash", "f00d"}}));
  // At or above the line's own price nothing was given away.
  CheckoutTill again;
  again.cart().setLineUnitPrice(0, 13000, record);
  EXPECT_FALSE(again.till.container->read(posCartProvider).lines.at(0).priceOverride.has_value());
}

// An over-cap discount approved by a manager: the sale names the approval only with the PIN as typed and an
// approving manager, and the approval's audit row follows the sale.
TEST(SaleCheckout, TheManagersApprovalTravelsOnlyWhenComplete) {
  struct Case {
    const char *name;
    std::optional<DiscountOverrideCreds> creds;
    const char *approvedBy;  // none: the sale carries no approval
  };
  const Case cases[] = {
      {"the manager's PIN and id", DiscountOverrideCreds{QStringLiteral("1234"), QStringLiteral("mgr-1")}, "mgr-1"},
      {"no manager id: the signed-in user approves", DiscountOverrideCreds{QStringLiteral("1234"), QString()}, "usr_7"},
      {"no PIN typed", DiscountOverrideCreds{QString(), QStringLiteral("mgr-1")}, nullptr},
      {"no credentials", std::nullopt, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutTill t;
    ASSERT_TRUE(t.ready);
    CartDiscount discount;
    discount.kind = CartDiscountKind::percent;
    discount.value = 1500;
    discount.appliedBy = QStringLiteral("usr_7");
    discount.overrideLogged = true;
    discount.reason = QStringLiteral("Regular customer");
    discount.managerPinHash = QStringLiteral("9f86d081884c7d65");
    discount.managerUserId = QStringLiteral("mgr-1");
    t.till.container->notifier(cartDiscountProvider).setDiscount(discount);
    t.till.container->set(posDiscountOverrideCredsProvider, c.creds);
    ASSERT_GT(t.till.container->read(posCartProvider).totalDiscount().minor(), 0);

    ASSERT_TRUE(t.store(t.paidInCash()).isOk());
    const Json header = t.saleHeader();
    EXPECT_TRUE(header["audit"].contains("discount"));
    EXPECT_EQ(t.outboxOf("audit_log"), 1);
    if (c.approvedBy) {
      EXPECT_EQ(header.value("override_pin", ""), "1234");
      EXPECT_EQ(header.value("override_user_id", ""), c.approvedBy);
      EXPECT_EQ(header.value("override_reason", ""), "Regular customer");
    } else {
      EXPECT_FALSE(header.contains("override_pin") || header.contains("override_user_id") || header.contains("override_reason"))
          << header.dump();
    }
  }
}

TEST(SaleCheckout, WhatASalePutsOnTheAccountComesOffTheCustomersCachedBalance) {
  CheckoutTill t;
  ASSERT_TRUE(t.ready);
  Customer rahim;
  rahim.id = QStringLiteral("cus_rahim");
  rahim.phone = QStringLiteral("01712345678");
  rahim.onAccountBalanceMinor = -20000;
  rahim.onAccountLimitMinor = 500000;
  mutateCache(*t.till.container, [&](CustomerOverlay &copy) { copy.put(rahim); });
  t.till.container->set(posAttachedCustomerProvider,
                      PosAttachedCustomer{rahim.id, QStringLiteral("Rahim Uddin"), rahim.phone, std::nullopt, -20000, 500000});
  PosPaymentResult paid;
  paid.payments = {tender(PaymentKind::onAccount, 3000), tender(PaymentKind::cash, t.due() - 5000), tender(PaymentKind::onAccount, 2000)};

  const SaleStoreResult stored = t.store(paid);
  ASSERT_TRUE(stored.isOk());
  EXPECT_EQ(stored.value().onAccountMinor, 5000);
  const Customer *cached = t.till.container->read(customersOptimisticCacheProvider).find(rahim.id);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->onAccountBalanceMinor, -25000);
  const LastCompletedSale snapshot = saleSnapshot(stored.value(), t.till.clock, stored.value().saleNo, true, false);
  EXPECT_EQ(snapshot.khataCustomerId, std::optional<QString>(rahim.id)) << "the receipt prints the account it went on";
}

// Lines are taken out from the highest index down, each once: going up would take out the wrong ones.
TEST(SaleCheckout, TheLinesOfForbiddingFindingsAreTakenOutAndTheOthersStay) {
  CheckoutTill t;
  ASSERT_TRUE(t.ready);
  for (const char *id : {"p-2", "p-3"}) {
    const Product product = strip(id, 5000);
    ASSERT_TRUE(t.cart().addLine(product, lotOf(product, id, 20), {10}));
  }
  ComplianceBlock first;
  first.lineIndex = 0;
  first.hard = true;
  ComplianceBlock last = first;
  last.lineIndex = 2;
  t.checkout().removeBlockedLines({first, last, first});
  const Cart left = t.till.container->read(posCartProvider);
  ASSERT_EQ(left.lines.size(), 1);
  EXPECT_EQ(left.lines[0].product.id, QStringLiteral("p-2"));
}

// Behind older unsent rows the cashier does not wait for the server: the receipt is the provisional one.
TEST(SaleCheckout, ASaleBehindABacklogSettlesAtOnceOnItsProvisionalNumber) {
  CheckoutTill t;
  ASSERT_TRUE(t.ready);
  t.till.container->read(outboxWriterProvider)->enqueue(QStringLiteral("customer.create"), Json{{"name", "x"}}, QStringLiteral("shop-a"));
  const SaleStoreResult stored = t.store(t.paidInCash());
  ASSERT_TRUE(stored.isOk());
  ASSERT_EQ(stored.value().backlog, 1);
  const auto sale = std::make_shared<const StoredSale>(stored.value());
  QObject counter;
  const std::optional<LastCompletedSale> settled = test::awaitTask(t.checkout().settle(sale, &counter));
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(settled->no, sale->saleNo);
  EXPECT_FALSE(settled->no.startsWith(QLatin1String("PROV-")));
  EXPECT_TRUE(settled->prov);
  EXPECT_FALSE(settled->settling);
  EXPECT_EQ(t.till.container->read(lastCompletedSaleProvider), settled);
  EXPECT_TRUE(t.till.server.requests().isEmpty()) << "nothing was asked of the server";
}

}  // namespace tavro::sale_checkout_test
