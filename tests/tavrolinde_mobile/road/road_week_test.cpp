// A week at the demo pharmacy's two branches with the network away: the whole application on a clock the test
// moves, one device that the manager works at Dhanmondi and at Mirpur. Each business day opens a shift at each
// branch with its float, sells strips of batch lines in cash, drops cash to the safe and closes the shift with
// the drawer counted; over the week the manager refunds and voids sales of the day before the outage, holds a
// cart and takes it back, sells on a customer's account, sends stock from Dhanmondi to Mirpur and receives it
// there, counts a stock take and finalizes a goods receipt. Twice in the middle of a day the program runs in
// a process of its own on the device's folder, sells, and is killed with SIGKILL, a line in its cart; the
// next run opens the same files. On the eighth morning a drop is recorded with no one to approve it, and the
// network comes back while that shift is open: the device drains what it wrote and pulls the catalogue, the
// owner approves the drop, and the device's books and the server's agree to the paisa and the unit, with
// nothing sent twice and nothing left waiting. A second, shorter road does the same for the gadget shop's
// phones, sold unit by unit, one of them bought back offline.
//
// About a minute at -O0: it runs as its own labelled test (ctest -L road_week); elsewhere it skips.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/cash_drops_repository.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout_p.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/road/road_child_process.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace tavro::road_week_test {
namespace {

using Json = test::ApiStandin::Json;

const QString kWeekPharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
const QString kWeekDhanmondi = QStringLiteral("brn_dhanmondi");
const QString kWeekMirpur = QStringLiteral("brn_mirpur");
const QString kWeekManagerPin = QStringLiteral("1470");
// Refunds and voids are the owner's to attest, with the owner's own PIN, at the manager's till.
const QString kWeekOwnerId = QStringLiteral("usr_demo-pharmacy_1");
const QString kWeekOwnerPin = QStringLiteral("1357");
const QString kWeekRegular = QStringLiteral("cus_rahim");

// The demo pharmacy's product `n` (1 to 200): a strip of ten tablets a scan, two lots of 40 and 80 tablets at
// Dhanmondi. Every third product needs a prescription and lot 1 of product 2 is recalled, so the week sells
// only those that need neither.
QString weekCode(int n) { return QStringLiteral("8941%1").arg(n, 9, 10, QLatin1Char('0')); }
QString weekProduct(int n) { return QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0')); }
bool weekSellable(int n) { return n % 3 != 0 && n != 2; }

QDateTime dhakaAt(const QDate &day, int hour, int minute = 0) {
  return QDateTime(day, QTime(hour, minute), QTimeZone(QByteArrayLiteral("Asia/Dhaka")));
}
QString dhakaDayOf(const QString &isoUtc) {
  return QDateTime::fromString(isoUtc, Qt::ISODateWithMs).toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Dhaka"))).date().toString(Qt::ISODate);
}

// The application rig of the other roads, on the test's clock: the clock every business time is read from
// (the sale's time, the shift's hours, the Dhaka day of a report). Timers stay on the machine's own time,
// so the program's pushes, debounces and retries run as they do in a shop.
class WeekDevice {
 public:
  WeekDevice(const QString &folder, const QString &origin, test::FakeClock &clock)
      : store_(std::make_shared<SecureStore>(
            QDir(folder).filePath(QStringLiteral("store")),
            std::make_unique<KeyFileSecretKeyProvider>(QDir(folder).filePath(QStringLiteral("keys/master.key"))))) {
    qputenv("TAVRO_API_ORIGIN", origin.toUtf8());
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, store_),
        overrideWithValue(appDatabasePathProvider, QDir(folder).filePath(QStringLiteral("pos.sqlite3"))),
        overrideWithValue(versionPolicyProvider, VersionPolicy{}),
        overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>()),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
    window_ = std::make_unique<QMainWindow>();
    applyThemeTo(window_.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    app_ = new TavrolindeApp(*container_, window_.get(), QString(), window_.get());
    window_->setCentralWidget(app_);
    window_->resize(1280, 800);
    window_->show();
    road::RoadDriver::settle();
  }
  // Gone at once, whatever it was doing: the rows it had stored stay in its folder.
  ~WeekDevice() {
    delete app_;
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    container_.reset();
    qunsetenv("TAVRO_API_ORIGIN");
  }

  road::RoadDriver road() const { return road::RoadDriver(*app_, *container_); }
  ProviderContainer &container() { return *container_; }
  QString location() const { return app_->router().location(); }
  Router &router() const { return app_->router(); }
  bool atHome() const { return app_->router().location().startsWith(QLatin1String("/home")); }
  Cart cart() { return container_->read(posCartProvider); }
  std::shared_ptr<AppDatabase> database() { return readyAppDatabase(container_->read(appDatabaseProvider)); }
  SqliteDatabase &db() { return database()->connection(); }
  template <class T = QWidget>
  T *find(const char *name) const {
    return qobject_cast<T *>(road().find(QString::fromLatin1(name)));
  }
  qint64 count(const QString &sql) const { return road().count(sql); }
  QString userId() {
    const std::optional<AuthUser> user = container_->read(currentUserProvider);
    return user ? user->id : QString();
  }

 private:
  std::shared_ptr<SecureStore> store_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<QMainWindow> window_;
  TavrolindeApp *app_ = nullptr;
};

// Scans each code (a product's strip, a unit's IMEI) into the cart and pays through the pay bar; the
// sale's local id, empty when it was not stored. The clock moves on a few minutes after each sale.
QString weekSellCodes(WeekDevice &device, test::FakeClock &clock, const QStringList &codes, int strips = 1) {
  const road::RoadDriver steps = device.road();
  int lines = device.cart().lineCount();
  for (const QString &code : codes) {
    ++lines;  // a second strip of the same lot adds to its line
    for (int s = 0; s < strips; ++s) {
      const road::StepResult scanned = steps.scan(code, lines);
      EXPECT_TRUE(scanned.ok()) << scanned.message();
      if (!scanned) return {};
    }
  }
  const std::optional<LastCompletedSale> before = device.container().read(lastCompletedSaleProvider);
  auto *bar = dynamic_cast<PosPayBar *>(device.find("pos-pay-bar"));
  auto *pay = device.find<QAbstractButton>("pos-pay-button");
  EXPECT_TRUE(bar && pay && pay->isEnabled()) << "the pay bar is not ready";
  if (!bar || !pay || !pay->isEnabled()) return {};
  pay->click();
  const bool stored = device.road().waitFor([&] {
    const std::optional<LastCompletedSale> last = device.container().read(lastCompletedSaleProvider);
    return last && (!before || before->localSaleId != last->localSaleId) && device.cart().lines.isEmpty() &&
           !bar->isCheckingOut();
  });
  EXPECT_TRUE(stored) << "the sale was not stored; the cart holds " << device.cart().lineCount() << " lines";
  if (!stored) return {};
  clock.advance(std::chrono::minutes(7));
  return device.container().read(lastCompletedSaleProvider)->localSaleId;
}
QString weekSell(WeekDevice &device, test::FakeClock &clock, const QList<int> &products, int strips = 1) {
  QStringList codes;
  for (int n : products) codes.append(weekCode(n));
  return weekSellCodes(device, clock, codes, strips);
}

// What the child run of the week's program is told: where the device's files are, the stand-in, the
// business time it starts at (microseconds), the shift it must find open, and the two products it scans.
constexpr const char *kWeekChildFolderEnv = "TAVRO_ROAD_WEEK_CHILD_FOLDER";
constexpr const char *kWeekChildOriginEnv = "TAVRO_ROAD_WEEK_CHILD_ORIGIN";
constexpr const char *kWeekChildNowEnv = "TAVRO_ROAD_WEEK_CHILD_NOW";
constexpr const char *kWeekChildShiftEnv = "TAVRO_ROAD_WEEK_CHILD_SHIFT";
constexpr const char *kWeekChildProductsEnv = "TAVRO_ROAD_WEEK_CHILD_PRODUCTS";

// The week's program in a process of its own, on the week's folder: it opens the saved session, finds the
// shift open, sells the first product in cash, says so ("sold <local id>", "now <business time>"), scans
// the second into the cart ("scanned") and waits there for the kill.
TEST(RoadWeekChild, SellsUntilKilled) {
  if (qEnvironmentVariableIsEmpty(kWeekChildFolderEnv)) GTEST_SKIP() << "runs only as the child of RoadWeek";
  const auto fail = [](const QByteArray &why) {
    road::reportToParent("failed " + why);
    std::_Exit(3);
  };
  test::FakeClock clock{qgetenv(kWeekChildNowEnv).toLongLong()};
  WeekDevice device(QString::fromUtf8(qgetenv(kWeekChildFolderEnv)), QString::fromUtf8(qgetenv(kWeekChildOriginEnv)), clock);
  if (!device.road().waitFor([&] { return device.atHome(); })) fail("the saved session does not open: " + device.location().toUtf8());
  if (const road::StepResult opened = device.road().openCounter(); !opened) fail("no counter: " + opened.error().toUtf8());
  test::awaitTask(device.container().notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("none")));
  device.container().notifier(posCartProvider).clear();
  road_rig::payInCashOfTheAmountDue(device.container());
  const QString shiftId = QString::fromUtf8(qgetenv(kWeekChildShiftEnv));
  const ProviderSubscription kept = device.container().listen(shiftLifecycleControllerProvider, [](const auto &, const auto &) {});
  if (!device.road().waitFor([&] {
        const ShiftLifecycleState state = device.container().read(shiftLifecycleControllerProvider);
        return state.kind == ShiftLifecycleKind::ready && state.shift && state.shift->id == shiftId;
      })) {
    fail("the shift " + shiftId.toUtf8() + " is not open");
  }
  const QStringList products = QString::fromUtf8(qgetenv(kWeekChildProductsEnv)).split(QLatin1Char(','));
  if (products.size() != 2) fail("two products are needed");
  const QString sold = weekSell(device, clock, {products.at(0).toInt()});
  if (sold.isEmpty()) fail("the sale was not stored");
  road::reportToParent("sold " + sold.toUtf8());
  road::reportToParent("now " + QByteArray::number(clock.nowMicros()));
  if (const road::StepResult scanned = device.road().scan(weekCode(products.at(1).toInt()), 1); !scanned) {
    fail("the scan did not add a line: " + scanned.error().toUtf8());
  }
  road::reportToParent("scanned");
  // The kill comes here; a parent that never sends it is not waited for beyond the deadline.
  test::processEventsUntil([] { return false; }, 5 * test::waitDeadlineMs());
  fail("not killed");
}

// A shift as the device worked it.
struct WeekShift {
  QString branchId;
  QString localId;  // the id the till showed: the server's when it was open online
  qint64 openedAt = 0;
  qint64 closedAt = 0;
  qint64 floatMinor = 0;
};

class RoadWeek : public ::testing::Test {
 protected:
  RoadWeek() : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}) {}

  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("TAVRO_ROAD_WEEK")) GTEST_SKIP() << "runs as the labelled test RoadWeek";
    ASSERT_TRUE(standin.isListening());
    deviceFolder = folder.filePath(QStringLiteral("device"));
    ASSERT_TRUE(QDir().mkpath(deviceFolder));
  }

  void startDevice() {
    device.reset();
    device = std::make_unique<WeekDevice>(deviceFolder, standin.origin(), clock);
  }
  void paySheetsInCash() { road_rig::payInCashOfTheAmountDue(device->container()); }
  void paySheetsOnAccount() {
    device->container().set(posPaymentSheetProvider, [](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
      Payment due;
      due.kind = PaymentKind::onAccount;
      due.amount = c.read(posCartProvider).total();
      PosPaymentResult result;
      result.payments = {due};
      co_return result;
    });
  }

  // The branch the till sells at, as the bound context names it.
  void workAt(const QString &branchId) {
    std::optional<BranchContext> context = device->container().read(branchContextProvider);
    ASSERT_TRUE(context.has_value());
    if (context->branchId == branchId) return;
    context->branchId = branchId;
    context->branchName = branchId == kWeekMirpur ? QStringLiteral("Mirpur") : QStringLiteral("Dhanmondi");
    device->container().set(branchContextProvider, context);
    ASSERT_TRUE(device->road().waitFor([&] { return device->container().read(shiftBranchIdProvider) == branchId; }));
    ROAD_RIG_STEP(device->road().openCounter());
  }

  // Scans each product's strip into the cart and pays through the pay bar; the sale's local id.
  QString sell(const QList<int> &products, int strips = 1) { return weekSell(*device, clock, products, strips); }

  QString openShift(qint64 floatTaka) {
    const ProviderSubscription kept = device->container().listen(shiftLifecycleControllerProvider, [](const auto &, const auto &) {});
    const road::StepResult opened = device->road().openShift(QString::number(floatTaka));
    EXPECT_TRUE(opened.ok()) << opened.message();
    QString id;
    device->road().waitFor([&] {
      const ShiftLifecycleState state = device->container().read(shiftLifecycleControllerProvider);
      if (state.kind == ShiftLifecycleKind::ready && state.shift && !state.busy) id = state.shift->id;
      return !id.isEmpty();
    });
    EXPECT_FALSE(id.isEmpty()) << "no shift shows open";
    shifts.append(WeekShift{device->container().read(shiftBranchIdProvider), id, clock.nowUtc().toSecsSinceEpoch(), 0,
                            floatTaka * 100});
    return id;
  }

  // A drop to the safe, recorded as the drop sheet records it.
  QString dropToSafe(qint64 amountMinor) {
    EXPECT_FALSE(shifts.isEmpty());
    if (shifts.isEmpty()) return {};
    CashDropInput drop;
    drop.amountMinor = amountMinor;
    drop.branchId = shifts.last().branchId;
    drop.createdBy = device->userId();
    drop.destination = QStringLiteral("safe");
    drop.droppedAt = clock.nowUtc().toSecsSinceEpoch();
    drop.id = CashDropsRepository::newDropId();
    QString shiftId = shifts.last().localId;
    if (const std::optional<QString> server =
            device->container().read(localShiftStoreProvider)->serverShiftIdFor(shiftId, kWeekPharmacy)) {
      shiftId = *server;
    }
    drop.shiftId = shiftId;
    device->container().read(cashDropsRepositoryProvider)->record(drop, kWeekPharmacy);
    clock.advance(std::chrono::minutes(3));
    return drop.id;
  }

  // Closes the shift with the drawer counted at what the device's own rows say it holds.
  void closeShift() {
    shifts.last().closedAt = clock.nowUtc().toSecsSinceEpoch();
    ROAD_RIG_STEP(device->road().closeShift(deviceDrawer(shifts.last(), voidedLocal).expected));
    clock.advance(std::chrono::minutes(10));
  }

  // What the device's own rows say a shift's drawer should hold: the float, the cash its sales at the branch
  // took while it was open, less the cash refunds given then and the approved drops.
  struct DrawerFigures {
    qint64 cashSales = 0;
    qint64 cashRefunds = 0;
    qint64 drops = 0;
    qint64 expected = 0;
  };
  DrawerFigures deviceDrawer(const WeekShift &shift, const QSet<QString> &voidedLocal) {
    DrawerFigures figures;
    SqliteDatabase &db = device->db();
    for (const SqlRow &row : db.query(QStringLiteral("SELECT local_id, payload_json FROM outbox WHERE kind = 'sales'"))) {
      const Json sale = Json::parse(row[1].asText().toStdString());
      const qint64 at = QDateTime::fromString(QString::fromStdString(sale.value("created_at_device", "")), Qt::ISODateWithMs)
                            .toSecsSinceEpoch();
      if (sale.value("branch_id", "") != shift.branchId.toStdString() || at < shift.openedAt || at > shift.closedAt) continue;
      if (voidedLocal.contains(row[0].asText())) continue;
      for (const Json &tender : sale.value("tenders", Json::array())) {
        if (tender.value("kind", "") == "cash") figures.cashSales += tender.value("amount_minor", qint64(0));
      }
    }
    for (const SqlRow &row : db.query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sale.refund'"))) {
      const Json refund = Json::parse(row[0].asText().toStdString());
      const qint64 at = QDateTime::fromString(QString::fromStdString(refund.value("refunded_at", "")), Qt::ISODateWithMs)
                            .toSecsSinceEpoch();
      if (refundBranch.value(QString::fromStdString(refund.value("sale_id", ""))) != shift.branchId) continue;
      if (at < shift.openedAt || at > shift.closedAt || refund.value("refund_method", "") != "cash") continue;
      figures.cashRefunds += refund.value("refund_amount_paisa", qint64(0));
    }
    // Its drops by the branch and the hours (they move from the device's shift id to the server's when its
    // open is replayed); a drop counts once approved and not reversed.
    figures.drops = db.queryOne(QStringLiteral("SELECT COALESCE(SUM(amount_minor), 0) FROM cash_drops WHERE branch_id = ? AND "
                                               "dropped_at BETWEEN ? AND ? AND approved_at IS NOT NULL AND reversed_at IS NULL"),
                                shift.branchId, shift.openedAt, shift.closedAt)
                        ->at(0)
                        .asInt();
    figures.expected = shift.floatMinor + figures.cashSales - figures.cashRefunds - figures.drops;
    return figures;
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  test::FakeClock clock{QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000};
  QString deviceFolder;
  std::unique_ptr<WeekDevice> device;
  QList<WeekShift> shifts;
  QSet<QString> correctedOnServer;  // "product|lot|branch" of the lots the server corrects
  QHash<QString, QString> refundBranch;       // server sale id -> the branch the refund was given at
  QSet<QString> voidedLocal;                  // local ids of the sales voided
};

TEST_F(RoadWeek, AWeekOfflineAtTwoBranchesEndsWithTheSameBooksOnTheDeviceAndTheServer) {
  QElapsedTimer wall;
  wall.start();
  startDevice();
  {
    const road::RoadDriver steps = device->road();
    ROAD_RIG_STEP(steps.signIn(QStringLiteral("manager@demo-pharmacy.test"), QStringLiteral("manager-pass-1")));
    ROAD_RIG_STEP(steps.waitForBranch(kWeekDhanmondi));
    ROAD_RIG_STEP(steps.waitForCatalog(standin.productCount(kWeekPharmacy), standin.batchCount(kWeekPharmacy)));
    ROAD_RIG_STEP(steps.openCounter());
  }
  test::awaitTask(device->container().notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("none")));
  paySheetsInCash();

  // The day before the outage, online: four sales the server numbers, which the week refunds and voids.
  openShift(1000);
  QStringList dayZero;
  for (int n : {1, 4, 5, 7}) dayZero.append(sell({n}));
  // The customers list is opened while online, which keeps the shop's customers on the device; the regular
  // buys in cash that day too.
  QHash<QString, qint64> openingBalances;
  {
    const CustomersSnapshot listed =
        test::awaitTask(readFuture(device->container(), customersProvider(CustomersQuery{QString(), 50})));
    ASSERT_FALSE(listed.isCached);
    for (const Customer &customer : listed.customers) openingBalances.insert(customer.id, customer.onAccountBalanceMinor);
  }
  ROAD_RIG_STEP(device->road().scan(weekCode(10), 1));
  ROAD_RIG_STEP(device->road().attachCustomer(QStringLiteral("Rahim"), kWeekRegular));
  dayZero.append(sell({}));
  ASSERT_EQ(dayZero.size(), 5);
  const auto pending = [&] { return device->container().read(outboxWriterProvider)->pendingCount(kWeekPharmacy); };
  ASSERT_TRUE(device->road().waitFor([&] { return pending() == 0; }, 60000));
  QHash<QString, Json> serverSaleOf;  // local id -> the server's sale
  for (const Json &sale : standin.sales(kWeekPharmacy)) serverSaleOf.insert(QString::fromStdString(sale.value("local_id", "")), sale);
  for (const QString &id : dayZero) ASSERT_TRUE(serverSaleOf.contains(id)) << id.toStdString();
  // The refund and the void restock on the server the lots those sales drew from.
  for (const QString &id : dayZero.mid(0, 2)) {
    for (const Json &movement : standin.appliedRecords(kWeekPharmacy)) {
      if (movement.value("kind", "") != "stock_movements" || movement["payload"].value("sale_local_id", "") != id.toStdString()) continue;
      const auto lot = device->db().queryOne(QStringLiteral("SELECT product_id, batch_no, branch_id FROM batches WHERE id = ?"),
                                             QString::fromStdString(movement["payload"].value("batch_id", "")));
      ASSERT_TRUE(lot.has_value());
      correctedOnServer.insert(lot->at(0).asText() + QLatin1Char('|') + lot->at(1).asText() + QLatin1Char('|') + lot->at(2).asText());
    }
  }

  // The day closes online; then the network goes away for the week.
  closeShift();
  standin.setAway(true);
  const QDate firstDay = clock.nowUtc().toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Dhaka"))).date().addDays(1);

  // Read again after each start: a killed program's services go with it.
  const auto actions = [&] { return device->container().read(saleActionsControllerProvider); };
  QString transferId;
  QString sentBatch;  // the Dhanmondi lot the transfer takes from
  int killed = 0;
  QStringList killedSales;  // the local ids the killed program reported stored
  const QList<int> sellable = [] {
    QList<int> list;
    for (int n = 1; n <= 60; ++n) {
      if (weekSellable(n)) list.append(n);
    }
    return list;
  }();
  int next = 8;  // products sold before the outage are left to their refunds and voids
  const auto nextProducts = [&](int count) {
    QList<int> picked;
    while (picked.size() < count) {
      const int n = sellable.at(next++ % sellable.size());
      if (n > 7) picked.append(n);
    }
    return picked;
  };

  for (int day = 0; day < 7; ++day) {
    const QDate date = firstDay.addDays(day);
    SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
    clock.setNow(dhakaAt(date, 9));

    // Dhanmondi.
    workAt(kWeekDhanmondi);
    openShift(1000 + 100 * day);
    ASSERT_FALSE(sell(nextProducts(1)).isEmpty());
    ASSERT_FALSE(sell(nextProducts(2)).isEmpty());
    ASSERT_FALSE(sell(nextProducts(1), 2).isEmpty());

    if (day == 0) {
      // A full refund in cash of a sale made before the outage.
      const Json &sale = serverSaleOf.value(dayZero.at(0));
      const QString saleId = QString::fromStdString(sale.value("server_id", ""));
      refundBranch.insert(saleId, kWeekDhanmondi);
      const SaleActionResult refunded = actions()->refundSale(
          kWeekOwnerPin, RefundMethod::cash, QStringLiteral("Wrong strength"), kWeekOwnerId, std::nullopt, saleId,
          QString::fromStdString(sale.value("sale_no", "")), sale.value("total_minor", qint64(0)),
          FullRefund{sale.value("total_minor", qint64(0))});
      ASSERT_TRUE(refunded.isOk()) << refunded.error().message().toStdString();
      clock.advance(std::chrono::minutes(5));
    }
    if (day == 1) {
      // A void of another sale of that day, and a cart held while a queue is served.
      const Json &sale = serverSaleOf.value(dayZero.at(1));
      const SaleActionResult voided =
          actions()->voidSale(kWeekOwnerPin, QStringLiteral("Entered twice"), QString::fromStdString(sale.value("server_id", "")),
                            QString::fromStdString(sale.value("sale_no", "")), kWeekOwnerId);
      ASSERT_TRUE(voided.isOk()) << voided.error().message().toStdString();
      voidedLocal.insert(dayZero.at(1));
      ROAD_RIG_STEP(device->road().scan(weekCode(nextProducts(1).first()), 1));
      const std::optional<qint64> held = device->container().read(heldCartsControllerProvider)->holdCurrent();
      ASSERT_TRUE(held.has_value());
      ASSERT_TRUE(device->road().waitFor([&] { return device->cart().lines.isEmpty(); }));
      ASSERT_FALSE(sell(nextProducts(1)).isEmpty());
      const QStringList short_ = device->container().read(heldCartsControllerProvider)->restore(*held);
      EXPECT_TRUE(short_.isEmpty());
      ASSERT_TRUE(device->road().waitFor([&] { return device->cart().lineCount() == 1; }));
      ASSERT_FALSE(sell({}).isEmpty());
    }
    if (day == 1) {
      // Dhanmondi sends Mirpur five strips of one lot.
      const int n = nextProducts(1).first();
      const QString product = weekProduct(n);
      const auto batch = device->db().queryOne(
          QStringLiteral("SELECT id FROM batches WHERE product_id = ? AND branch_id = ? ORDER BY expiry_date DESC LIMIT 1"), product,
          kWeekDhanmondi);
      ASSERT_TRUE(batch.has_value());
      sentBatch = batch->at(0).asText();
      const auto transfers = device->container().read(stockTransferActionsControllerProvider);
      const StockTransferResult<StockTransfer> created = test::awaitTask(transfers->create(
          kWeekDhanmondi, {StockTransferDraftItem{sentBatch, product, 50}}, QStringLiteral("For Mirpur's opening"), kWeekMirpur, {}));
      ASSERT_TRUE(created.isOk()) << created.error().typeName().toStdString();
      transferId = created.value().localId;
      const StockTransferResult<StockTransfer> sent = test::awaitTask(transfers->send(transferId, kWeekManagerPin));
      ASSERT_TRUE(sent.isOk()) << sent.error().typeName().toStdString();
      clock.advance(std::chrono::minutes(5));
    }
    if (day == 3) {
      // The regular buys on his account.
      const road::RoadDriver steps = device->road();
      ROAD_RIG_STEP(steps.scan(weekCode(nextProducts(1).first()), 1));
      ROAD_RIG_STEP(steps.attachCustomer(QStringLiteral("Rahim"), kWeekRegular));
      paySheetsOnAccount();
      ASSERT_FALSE(sell({}).isEmpty());
      paySheetsInCash();
    }
    if (day == 4) {
      // A stock take of the shelf of one product: two tablets fewer than the books say.
      const int n = nextProducts(1).first();
      const auto batch = device->db().queryOne(
          QStringLiteral("SELECT id, stock_qty FROM batches WHERE product_id = ? AND branch_id = ? ORDER BY expiry_date LIMIT 1"),
          weekProduct(n), kWeekDhanmondi);
      ASSERT_TRUE(batch.has_value());
      const auto takes = device->container().read(stockTakeActionsControllerProvider);
      const StockTakeResult<StockTake> take = test::awaitTask(takes->create(kWeekDhanmondi));
      ASSERT_TRUE(take.isOk()) << typeName(take.error()).toStdString();
      const auto lot = device->db().queryOne(QStringLiteral("SELECT product_id, batch_no, branch_id FROM batches WHERE id = ?"),
                                             batch->at(0).asText());
      correctedOnServer.insert(lot->at(0).asText() + QLatin1Char('|') + lot->at(1).asText() + QLatin1Char('|') + lot->at(2).asText());
      const StockTakeResult<StockTakeItem> counted =
          test::awaitTask(takes->updateCount(batch->at(0).asText(), batch->at(1).asInt() - 2, take.value().localId));
      ASSERT_TRUE(counted.isOk()) << typeName(counted.error()).toStdString();
      const StockTakeResult<StockTake> closed = test::awaitTask(takes->finalize(take.value().localId, kWeekManagerPin));
      ASSERT_TRUE(closed.isOk()) << typeName(closed.error()).toStdString();
      clock.advance(std::chrono::minutes(5));
    }
    if (day == 5) {
      // A delivery of a new lot, received and finalized.
      const auto receipts = device->container().read(batchReceiptActionsControllerProvider);
      BatchReceiptLineInput line;
      line.productId = weekProduct(nextProducts(1).first());
      line.batchNo = QStringLiteral("WK-%1").arg(date.toString(QStringLiteral("yyyyMMdd")));
      line.qtyReceived = 200;
      line.expiryDate = dhakaAt(date.addYears(2), 0);
      line.costPriceMinor = 70;
      line.mrpMinor = 95;
      const BatchReceiptResult<BatchReceipt> created = test::awaitTask(receipts->create({line}, std::nullopt));
      ASSERT_TRUE(created.isOk()) << created.error().typeName().toStdString();
      const BatchReceiptResult<BatchReceipt> finalized = test::awaitTask(receipts->finalize(created.value().localId, kWeekManagerPin));
      ASSERT_TRUE(finalized.isOk()) << finalized.error().typeName().toStdString();
      clock.advance(std::chrono::minutes(5));
    }

    clock.setNow(dhakaAt(date, 14));
    ASSERT_FALSE(sell(nextProducts(2)).isEmpty());
    dropToSafe(50000);
    if (day == 2 || day == 5) {
      // The power goes in the middle of the day: the program, in a process of its own on the device's
      // folder, sells, has a line in the cart and is killed with SIGKILL. It starts again on the same files,
      // still offline, and the shift is open where it was.
      const QList<int> picked = nextProducts(2);
      device.reset();
      road::RoadChildProcess child(QStringLiteral("RoadWeekChild.SellsUntilKilled"),
                                   {{QString::fromLatin1(kWeekChildFolderEnv), deviceFolder},
                                    {QString::fromLatin1(kWeekChildOriginEnv), standin.origin()},
                                    {QString::fromLatin1(kWeekChildNowEnv), QString::number(clock.nowMicros())},
                                    {QString::fromLatin1(kWeekChildShiftEnv), shifts.last().localId},
                                    {QString::fromLatin1(kWeekChildProductsEnv),
                                     QString::number(picked.at(0)) + QLatin1Char(',') + QString::number(picked.at(1))}});
      ASSERT_TRUE(child.waitForLine("scanned", 4 * test::waitDeadlineMs())) << child.output().toStdString();
      child.hardKill();
      ASSERT_TRUE(child.killedBySignal()) << child.output().toStdString();
      const QString soldBeforeKill = child.line("sold ");
      ASSERT_FALSE(soldBeforeKill.isEmpty()) << child.output().toStdString();
      killedSales.append(soldBeforeKill);
      clock.setNowMicros(child.line("now ").toLongLong());
      clock.advance(std::chrono::minutes(5));
      startDevice();
      // The payment sheet is the program's container's: the program started again takes cash again.
      paySheetsInCash();
      ++killed;
      EXPECT_EQ(device->count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales' AND local_id = '%1'").arg(soldBeforeKill)), 1)
          << "the sale stored before the kill";
      ASSERT_TRUE(device->road().waitFor([&] { return device->atHome(); })) << "the saved session does not open: " << device->location().toStdString();
      ROAD_RIG_STEP(device->road().openCounter());
      test::awaitTask(device->container().notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("none")));
      device->container().notifier(posCartProvider).clear();
      const ProviderSubscription kept =
          device->container().listen(shiftLifecycleControllerProvider, [](const auto &, const auto &) {});
      ShiftLifecycleState state;
      ASSERT_TRUE(device->road().waitFor([&] {
        state = device->container().read(shiftLifecycleControllerProvider);
        return state.kind == ShiftLifecycleKind::ready && state.shift && state.shift->id == shifts.last().localId;
      })) << "the shift opened before the kill is not open again: " << int(state.kind) << " "
          << (state.shift ? state.shift->id.toStdString() : std::string("none"));
    }
    ASSERT_FALSE(sell(nextProducts(1)).isEmpty());
    clock.setNow(dhakaAt(date, 20));
    closeShift();

    // Mirpur, from the day its first stock arrives.
    if (day >= 2) {
      clock.setNow(dhakaAt(date, 10));
      workAt(kWeekMirpur);
      openShift(500);
      if (day == 2) {
        const auto transfers = device->container().read(stockTransferActionsControllerProvider);
        const QString pinHash = sha256Hex(device->userId() + QLatin1Char(':') + kWeekManagerPin);
        const StockTransferResult<StockTransfer> received =
            test::awaitTask(transfers->receive(transferId, pinHash, device->userId(), std::nullopt));
        ASSERT_TRUE(received.isOk()) << received.error().typeName().toStdString();
        clock.advance(std::chrono::minutes(5));
      }
      const auto arrived = device->db().queryOne(QStringLiteral("SELECT product_id FROM batches WHERE branch_id = ? AND stock_qty > 0"),
                                                 kWeekMirpur);
      ASSERT_TRUE(arrived.has_value()) << "Mirpur has no stock";
      const int n = arrived->at(0).asText().mid(4).toInt();
      ASSERT_FALSE(sell({n}).isEmpty());
      clock.setNow(dhakaAt(date, 19));
      closeShift();
      workAt(kWeekDhanmondi);
    }
  }
  ASSERT_EQ(killed, 2);

  // The eighth morning at Dhanmondi, still offline: the shift opens and sells, and cash goes to the safe
  // with no other manager at hand to approve it. The network comes back while this shift is open.
  clock.setNow(dhakaAt(firstDay.addDays(7), 9));
  workAt(kWeekDhanmondi);
  openShift(1700);
  ASSERT_FALSE(sell(nextProducts(2)).isEmpty());
  const qint64 lateDropMinor = 40000;
  const QString lateDrop = dropToSafe(lateDropMinor);
  ASSERT_FALSE(lateDrop.isEmpty());
  ASSERT_FALSE(sell(nextProducts(1)).isEmpty());

  // The device's books before the network comes back: what it stored is what the server must end with.
  std::map<std::string, qint64> deviceStock;
  for (const SqlRow &row : device->db().query(QStringLiteral(
           "SELECT product_id, batch_no, branch_id, stock_qty FROM batches WHERE id NOT LIKE 'tmp%'"))) {
    deviceStock[(row[0].asText() + QLatin1Char('|') + row[1].asText() + QLatin1Char('|') + row[2].asText()).toStdString()] = row[3].asInt();
  }
  QSet<QString> written;
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT local_id FROM outbox WHERE status <> 'sent'"))) {
    written.insert(row[0].asText());
  }
  const qint64 shiftOps = device->count(QStringLiteral("SELECT COUNT(*) FROM shift_ops"));
  const int appliedBefore = standin.appliedRecords(kWeekPharmacy).size();

  // The network is back: the device drains the week on its own, then pulls.
  standin.setAway(false);
  QElapsedTimer drain;
  drain.start();
  const bool drained = device->road().waitFor(
      [&] {
        return pending() == 0 && device->count(QStringLiteral("SELECT COUNT(*) FROM shift_ops")) == 0;
      },
      120000);
  const qint64 drainMs = drain.elapsed();
  if (!drained) {
    for (const SqlRow &row : device->db().query(QStringLiteral(
             "SELECT kind, status, attempt_count, last_error FROM outbox WHERE status <> 'sent' LIMIT 8"))) {
      ADD_FAILURE() << "left " << row[0].asText().toStdString() << " " << row[1].asText().toStdString() << " "
                    << row[2].asInt() << " " << (row[3].isNull() ? std::string() : row[3].asText().toStdString());
    }
    for (const SqlRow &row : device->db().query(QStringLiteral("SELECT kind, status, last_error FROM shift_ops LIMIT 8"))) {
      ADD_FAILURE() << "shift op left " << row[0].asText().toStdString() << " " << row[1].asText().toStdString() << " "
                    << (row[2].isNull() ? std::string() : row[2].asText().toStdString());
    }
  }
  ASSERT_TRUE(drained) << "the week did not drain";
  test::awaitTask(device->container().read(tenantCatalogDeltaControllerProvider)->tick());

  // The eighth morning's drop waits for its approval on both sides, so the open shift's expected cash agrees
  // without it; the owner approves it on the shift page now that the server answers, and the expected cash
  // agrees again with the drop taken off. Then the shift closes, counted at that figure.
  // The server's shift of the branch opened last, as the device opened them in order.
  const auto serverShiftOf = [&](const WeekShift &shift) -> std::optional<Json> {
    std::optional<Json> last;
    const Json now = standin.books(kWeekPharmacy);
    for (const Json &known : now["shifts"]) {
      if (QString::fromStdString(known.value("branch_id", "")) == shift.branchId) last = known;
    }
    return last;
  };
  qint64 expectedBeforeApproval = 0;
  {
    SCOPED_TRACE("the eighth morning's open shift, its drop not approved");
    shifts.last().closedAt = clock.nowUtc().toSecsSinceEpoch();
    const DrawerFigures mine = deviceDrawer(shifts.last(), voidedLocal);
    const std::optional<Json> server = serverShiftOf(shifts.last());
    ASSERT_TRUE(server.has_value()) << "the server has no shift for " << shifts.last().localId.toStdString();
    EXPECT_EQ(server->value("status", ""), "open");
    EXPECT_EQ(mine.drops, 0);
    EXPECT_EQ(server->value("cash_drop_minor", qint64(-1)), 0);
    EXPECT_EQ(server->value("cash_sales_minor", qint64(-1)), mine.cashSales);
    EXPECT_EQ(server->value("expected_cash_minor", qint64(-1)), mine.expected);
    expectedBeforeApproval = mine.expected;
  }
  {
    const road::RoadDriver steps = device->road();
    device->router().go(QStringLiteral("/home/reports/shift"));
    ROAD_RIG_STEP(steps.click(QStringLiteral("shift-cash-out-cta")));
    ROAD_RIG_STEP(steps.click(QStringLiteral("cash-drop-approve-") + lateDrop));
    auto *approver = qobject_cast<QComboBox *>(steps.waitForWidget(QStringLiteral("manager-pin-approver")));
    ASSERT_NE(approver, nullptr) << "the approval asks which manager approves";
    const int owner = approver->findData(kWeekOwnerId);
    ASSERT_GE(owner, 0) << "the owner is not offered as the approver";
    approver->setCurrentIndex(owner);
    ROAD_RIG_STEP(steps.type(QStringLiteral("cash-drop-pin"), kWeekOwnerPin));
    ROAD_RIG_STEP(steps.click(QStringLiteral("cash-drop-pin-submit")));
    ASSERT_NE(steps.waitForWidget(QStringLiteral("cash-drop-approved-") + lateDrop), nullptr)
        << "the sheet says: " << steps.textOf(QStringLiteral("cash-drop-error")).toStdString() << " "
        << steps.textOf(QStringLiteral("cash-drop-notice")).toStdString();
    ROAD_RIG_STEP(steps.click(QStringLiteral("cash-drop-done")));
  }
  {
    SCOPED_TRACE("the eighth morning's open shift, its drop approved");
    const DrawerFigures mine = deviceDrawer(shifts.last(), voidedLocal);
    const std::optional<Json> server = serverShiftOf(shifts.last());
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(mine.drops, lateDropMinor);
    EXPECT_EQ(mine.expected, expectedBeforeApproval - lateDropMinor);
    EXPECT_EQ(server->value("cash_drop_minor", qint64(-1)), lateDropMinor);
    EXPECT_EQ(server->value("expected_cash_minor", qint64(-1)), mine.expected);
  }
  clock.setNow(dhakaAt(firstDay.addDays(7), 13));
  closeShift();

  // Nothing pending, nothing sent twice.
  EXPECT_EQ(device->count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status <> 'sent'")), 0);
  QHash<QString, int> applied;
  for (const Json &record : standin.appliedRecords(kWeekPharmacy)) ++applied[QString::fromStdString(record.value("local_id", ""))];
  int doubled = 0;
  int lost = 0;
  for (const QString &id : written) {
    if (applied.value(id) == 0) ++lost;
    if (applied.value(id) > 1 || standin.applyCount(kWeekPharmacy, id) > 1) ++doubled;
  }
  EXPECT_EQ(lost, 0) << "rows the device wrote that the server never booked";
  EXPECT_EQ(doubled, 0);
  for (const QString &id : killedSales) {
    EXPECT_TRUE(written.contains(id)) << "the sale the killed program stored was not waiting to be sent: " << id.toStdString();
    EXPECT_EQ(standin.applyCount(kWeekPharmacy, id), 1) << id.toStdString();
  }

  const Json books = standin.books(kWeekPharmacy);

  // Stock per lot and branch: the device's offline books, the server's, and the device's after the pull.
  std::map<std::string, qint64> serverStock;
  for (const Json &batch : books["batches"]) {
    serverStock[batch.value("product_id", "") + "|" + batch.value("batch_no", "") + "|" + batch.value("branch_id", "")] =
        batch.value("stock_qty", qint64(0));
  }
  // The lots whose corrections the server makes (a refund's or a void's restock, a count's difference) reach
  // the device with the pull; every other lot the device already held at the server's figure.
  for (const auto &[key, qty] : deviceStock) {
    if (correctedOnServer.contains(QString::fromStdString(key))) continue;
    EXPECT_EQ(serverStock.count(key) ? serverStock.at(key) : -1, qty) << "lot " << key;
  }
  for (const auto &[key, qty] : serverStock) EXPECT_TRUE(deviceStock.count(key)) << "the device never held lot " << key;
  for (const SqlRow &row : device->db().query(QStringLiteral(
           "SELECT product_id, batch_no, branch_id, stock_qty FROM batches WHERE id NOT LIKE 'tmp%'"))) {
    const std::string key = (row[0].asText() + QLatin1Char('|') + row[1].asText() + QLatin1Char('|') + row[2].asText()).toStdString();
    EXPECT_EQ(row[3].asInt(), serverStock.count(key) ? serverStock.at(key) : -1) << "after the pull, lot " << key;
  }

  // Sales and refunds per day and branch, as the device stored them and as the server booked them.
  std::map<std::string, std::pair<qint64, qint64>> deviceSales, serverSales;
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT local_id, payload_json FROM outbox WHERE kind = 'sales'"))) {
    const Json sale = Json::parse(row[1].asText().toStdString());
    if (voidedLocal.contains(row[0].asText())) continue;
    auto &cell = deviceSales[dhakaDayOf(QString::fromStdString(sale.value("created_at_device", ""))).toStdString() + " " +
                             sale.value("branch_id", "")];
    ++cell.first;
    cell.second += sale.value("total_minor", qint64(0));
  }
  for (const Json &sale : standin.sales(kWeekPharmacy)) {
    // The device keeps a sent row three days: the day before the outage is the server's alone by now.
    if (sale.contains("voided_at") || QDate::fromString(dhakaDayOf(QString::fromStdString(sale.value("created_at_device", ""))), Qt::ISODate) < firstDay) continue;
    auto &cell = serverSales[dhakaDayOf(QString::fromStdString(sale.value("created_at_device", ""))).toStdString() + " " +
                             sale.value("branch_id", "")];
    ++cell.first;
    cell.second += sale.value("total_minor", qint64(0));
  }
  EXPECT_EQ(deviceSales, serverSales);
  qint64 deviceRefunds = 0;
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sale.refund'"))) {
    deviceRefunds += Json::parse(row[0].asText().toStdString()).value("refund_amount_paisa", qint64(0));
  }
  qint64 serverRefunds = 0;
  for (const Json &refund : standin.refunds(kWeekPharmacy)) serverRefunds += refund.value("amount_minor", qint64(0));
  EXPECT_EQ(deviceRefunds, serverRefunds);

  // Each shift's drawer: the server's shifts of a branch in the order the device opened them.
  QHash<QString, QList<Json>> serverShifts;
  for (const Json &shift : books["shifts"]) serverShifts[QString::fromStdString(shift.value("branch_id", ""))].append(shift);
  // The same shifts as the server stored them at their close: the drawer it reckoned when the close arrived.
  QHash<QString, QList<Json>> closedShifts;
  for (const Json &shift : standin.shifts(kWeekPharmacy)) closedShifts[QString::fromStdString(shift.value("branch_id", ""))].append(shift);
  QHash<QString, int> taken;
  for (const WeekShift &shift : shifts) {
    const QList<Json> &ofBranch = serverShifts.value(shift.branchId);
    const int at = taken[shift.branchId]++;
    if (&shift == &shifts.first()) continue;  // the day before the outage: its sales' rows are gone from the device
    ASSERT_LT(at, ofBranch.size()) << "the server has no shift for " << shift.localId.toStdString();
    const Json &server = ofBranch.at(at);
    const DrawerFigures mine = deviceDrawer(shift, voidedLocal);
    SCOPED_TRACE(shift.branchId.toStdString() + " shift opened at " + QDateTime::fromSecsSinceEpoch(shift.openedAt).toString(Qt::ISODate).toStdString());
    EXPECT_EQ(server.value("status", ""), "closed");
    EXPECT_EQ(server.value("opening_float_minor", qint64(-1)), shift.floatMinor);
    EXPECT_EQ(server.value("cash_sales_minor", qint64(-1)), mine.cashSales);
    EXPECT_EQ(server.value("cash_refunds_minor", qint64(-1)), mine.cashRefunds);
    EXPECT_EQ(server.value("cash_drop_minor", qint64(-1)), mine.drops);
    EXPECT_EQ(server.value("expected_cash_minor", qint64(-1)), mine.expected);
    ASSERT_LT(at, closedShifts.value(shift.branchId).size());
    const Json &atClose = closedShifts.value(shift.branchId).at(at);
    EXPECT_EQ(atClose.value("expected_cash_minor", qint64(-1)), mine.expected) << "as the server reckoned it at the close";
    EXPECT_EQ(atClose.value("closing_counted_minor", qint64(-1)), mine.expected);
  }
  EXPECT_EQ(serverShifts.value(kWeekDhanmondi).size(), taken.value(kWeekDhanmondi));
  EXPECT_EQ(serverShifts.value(kWeekMirpur).size(), taken.value(kWeekMirpur));

  // Each day's Z report at each branch, as the device fetches it, against what the device sold and refunded
  // that day there.
  std::map<std::string, std::pair<qint64, qint64>> deviceSaleDays, deviceRefundDays;
  for (const auto &[key, cell] : deviceSales) {
    auto &day = deviceSaleDays[key.substr(0, 10)];
    day.first += cell.first;
    day.second += cell.second;
  }
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sale.refund'"))) {
    const Json refund = Json::parse(row[0].asText().toStdString());
    auto &cell = deviceRefundDays[dhakaDayOf(QString::fromStdString(refund.value("refunded_at", ""))).toStdString()];
    ++cell.first;
    cell.second += refund.value("refund_amount_paisa", qint64(0));
  }
  {
    const ProviderSubscription kept = device->container().listen(zReportControllerProvider, [](const auto &, const auto &) {});
    for (int day = 0; day < 8; ++day) {
      const QString date = firstDay.addDays(day).toString(Qt::ISODate);
      SCOPED_TRACE("Z of " + date.toStdString());
      ZReportController &z = device->container().notifier(zReportControllerProvider);
      z.setPeriod(ZReportPeriod::customDate, date);
      test::awaitTask(z.generate());
      const ZReportState state = device->container().read(zReportControllerProvider);
      ASSERT_TRUE(state.isReady()) << (state.error ? state.error->message().toStdString() : std::string("not ready"));
      const std::string key = date.toStdString();
      const auto sold = deviceSaleDays.count(key) ? deviceSaleDays.at(key) : std::pair<qint64, qint64>{0, 0};
      const auto refunded = deviceRefundDays.count(key) ? deviceRefundDays.at(key) : std::pair<qint64, qint64>{0, 0};
      EXPECT_GT(sold.first, 0);
      EXPECT_EQ(state.summary->salesCount, sold.first);
      EXPECT_EQ(state.summary->salesTotalMinor, sold.second);
      EXPECT_EQ(state.summary->refundsCount, refunded.first);
      EXPECT_EQ(state.summary->refundsTotalMinor, refunded.second);
    }
  }

  // Each customer's balance: what the device put on the account moved the server's figure by as much, and
  // the customers list the device shows again agrees with the server.
  QHash<QString, qint64> putOnAccount;
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"))) {
    const Json sale = Json::parse(row[0].asText().toStdString());
    for (const Json &tender : sale.value("tenders", Json::array())) {
      if (tender.value("kind", "") == "on_account") {
        putOnAccount[QString::fromStdString(sale.value("customer_id", ""))] += tender.value("amount_minor", qint64(0));
      }
    }
  }
  EXPECT_GT(putOnAccount.value(kWeekRegular), 0);
  const CustomersSnapshot listed = test::awaitTask(readFuture(device->container(), customersProvider(CustomersQuery{QString(), 50})));
  for (const Json &customer : books["customers"]) {
    const QString id = QString::fromStdString(customer.value("id", ""));
    const qint64 before = openingBalances.value(id);
    EXPECT_EQ(customer.value("on_account_balance_minor", qint64(0)), before - putOnAccount.value(id)) << id.toStdString();
    const auto shown = std::find_if(listed.customers.begin(), listed.customers.end(), [&](const Customer &c) { return c.id == id; });
    ASSERT_NE(shown, listed.customers.end()) << id.toStdString();
    EXPECT_EQ(shown->onAccountBalanceMinor, customer.value("on_account_balance_minor", qint64(0))) << id.toStdString();
  }

  std::printf("[ figures  ] %lld rows written offline (%lld outbox, %lld shift operations), %d pushed, drained in %lld ms "
              "after reconnecting, %d kills, %lld s of wall time\n",
              qint64(written.size()) + shiftOps, qint64(written.size()), shiftOps,
              int(standin.appliedRecords(kWeekPharmacy).size()) - appliedBefore, drainMs, killed, wall.elapsed() / 1000);
}


// A 15-digit IMEI from 14 digits and their Luhn check digit, so the buyback takes it.
QString weekImei(const QString &fourteen) {
  int sum = 0;
  for (int i = 0; i < fourteen.size(); ++i) {
    int digit = fourteen.at(i).digitValue();
    if (i % 2 == 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return fourteen + QString::number((10 - sum % 10) % 10);
}

// Two days offline at the demo gadget shop, which holds its phones unit by unit: its owner sells handsets
// by their IMEI each day, buys a used phone back from a customer on the first offline day and sells that
// very phone on the second. The pharmacy's week has no serialized stock; the gadget shop's books do, so its
// shorter road proves the units without a second catalogue in the pharmacy. After the drain and the pull
// every unit the device or the server holds has the same status on both, each phone sold was booked once,
// and the bought-back phone is the server's unit under the id the device gave it.
TEST_F(RoadWeek, TwoDaysOfflineAtTheGadgetShopSellUnitsByImeiAndBuyOneBackWithEveryUnitTheSame) {
  const QString gadgets = QString::fromLatin1(test::ApiStandin::kGadgets);
  const QString bashundhara = QStringLiteral("brn_bashundhara");
  startDevice();
  {
    const road::RoadDriver steps = device->road();
    ROAD_RIG_STEP(steps.signIn(QStringLiteral("owner@demo-gadgets.test"), QStringLiteral("owner-pass-1")));
    ROAD_RIG_STEP(steps.waitForBranch(bashundhara));
    ASSERT_TRUE(steps.waitFor([&] {
      return device->count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")) == standin.productCount(gadgets) &&
             device->count(QStringLiteral("SELECT COUNT(*) FROM product_units")) > 0;
    })) << "the catalogue is pulled";
    ROAD_RIG_STEP(steps.openCounter());
  }
  test::awaitTask(device->container().notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("none")));
  paySheetsInCash();
  const auto pending = [&] { return device->container().read(outboxWriterProvider)->pendingCount(gadgets); };

  // New handsets of four models, one IMEI each, as the device holds them.
  QStringList imeis;
  for (const SqlRow &row : device->db().query(QStringLiteral(
           "SELECT imei FROM product_units WHERE status = 'in_stock' AND is_draft = 0 AND is_used = 0 AND imei <> '' "
           "AND product_id IN ('prd_000001', 'prd_000002', 'prd_000004', 'prd_000005') ORDER BY product_id, id"))) {
    imeis.append(row[0].asText());
  }
  ASSERT_GE(imeis.size(), 6);

  // The day before the outage, online.
  openShift(500);
  ASSERT_FALSE(weekSellCodes(*device, clock, {imeis.at(0)}).isEmpty());
  ASSERT_TRUE(device->road().waitFor([&] { return pending() == 0; }, 60000));
  closeShift();
  standin.setAway(true);
  const QDate firstDay = clock.nowUtc().toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Dhaka"))).date().addDays(1);

  // The first day offline: a phone, then two in one sale, then a used phone bought back from a customer.
  clock.setNow(dhakaAt(firstDay, 10));
  openShift(500);
  ASSERT_FALSE(weekSellCodes(*device, clock, {imeis.at(1)}).isEmpty());
  ASSERT_FALSE(weekSellCodes(*device, clock, {imeis.at(2), imeis.at(5)}).isEmpty());
  const QString boughtImei = weekImei(QStringLiteral("35209911000042"));
  {
    const road::RoadDriver steps = device->road();
    device->router().go(QStringLiteral("/home/trade-in/new"));
    ASSERT_NE(steps.waitForWidget(QStringLiteral("tradein-intake-screen")), nullptr) << device->location().toStdString();
    ROAD_RIG_STEP(steps.click(QStringLiteral("tradein-pick-model-button")));
    ROAD_RIG_STEP(steps.type(QStringLiteral("tradein-model-search-field"), QStringLiteral("iPhone")));
    ROAD_RIG_STEP(steps.click(QStringLiteral("tradein-model-option-prd_000003")));
    ROAD_RIG_STEP(steps.type(QStringLiteral("tradein-device-field"), boughtImei));
    ROAD_RIG_STEP(steps.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("52000")));
    ROAD_RIG_STEP(steps.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("41000")));
    ROAD_RIG_STEP(steps.type(QStringLiteral("tradein-pin-field"), QStringLiteral("1357")));
    ROAD_RIG_STEP(steps.click(QStringLiteral("tradein-save-button")));
    ASSERT_NE(steps.waitForWidget(QStringLiteral("buyback-voucher-dialog")), nullptr) << "the buyback is not recorded";
    ROAD_RIG_STEP(steps.click(QStringLiteral("buyback-voucher-close")));
    ROAD_RIG_STEP(steps.openCounter());
  }
  const auto bought = device->db().queryOne(
      QStringLiteral("SELECT id, product_id, status FROM product_units WHERE imei = ?"), boughtImei);
  ASSERT_TRUE(bought.has_value()) << "the bought phone is not in the device's stock";
  const QString boughtUnit = bought->at(0).asText();
  EXPECT_EQ(bought->at(1).asText(), QStringLiteral("prd_000003"));
  EXPECT_EQ(bought->at(2).asText(), QStringLiteral("in_stock"));
  clock.setNow(dhakaAt(firstDay, 19));
  closeShift();

  // The second day offline: the bought-back phone is sold by its IMEI, and one more new one.
  clock.setNow(dhakaAt(firstDay.addDays(1), 10));
  openShift(500);
  ASSERT_FALSE(weekSellCodes(*device, clock, {boughtImei}).isEmpty());
  ASSERT_FALSE(weekSellCodes(*device, clock, {imeis.at(3)}).isEmpty());
  clock.setNow(dhakaAt(firstDay.addDays(1), 19));
  closeShift();

  QSet<QString> written;
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT local_id FROM outbox WHERE status <> 'sent'"))) {
    written.insert(row[0].asText());
  }
  const qint64 shiftOps = device->count(QStringLiteral("SELECT COUNT(*) FROM shift_ops"));

  standin.setAway(false);
  QElapsedTimer drain;
  drain.start();
  const bool drained = device->road().waitFor(
      [&] { return pending() == 0 && device->count(QStringLiteral("SELECT COUNT(*) FROM shift_ops")) == 0; }, 120000);
  const qint64 drainMs = drain.elapsed();
  for (const SqlRow &row : device->db().query(QStringLiteral(
           "SELECT kind, status, attempt_count, last_error FROM outbox WHERE status <> 'sent' LIMIT 8"))) {
    ADD_FAILURE() << "left " << row[0].asText().toStdString() << " " << row[1].asText().toStdString() << " " << row[2].asInt()
                  << " " << (row[3].isNull() ? std::string() : row[3].asText().toStdString());
  }
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT kind, status, last_error FROM shift_ops LIMIT 8"))) {
    ADD_FAILURE() << "shift op left " << row[0].asText().toStdString() << " " << row[1].asText().toStdString() << " "
                  << (row[2].isNull() ? std::string() : row[2].asText().toStdString());
  }
  ASSERT_TRUE(drained) << "the two days did not drain";
  test::awaitTask(device->container().read(tenantCatalogDeltaControllerProvider)->tick());

  for (const QString &id : written) EXPECT_EQ(standin.applyCount(gadgets, id), 1) << id.toStdString();

  // Every unit, on the device and on the server.
  const Json books = standin.books(gadgets);
  std::map<std::string, std::string> serverUnits, deviceUnits;
  // A unit's status, and whether it is a draft not yet offered for sale.
  for (const Json &unit : books["units"]) {
    const std::string id = unit.value("id", "");
    const std::optional<Json> whole = standin.unit(gadgets, QString::fromStdString(id));
    serverUnits[id] = unit.value("status", "") + (whole && whole->value("is_draft", false) ? " draft" : "");
  }
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT id, status, is_draft FROM product_units"))) {
    deviceUnits[row[0].asText().toStdString()] = row[1].asText().toStdString() + (row[2].asInt() ? " draft" : "");
  }
  for (const auto &[id, status] : serverUnits) {
    EXPECT_EQ(deviceUnits.count(id) ? deviceUnits.at(id) : std::string("<none>"), status) << "unit " << id;
  }
  for (const auto &[id, status] : deviceUnits) EXPECT_TRUE(serverUnits.count(id)) << "the server has no unit " << id << " (" << status << ")";
  const QSet<QString> soldImeis{imeis.at(0), imeis.at(1), imeis.at(2), imeis.at(5), imeis.at(3), boughtImei};
  for (const QString &imei : soldImeis) {
    const auto unit = device->db().queryOne(QStringLiteral("SELECT id, status FROM product_units WHERE imei = ?"), imei);
    ASSERT_TRUE(unit.has_value()) << imei.toStdString();
    EXPECT_EQ(unit->at(1).asText(), QStringLiteral("sold")) << imei.toStdString();
    const std::optional<Json> onServer = standin.unit(gadgets, unit->at(0).asText());
    ASSERT_TRUE(onServer.has_value()) << imei.toStdString();
    EXPECT_EQ(onServer->value("status", ""), "sold") << imei.toStdString();
    EXPECT_EQ(onServer->value("imei", ""), imei.toStdString());
  }
  EXPECT_EQ(device->count(QStringLiteral("SELECT COUNT(*) FROM product_units WHERE imei = '%1' AND status = 'in_stock'").arg(imeis.at(4))), 1);
  const std::optional<Json> boughtOnServer = standin.unit(gadgets, boughtUnit);
  ASSERT_TRUE(boughtOnServer.has_value()) << "the buyback never reached the server";
  EXPECT_EQ(boughtOnServer->value("product_id", ""), "prd_000003");
  EXPECT_EQ(boughtOnServer->value("branch_id", ""), bashundhara.toStdString());
  EXPECT_TRUE(boughtOnServer->value("is_used", false));

  // Each phone sold is on one line of one sale the server booked, at the price the device sold it for.
  QHash<QString, int> linesOfUnit;
  qint64 serverTotal = 0;
  for (const Json &sale : standin.sales(gadgets)) {
    serverTotal += sale.value("total_minor", qint64(0));
    for (const Json &line : sale.value("lines", Json::array())) ++linesOfUnit[QString::fromStdString(line.value("unit_id", ""))];
  }
  qint64 deviceTotal = 0;
  for (const SqlRow &row : device->db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"))) {
    deviceTotal += Json::parse(row[0].asText().toStdString()).value("total_minor", qint64(0));
  }
  EXPECT_EQ(serverTotal, deviceTotal);
  EXPECT_EQ(linesOfUnit.value(boughtUnit), 1) << "the bought-back phone's sale";
  for (const QString &imei : soldImeis) {
    const auto unit = device->db().queryOne(QStringLiteral("SELECT id FROM product_units WHERE imei = ?"), imei);
    EXPECT_EQ(linesOfUnit.value(unit->at(0).asText()), 1) << imei.toStdString();
  }

  // Each day's drawer on both sides: the server's shifts in the order the device opened them.
  ASSERT_EQ(books["shifts"].size(), size_t(shifts.size()));
  for (int i = 1; i < shifts.size(); ++i) {
    const WeekShift &shift = shifts.at(i);
    SCOPED_TRACE("the shift opened at " + QDateTime::fromSecsSinceEpoch(shift.openedAt).toString(Qt::ISODate).toStdString());
    const Json &server = books["shifts"][size_t(i)];
    const DrawerFigures mine = deviceDrawer(shift, voidedLocal);
    EXPECT_GT(mine.cashSales, 0);
    EXPECT_EQ(server.value("status", ""), "closed");
    EXPECT_EQ(server.value("cash_sales_minor", qint64(-1)), mine.cashSales);
    EXPECT_EQ(server.value("expected_cash_minor", qint64(-1)), mine.expected);
  }

  std::printf("[ figures  ] gadget shop: %lld rows written offline (%lld outbox, %lld shift operations), drained in %lld ms "
              "after reconnecting\n",
              qint64(written.size()) + shiftOps, qint64(written.size()), shiftOps, drainMs);
}

}  // namespace
}  // namespace tavro::road_week_test
