// The add-batch sheet driven by its keys over a real database file and a loopback server: what keeps
// "Create batch" off and in which order, what the sheet opens with, the batch it sends in a pharmacy and
// elsewhere, a retry after a time-out, the errors it shows, the supplier quick add, and the batch picker.
#include "tavrolinde_mobile/src/screens/inventory/add_batch/last_cost_prefill.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch/quick_add_supplier_dialog_p.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_picker_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/net/batches_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/state/add_batch_extras.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <QToolButton>
#include <QUuid>
#include <qcoro/qcorotimer.h>
#include <gtest/gtest.h>

namespace tavro::add_batch_sheet_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using Json = nlohmann::ordered_json;

// Amounts are in minor units, so 10000 is 100.00. The selling price is set equal to the MRP, and
// the unit and the weighed-goods members keep their defaults unless a test sets them afterwards.
Product productOf(const QString &id, const QString &name, qint64 mrpMinor, qint64 packSize,
                  std::optional<QString> storage = std::nullopt) {
  Product product;
  product.id = id;
  product.name = name;
  product.mrpMinor = Money(mrpMinor);
  product.sellingPriceMinor = Money(mrpMinor);
  product.packSize = packSize;
  product.storageLocation = std::move(storage);
  return product;
}

// The product and the batch number are fixed whatever the request carried. Tests therefore judge
// what was sent by the recorded request body and use this answer for the id, the stock and the
// sample mark.
Json batchAnswer(const char *id, qint64 stock, bool sample = false) {
  return Json{{"id", id},          {"product_id", "p1"},   {"batch_no", "B-b1"}, {"expiry_date", 1'827'424'800},
              {"stock_qty", stock}, {"is_recalled", false}, {"is_sample", sample}};
}

// A check box is hit on its box, not on the empty width the layout gives it.
void tick(ReceivingRig &rig, const QString &key) {
  auto *box = rig.visible<QCheckBox>(key);
  // Throwing ends the whole test and names the key. An ASSERT here would leave just this helper,
  // and the test would go on with the box unticked.
  if (!box) throw std::runtime_error("no check box " + key.toStdString());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  rig.settle(10);
}

// Dhaka is six hours ahead of UTC, given here as a fixed offset so the result does not depend on
// the machine's zone. Midnight of 30 November 2027 comes out as 18:00 UTC on 29 November.
qint64 dhakaMidnight(QDate day) { return QDateTime(day, QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch(); }

// The outer optional stays empty until the awaited call returns, and the inner one is the sheet's
// own answer. A sheet that closed without an answer can thus be told from one that is still open.
// The caller's variable has to live until then.
QCoro::Task<void> openThroughTheKit(QWidget *window, ProviderContainer *container, Product product,
                                    std::optional<std::optional<bool>> *result) {
  *result = co_await showAddBatchSheet(window, *container, std::move(product));
}

// One rig with the default options serves each test, which gives a pharmacy's sheet. The database,
// the recorded requests and the list of callbacks last for the whole test, so they add up when a
// test opens several sheets.
class AddBatchTest : public ::testing::Test {
 protected:
  explicit AddBatchTest(RigOptions options = {}) : rig(std::move(options)) {}
  void SetUp() override {
    // This route stays in place for repeated reads of the supplier list. A test that adds a
    // supplier relies on that: the list read again afterwards still has Meghna alone.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                     okData(Json{{"items", Json::array({Json{{"id", "sup_1"}, {"name", "Meghna Pharma Distributors"}}})}}));
    // The database's side of the product. The sheet itself is handed a separate Product from
    // productOf, so a test that wants the two to agree must give both the same shelf.
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend 665 mg"),
                   {{"pack_size", 10}, {"mrp_minor", 10000}, {"storage_location", "Shelf A3"}});
  }

  // Shows a new sheet in place of whatever the rig showed before. The product is moved out inside
  // the factory, so that lambda is good for a single call.
  AddBatchSheet *open(Product product, bool bengali = false) {
    return rig.show([&](QWidget *parent) {
      return new AddBatchSheet(*rig.container, std::move(product), [this](bool created) { done.append(created); }, parent);
    }, {720, 1400}, bengali);
  }
  AddBatchSheet *openNapa() { return open(productOf(QStringLiteral("p1"), QStringLiteral("Napa Extend 665 mg"), 10000, 10, QStringLiteral("Shelf A3"))); }

  // Replaces the text of a field with real key presses, so the field's filter and the sheet's
  // reaction to edits both take part. An empty text just clears the field. The short settle lets
  // errors and the block reason catch up before the test reads them.
  void type(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    if (!field) throw std::runtime_error("no field " + key.toStdString());
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(10);
  }
  QString text(const QString &key) { return rig.visible<QLineEdit>(key)->text(); }
  bool shown(const QString &key) { return rig.visible(key) != nullptr; }
  // Chooses a month, not a day: the sheet takes the last day of it, so 2027 and 11 are sent as 30
  // November 2027. Both waits matter, since the picker opens and closes through the event loop.
  void pickExpiry(int year, int month) {
    QTest::mouseClick(rig.visible<PickField>(QStringLiteral("add-batch-expiry")), Qt::LeftButton);
    ASSERT_TRUE(rig.settleUntil([&] { return shown(QStringLiteral("expiry-picker")); }));
    rig.click(QStringLiteral("expiry-picker-year-%1").arg(year));
    rig.click(QStringLiteral("expiry-picker-month-%1").arg(month));
    rig.click(QStringLiteral("expiry-picker-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] { return !shown(QStringLiteral("expiry-picker")); }));
  }
  QPushButton *submitButton() { return rig.visible<QPushButton>(QStringLiteral("add-batch-submit")); }
  // The short settle starts the request but does not wait for its answer; callers wait for
  // whatever outcome they expect. Pressing while the button is disabled is allowed and is used to
  // show that nothing more is sent.
  void pressCreate() {
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    rig.settle(20);
  }
  // The bodies of all batch requests since the test began, in the order they arrived. A second
  // sheet's request comes after those of the first.
  QList<Json> posted() {
    QList<Json> bodies;
    for (const auto &request : rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches"))) {
      bodies.append(request.bodyJson());
    }
    return bodies;
  }
  // The field's object name ends in the selected supplier, such as add-batch-supplier-_none or
  // add-batch-supplier-sup_1. A full name would stop matching when the selection changes, so the
  // prefix is searched for. The result is null while no sheet is up.
  QComboBox *supplierField() {
    for (QComboBox *field : rig.window()->findChildren<QComboBox *>()) {
      if (field->objectName().startsWith(QStringLiteral("add-batch-supplier-"))) return field;
    }
    return nullptr;
  }
  QStringList supplierEntries() {
    QStringList entries;
    for (int i = 0; i < supplierField()->count(); ++i) entries.append(supplierField()->itemText(i));
    return entries;
  }

  ReceivingRig rig;
  // Gets one entry from each call of the sheet's closing callback, true for a created batch.
  // Staying empty is how the tests see that a sheet is still open.
  QList<bool> done;
};

// The reasons follow the order number, expiry, quantity, cost, MRP. Just the first one that
// applies is given, so a later gap stays unmentioned until the earlier ones are filled.
TEST_F(AddBatchTest, APharmacysSaveBarNamesTheFirstThingMissingUntilTheFormCanBeSent) {
  AddBatchSheet *sheet = openNapa();
  struct Step {
    const char *name;
    std::function<void()> act;
    std::optional<QString> reason;
  };
  const QString noCost = QStringLiteral("Enter the unit cost, or tick \"I don't know what this cost\"");
  // The steps run on one sheet and build on each other, so their order matters. Spaces do not
  // count as a number. A quantity of 10000001 is refused, while 10000000 passes and moves the
  // reason on to the cost. A cost of 0 is treated like a missing one, until the box for an unknown
  // cost is ticked. A blank MRP is allowed, but one that cannot be read blocks.
  const QList<Step> steps = {
      {"opened", [] {}, QStringLiteral("Enter the batch / lot number")},
      {"blank number", [&] { type(QStringLiteral("add-batch-batch-no"), QStringLiteral("   ")); }, QStringLiteral("Enter the batch / lot number")},
      {"a number", [&] { type(QStringLiteral("add-batch-batch-no"), QStringLiteral("NX-2611")); }, QStringLiteral("Enter the expiry date")},
      {"an expiry", [&] { pickExpiry(2027, 11); }, QStringLiteral("Enter a stock quantity (1 or more)")},
      {"zero", [&] { type(QStringLiteral("add-batch-qty"), QStringLiteral("0")); }, QStringLiteral("Enter a stock quantity (1 or more)")},
      {"one past the cap", [&] { type(QStringLiteral("add-batch-qty"), QStringLiteral("10000001")); },
       QStringLiteral("Enter a stock quantity (1 or more)")},
      {"the cap", [&] { type(QStringLiteral("add-batch-qty"), QStringLiteral("10000000")); }, noCost},
      {"three decimals", [&] { type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("12.505")); }, QStringLiteral("Enter the unit cost")},
      {"zero cost", [&] { type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("0")); }, noCost},
      {"cost unknown", [&] { tick(rig, QStringLiteral("add-batch-cost-unknown")); }, std::nullopt},
      {"a broken MRP", [&] { type(QStringLiteral("add-batch-mrp"), QStringLiteral("1.2.3")); }, QStringLiteral("Fix the MRP")},
      {"no MRP", [&] { type(QStringLiteral("add-batch-mrp"), QString()); }, std::nullopt},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(sheet->blockReason(), step.reason);
    // The button has to be a direct child of the save bar for this cast to work. Putting another
    // widget between them makes the assertion below fail.
    const auto *bar = dynamic_cast<const AppSaveBar *>(submitButton()->parentWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->props().blockReason, step.reason) << "the bar shows the same reason";
    EXPECT_EQ(submitButton()->isEnabled(), !step.reason.has_value());
    // The step names double as switches for these extra checks on the fields' own error texts.
    // Renaming a step without changing the comparison would drop its check silently.
    if (QLatin1String(step.name) == QLatin1String("zero")) {
      EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-qty-error")), QStringLiteral("Quantity must be at least 1"));
    }
    // The message from the quantity one past the cap has to disappear as soon as the cap itself is
    // typed.
    if (QLatin1String(step.name) == QLatin1String("the cap")) {
      EXPECT_FALSE(shown(QStringLiteral("add-batch-qty-error")));
    }
    if (QLatin1String(step.name) == QLatin1String("three decimals")) {
      EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-unit-cost-error")), QStringLiteral("Use at most 2 decimal places (paisa)"));
    }
    if (QLatin1String(step.name) == QLatin1String("a broken MRP")) {
      EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-mrp-error")), QStringLiteral("Invalid number"));
    }
  }
  // The point is dropped while typing and the digits around it stay, so 12.5 turns into 125. This
  // holds for a product counted in pieces; a product weighed in kilograms keeps its point.
  type(QStringLiteral("add-batch-qty"), QStringLiteral("12.5"));
  EXPECT_EQ(text(QStringLiteral("add-batch-qty")), QStringLiteral("125")) << "the quantity field drops a point";
  // The form could be sent after some of the steps, yet the button was not pressed. A request here
  // would mean that editing alone sends a batch.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/batches")), 0);
}

// The database starts without lots for p1, so the first sheets have no cost to offer. Lots are
// added halfway and a new sheet is opened to pick them up.
TEST_F(AddBatchTest, OpensWithTheProductsMrpAndShelfAndOffersTheLastCostUntilTheCostIsTouched) {
  struct Case {
    qint64 mrpMinor;
    const char *mrpText;
  };
  // A whole amount is shown without decimals, 12000 as 120, while 12050 keeps both as 120.50. An
  // MRP of 0 counts as none and leaves the field blank.
  for (const Case &c : {Case{12000, "120"}, Case{12050, "120.50"}, Case{0, ""}}) {
    open(productOf(QStringLiteral("p1"), QStringLiteral("Napa"), c.mrpMinor, 1, QStringLiteral("Shelf A3")));
    EXPECT_EQ(text(QStringLiteral("add-batch-mrp")), QString::fromLatin1(c.mrpText)) << c.mrpMinor;
    EXPECT_EQ(text(QStringLiteral("add-batch-storage-location")), QStringLiteral("Shelf A3"));
  }
  // No earlier lot with a cost: the cost stays blank with its note and the cost-unknown box.
  EXPECT_EQ(text(QStringLiteral("add-batch-unit-cost")), QString());
  EXPECT_FALSE(shown(QStringLiteral("add-batch-cost-prefill-hint")));
  EXPECT_TRUE(shown(QStringLiteral("add-batch-cost-blank-hint")));
  EXPECT_TRUE(shown(QStringLiteral("add-batch-cost-unknown")));

  // The second lot has a cost of 0, which counts as unknown. The offered 45.50 must therefore come
  // from the first lot, even though the other was added after it.
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5, 4550);
  rig.addBatch(QStringLiteral("b2"), QStringLiteral("p1"), 5, 0);
  openNapa();
  EXPECT_EQ(text(QStringLiteral("add-batch-unit-cost")), QStringLiteral("45.50"));
  EXPECT_TRUE(shown(QStringLiteral("add-batch-cost-prefill-hint")));
  // A cost that is already filled in leaves nothing to declare unknown, so the box is hidden along
  // with the blank-cost note's reason for being there.
  EXPECT_FALSE(shown(QStringLiteral("add-batch-cost-unknown")));
  // The same value is typed on purpose. The hint has to go because the field was edited, not
  // because its text differs from the offer.
  type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("45.50"));
  EXPECT_FALSE(shown(QStringLiteral("add-batch-cost-prefill-hint"))) << "typing hides the hint for good, same value or not";
}

TEST_F(AddBatchTest, ASheetOpenedWhileTheDatabaseStartsOffersTheLastCostOnceItIsOpen) {
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5, 4550);
  // A second container whose database provider finishes late, while handing out the rig's own
  // database. The lot added above is in it from the start, so the delay lies in the opening alone.
  ProviderContainer starting({
      overrideWith(appDatabaseProvider,
                   [database = rig.database](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                     // A real wait, not one on the rig's fake timers. The database is a capture,
                     // and captures live in the lambda object and not in the coroutine frame, so
                     // the override has to keep the lambda alive until the wait ends.
                     co_await QCoro::sleepFor(std::chrono::milliseconds(400));
                     co_return database;
                   }),
      overrideWithValue(clockProvider, static_cast<Clock *>(&rig.clock)),
  });
  rig.show([&](QWidget *parent) {
    return new AddBatchSheet(starting, productOf(QStringLiteral("p1"), QStringLiteral("Napa"), 10000, 10), [](bool) {}, parent);
  });
  // Read well within the 400 milliseconds. Without this check a sheet that found the cost at once
  // would pass as well, and the late arrival would go untested.
  EXPECT_EQ(text(QStringLiteral("add-batch-unit-cost")), QString()) << "nothing to read yet";
  ASSERT_TRUE(rig.settleUntil([&] { return !text(QStringLiteral("add-batch-unit-cost")).isEmpty(); }));
  EXPECT_EQ(text(QStringLiteral("add-batch-unit-cost")), QStringLiteral("45.50"));
  EXPECT_TRUE(shown(QStringLiteral("add-batch-cost-prefill-hint")));
  // The sheet refers to the local container, which is destroyed when this function ends, while the
  // rig lives on in the fixture. Showing an empty widget takes the sheet down first.
  rig.show([](QWidget *parent) { return new QWidget(parent); });
}

// Tests the deciding function by itself, without a screen or a database behind it.
TEST(AddBatchLastCostTest, TheLastCostIsOfferedOnlyIntoAnUntouchedBlankField) {
  struct Case {
    bool edited;
    const char *current;
    std::optional<qint64> last;
    std::optional<QString> seed;
  };
  // An offer needs three things: the field was not edited, its text is blank after trimming, and
  // the last cost is known and not 0. The text has two decimals in every case, so 5 becomes 0.05
  // and 120000 becomes 1200.00. A field that was edited and then emptied again gets no offer.
  const QList<Case> cases = {
      {false, "", 4550, QStringLiteral("45.50")}, {false, "  ", 5, QStringLiteral("0.05")}, {false, "", 120000, QStringLiteral("1200.00")},
      {true, "", 4550, std::nullopt},             {false, "12", 4550, std::nullopt},          {false, "", 0, std::nullopt},
      {false, "", std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(lastCostSeedText(c.edited, QString::fromLatin1(c.current), c.last), c.seed) << c.current << c.last.value_or(-1);
  }
  // No database yet means no cost and no failure. This is the state of a sheet that opens before
  // the database does.
  EXPECT_EQ(readLastLotCostMinor(nullptr, QStringLiteral("p1")), std::nullopt);
}

TEST_F(AddBatchTest, AUnitCostAboveThePackMrpSharedOutWarnsOfAPackPrice) {
  struct Case {
    qint64 packSize;
    const char *cost;
    bool warns;
  };
  // The MRP is 10000 minor units, so a pack of ten shares out at 10.00 a piece. A cost of exactly
  // 10.00 is accepted and 10.01 warns. With a pack size of 1 there is no pack price to mix up, so
  // 120 does not warn although it is above the MRP of 100.
  for (const Case &c : {Case{10, "12.00", true}, Case{10, "10.00", false}, Case{10, "10.01", true}, Case{1, "120", false}}) {
    open(productOf(QStringLiteral("p1"), QStringLiteral("Napa"), 10000, c.packSize));
    type(QStringLiteral("add-batch-unit-cost"), QString::fromLatin1(c.cost));
    EXPECT_EQ(shown(QStringLiteral("add-batch-pack-warning")), c.warns) << c.packSize << " " << c.cost;
  }
}

TEST_F(AddBatchTest, TheQuantityNamesTheProductsUnitAndALotAlreadyPastItsExpiryWarnsWithoutBlocking) {
  struct Case {
    const char *name;
    const char *uom;
    bool bengali;
    const char *label;
  };
  // The label's unit is translated with the rest in Bengali. A product without a unit gets the
  // plain label, with no empty brackets.
  const QList<Case> cases = {{"tablets", "tablet", false, "Quantity (tablet) *"},
                             {"tablets in Bengali", "tablet", true, "পরিমাণ (ট্যাবলেট) *"},
                             {"no unit", "", false, "Quantity *"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Product napa = productOf(QStringLiteral("p1"), QStringLiteral("Napa"), 10000, 10);
    napa.uom = QString::fromUtf8(c.uom);
    open(napa, c.bengali);
    // The label is read through the accessible name, which also holds what a screen reader gets
    // for this field.
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("add-batch-qty"))->accessibleName(), QString::fromUtf8(c.label));
    EXPECT_FALSE(shown(QStringLiteral("add-batch-expired-warning"))) << "no expiry picked yet";
  }

  // Everything but the expiry is filled in first. The block reason checked in the loop can then
  // depend on the picked month alone.
  Product napa = productOf(QStringLiteral("p1"), QStringLiteral("Napa"), 10000, 10);
  napa.uom = QStringLiteral("tablet");
  AddBatchSheet *sheet = open(napa);
  type(QStringLiteral("add-batch-batch-no"), QStringLiteral("NX-2611"));
  type(QStringLiteral("add-batch-qty"), QStringLiteral("20"));
  // Kept below the share of 10.00 a piece, so the cost brings no pack price warning into this
  // part.
  type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("8"));
  // Today is 14 December 2026 in Dhaka: November ended before it, December has not.
  struct Pick {
    int year;
    int month;
    bool warns;
  };
  // A lot lasts through the last day of its month. On 14 December 2026 a November lot ended on the
  // 30th and is expired, while a December lot runs to the 31st. November is picked again after
  // December to show that the warning comes back as well as goes away.
  for (const Pick &p : {Pick{2026, 11, true}, Pick{2026, 12, false}, Pick{2026, 11, true}, Pick{2027, 11, false}}) {
    SCOPED_TRACE(QStringLiteral("%1-%2").arg(p.year).arg(p.month).toStdString());
    pickExpiry(p.year, p.month);
    EXPECT_EQ(shown(QStringLiteral("add-batch-expired-warning")), p.warns);
    if (p.warns) {
      // The date is taken from the expiry field and not written out, so the warning must show the
      // day in the same form as the field does.
      const QString date = rig.visible<PickField>(QStringLiteral("add-batch-expiry"))->props().value;
      EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-expired-warning")),
                QStringLiteral("This batch expired on %1. It can be received, but it cannot be sold.").arg(date));
    }
    EXPECT_EQ(sheet->blockReason(), std::nullopt) << "an expired lot is still received";
  }
}

// The sheet is opened through showAddBatchSheet here and not built directly, so the value that
// function hands back to its caller is covered too.
TEST_F(AddBatchTest, APharmacyBatchGoesOutWholeIsMirroredIntoTheSameLotAndMovesTheShelf) {
  // Ten pieces at a cost of 0: the lot makes the typed number a known one without giving the sheet
  // a last cost to offer.
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 10, 0);
  // The branch has to be bound before the sheet sends, or the request would carry no branch_id.
  rig.bindBranch(QStringLiteral("brn_1"));
  // The answer names the held lot b1 and gives its new total, 130, which is the 10 on hand plus
  // the 120 received.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"), okData(batchAnswer("b1", 130, true)));
  rig.show([](QWidget *parent) { return new QWidget(parent); }, {720, 1400});
  std::optional<std::optional<bool>> result;
  fireAndForget(openThroughTheKit(rig.window(), rig.container.get(),
                                  productOf(QStringLiteral("p1"), QStringLiteral("Napa Extend 665 mg"), 10000, 10, QStringLiteral("Shelf A3")),
                                  &result),
                QStringLiteral("add-batch-test"));
  ASSERT_TRUE(rig.settleUntil([&] { return shown(QStringLiteral("add-batch-sheet")); }));
  // The suppliers arrive after the sheet has opened. The Down key below needs the second entry to
  // be there, so the wait is for two entries and not just for the field.
  ASSERT_TRUE(rig.settleUntil([&] { return supplierField() && supplierField()->count() == 2; }));
  EXPECT_EQ(supplierEntries(), (QStringList{QStringLiteral("— None —"), QStringLiteral("Meghna Pharma Distributors")}));
  EXPECT_EQ(supplierField()->objectName(), QStringLiteral("add-batch-supplier-_none"));

  // The trailing space shows that the number is trimmed both for the comparison with held lots and
  // in the request, where it arrives as B-b1.
  type(QStringLiteral("add-batch-batch-no"), QStringLiteral("B-b1 "));
  EXPECT_TRUE(shown(QStringLiteral("add-batch-dup-hint"))) << "the number is known for this product";
  pickExpiry(2027, 11);
  type(QStringLiteral("add-batch-qty"), QStringLiteral("120"));
  type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("8.25"));
  type(QStringLiteral("add-batch-mrp"), QStringLiteral("120.50"));
  type(QStringLiteral("add-batch-storage-location"), QStringLiteral("  Shelf B2 "));
  tick(rig, QStringLiteral("add-batch-is-sample"));
  // Down moves the selection from the empty first entry to the only supplier. The field's object
  // name changes along with it.
  supplierField()->setFocus();
  QTest::keyClick(supplierField(), Qt::Key_Down);
  rig.settle();
  EXPECT_EQ(supplierField()->objectName(), QStringLiteral("add-batch-supplier-sup_1"));
  pressCreate();
  ASSERT_TRUE(rig.settleUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, std::optional<bool>(true));

  const QList<Json> bodies = posted();
  ASSERT_EQ(bodies.size(), 1);
  // A missing id would give an empty string here, which does not parse as a random UUID, so the
  // next check covers both absence and a wrong kind of id.
  const QString requestId = QString::fromStdString(bodies[0].value("client_request_id", std::string()));
  EXPECT_EQ(QUuid(requestId).version(), QUuid::Random) << requestId.toStdString();
  // The amounts go out in minor units, 8.25 as 825 and 120.50 as 12050, and the expiry as Dhaka
  // midnight of the month's last day. The comparison covers the whole body, so an extra field
  // fails it. Objects of ordered_json are compared in sequence, so a changed order of the fields
  // fails it too.
  const Json expected = {{"product_id", "p1"},       {"batch_no", "B-b1"},      {"expiry_date", dhakaMidnight(QDate(2027, 11, 30))},
                         {"stock_qty", 120},         {"cost_minor", 825},       {"is_sample", true},
                         {"client_request_id", requestId.toStdString()},        {"mrp_minor", 12050},
                         {"branch_id", "brn_1"},     {"supplier_id", "sup_1"}};
  EXPECT_EQ(bodies[0], expected);
  EXPECT_EQ(rig.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'b1'")), 130) << "the server's quantity, mirrored";
  // The server's answer carries the id of the lot on the device, so that row is updated and no
  // second one is added.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE product_id = 'p1'")), 1);
  // The shelf is changed on the product's own row in the database, trimmed of the spaces typed
  // around it.
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT storage_location FROM products WHERE id = 'p1'"))->at(0).asText(),
            QStringLiteral("Shelf B2"));
  // The shelf does not travel with the batch, whose body has no such field. It waits in the outbox
  // as a product update that names the one changed member and leaves the rest of the product
  // alone.
  const QList<Json> updates = rig.outbox(QStringLiteral("product.update"));
  ASSERT_EQ(updates.size(), 1);
  EXPECT_EQ(updates[0]["fields"], (Json{{"storage_location", "Shelf B2"}}));
}

// Not based on the pharmacy fixture, because the rig must be built with the vertical of the
// parameter, which is read in the test body.
class AddBatchElsewhereTest : public ::testing::TestWithParam<BusinessVertical> {};

TEST_P(AddBatchElsewhereTest, ABlankReferenceGetsADatedLotReferenceAndNoExpiryOrMrpIsSent) {
  RigOptions options;
  options.vertical = GetParam();
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("g1"), QStringLiteral("Type-C Cable"), {{"storage_location", "Rack 4"}});
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"), okData(Json{{"id", "b7"}, {"product_id", "g1"}, {"stock_qty", 3}}));
  QList<bool> done;
  AddBatchSheet *sheet = rig.show([&](QWidget *parent) {
    return new AddBatchSheet(*rig.container, productOf(QStringLiteral("g1"), QStringLiteral("Type-C Cable"), 35000, 1, QStringLiteral("Rack 4")),
                             [&](bool created) { done.append(created); }, parent);
  });
  // Of the two verticals run here the supermarket shows an expiry field and the gadget shop does
  // not. The MRP and the sample box are absent in both.
  const bool expires = GetParam() == BusinessVertical::supermarket;
  EXPECT_EQ(rig.visible(QStringLiteral("add-batch-expiry")) != nullptr, expires);
  EXPECT_EQ(rig.visible(QStringLiteral("add-batch-mrp")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("add-batch-is-sample")), nullptr);
  auto *qty = rig.visible<QLineEdit>(QStringLiteral("add-batch-qty"));
  QTest::keyClicks(qty, QStringLiteral("3"));
  // With a quantity typed, the cost is already the first reason. The blank reference and, in a
  // supermarket, the blank expiry do not block outside a pharmacy.
  EXPECT_EQ(sheet->blockReason(), QStringLiteral("Enter the unit cost, or tick \"I don't know what this cost\""));
  tick(rig, QStringLiteral("add-batch-cost-unknown"));
  ASSERT_EQ(sheet->blockReason(), std::nullopt);
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("add-batch-submit")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return !done.isEmpty(); }));
  EXPECT_EQ(done, QList<bool>{true});

  const QList<test::LoopbackHttpRequest> requests = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches"));
  ASSERT_EQ(requests.size(), 1);
  const Json body = requests[0].bodyJson();
  const QString lot = QString::fromStdString(body["batch_no"].get<std::string>());
  // The day is that of the fake clock in the local zone of the process. On 14 December 2026 a
  // matching reference would be LOT-20261214-3FA9, where the last four characters are upper-case
  // hex digits and vary.
  const QString today = rig.clock.nowUtc().toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
  EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("LOT-") + today + QStringLiteral("-[0-9A-F]{4}")))
                  .match(lot)
                  .hasMatch())
      << lot.toStdString();
  // A lot without an expiry sends a fixed sentinel value; the member is not left out. The
  // supermarket's field was left blank, so it takes the same path as a shop that has no such
  // field.
  EXPECT_EQ(body["expiry_date"], kNoExpirySentinelSeconds);
  // Ticking the unknown-cost box sends a cost of 0, the same value that is skipped when a later
  // sheet looks for the last cost.
  EXPECT_EQ(body["cost_minor"], 0);
  EXPECT_EQ(body["is_sample"], false);
  EXPECT_FALSE(body.contains("mrp_minor")) << "no MRP outside pharmacies, whatever the product's";
  EXPECT_FALSE(body.contains("branch_id")) << "the placeholder branch is no branch";
  EXPECT_FALSE(body.contains("supplier_id"));
  EXPECT_TRUE(rig.outbox(QStringLiteral("product.update")).isEmpty()) << "an unchanged shelf is not written back";
}

// Runs the test above once for each listed vertical. Adding one here means checking the
// expectation about the expiry field too, since it names the supermarket alone.
INSTANTIATE_TEST_SUITE_P(Verticals, AddBatchElsewhereTest, ::testing::Values(BusinessVertical::gadget, BusinessVertical::supermarket));

// A weighed product's stock is kept in thousandths of its unit: its batch is typed as a weight.
TEST(AddBatchWeighedTest, AWeighedBatchIsTypedAsItsWeightAndSentInThousandths) {
  RigOptions options;
  options.vertical = BusinessVertical::supermarket;
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("w1"), QStringLiteral("Miniket Rice"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
  struct Case {
    const char *unit;
    const char *typed;
    const char *kept;            // what the field holds after its filter
    std::optional<qint64> sent;  // none: refused with the weight message
  };
  // Kilograms are multiplied by 1000, so 12.5 is sent as 12500, and grams go out as typed. Three
  // decimals are the finest weight, so 0.0005 kg is refused although the field accepts the text.
  // In grams the point is dropped while typing, which turns 2.5 into 25.
  const QList<Case> cases = {{"kg", "12.5", "12.5", 12500},        {"kg", "0.125", "0.125", 125}, {"kg", "3", "3", 3000},
                             {"kg", "0.0005", "0.0005", std::nullopt}, {"kg", "0", "0", std::nullopt},  {"g", "500", "500", 500},
                             {"g", "2.5", "25", 25},                  {"g", "0", "0", std::nullopt}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.typed);
    // An answer is queued for the refused cases as well, and it stays in the queue because they
    // send nothing. All queued answers are alike, so a leftover serves a later case just as well.
    rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"), okData(Json{{"id", "bw"}, {"product_id", "w1"}, {"stock_qty", 1}}));
    Product rice = productOf(QStringLiteral("w1"), QStringLiteral("Miniket Rice"), 0, 1);
    rice.soldBy = QStringLiteral("weight");
    rice.weightUom = QString::fromLatin1(c.unit);
    QList<bool> done;
    AddBatchSheet *sheet = rig.show([&](QWidget *parent) {
      return new AddBatchSheet(*rig.container, rice, [&](bool created) { done.append(created); }, parent);
    });
    // The new sheet's quantity field starts out blank, so the keys can be typed without clearing
    // it first.
    auto *qty = rig.visible<QLineEdit>(QStringLiteral("add-batch-qty"));
    EXPECT_EQ(qty->accessibleName(), QStringLiteral("Quantity (%1) *").arg(QString::fromLatin1(c.unit)));
    QTest::keyClicks(qty, QString::fromLatin1(c.typed));
    EXPECT_EQ(qty->text(), QString::fromLatin1(c.kept)) << "a point only for kilograms and litres";
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("add-batch-unit-cost")), QStringLiteral("80"));
    // The rig is shared by all cases and its list of requests keeps growing. The count is taken
    // before the press, so the case can tell its own request from earlier ones.
    const int before = int(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches")).size());
    if (!c.sent) {
      EXPECT_EQ(sheet->blockReason(), QStringLiteral("Enter a stock quantity (1 or more)"));
      // Two wordings exist because the units have different rules: kilograms may have decimals,
      // grams must be whole. The save bar's reason is the same for both.
      EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-qty-error")), QLatin1String(c.unit) == QLatin1String("kg")
                                                                        ? QStringLiteral("Weight must be above 0, with up to three decimals")
                                                                        : QStringLiteral("Weight must be a whole number above 0"));
      continue;
    }
    ASSERT_EQ(sheet->blockReason(), std::nullopt);
    EXPECT_FALSE(rig.visible(QStringLiteral("add-batch-qty-error")));
    QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("add-batch-submit")), Qt::LeftButton);
    ASSERT_TRUE(rig.settleUntil([&] { return !done.isEmpty(); }));
    const auto requests = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches"));
    ASSERT_EQ(int(requests.size()), before + 1);
    EXPECT_EQ(requests.last().bodyJson()["stock_qty"], *c.sent);
    // A typed cost of 80 becomes 8000 minor units. It is neither multiplied nor divided by the
    // thousand that applies to the weight.
    EXPECT_EQ(requests.last().bodyJson()["cost_minor"], 8000) << "the cost stays per kilogram or gram";
  }
}

TEST_F(AddBatchTest, ATimeOutThenCreateBatchAgainSendsTheSameRequestIdAndANewSheetANewOne) {
  // The answers are used up in order: the first request hangs, the repeat succeeds, and the third
  // belongs to the second sheet.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"),
                     {LoopbackHttpResponse::stalled(), okData(batchAnswer("b9", 12)), okData(batchAnswer("b10", 5))});
  // Both sheets are filled with the same values, so a difference between their requests cannot
  // come from the input.
  const auto fill = [&] {
    type(QStringLiteral("add-batch-batch-no"), QStringLiteral("NX-1"));
    pickExpiry(2027, 6);
    type(QStringLiteral("add-batch-qty"), QStringLiteral("12"));
    type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("4"));
  };
  AddBatchSheet *sheet = openNapa();
  fill();
  pressCreate();
  // The total to wait for is the supplier reads so far plus the one batch request. The next wait
  // then makes sure that the batch request is among them.
  ASSERT_TRUE(rig.server.waitForRequests(1 + rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/suppliers"))));
  ASSERT_TRUE(rig.settleUntil([&] { return posted().size() == 1; }));
  EXPECT_TRUE(sheet->isSubmitting());
  EXPECT_FALSE(rig.visible<QLineEdit>(QStringLiteral("add-batch-qty"))->isEnabled()) << "inputs are off while it runs";
  EXPECT_FALSE(supplierField()->isEnabled());
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("add-batch-add-supplier"))->isEnabled());
  pressCreate();
  EXPECT_EQ(posted().size(), 1) << "a second press while it runs sends nothing";

  // The time-out runs on the rig's fake timers, so nine seconds pass at once and no real time is
  // spent waiting.
  rig.timers.advance(std::chrono::seconds(9));
  ASSERT_TRUE(rig.settleUntil([&] { return !sheet->isSubmitting(); }));
  // After a time-out nobody knows whether the batch was saved. The text says so, and the promise
  // that nothing is added twice rests on the repeated request id checked below.
  EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-error")),
            QStringLiteral("The server is taking too long to respond. Your stock may already have been saved — try again (it won't be "
                           "added twice) or close and refresh the list."));
  EXPECT_EQ(text(QStringLiteral("add-batch-qty")), QStringLiteral("12")) << "the input stays";
  EXPECT_TRUE(done.isEmpty());
  pressCreate();
  ASSERT_TRUE(rig.settleUntil([&] { return !done.isEmpty(); }));
  QList<Json> bodies = posted();
  ASSERT_EQ(bodies.size(), 2);
  EXPECT_EQ(bodies[1]["client_request_id"], bodies[0]["client_request_id"]);
  // Beyond the id, the whole body has to be the same, so the repeat is the same request and not a
  // new one built under an old id.
  EXPECT_EQ(bodies[1], bodies[0]);

  // The second sheet gets the same input as the first, yet must send a different id. Otherwise a
  // genuine second delivery could be taken for a repeat of the first.
  openNapa();
  fill();
  pressCreate();
  // The callback list still holds the first sheet's entry, so the second sheet is done when there
  // are two.
  ASSERT_TRUE(rig.settleUntil([&] { return done.size() == 2; }));
  bodies = posted();
  ASSERT_EQ(bodies.size(), 3);
  EXPECT_NE(bodies[2]["client_request_id"], bodies[0]["client_request_id"]) << "each opening makes its own id";
}

TEST(AddBatchErrorsTest, ARefusalOrNoConnectionShowsItsTextAndKeepsTheSheetOpenWithItsInput) {
  struct Case {
    const char *name;
    std::optional<LoopbackHttpResponse> answer;  // none: no batches client at all
    QString text;
  };
  // Three sources of text: without a client the sheet has its own message, a 401 is replaced by a
  // general one, and a 422 shows the server's message as it came.
  const QList<Case> cases = {
      {"offline", std::nullopt, QStringLiteral("No connection to the worker")},
      {"refused user", LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", Json{{"code", "session_expired"}, {"message", "Session expired"}}}}),
       QStringLiteral("Not permitted")},
      {"validation", errorCode(422, "batch_no_invalid", "Batch number has characters that are not allowed"),
       QStringLiteral("Batch number has characters that are not allowed")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    // The client is replaced by a null pointer, which stands for having no server to talk to. In
    // this case no answer is queued either.
    if (!c.answer) options.extra.push_back(overrideWithValue(batchesClientProvider, std::shared_ptr<BatchesClient>()));
    ReceivingRig rig(std::move(options));
    rig.addProduct(QStringLiteral("g1"), QStringLiteral("Cable"));
    if (c.answer) rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"), *c.answer);
    QList<bool> done;
    AddBatchSheet *sheet = rig.show([&](QWidget *parent) {
      return new AddBatchSheet(*rig.container, productOf(QStringLiteral("g1"), QStringLiteral("Cable"), 0, 1), [&](bool created) { done.append(created); },
                               parent);
    });
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("add-batch-qty")), QStringLiteral("7"));
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("add-batch-unit-cost")), QStringLiteral("15.75"));
    QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("add-batch-submit")), Qt::LeftButton);
    // Waits on the sheet's own error text, which works alike for the case without a client and for
    // those that need a round trip.
    ASSERT_TRUE(rig.settleUntil([&] { return !sheet->errorText().isEmpty(); }));
    EXPECT_EQ(rig.textOf(QStringLiteral("add-batch-error")), c.text);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_FALSE(sheet->isSubmitting());
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("add-batch-unit-cost"))->text(), QStringLiteral("15.75"));
    EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("add-batch-submit"))->isEnabled()) << "it can be tried again";
    // Nothing may be written to the device before the server accepts the batch, so a refusal
    // leaves the table empty.
    EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches")), 0);
  }
}

TEST_F(AddBatchTest, AQuickAddedSupplierIsSelectedAtOnceAndStaysListedBeforeTheListHasIt) {
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers"),
                     okData(Json{{"id", "sup_new"}, {"name", "Karim Traders"}, {"phone", "+880 1711-000000"}}));
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"), okData(batchAnswer("b1", 4)));
  AddBatchSheet *sheet = openNapa();
  ASSERT_TRUE(rig.settleUntil([&] { return supplierField()->count() == 2; }));
  // Both counters are noted before the dialog opens, because opening the sheet has already read
  // the list and the checks below are about what changes afterwards.
  const int bump = rig.container->read(purchasingCacheBumpProvider);
  const int listReads = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/suppliers"));
  QTest::mouseClick(rig.visible<QToolButton>(QStringLiteral("add-batch-add-supplier")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return shown(QStringLiteral("add-supplier-name")); }));
  // The spaces around the name are there to be trimmed; the request must carry the bare name.
  type(QStringLiteral("add-supplier-name"), QStringLiteral("  Karim Traders "));
  type(QStringLiteral("add-supplier-phone"), QStringLiteral("+880 1711-000000"));
  rig.click(QStringLiteral("add-supplier-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !shown(QStringLiteral("add-supplier-dialog")); }));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/suppliers"))[0].bodyJson(),
            (Json{{"name", "Karim Traders"}, {"phone", "+880 1711-000000"}}));
  // The selection uses the id from the server's answer at once and does not wait for the list to
  // be read again.
  EXPECT_EQ(sheet->selectedSupplierId(), QStringLiteral("sup_new"));
  EXPECT_EQ(supplierField()->objectName(), QStringLiteral("add-batch-supplier-sup_new"));
  EXPECT_EQ(supplierField()->currentText(), QStringLiteral("Karim Traders"));
  EXPECT_EQ(rig.container->read(purchasingCacheBumpProvider), bump + 1);
  // At least one more read is asked for, not exactly one, so an additional refresh does not fail
  // the test.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/suppliers")) > listReads; }));
  // A reload may still show its former value while it runs. Asking for a value that is no longer
  // loading makes sure that the new list has arrived before the dropdown is judged.
  ASSERT_TRUE(rig.settleUntil([&] {
    const auto listed = rig.container->read(suppliersListProvider(SuppliersQuery{}));
    return listed.hasValue() && !listed.isLoading();
  })) << "the list is read again";
  // What the dropdown does with it comes on a later turn, if at all.
  EXPECT_FALSE(rig.settleUntil([&] { return !supplierEntries().contains(QStringLiteral("Karim Traders")); }, 100))
      << "the dropdown dropped the new supplier";
  EXPECT_EQ(supplierEntries(),
            (QStringList{QStringLiteral("— None —"), QStringLiteral("Meghna Pharma Distributors"), QStringLiteral("Karim Traders")}))
      << "the reloaded list does not have it yet, the dropdown still does";

  type(QStringLiteral("add-batch-batch-no"), QStringLiteral("NX-9"));
  pickExpiry(2027, 3);
  type(QStringLiteral("add-batch-qty"), QStringLiteral("4"));
  type(QStringLiteral("add-batch-unit-cost"), QStringLiteral("9"));
  pressCreate();
  ASSERT_TRUE(rig.settleUntil([&] { return !done.isEmpty(); }));
  // The batch carries the new supplier's id although the supplier list as last read does not
  // contain it.
  EXPECT_EQ(posted()[0]["supplier_id"], "sup_new");
}

TEST_F(AddBatchTest, TheSampleSuppliersOfAnUnreachableServerAreNotOffered) {
  // Replaces the route from SetUp before the sheet opens, so the very first read of the list
  // fails.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), errorCode(500, "internal", "Broken"));
  openNapa();
  const auto listed = [&] { return rig.container->read(suppliersListProvider(SuppliersQuery{})); };
  ASSERT_TRUE(rig.settleUntil([&] { return listed().hasValue() && !listed().isLoading(); }));
  // Makes sure that the sample rows really are there. Without them the check on the dropdown would
  // pass for having nothing to offer.
  ASSERT_EQ(listed().value().items.size(), 3) << "the list stands in with its sample rows";
  // The dropdown would take in the rows on a later turn of the event loop, so it is watched for a
  // moment. Running out of time is the expected outcome.
  EXPECT_FALSE(rig.settleUntil([&] { return supplierEntries().size() > 1; }, 20)) << "a sample supplier was offered";
  EXPECT_EQ(supplierEntries(), QStringList{QStringLiteral("— None —")});
}

// The dialog is shown by itself, without the add-batch sheet around it, so its callback is
// recorded here in place of the sheet selecting the supplier.
class QuickAddSupplierTest : public ::testing::Test {
 protected:
  QuickAddSupplierDialog *open(bool bengali = false) {
    return rig.show([&](QWidget *parent) {
      return new QuickAddSupplierDialog(*rig.container, [this](std::optional<SupplierDto> supplier) { closed.append(supplier); }, parent);
    }, {480, 360}, bengali);
  }
  QLineEdit *field(const char *key) { return rig.visible<QLineEdit>(QString::fromLatin1(key)); }
  int posts() { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/suppliers")); }

  ReceivingRig rig;
  // One entry for each call of the dialog's callback, with the supplier it handed over. Empty
  // means that the dialog has not closed.
  QList<std::optional<SupplierDto>> closed;
};

TEST_F(QuickAddSupplierTest, ABlankNameIsRefusedInEitherLanguageWithoutARequest) {
  for (const bool bn : {false, true}) {
    QuickAddSupplierDialog *dialog = open(bn);
    // Spaces alone, so the check has to trim the name before it decides that one was given.
    QTest::keyClicks(field("add-supplier-name"), QStringLiteral("    "));
    rig.click(QStringLiteral("add-supplier-save"));
    EXPECT_EQ(rig.textOf(QStringLiteral("add-supplier-error")),
              bn ? QStringLiteral("সরবরাহকারীর নাম প্রয়োজন।") : QStringLiteral("Supplier name is required."));
    EXPECT_FALSE(dialog->isBusy());
  }
  // Counted after both passes, since the two dialogs share one rig and its recorded requests.
  EXPECT_EQ(posts(), 0);
  EXPECT_TRUE(closed.isEmpty());
}

TEST_F(QuickAddSupplierTest, ThePhoneKeepsOnlyDialCharactersUpToTwentyAndABlankOneIsNotSent) {
  open();
  // Letters are dropped one by one while digits, the dash, the space and the plus sign stay, so
  // 01a7-1b1 +x leaves 017-11 +.
  QTest::keyClicks(field("add-supplier-phone"), QStringLiteral("01a7-1b1 +x"));
  EXPECT_EQ(field("add-supplier-phone")->text(), QStringLiteral("017-11 +"));
  field("add-supplier-phone")->clear();
  // Twenty-two digits are typed and the first twenty are kept. The field is cleared before and
  // after, or the limit would swallow the keys that follow.
  QTest::keyClicks(field("add-supplier-phone"), QStringLiteral("0123456789012345678901"));
  EXPECT_EQ(field("add-supplier-phone")->text(), QStringLiteral("01234567890123456789"));

  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers"), okData(Json{{"id", "sup_2"}, {"name", "Rahim Store"}}));
  field("add-supplier-phone")->clear();
  // Spaces pass the filter, so the field is not empty. The phone is trimmed before sending, and
  // what is then blank is left out of the body instead of being sent as an empty string.
  QTest::keyClicks(field("add-supplier-phone"), QStringLiteral("   "));
  QTest::keyClicks(field("add-supplier-name"), QStringLiteral("Rahim Store"));
  rig.click(QStringLiteral("add-supplier-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !closed.isEmpty(); }));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/suppliers"))[0].bodyJson(), (Json{{"name", "Rahim Store"}}));
  ASSERT_TRUE(closed[0].has_value());
  EXPECT_EQ(closed[0]->id, QStringLiteral("sup_2"));
}

TEST_F(QuickAddSupplierTest, TwoQuickPressesSendOneRequestAndARefusalKeepsWhatWasTyped) {
  // The delay of 200 milliseconds keeps the first request under way while the second press is
  // made. The other answer is for the retry at the end.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers"),
                     {errorCode(422, "supplier_exists", "A supplier with this name already exists").withDelay(200),
                      okData(Json{{"id", "sup_3"}, {"name", "Padma Medical"}})});
  QuickAddSupplierDialog *dialog = open();
  QTest::keyClicks(field("add-supplier-name"), QStringLiteral("Padma Medical"));
  QTest::keyClicks(field("add-supplier-phone"), QStringLiteral("01811000002"));
  auto *add = rig.visible<QPushButton>(QStringLiteral("add-supplier-save"));
  QTest::mouseClick(add, Qt::LeftButton);
  // Follows the first press with no wait in between, so the dialog must turn busy within the first
  // press itself and not on a later turn.
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_TRUE(dialog->isBusy());
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(field("add-supplier-name")->isEnabled());
  ASSERT_TRUE(rig.settleUntil([&] { return !dialog->isBusy(); }));
  EXPECT_EQ(posts(), 1);
  EXPECT_EQ(dialog->errorText(), QStringLiteral("A supplier with this name already exists"));
  EXPECT_EQ(field("add-supplier-name")->text(), QStringLiteral("Padma Medical"));
  EXPECT_EQ(field("add-supplier-phone")->text(), QStringLiteral("01811000002"));
  EXPECT_TRUE(closed.isEmpty());
  // The retry uses the input as it was kept, without typing it again, which shows that a refusal
  // leaves the dialog ready to send.
  rig.click(QStringLiteral("add-supplier-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !closed.isEmpty(); }));
  EXPECT_EQ(posts(), 2);
  EXPECT_EQ(closed[0]->id, QStringLiteral("sup_3"));
}

TEST(QuickAddSupplierNoWorkspaceTest, WithoutAPurchasingClientItSaysSo) {
  RigOptions options;
  // A null client stands for having no workspace. The error is read straight after the click,
  // since there is no request to wait for.
  options.extra.push_back(overrideWithValue(purchasingClientProvider, std::shared_ptr<PurchasingClient>()));
  ReceivingRig rig(std::move(options));
  QList<std::optional<SupplierDto>> closed;
  rig.show([&](QWidget *parent) {
    return new QuickAddSupplierDialog(*rig.container, [&](std::optional<SupplierDto> supplier) { closed.append(supplier); }, parent);
  });
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("add-supplier-name")), QStringLiteral("Rahim Store"));
  rig.click(QStringLiteral("add-supplier-save"));
  EXPECT_EQ(rig.textOf(QStringLiteral("add-supplier-error")), QStringLiteral("No active workspace."));
  EXPECT_TRUE(closed.isEmpty());
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/suppliers")), 0);
}

// The picker reads its rows from the server, so a test sets up the answer with serve or a route of
// its own before it opens the picker.
class BatchPickerTest : public ::testing::Test {
 protected:
  static Json batchRow(const char *id, const char *number, const char *brand, const char *generic, const char *expiry, qint64 stock) {
    // The product id is made from the row's id, as in prd_b3, so a test can recognise it where the
    // picker falls back to it for a missing brand.
    return Json{{"id", id}, {"product_id", std::string("prd_") + id}, {"batch_no", number}, {"brand_name", brand},
                {"generic_name", generic}, {"expiry_date", expiry}, {"stock_qty", stock}};
  }
  void serve(int delayMs = 0) {
    // The third row has no brand on purpose. The numbers are chosen so that one query can match
    // two of them.
    const Json rows = Json::array({batchRow("b1", "NX-2611", "Napa Extend", "Paracetamol", "2027-01-31", 120),
                                   batchRow("b2", "SC-20", "Seclo 20", "Omeprazole", "2027-05-31", 36),
                                   batchRow("b3", "AX-500", "", "Amoxicillin", "2027-09-30", 8)});
    // A delay leaves time to type while the list is still loading; with the default of 0 the
    // answer comes at once.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), okData(Json{{"items", rows}}).withDelay(delayMs));
  }
  BatchPicker *open() {
    return rig.show([&](QWidget *parent) {
      return new BatchPicker(*rig.container, [this](const inventory::Batch &batch) { picked.append(batch.id); }, parent);
    }, {480, 520});
  }
  void search(const QString &text) {
    auto *field = rig.visible<QLineEdit>(QStringLiteral("batch-picker-search"));
    // Clears the former query first. An empty text ends there, which is how a test returns to the
    // full list.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(20);
  }

  ReceivingRig rig;
  QStringList picked;
};

TEST_F(BatchPickerTest, PaddedCapitalsAndGenericNamesMatchInTheListsOrder) {
  serve();
  BatchPicker *picker = open();
  // The queries are tried after all three rows have arrived, so an empty result below comes from
  // the filter and not from a list still loading.
  ASSERT_TRUE(rig.settleUntil([&] { return picker->shownIds().size() == 3; }));
  struct Case {
    const char *query;
    QStringList ids;
  };
  // A query is trimmed and compared without regard to case. It may match the brand, the generic
  // name or the batch number, anywhere inside: -2 is found in NX-2611 and SC-20 but not in AX-500.
  // A blank query shows every row.
  const QList<Case> cases = {
      {"  NAPA ", {"b1"}}, {"omepra", {"b2"}}, {"-2", {"b1", "b2"}}, {"AMOX", {"b3"}}, {"zzz", {}}, {"", {"b1", "b2", "b3"}},
  };
  for (const Case &c : cases) {
    search(QString::fromLatin1(c.query));
    EXPECT_EQ(picker->shownIds(), c.ids) << c.query;
    EXPECT_EQ(rig.visible(QStringLiteral("batch-picker-empty")) != nullptr, c.ids.isEmpty()) << c.query;
  }
  search(QStringLiteral("omepra"));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-picker-row-b2"))->accessibleName(), QStringLiteral("Seclo 20"))
      << "a generic-name match still shows the brand";
  search(QStringLiteral("amox"));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-picker-row-b3"))->accessibleName(), QStringLiteral("prd_b3"))
      << "no brand: the product id";
  // Picking reports the lot's id through the callback and leaves it to the caller to close
  // anything.
  QTest::mouseClick(rig.visible(QStringLiteral("batch-picker-row-b3")), Qt::LeftButton);
  EXPECT_EQ(picked, QStringList{QStringLiteral("b3")});
  EXPECT_NE(rig.visible(QStringLiteral("batch-picker")), nullptr) << "picking closes nothing";
}

// A weighed lot's stock is thousandths of the unit its product names, on the server's rows and on the
// device's own: the picker and the batches list read it as its weight; a lot counted in pieces is unchanged.
TEST_F(BatchPickerTest, AWeighedLotReadsAsItsWeight) {
  // Adds the two members that mark a lot as weighed. A row without them, such as b1 below, is read
  // as counted in pieces.
  const auto weighed = [](Json row, const char *soldBy, const char *unit) {
    row["sold_by"] = soldBy;
    row["weight_uom"] = unit;
    return row;
  };
  const Json rows = Json::array({weighed(batchRow("tm", "TM-1", "Tomatoes", "", "2027-01-31", 47870), "weight", "kg"),
                                 weighed(batchRow("sf", "SF-1", "Saffron", "", "2027-01-31", 500), "weight", "g"),
                                 batchRow("b1", "NX-2611", "Napa Extend", "Paracetamol", "2027-01-31", 120)});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), okData(Json{{"items", rows}}));
  // A stock of 47870 reads as 47.87 kg, divided by 1000 and without the trailing zero, while 500
  // in grams is shown undivided. Bengali changes the digits and the word for pieces but keeps the
  // unit's letters.
  const struct Case { const char *id, *english, *bengali, *onHand; } cases[] = {
      {"tm", "47.87 kg", "৪৭.৮৭ kg", "47.87 kg on hand"},
      {"sf", "500 g", "৫০০ g", "500 g on hand"},
      {"b1", "120 qty", "১২০ পরিমাণ", "120 on hand"},
  };
  for (const bool bn : {false, true}) {
    BatchPicker *picker = rig.show([&](QWidget *parent) { return new BatchPicker(*rig.container, [](const inventory::Batch &) {}, parent); },
                                   {480, 520}, bn);
    ASSERT_TRUE(rig.settleUntil([&] { return picker->shownIds().size() == 3; }));
    for (const Case &c : cases) {
      EXPECT_EQ(rig.textOf(QStringLiteral("batch-picker-stock-") + QString::fromLatin1(c.id)), QString::fromUtf8(bn ? c.bengali : c.english)) << c.id;
    }
  }
  // The device's own lots name their product's unit too, as the list shows them offline.
  rig.addProduct(QStringLiteral("tm"), QStringLiteral("Tomatoes"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
  rig.addProduct(QStringLiteral("sf"), QStringLiteral("Saffron"), {{"sold_by", "weight"}, {"weight_uom", "g"}});
  rig.addProduct(QStringLiteral("b1"), QStringLiteral("Napa Extend"));
  // The tomatoes keep their stock and both other lots get 500, so b1 has a different quantity here
  // than in the server's rows. The ids are compared as strings because comparing two char pointers
  // would compare addresses.
  for (const Case &c : cases) rig.addBatch(QString::fromLatin1(c.id), QString::fromLatin1(c.id), c.id == std::string("tm") ? 47870 : 500);
  for (const inventory::Batch &batch : cachedBatchesSnapshot(rig.db()).batches) {
    const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case &known) { return batch.id == QLatin1String(known.id); });
    ASSERT_NE(c, std::end(cases));
    // For the lot counted in pieces the table's text speaks of 120, the server's figure, so the
    // expected text is given separately for the 500 stored on the device.
    const QString expected = c->id == std::string("b1") ? QStringLiteral("500 on hand") : QString::fromUtf8(c->onHand);
    EXPECT_EQ(batchOnHandText(batch.stockQty, batch.weighedUnit, false), expected) << c->id;
  }
}

TEST_F(BatchPickerTest, TypingWhileTheListLoadsFiltersOnceItArrivesAndAFailureSaysSo) {
  // The 300 milliseconds have to outlast the opening and the typing below, which happen while the
  // rows are still on their way.
  serve(300);
  BatchPicker *picker = open();
  EXPECT_NE(rig.visible(QStringLiteral("batch-picker-loading")), nullptr);
  search(QStringLiteral("SECLO"));
  // Nothing is listed yet, so the query is kept and applied when the rows arrive.
  EXPECT_TRUE(picker->shownIds().isEmpty());
  ASSERT_TRUE(rig.settleUntil([&] { return !picker->shownIds().isEmpty(); }));
  EXPECT_EQ(picker->shownIds(), QStringList{QStringLiteral("b2")});
  // The query is held in lower case, whatever was typed, ready for comparing without regard to
  // case.
  EXPECT_EQ(picker->query(), QStringLiteral("seclo"));

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), errorCode(403, "forbidden", "Not allowed"));
  // The new route alone changes nothing on the screen. Invalidating the provider makes the list be
  // read again, and this time the read is refused.
  rig.container->invalidate(batchesListProvider);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-picker-error")) != nullptr; }));
  // The picker shows its own general text here and not the message of the server's refusal.
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-picker-error")), QStringLiteral("Could not load batches"));
}

}  // namespace tavro::add_batch_sheet_test
