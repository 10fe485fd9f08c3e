// The receiving screens driven by their keys over a real database file: the money entries of a line, the
// line sheet, a new receipt's two paths (a local draft, or a goods receipt for serialized lines), the
// receipt's finalize, cancel and line removal, and the list by status.
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_money_fields_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen_p.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <gtest/gtest.h>

namespace tavro::batch_receipts_screens_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using Json = nlohmann::ordered_json;

// Answers each scan with the next queued code.
class QueuedScanHardware final : public PosHardware {
 public:
  QCoro::Task<void> init() override { co_return; }
  PosHardwareCapabilities capabilities() const override { return {}; }
  ScanCodeStream &scanStream() override { return stream_; }
  // Takes codes from the front of the list, one per call. An empty list gives nullopt, a scan that
  // brought nothing.
  QCoro::Task<std::optional<QString>> scanOnce(QWidget *) override {
    if (codes.isEmpty()) co_return std::nullopt;
    co_return codes.takeFirst();
  }
  QCoro::Task<bool> connectPrinter() override { co_return false; }
  QCoro::Task<bool> openCashDrawer() override { co_return false; }
  std::optional<PosHardwareError> lastConnectError() const override { return std::nullopt; }
  void dispose() override {}

  // Filled by a test before it presses the scan button.
  QStringList codes;

 private:
  ScanCodeStream stream_;
};

// Joins the label texts of the notice now shown. No notice gives an empty string and not a
// failure, so the function can be polled while waiting for one to appear.
QString snackText(ReceivingRig &rig) {
  QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
  if (!notice) return QString();
  QStringList texts;
  for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QChar(u' '));
}

// Replaces a field's text by real key presses, so validators and length limits act as they do for
// a person; setText would go past the validator. An empty text leaves the field cleared. A missing
// field throws, which ends the test at once from any depth of helper.
void typeInto(ReceivingRig &rig, const QString &key, const QString &text) {
  auto *field = rig.visible<QLineEdit>(key);
  if (!field) throw std::runtime_error("no field " + key.toStdString());
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
  rig.settle(20);
}

TEST(BatchReceiveMoneyTest, TypedTakaIsReadExactlyWithinEachFieldsCap) {
  struct Case {
    const char *text;
    std::function<BatchReceiveEntry(const QString &)> entry;
    // The amount in paisa. With no error beside it, nullopt means that the field was left blank,
    // which is allowed.
    std::optional<qint64> paisa;
    QString error;
  };
  const auto cost = [](const QString &t) { return batchReceiveCostEntry(t); };
  const auto mrp = [](const QString &t) { return batchReceiveMrpEntry(t, false); };
  const auto vat = [](const QString &t) { return batchReceiveVatEntry(t, false); };
  // Amounts are taka, read into whole paisa, so 12.5 becomes 1250. Blank is no amount, while a
  // lone point is an error. The cap itself is accepted and one paisa more is refused: ten thousand
  // million taka for cost, ten million for MRP and VAT. Zero is a valid cost and a valid VAT, but
  // not a valid MRP.
  const QList<Case> cases = {
      {"12.5", cost, 1250, {}},
      {".5", cost, 50, {}},
      {"5.", cost, 500, {}},
      {" 7 ", cost, 700, {}},
      {"", cost, std::nullopt, {}},
      {".", cost, std::nullopt, QStringLiteral("Cost price: Invalid number")},
      {"1.2.3", cost, std::nullopt, QStringLiteral("Cost price: Invalid number")},
      {"12.505", cost, std::nullopt, QStringLiteral("Cost price: Use at most 2 decimal places (paisa)")},
      {"10000000000", cost, 1'000'000'000'000, {}},
      {"10000000000.01", cost, std::nullopt, QStringLiteral("Cost price: Value too large (max Tk 10000000000)")},
      {"10000000", mrp, 1'000'000'000, {}},
      {"10000000.01", mrp, std::nullopt, QStringLiteral("MRP: Value too large (max Tk 10000000)")},
      {"10000000.01", vat, std::nullopt, QStringLiteral("VAT: Value too large (max Tk 10000000)")},
      {"0", mrp, std::nullopt, QStringLiteral("MRP: Amount must be greater than zero")},
      {"0.00", mrp, std::nullopt, QStringLiteral("MRP: Amount must be greater than zero")},
      {"0", vat, 0, {}},
      {"0", cost, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const BatchReceiveEntry entry = c.entry(QString::fromLatin1(c.text));
    EXPECT_EQ(entry.paisa, c.paisa);
    EXPECT_EQ(entry.error.value_or(QString()), c.error);
  }
  // Quantity 10 at 12.50 with a VAT of 21.75: the cap is 146.75.
  EXPECT_EQ(batchReceiveDiscountEntry(QStringLiteral("146.75"), false, 12500, 2175).paisa, 14675);
  // One paisa over the cap: goods of 12500 plus VAT of 2175 make 14675, and 14676 is refused.
  EXPECT_EQ(batchReceiveDiscountEntry(QStringLiteral("146.76"), false, 12500, 2175).error,
            QStringLiteral("Discount: at most Tk 146.75 — it cannot exceed the line's own goods plus its own VAT"));
  EXPECT_EQ(batchReceiveDiscountEntry(QStringLiteral("500"), false, 0, std::nullopt).paisa, 50000) << "no goods, no cap";
  // Pack of 10 at MRP 120.00.
  EXPECT_FALSE(batchReceivePackHintShows(1200, 10, 12000));
  // The hint compares cost times pack size with the MRP. A cost of 1200 in a pack of 10 comes to
  // exactly 12000 and stays silent, while 1201 comes to 12010 and shows it.
  EXPECT_TRUE(batchReceivePackHintShows(1201, 10, 12000));
  EXPECT_FALSE(batchReceivePackHintShows(1201, 1, 12000));
  EXPECT_TRUE(batchReceivePackHintShows(1'000'000'000'000, 1'000'000, 1)) << "the product is taken in 128 bits";
}

// The currency stands inside the cost and MRP fields, before the amount, also once an amount is typed.
TEST(BatchReceiveMoneyTest, TheCurrencySymbolStaysBeforeTheTypedCostAndMrp) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    ReceivingRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend"), {{"pack_size", 10}, {"mrp_minor", 12000}});
    auto *sheet = rig.show(
        [&](QWidget *parent) { return new BatchReceiveLineSheet(*rig.container, [](std::optional<BatchReceivePendingLine>) {}, parent); },
        {}, bengali);
    // The product is picked straight through the sheet's method, since the search is not what this
    // test is about. The SKU finds the product added above.
    sheet->pick(*rig.container->read(productRepositoryProvider)->findByScan(QStringLiteral("SKU-p1")));
    rig.settle();
    for (const QString &key : {QStringLiteral("batch-receive-line-cost"), QStringLiteral("batch-receive-line-mrp")}) {
      SCOPED_TRACE(key.toStdString());
      typeInto(rig, key, QStringLiteral("12.50"));
      auto *field = rig.visible<QLineEdit>(key);
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->text(), QStringLiteral("12.50"));
      auto *prefix = rig.visible<QLabel>(key + QStringLiteral("-prefix"));
      ASSERT_NE(prefix, nullptr) << "no symbol shown while an amount is in the field";
      EXPECT_EQ(prefix->text(), bengali ? QStringLiteral("৳ ") : QStringLiteral("Tk "));
      // The text must start to the right of the symbol, so the field's left margin has to be at
      // least as wide as the symbol without its trailing space.
      EXPECT_GE(field->textMargins().left(), prefix->fontMetrics().horizontalAdvance(prefix->text().trimmed()))
          << "the amount is drawn over the symbol";
    }
  }
}

// Opens the new-receipt screen over a real database with three products: one that has a storage
// location, one that has none, and one that is tracked by serial number. Tests enter lines through
// the sheet as staff would, press create, and then read the tables, the outbox and the router's
// location.
class NewReceiptTest : public ::testing::Test {
 protected:
  explicit NewReceiptTest(BusinessVertical vertical = BusinessVertical::gadget) : rig(rigOptions(vertical)) {}
  // Static because the constructor calls it while the members are still being initialised; the rig
  // needs its options when it is built.
  static RigOptions rigOptions(BusinessVertical vertical) {
    RigOptions options;
    options.vertical = vertical;
    return options;
  }
  void SetUp() override {
    hardware = std::make_shared<QueuedScanHardware>();
    // No branch is bound at the start, so a test that needs one has to bind it.
    rig.container->set(branchContextProvider, std::optional<BranchContext>());
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Redmi Charger"), {{"storage_location", "Rack 1"}});
    rig.addProduct(QStringLiteral("p2"), QStringLiteral("Type-C Cable"));
    rig.addProduct(QStringLiteral("ph"), QStringLiteral("Galaxy A15"), {{"inventory_mode", "serialized"}});
    // The list is placed first and the new-receipt page pushed on top, so leaving the page has
    // somewhere to return to.
    rig.router->go(QStringLiteral("/home/inventory/receive"));
    rig.router->push(QStringLiteral("/home/inventory/receive/new"));
  }
  BatchReceiveNewScreen *open() {
    return rig.show([&](QWidget *parent) { return new BatchReceiveNewScreen(*rig.container, rig.router.get(), parent); });
  }
  // Gives null when the sheet does not appear in time, which callers have to check before using
  // it.
  BatchReceiveLineSheet *openSheet() {
    rig.click(QStringLiteral("batch-receive-add-line-button"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-sheet")) != nullptr; });
    return rig.visible<BatchReceiveLineSheet>(QStringLiteral("batch-receive-line-sheet"));
  }
  // Finds the product by typing, then fills a batch line and adds it.
  void enterBatchLine(const QString &query, const QString &productId, const QString &batchNo, const QString &qty,
                      const QString &cost = {}, const QString &storage = {}, const QString &discount = {}) {
    BatchReceiveLineSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    typeInto(rig, QStringLiteral("batch-receive-line-product-search"), query);
    rig.click(QStringLiteral("batch-receive-line-result-") + productId);
    typeInto(rig, QStringLiteral("batch-receive-line-batch-no"), batchNo);
    typeInto(rig, QStringLiteral("batch-receive-line-qty"), qty);
    if (!cost.isEmpty()) typeInto(rig, QStringLiteral("batch-receive-line-cost"), cost);
    // Tests isNull and not isEmpty: a left-out argument is a null string and leaves the field
    // untouched, while a given empty string would clear the location.
    if (!storage.isNull()) typeInto(rig, QStringLiteral("batch-receive-line-storage-location"), storage);
    if (!discount.isEmpty()) typeInto(rig, QStringLiteral("grn-line-discount"), discount);
    rig.click(QStringLiteral("batch-receive-line-confirm"));
    // The closed sheet is the sign that the line was taken. On a refused line the sheet stays and
    // this wait runs out.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-sheet")) == nullptr; });
  }
  // Presses create and gives it time, without expecting success, so that the tests of refusals can
  // use it too.
  void create() {
    rig.click(QStringLiteral("batch-receive-create-button"));
    rig.settle(150);
  }
  // Counts rows whatever their status, so zero means that nothing was stored, not even a draft.
  qint64 receipts() { return rig.count(QStringLiteral("SELECT COUNT(*) FROM batch_receipts")); }

  ReceivingRig rig;
  std::shared_ptr<QueuedScanHardware> hardware;
};

TEST_F(NewReceiptTest, TwoLinesMakeOneDraftWithItsQueuedCreateAndOpenIt) {
  BatchReceiveNewScreen *screen = open();
  // Without a line there is nothing to create, so the button starts disabled.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("batch-receive-create-button"))->isEnabled());
  EXPECT_NE(rig.visible(QStringLiteral("scan-invoice-cta")), nullptr);
  enterBatchLine(QStringLiteral("Redmi"), QStringLiteral("p1"), QStringLiteral("ch-01"), QStringLiteral("12"), QStringLiteral("450"));
  enterBatchLine(QStringLiteral("Cable"), QStringLiteral("p2"), QStringLiteral("CB-7"), QStringLiteral("30"));
  ASSERT_EQ(screen->lines().size(), 2);
  // The batch number keeps the case in which it was typed.
  EXPECT_EQ(screen->lines()[0].input.batchNo, QStringLiteral("ch-01"));
  EXPECT_EQ(screen->lines()[0].input.expiryDate, kNoExpirySentinelDate) << "gadget lines carry the no-expiry date";
  // The key is made of the line's position, the product and the batch number, so this also proves
  // that the second line stands second.
  EXPECT_NE(rig.visible(QStringLiteral("pending-line-1-p2-CB-7")), nullptr);
  create();
  ASSERT_EQ(receipts(), 1);
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batch_receipt_items")), 2);
  const QList<Json> rows = rig.outbox(QStringLiteral("batch_receipt.create"));
  ASSERT_EQ(rows.size(), 1);
  // The ordered JSON type keeps keys as they were written, so this comparison covers their order
  // as well. It also shows that a receipt without a supplier has no supplier key.
  QStringList keys;
  for (const auto &[key, value] : rows[0].items()) keys.append(QString::fromStdString(key));
  EXPECT_EQ(keys, (QStringList{"local_id", "created_by", "created_at", "items"}));
  EXPECT_EQ(rows[0]["created_by"], "usr_mgr");
  // The typed 450 taka is queued as 45000 paisa.
  EXPECT_EQ(rows[0]["items"][0]["cost_price_minor"], 45000);
  const QString localId = QString::fromStdString(rows[0]["local_id"].get<std::string>());
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/receive/") + localId; }));
}

TEST_F(NewReceiptTest, ThePickedSuppliersClearButtonEmptiesTheFieldAndTheDraftGoesWithoutOne) {
  BatchReceiveNewScreen *screen = open();
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receive-supplier-clear")), nullptr) << "nothing to clear yet";
  // Set through the screen's method; the picker itself plays no part in this test.
  screen->setSupplier(QStringLiteral("sup_9"), QStringLiteral("Dhaka Mobile House"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-supplier-clear")) != nullptr; }));
  // Once a supplier is chosen the invoice scan is no longer offered, and its return below shows
  // that the clearing took effect.
  EXPECT_EQ(rig.visible(QStringLiteral("scan-invoice-cta")), nullptr);
  auto *clear = rig.visible<QToolButton>(QStringLiteral("batch-receive-supplier-clear"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear"));
  QTest::mouseClick(clear, Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("scan-invoice-cta")) != nullptr; }))
      << "the invoice scan is offered again";
  EXPECT_EQ(rig.visible<PickField>(QStringLiteral("batch-receive-supplier-field"))->shownText(), QStringLiteral("Tap to pick"));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receive-supplier-clear")), nullptr);
  enterBatchLine(QStringLiteral("Cable"), QStringLiteral("p2"), QStringLiteral("CB-7"), QStringLiteral("30"));
  create();
  ASSERT_EQ(receipts(), 1);
  // The column has to be null; an empty string would mean that a supplier was stored.
  EXPECT_TRUE(rig.db().queryOne(QStringLiteral("SELECT supplier_id FROM batch_receipts"))->at(0).isNull());
}

TEST_F(NewReceiptTest, RefusalsAndFailuresKeepTheLinesAndStoreNothing) {
  BatchReceiveNewScreen *screen = open();
  enterBatchLine(QStringLiteral("Redmi"), QStringLiteral("p1"), QStringLiteral("CH-1"), QStringLiteral("2"));
  // The sheet accepts the repeated batch, because the check for duplicates is made on the whole
  // receipt at create.
  enterBatchLine(QStringLiteral("Redmi"), QStringLiteral("p1"), QStringLiteral("CH-1"), QStringLiteral("3"));
  create();
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-error")), QStringLiteral("Batch CH-1 of product p1 is listed twice."));
  EXPECT_EQ(screen->lines().size(), 2);
  EXPECT_EQ(receipts(), 0);

  screen->removeLine(1);
  // The trigger makes the insert into the outbox fail. That no receipt is left afterwards shows
  // that the receipt and its queued create are written together or not at all.
  rig.db().execute(QStringLiteral("CREATE TRIGGER outbox_refuses BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  create();
  EXPECT_TRUE(rig.textOf(QStringLiteral("batch-receive-error")).startsWith(QStringLiteral("Could not create receipt: ")));
  EXPECT_TRUE(rig.textOf(QStringLiteral("batch-receive-error")).contains(QStringLiteral("disk is full")));
  EXPECT_EQ(receipts(), 0);
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
  // The failure has to release the screen, otherwise the kept lines could not be sent again.
  EXPECT_FALSE(screen->isBusy());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("batch-receive-create-button"))->isEnabled());
  // The trigger goes before the next step, so that the refusal there comes from the discount rule
  // and not from the database.
  rig.db().execute(QStringLiteral("DROP TRIGGER outbox_refuses"));

  // A discount with no cost passes the sheet; the repository refuses it above the line's VAT.
  screen->removeLine(0);
  enterBatchLine(QStringLiteral("Cable"), QStringLiteral("p2"), QStringLiteral("CB-1"), QStringLiteral("5"), {}, {}, QStringLiteral("20"));
  create();
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-error")),
            QStringLiteral("A line discount cannot exceed that line's own goods plus its own VAT."));
  EXPECT_EQ(receipts(), 0);
}

TEST_F(NewReceiptTest, TheLaterLinesStorageLocationIsWrittenBackToTheProduct) {
  open();
  // Two lines of the same product name different shelves, and the later one wins. The third line
  // leaves its location alone.
  enterBatchLine(QStringLiteral("Redmi"), QStringLiteral("p1"), QStringLiteral("A1"), QStringLiteral("1"), {}, QStringLiteral("Shelf A"));
  enterBatchLine(QStringLiteral("Redmi"), QStringLiteral("p1"), QStringLiteral("A2"), QStringLiteral("1"), {}, QStringLiteral("Shelf B"));
  enterBatchLine(QStringLiteral("Cable"), QStringLiteral("p2"), QStringLiteral("C1"), QStringLiteral("1"));
  create();
  ASSERT_EQ(receipts(), 1);
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT storage_location FROM products WHERE id = 'p1'"))->at(0).asText(), QStringLiteral("Shelf B"));
  EXPECT_TRUE(rig.db().queryOne(QStringLiteral("SELECT storage_location FROM products WHERE id = 'p2'"))->at(0).isNull())
      << "an unchanged empty location writes nothing";
  // One update for the product, though two of its lines changed the location.
  EXPECT_EQ(rig.outbox(QStringLiteral("product.update")).size(), 1);
}

TEST_F(NewReceiptTest, SerializedLinesGoOutAsAGoodsReceiptAfterSupplierBranchAndPin) {
  BatchReceiveNewScreen *screen = open();
  BatchReceiveLineSheet *sheet = openSheet();
  typeInto(rig, QStringLiteral("batch-receive-line-product-search"), QStringLiteral("Galaxy"));
  rig.click(QStringLiteral("batch-receive-line-result-ph"));
  auto *serials = rig.visible<QPlainTextEdit>(QStringLiteral("batch-receive-line-serials"));
  ASSERT_NE(serials, nullptr);
  // Five typed lines give four units, because the last repeats the first. They hold a 14-digit
  // number, a full one, the same one with another last digit, and a serial number with letters.
  serials->setPlainText(QStringLiteral("35693803564380\n356938035643809\n356938035643800\nSN-ABCDEFGHIJ12345\n35693803564380"));
  rig.settle();
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-line-unit-count")), QStringLiteral("4 units"));
  // A doubtful number is pointed out and counted, but it does not stop the line.
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-line-imei-warning")), QStringLiteral("1 IMEI(s) may be mistyped — please check."));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receive-line-expiry")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receive-line-mrp")), nullptr);
  ASSERT_NE(sheet, nullptr);
  // One condition at a time, and only the chosen one drawn as chosen; tapped again it is cleared.
  const auto chosenGrades = [&] {
    QStringList chosen;
    for (const char *code : {"brand_new", "like_new", "grade_a", "grade_b", "grade_c"}) {
      auto *chip = rig.visible<FilterChip>(QStringLiteral("batch-receive-line-grade-") + QLatin1String(code));
      EXPECT_NE(chip, nullptr) << code;
      // Grades are collected in the order of the codes above. A missing chip is reported by the
      // expectation and then skipped.
      if (chip && chip->isSelectedChip()) chosen.append(QLatin1String(code));
    }
    return chosen;
  };
  EXPECT_TRUE(chosenGrades().isEmpty()) << chosenGrades().join(',').toStdString();
  rig.click(QStringLiteral("batch-receive-line-grade-grade_b"));
  EXPECT_EQ(chosenGrades(), QStringList{QStringLiteral("grade_b")});
  // Choosing a second grade replaces the first, and choosing the same one again takes it away.
  rig.click(QStringLiteral("batch-receive-line-grade-like_new"));
  EXPECT_EQ(chosenGrades(), QStringList{QStringLiteral("like_new")});
  rig.click(QStringLiteral("batch-receive-line-grade-like_new"));
  EXPECT_TRUE(chosenGrades().isEmpty());
  rig.click(QStringLiteral("batch-receive-line-grade-grade_a"));
  rig.click(QStringLiteral("batch-receive-line-confirm"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-sheet")) == nullptr; });
  ASSERT_EQ(screen->lines().size(), 1);
  const QList<GrnUnitInput> units = screen->lines()[0].input.units;
  ASSERT_EQ(units.size(), 4);
  EXPECT_EQ(units[0].imei, QStringLiteral("35693803564380")) << "14 digits";
  EXPECT_EQ(units[2].imei, QStringLiteral("356938035643800")) << "a bad check digit is received as typed";
  // An entry that is not a run of digits is filed as a serial number and not as an IMEI.
  EXPECT_EQ(units[3].serialNo, QStringLiteral("SN-ABCDEFGHIJ12345"));
  EXPECT_EQ(units[3].conditionGrade, std::optional<QString>(QStringLiteral("grade_a"))) << "the grade chosen goes with each unit";
  // Serialized goods are told apart by their units, so the line carries no batch number.
  EXPECT_TRUE(screen->lines()[0].input.batchNo.isEmpty());

  // The conditions are met one at a time, in the order in which the screen checks them: supplier,
  // then branch, then PIN. The PIN field must stay away until the first two are satisfied.
  create();
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-error")), QStringLiteral("Pick a supplier to receive serialized (IMEI/serial) items."));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receive-grn-pin-field")), nullptr);
  screen->setSupplier(QStringLiteral("sup_9"), QStringLiteral("Dhaka Mobile House"));
  // This branch id is treated as no branch at all, so binding it still brings the refusal.
  rig.bindBranch(QStringLiteral("brn_local_dev"));
  create();
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-error")), QStringLiteral("Bind a branch before receiving serialized (IMEI/serial) items."));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receive-grn-pin-field")), nullptr);
  rig.bindBranch(QStringLiteral("brn_1"));
  create();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-grn-pin-field")) != nullptr; }));
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-receive-grn-pin-field")), QStringLiteral("1357"));
  rig.click(QStringLiteral("batch-receive-grn-pin-submit"));
  // The finalize row is the end of the work, so once it is seen the create row can be read without
  // a wait of its own.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outbox(QStringLiteral("grn.finalize")).isEmpty(); }));
  const QList<Json> created = rig.outbox(QStringLiteral("grn.create"));
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(created[0]["supplier_id"], "sup_9");
  EXPECT_EQ(created[0]["branch_id"], "brn_1");
  EXPECT_EQ(created[0]["lines"][0]["units"].size(), 4u);
  // Serialized lines go to the server as a goods receipt and leave the local receipt table empty.
  EXPECT_EQ(receipts(), 0) << "no local receipt row";
  EXPECT_TRUE(rig.settleUntil([&] { return snackText(rig).contains(QStringLiteral("Receipt queued")); }));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/receive"); }));
}

class BatchReceiveLineSheetTest : public ::testing::Test {
 protected:
  // A line sheet of its own, its result kept.
  void openSheet(BusinessVertical vertical) {
    // Each call builds new hardware, a new rig and a new sheet, so a test can go through several
    // verticals. A sheet pointer or product from an earlier call does not carry over.
    hardware = std::make_shared<QueuedScanHardware>();
    RigOptions options;
    options.vertical = vertical;
    // The queued scanner takes the place of the real one in the container, so the scan button
    // receives the codes set by the test.
    options.extra.push_back(overrideWithValue(posHardwareProvider, std::static_pointer_cast<PosHardware>(hardware)));
    rig = std::make_unique<ReceivingRig>(std::move(options));
    rig->addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend"));
    // The one product here that already has a barcode, which matters for the offer to learn a
    // scanned code.
    rig->addProduct(QStringLiteral("p2"), QStringLiteral("Ace Plus"), {{"barcode", "8900000000017"}});
    sheet = rig->show([&](QWidget *parent) {
      // Receives the confirmed line. The result stays empty while the sheet refuses what was
      // entered.
      return new BatchReceiveLineSheet(*rig->container, [this](std::optional<BatchReceivePendingLine> line) { result = std::move(line); },
                                       parent);
    });
  }
  // Enters what a batch line needs apart from an expiry date, which is left for the test to pick
  // or to leave out.
  void fillBatch(const QString &qty) {
    sheet->pick(*rig->container->read(productRepositoryProvider)->findByScan(QStringLiteral("SKU-p1")));
    typeInto(*rig, QStringLiteral("batch-receive-line-batch-no"), QStringLiteral("NX-1"));
    typeInto(*rig, QStringLiteral("batch-receive-line-qty"), qty);
  }

  std::shared_ptr<QueuedScanHardware> hardware;
  std::unique_ptr<ReceivingRig> rig;
  BatchReceiveLineSheet *sheet = nullptr;
  // Outlives the sheet that filled it, so a test that opens several sheets has to reset it in
  // between.
  std::optional<BatchReceivePendingLine> result;
};

TEST_F(BatchReceiveLineSheetTest, AnUnmatchedScanFillsTheSearchAndIsOfferedOnceToAProductWithoutBarcode) {
  openSheet(BusinessVertical::virarozi);
  // Matches none of the products, so the sheet keeps it as a pending code and shows it in the
  // search.
  hardware->codes = {QStringLiteral("NAPA-0042")};
  rig->click(QStringLiteral("batch-receive-line-scan-button"));
  ASSERT_TRUE(rig->settleUntil([&] { return sheet->pendingScannedCode().has_value(); }));
  EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("batch-receive-line-product-search"))->text(), QStringLiteral("NAPA-0042"));
  // A product with its own barcode is offered nothing; the code waits.
  sheet->pick(*rig->container->read(productRepositoryProvider)->findByScan(QStringLiteral("SKU-p2")));
  rig->settle();
  EXPECT_EQ(rig->visible(QStringLiteral("learn-barcode-search")), nullptr);
  EXPECT_TRUE(sheet->pendingScannedCode().has_value());
  sheet->pick(*rig->container->read(productRepositoryProvider)->findByScan(QStringLiteral("SKU-p1")));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->visible(QStringLiteral("learn-barcode-search")) != nullptr; }));
  // The code is used up when the offer opens, not when it is accepted, so declining it does not
  // bring it back.
  EXPECT_FALSE(sheet->pendingScannedCode().has_value());
  QTest::keyClick(rig->visible(QStringLiteral("learn-barcode-search")), Qt::Key_Escape);
  rig->settle(100);
  sheet->pick(*rig->container->read(productRepositoryProvider)->findByScan(QStringLiteral("SKU-p1")));
  // A wait that is meant to run out, giving a second offer time to appear.
  EXPECT_FALSE(rig->settleUntil([&] { return rig->visible(QStringLiteral("learn-barcode-search")) != nullptr; }, 100))
      << "the code was offered again";
  EXPECT_EQ(rig->visible(QStringLiteral("learn-barcode-search")), nullptr) << "the code is offered once";
  // A typed code never leads to the offer.
  typeInto(*rig, QStringLiteral("batch-receive-line-product-search"), QStringLiteral("8900000000017"));
  // The typed text is the barcode of the second product, so the search finds one result and there
  // is nothing to learn.
  EXPECT_EQ(sheet->results().size(), 1);
  EXPECT_FALSE(sheet->pendingScannedCode().has_value());
}

TEST_F(BatchReceiveLineSheetTest, QuantityAndExpiryRulesFollowTheVertical) {
  struct Case {
    BusinessVertical vertical;
    QString qty;
    QString error;  // empty: the line is returned
  };
  // The quantity is checked at both ends: 0 and 1000001 are refused, 1000000 is taken. The same
  // quantity of 5 without an expiry date is refused for the vertical named virarozi and accepted
  // for the supermarket.
  const QList<Case> cases = {
      {BusinessVertical::gadget, QStringLiteral("0"), QStringLiteral("Quantity must be between 1 and 1000000.")},
      {BusinessVertical::gadget, QStringLiteral("1000001"), QStringLiteral("Quantity must be between 1 and 1000000.")},
      {BusinessVertical::gadget, QStringLiteral("1000000"), QString()},
      {BusinessVertical::virarozi, QStringLiteral("5"), QStringLiteral("Pick an expiry date.")},
      {BusinessVertical::supermarket, QStringLiteral("5"), QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE((businessVerticalWireName(c.vertical) + QChar(u' ') + c.qty).toStdString());
    openSheet(c.vertical);
    fillBatch(c.qty);
    // Two fields depend on the vertical. The expiry is hidden for gadgets alone, and the MRP is
    // shown for virarozi alone.
    EXPECT_EQ(rig->visible(QStringLiteral("batch-receive-line-expiry")) != nullptr, c.vertical != BusinessVertical::gadget);
    EXPECT_EQ(rig->visible(QStringLiteral("batch-receive-line-mrp")) != nullptr, c.vertical == BusinessVertical::virarozi);
    rig->click(QStringLiteral("batch-receive-line-confirm"));
    EXPECT_EQ(sheet->errorText(), c.error);
    EXPECT_EQ(result.has_value(), c.error.isEmpty());
    // A line accepted without a picked date carries the no-expiry date and not an empty one.
    if (result) { EXPECT_EQ(result->input.expiryDate, kNoExpirySentinelDate); }
    // Without this the next case would see the line of the case before and take its own refusal
    // for a success.
    result.reset();
  }
  // The quantity field takes 7 digits and nothing but digits.
  openSheet(BusinessVertical::gadget);
  // The letter is dropped and the digits are taken until seven are in, so the final 8 is lost.
  typeInto(*rig, QStringLiteral("batch-receive-line-qty"), QStringLiteral("12a345678"));
  EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("batch-receive-line-qty"))->text(), QStringLiteral("1234567"));
}

// Loose goods are received by weight: the line keeps grams, its goods are valued at the cost per kilogram, and
// a fourth decimal or a point in a count of pieces is refused.
TEST_F(BatchReceiveLineSheetTest, AWeighedProductIsReceivedInKilogramsAndKeptInGrams) {
  const struct Case {
    const char *typed;
    const char *cost;
    // Thousandths of a kilogram, which is grams: 12.5 becomes 12500 and 0.125 becomes 125.
    qint64 milli;  // 0: refused
  } cases[] = {{"12.5", "80", 12500}, {"0.125", "80", 125}, {"50", "", 50000}, {"1.2345", "", 0}, {"0", "", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    openSheet(BusinessVertical::supermarket);
    // Added after openSheet, because that call has just made a new database.
    rig->addProduct(QStringLiteral("tom"), QStringLiteral("Tomatoes (loose)"),
                    {{QStringLiteral("sold_by"), QStringLiteral("weight")}, {QStringLiteral("weight_uom"), QStringLiteral("kg")}});
    sheet->pick(*rig->container->read(productRepositoryProvider)->findByScan(QStringLiteral("SKU-tom")));
    typeInto(*rig, QStringLiteral("batch-receive-line-batch-no"), QStringLiteral("T-1"));
    typeInto(*rig, QStringLiteral("batch-receive-line-qty"), QString::fromLatin1(c.typed));
    // Looks at the first character, so an empty cost skips the field.
    if (*c.cost) typeInto(*rig, QStringLiteral("batch-receive-line-cost"), QString::fromLatin1(c.cost));
    rig->click(QStringLiteral("batch-receive-line-confirm"));
    // Accepting and refusing are both checked here; the cases that go on below have a line in
    // result.
    ASSERT_EQ(result.has_value(), c.milli > 0) << sheet->errorText().toStdString();
    if (!result) {
      EXPECT_EQ(sheet->errorText(), QStringLiteral("Weight must be above 0 and at most 1000000 kg, with up to three decimals."));
      continue;
    }
    EXPECT_EQ(result->input.qtyReceived, c.milli);
    EXPECT_EQ(result->weighedUnit, std::optional<QString>(QStringLiteral("kg")));
    result.reset();
  }
  // A product counted in pieces takes no point.
  openSheet(BusinessVertical::supermarket);
  // For goods counted in pieces the key press of the point is swallowed, so 12.5 ends up as 125
  // and not as an error.
  fillBatch(QStringLiteral("12.5"));
  EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("batch-receive-line-qty"))->text(), QStringLiteral("125"));
}

// Stock is booked in the product's base unit, which the quantity names; a lot already past its expiry is
// received with a warning (it is on the shelf) and one still good raises none.
TEST_F(BatchReceiveLineSheetTest, TheQuantityNamesItsUnitAndAnExpiredLotIsWarnedOf) {
  openSheet(BusinessVertical::virarozi);
  // The clock is set early in a new year, so the December just ended is past and the current month
  // still has days to run.
  rig->clock.setNow(QDateTime(QDate(2027, 1, 2), QTime(4, 40), Qt::UTC));
  // Reads the caption from the first label in the box around the quantity field, as the caption
  // has no key of its own in this test.
  const auto shownCaption = [&] {
    QWidget *box = rig->visible(QStringLiteral("batch-receive-line-qty"))->parentWidget();
    return box->findChild<QLabel *>()->text();
  };
  EXPECT_EQ(shownCaption(), QStringLiteral("Quantity")) << "no product, no unit";
  fillBatch(QStringLiteral("200"));
  EXPECT_EQ(shownCaption(), QStringLiteral("Quantity (tablet)"));
  EXPECT_EQ(rig->visible(QStringLiteral("batch-receive-line-expired-warning")), nullptr);

  // Opens the picker, takes a year and a month and confirms. An assertion that fails in here
  // returns from the lambda alone.
  const auto pickMonth = [&](const char *year, const char *month) {
    QTest::mouseClick(rig->visible(QStringLiteral("batch-receive-line-expiry")), Qt::LeftButton);
    ASSERT_TRUE(rig->settleUntil([&] { return rig->visible(QString::fromLatin1(year)) != nullptr; }));
    rig->click(QString::fromLatin1(year));
    rig->click(QString::fromLatin1(month));
    rig->click(QStringLiteral("expiry-picker-confirm"));
    rig->settle(100);
  };
  // A picked month stands for its last day, so last December has already expired.
  pickMonth("expiry-picker-year-2026", "expiry-picker-month-12");
  ASSERT_NE(rig->visible(QStringLiteral("batch-receive-line-expired-warning")), nullptr) << "Dec 31, 2026 is past on Jan 2, 2027";
  EXPECT_EQ(rig->textOf(QStringLiteral("batch-receive-line-expired-warning")),
            QStringLiteral("This batch expired on Dec 31, 2026. It can be received, but it cannot be sold."));
  // Picking again has to take the earlier warning away; the current month is good until its last
  // day.
  pickMonth("expiry-picker-year-2027", "expiry-picker-month-1");
  EXPECT_EQ(rig->visible(QStringLiteral("batch-receive-line-expired-warning")), nullptr) << "Jan 31, 2027 is still good";
}

TEST_F(BatchReceiveLineSheetTest, APharmacyLineTakesThePickedExpiryAsItsDhakaDay) {
  openSheet(BusinessVertical::virarozi);
  fillBatch(QStringLiteral("3"));
  QTest::mouseClick(rig->visible(QStringLiteral("batch-receive-line-expiry")), Qt::LeftButton);
  ASSERT_TRUE(rig->settleUntil([&] { return rig->visible(QStringLiteral("expiry-picker-year-2027")) != nullptr; }));
  rig->click(QStringLiteral("expiry-picker-year-2027"));
  rig->click(QStringLiteral("expiry-picker-month-2"));
  // February without a leap day ends on the 28th, which the preview shows before anything is
  // confirmed.
  EXPECT_EQ(rig->textOf(QStringLiteral("expiry-picker-preview")), QStringLiteral("Expires Feb 28, 2027"));
  rig->click(QStringLiteral("expiry-picker-confirm"));
  rig->settle(100);
  // An MRP of zero is typed to see the line refused. The sheet stays open with its other entries,
  // and correcting the one field is enough.
  typeInto(*rig, QStringLiteral("batch-receive-line-mrp"), QStringLiteral("0"));
  rig->click(QStringLiteral("batch-receive-line-confirm"));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("MRP: Amount must be greater than zero"));
  typeInto(*rig, QStringLiteral("batch-receive-line-mrp"), QStringLiteral("35.5"));
  rig->click(QStringLiteral("batch-receive-line-confirm"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->input.mrpMinor, 3550);
  // The date goes out as a plain day without a time, and it has to be the day that was picked and
  // not a neighbour from a time zone shift.
  EXPECT_EQ(result->input.toJson()["expiry_date"], "2027-02-28");
}

}  // namespace tavro::batch_receipts_screens_test

namespace tavro::batch_receipts_screens_test {

// Opens the detail screen on drafts made through the actions controller, so that they have the
// same rows and queued messages as real ones. The tests then press its buttons and compare the
// database, the outbox and the location. One lot of the first product is in stock beforehand, so
// that finalizing has something to add to.
class ReceiptDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend"));
    rig.addProduct(QStringLiteral("p2"), QStringLiteral("Seclo 20"));
    rig.addBatch(QStringLiteral("old"), QStringLiteral("p1"), 5, 0, QStringLiteral("2027-03-31"));
    // The stored lot gets the batch number of the draft's first line; its expiry date matches as
    // well. That makes finalizing add to this lot and not open a new one.
    rig.db().execute(QStringLiteral("UPDATE batches SET batch_no = 'NX-1' WHERE id = 'old'"));
    rig.router->go(QStringLiteral("/home/inventory/receive"));
  }
  // A draft of two lines stored through the repository; its local id.
  QString draft(const std::optional<QString> &supplierId = std::nullopt) {
    BatchReceiptLineInput first;
    first.productId = QStringLiteral("p1");
    first.batchNo = QStringLiteral("NX-1");
    first.qtyReceived = 10;
    first.expiryDate = QDateTime(QDate(2027, 3, 31), QTime(0, 0), Qt::UTC);
    // Zero is a statement, not a gap: this line says that it is free of VAT. The second line
    // leaves VAT unset and states a discount of zero, so the two captions can be told apart.
    first.vatMinor = 0;
    // Copies the first line, so whatever is not changed below is shared by both.
    BatchReceiptLineInput second = first;
    second.productId = QStringLiteral("p2");
    second.batchNo = QStringLiteral("SC-2");
    second.qtyReceived = 4;
    second.expiryDate = kNoExpirySentinelDate;
    second.vatMinor.reset();
    second.discountMinor = 0;
    const BatchReceiptResult<BatchReceipt> created =
        test::awaitTask(rig.container->read(batchReceiptActionsControllerProvider)->create({first, second}, supplierId));
    // ASSERT cannot be used in a function that returns a value, so a refused draft throws.
    if (created.isErr()) throw std::runtime_error("draft refused");
    return created.value().localId;
  }
  BatchReceiptDetailScreen *open(const QString &localId) {
    rig.router->push(batchReceiptLocation(localId));
    auto *screen = rig.show([&](QWidget *parent) { return new BatchReceiptDetailScreen(*rig.container, rig.router.get(), localId, parent); });
    // Either view ends the wait, so the helper also serves a receipt that does not exist.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-body")) || rig.visible(QStringLiteral("batch-receipt-not-found")); });
    return screen;
  }
  QString status(const QString &localId) {
    return rig.db().queryOne(QStringLiteral("SELECT status FROM batch_receipts WHERE local_id = ?"), localId)->at(0).asText();
  }
  // Opens the PIN dialog and types, but does not confirm, which leaves the moment of finalizing to
  // the test.
  void enterPin(const QString &pin) {
    rig.click(QStringLiteral("batch-receipt-finalize-button"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-pin-field")) != nullptr; });
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-receipt-pin-field")), pin);
  }

  ReceivingRig rig;
};

// The supplier by the name the shop's list gives it, never its id; a receipt of one product sums its units.
TEST_F(ReceiptDetailTest, TheSupplierIsNamedAndOneProductsUnitsAddUp) {
  // Routed before the screen opens. The receipt holds just the id, and the name has to come from
  // this answer.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true},
                                                              {"data", Json{{"items", Json::array({Json{{"id", "sup_square"},
                                                                                                        {"name", "Square Pharmaceuticals"}}})}}}}));
  open(draft(QStringLiteral("sup_square")));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-supplier")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-supplier")), QStringLiteral("Supplier: Square Pharmaceuticals"));

  BatchReceiptLineInput line;
  line.productId = QStringLiteral("p1");
  line.batchNo = QStringLiteral("NX-9");
  line.qtyReceived = 200;
  line.expiryDate = QDateTime(QDate(2027, 6, 30), QTime(0, 0), Qt::UTC);
  // Same product, other batch number. With one product in the receipt the units can be added, 200
  // and 50 making 250.
  BatchReceiptLineInput more = line;
  more.batchNo = QStringLiteral("NX-10");
  more.qtyReceived = 50;
  const BatchReceiptResult<BatchReceipt> created =
      test::awaitTask(rig.container->read(batchReceiptActionsControllerProvider)->create({line, more}, std::nullopt));
  ASSERT_TRUE(created.isOk());
  open(created.value().localId);
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-summary")), QStringLiteral("2 batches · 250 total units"));
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-total-units")), QStringLiteral("250"));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receipt-supplier")), nullptr) << "no supplier, no line";
}

TEST_F(ReceiptDetailTest, FinalizeAsksForFourDigitsThenBooksTheLotsAndLeaves) {
  const QString id = draft();
  open(id);
  // Named as staff name it, never by the device's id.
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-title")), QStringLiteral("Draft receipt"));
  // Ten tablets of one product and four of another are no "14 units", neither above nor in the footer.
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-summary")), QStringLiteral("2 batches · 2 products"));
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receipt-total-units")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-line-charges-p1-NX-1")), QStringLiteral("VAT-free"));
  EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-line-charges-p2-SC-2")), QStringLiteral("No discount"));
  rig.click(QStringLiteral("batch-receipt-finalize-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-pin-field")) != nullptr; }));
  auto *pin = rig.visible<QLineEdit>(QStringLiteral("batch-receipt-pin-field"));
  auto *confirm = rig.visible<QPushButton>(QStringLiteral("batch-receipt-pin-confirm"));
  // Lengths from none to three keep the button disabled. The last pass leaves 123 in the field,
  // and the next step builds on it.
  for (const QString &typed : {QString(), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123")}) {
    pin->clear();
    QTest::keyClicks(pin, typed);
    EXPECT_FALSE(confirm->isEnabled()) << typed.toStdString();
  }
  // Follows the 123 already there: the letter is dropped, 4, 5 and 6 fill the field to six digits,
  // and 7 finds no room.
  QTest::keyClicks(pin, QStringLiteral("a4567"));
  EXPECT_EQ(pin->text(), QStringLiteral("123456")) << "letters are dropped, a seventh digit refused";
  rig.click(QStringLiteral("batch-receipt-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return status(id) == QStringLiteral("finalized"); }));
  // The 5 in stock and the 10 received make 15 in the same lot. The second product had no lot, so
  // it gets a new one with its 4.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'old'")), 15) << "added to the stored lot";
  EXPECT_EQ(rig.count(QStringLiteral("SELECT stock_qty FROM batches WHERE product_id = 'p2'")), 4);
  const QList<Json> rows = rig.outbox(QStringLiteral("batch_receipt.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["manager_user_id"], "usr_mgr");
  EXPECT_TRUE(rig.settleUntil([&] { return snackText(rig).contains(QStringLiteral("Receipt finalized · stock updated")); }));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/receive"); }));
}

TEST_F(ReceiptDetailTest, AFailingSecondLotWriteChangesNothingAndFinalizeCanBePressedAgain) {
  const QString id = draft();
  QStringList reported;
  // Collects errors from tasks that nobody awaits, since the failure surfaces there and not in a
  // return value. The sink refers to a local list, which is why the earlier one is put back as
  // soon as the error has been seen.
  const UnhandledTaskErrorSink previous = setUnhandledTaskErrorSink([&](const QString &tag, std::exception_ptr error) {
    reported.append(tag + QStringLiteral(": ") + describeException(error));
  });
  // Fails for the second product alone, so the first line's lot can be written before the error
  // comes.
  rig.db().execute(QStringLiteral("CREATE TRIGGER second_lot_fails BEFORE INSERT ON batches WHEN NEW.product_id = 'p2'"
                                  " BEGIN SELECT RAISE(ABORT, 'lot write failed'); END"));
  auto *screen = open(id);
  enterPin(QStringLiteral("2468"));
  rig.click(QStringLiteral("batch-receipt-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !reported.isEmpty(); }));
  setUnhandledTaskErrorSink(previous);
  EXPECT_TRUE(reported.first().contains(QStringLiteral("lot write failed"))) << reported.first().toStdString();
  EXPECT_EQ(status(id), QStringLiteral("draft"));
  // The stored lot is back at 5 and not at 15, so the two lot writes and the change of status
  // share one transaction.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'old'")), 5);
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE product_id = 'p2'")), 0);
  EXPECT_TRUE(rig.outbox(QStringLiteral("batch_receipt.finalize")).isEmpty());
  rig.settle();
  // The screen has to let go of its busy state after the error, or the draft could not be
  // finalized again.
  EXPECT_FALSE(screen->isFinalizing());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("batch-receipt-finalize-button"))->isEnabled());
}

TEST_F(ReceiptDetailTest, RemoveAfterTheCreateWasSentAndCancelWithoutAReason) {
  const QString id = draft();
  open(id);
  // Once the create has been sent, the server's copy can no longer follow a removed line, so the
  // removal has to be refused.
  rig.db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE kind = 'batch_receipt.create'"));
  rig.click(QStringLiteral("batch-receipt-line-remove-p2-SC-2"));
  EXPECT_TRUE(rig.settleUntil([&] { return snackText(rig) == QStringLiteral("This receipt is no longer editable."); }));
  // Both lines are still there, so the notice was not shown after a half-done removal.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batch_receipt_items")), 2);

  // Cancelling is still allowed after the create was sent, unlike editing.
  rig.click(QStringLiteral("batch-receipt-cancel-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-cancel-confirm")) != nullptr; }));
  rig.click(QStringLiteral("batch-receipt-cancel-keep"));
  EXPECT_EQ(status(id), QStringLiteral("draft")) << "Keep changes nothing";
  rig.click(QStringLiteral("batch-receipt-cancel-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-cancel-confirm")) != nullptr; }));
  rig.click(QStringLiteral("batch-receipt-cancel-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return status(id) == QStringLiteral("cancelled"); }));
  const QList<Json> rows = rig.outbox(QStringLiteral("batch_receipt.cancel"));
  ASSERT_EQ(rows.size(), 1);
  // With no reason given the key is left out, not sent empty.
  EXPECT_FALSE(rows[0].contains("reason"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/receive"); }));
}

TEST_F(ReceiptDetailTest, AnUnknownIdIsNotFound) {
  open(QStringLiteral("nope"));
  EXPECT_NE(rig.visible(QStringLiteral("batch-receipt-not-found")), nullptr);
}

TEST(BatchReceiptsListTest, ThreeTabsTheNewestHundredAndAFailedReadThatHeals) {
  ReceivingRig rig;
  // One more draft than the list shows, created a minute apart, so rcpt-000 is the oldest and the
  // one that has to drop out. The padded numbers keep the names at one length.
  for (int i = 0; i < 101; ++i) {
    rig.db().execute(QStringLiteral("INSERT INTO batch_receipts (local_id, workspace_id, status, created_by, created_at, updated_at)"
                                    " VALUES (?, 'shop', 'draft', 'usr_mgr', ?, ?)"),
                     QStringLiteral("rcpt-%1").arg(i, 3, 10, QChar(u'0')),
                     QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i * 60).toString(Qt::ISODateWithMs),
                     QStringLiteral("2026-01-01T00:00:00.000Z"));
  }
  auto *screen = rig.show([&](QWidget *parent) { return new BatchReceiptsScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-card-rcpt-100")) != nullptr; }));
  EXPECT_EQ(screen->tabs()->count(), 3);
  EXPECT_EQ(rig.visible(QStringLiteral("batch-receipt-card-rcpt-000")), nullptr) << "only the newest 100";
  int cards = 0;
  for (QWidget *widget : rig.window()->findChildren<QWidget *>()) {
    // isVisibleTo also counts cards scrolled out of sight, so the number is that of the cards in
    // the list and not of those on screen.
    if (widget->objectName().startsWith(QLatin1String("batch-receipt-card-")) && widget->isVisibleTo(rig.window())) ++cards;
  }
  EXPECT_EQ(cards, 100);
  // All the seeded rows are drafts, so the next tab has to be empty.
  screen->tabs()->setCurrentIndex(1);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipts-empty")) != nullptr; }));

  // Moving the table away makes the next read fail without losing the rows, and moving it back
  // lets the retry succeed.
  rig.db().execute(QStringLiteral("ALTER TABLE batch_receipts RENAME TO batch_receipts_away"));
  test::awaitTask(screen->refresh());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipts-error")) != nullptr; }));
  auto *error = rig.visible<EmptyState>(QStringLiteral("batch-receipts-error"));
  EXPECT_EQ(error->setup().title, QStringLiteral("Could not load receipts"));
  rig.db().execute(QStringLiteral("ALTER TABLE batch_receipts_away RENAME TO batch_receipts"));
  // The retry is pressed on the error itself, and the same tab comes back empty as before, not as
  // an error.
  QTest::mouseClick(error->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipts-empty")) != nullptr; }));
  screen->tabs()->setCurrentIndex(0);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-card-rcpt-100")) != nullptr; }));
}

// A language switched while the list is open, on a tab with a draft and on an empty one: no English text is left
// where the list has a Bengali one, the tab names turn too, and the tab chosen stays chosen.
TEST(BatchReceiptsListTest, ALanguageSwitchTurnsTheOpenListBengali) {
  // Puts the locale back in its destructor, so a failed assertion that leaves the test early
  // cannot pass Bengali on to the tests after it.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    int tab;
    const char *shown;
  } cases[] = {{"a draft", 0, "batch-receipt-card-rcpt-1"}, {"nothing finalized", 1, "batch-receipts-empty"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Seeds one draft, opens the list on the case's tab, waits until its content is shown, and
    // gives back the texts in the window. It is used three times: for an English reference, for a
    // Bengali reference, and for the list that is switched while open.
    const auto opened = [&](ReceivingRig &rig, bool bengali) {
      rig.db().execute(QStringLiteral("INSERT INTO batch_receipts (local_id, workspace_id, status, created_by, created_at, updated_at)"
                                      " VALUES ('rcpt-1', 'shop', 'draft', 'usr_mgr', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z')"));
      auto *screen = rig.show([&](QWidget *parent) { return new BatchReceiptsScreen(*rig.container, rig.router.get(), parent); }, {}, bengali);
      screen->tabs()->setCurrentIndex(c.tab);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    ReceivingRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ReceivingRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReceivingRig rig;
    opened(rig, false);
    setAppLocale(localeOf(AppLanguage::bn));
    // A text counts as left over by comparison with the two references, so words that are the same
    // in both languages need not change.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Tests the check itself: given the English texts as if nothing had been switched, it has to
    // find some left. Otherwise the empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    auto *tabs = rig.window()->findChild<QTabBar *>(QStringLiteral("batch-receipts-tabs"));
    ASSERT_NE(tabs, nullptr);
    // Renaming the tabs must not move the choice, which on the second case is not the default tab.
    EXPECT_EQ(tabs->currentIndex(), c.tab);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("খসড়া"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("চূড়ান্ত"));
    // Back to English before the next case opens its own English reference.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::batch_receipts_screens_test
