// The road's faults at the counter, in one process: the whole application signed in to the demo pharmacy of
// the API stand-in, its counter open with a shift. Pushes the stand-in applies and then answers by dropping
// the connection, and the bad input a cashier or a scanner can give.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/screens/pos/pos_checkout_p.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/validators.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::road_faults_test {
namespace {

using road_rig::RoadAppRig;

const QString kPharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
const QString kNapa = QStringLiteral("8941000000001");

// The demo pharmacy's products that need no prescription (every third one does), one strip of ten tablets a
// scan; each has 120 tablets in stock.
QString sellableCode(int i) {
  const int n = (i / 2) * 3 + i % 2 + 1;
  return QStringLiteral("8941%1").arg(n, 9, 10, QLatin1Char('0'));
}

class RoadFaults : public ::testing::Test {
 protected:
  RoadFaults()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        rig(folder.filePath(QStringLiteral("device")), standin.origin()) {}

  void SetUp() override {
    ASSERT_TRUE(standin.isListening());
    rig.start();
    const road::RoadDriver steps = rig.road();
    ROAD_RIG_STEP(steps.signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
    ROAD_RIG_STEP(steps.waitForBranch(QStringLiteral("brn_dhanmondi")));
    ROAD_RIG_STEP(steps.waitForCatalog(standin.productCount(kPharmacy), standin.batchCount(kPharmacy)));
    QString failure;
    search = rig.openCounter(&failure);
    ASSERT_NE(search, nullptr) << failure.toStdString();
    ROAD_RIG_STEP(steps.openShift(QStringLiteral("1000")));
    test::awaitTask(rig.container().notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("none")));
  }

  void scan(const QString &code) {
    search->setFocus();
    road::RoadDriver::wedgeScan(search, code);
  }
  PosPayBar *payBar() { return dynamic_cast<PosPayBar *>(rig.find<QWidget>("pos-pay-bar")); }
  qint64 stored() { return rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'")); }
  // Whatever the counter shows in its notice bar now.
  QString noticeText() {
    auto *label = rig.find<QLabel>("app-snack-bar-text");
    return label ? label->text() : QString();
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  RoadAppRig rig;
  QLineEdit *search = nullptr;
};

TEST_F(RoadFaults, APushAppliedAndThenCutOffTwentyTimesIsAppliedOnceEachTime) {
  road_rig::payInCashOfTheAmountDue(rig.container());
  const std::shared_ptr<OutboxSync> sync = rig.container().read(outboxSyncProvider);
  const std::shared_ptr<OutboxWriter> writer = rig.container().read(outboxWriterProvider);
  ASSERT_TRUE(sync && writer);
  constexpr int kDrops = 20;
  QStringList sold;
  for (int i = 0; i < kDrops; ++i) {
    standin.dropAfterNextPushApply();
    scan(sellableCode(i));  // a product each: a sale takes a strip
    ASSERT_TRUE(rig.waitFor([&] { return rig.cart().lineCount() == 1; })) << i;
    PosPayBar *bar = payBar();
    ASSERT_NE(bar, nullptr);
    rig.find<QAbstractButton>("pos-pay-button")->click();
    ASSERT_TRUE(rig.waitFor([&] { return rig.cart().lines.isEmpty() && !bar->isCheckingOut(); })) << i;
    ASSERT_EQ(standin.dropsLeft(), 0) << "the sale's push was applied and cut off: " << i;
    // The cut-off push left the sale waiting; the next drain sends it again and the stand-in answers the
    // first answer.
    for (int round = 0; round < 10 && writer->pendingCount(kPharmacy) > 0; ++round) (void)test::awaitTask(sync->drainOnce());
    ASSERT_EQ(writer->pendingCount(kPharmacy), 0) << i;
  }
  for (const SqlRow &row : rig.database()->connection().query(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'sales'"))) {
    sold.append(row[0].asText());
  }
  ASSERT_EQ(sold.size(), kDrops);

  QHash<QString, int> applied;
  for (const test::ApiStandin::Json &record : standin.appliedRecords(kPharmacy)) {
    if (record.value("kind", "") == "sales") ++applied[QString::fromStdString(record.value("local_id", ""))];
  }
  int doubled = 0;
  for (const QString &id : sold) {
    EXPECT_EQ(applied.value(id), 1) << id.toStdString();
    if (standin.applyCount(kPharmacy, id) > 1 || applied.value(id) > 1) ++doubled;
  }
  EXPECT_EQ(applied.size(), kDrops) << "the stand-in holds exactly the sales made";
  EXPECT_EQ(doubled, 0);
  std::printf("[ figures  ] %d drops after apply, %d doubled\n", kDrops, doubled);
}


// Texts a wedge or a paste can put into the search field, bypassing the keyboard's own filter.
void pasteInto(QLineEdit *field, const QString &text) {
  QApplication::clipboard()->setText(text);
  field->setFocus();
  field->selectAll();
  if (QApplication::clipboard()->text() == text) {
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  } else {
    field->insert(text);  // a platform without a clipboard: the paste's own edit
  }
}

TEST_F(RoadFaults, APastedTenThousandCharacterSearchAnswersAndAddsNothing) {
  QString pasted;
  while (pasted.size() < 10000) pasted += QStringLiteral("napa seclo ");
  pasted.truncate(10000);
  pasteInto(search, pasted);
  RoadAppRig::settle(600);  // the search's debounce, then its answer
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(rig.waitFor([&] { return rig.cart().lineCount() > 0 || stored() > 0; }, 300)) << "the pasted search added something";
  EXPECT_EQ(rig.cart().lineCount(), 0);
  EXPECT_EQ(stored(), 0);
  // The counter still answers: the field clears and a scan sells.
  search->clear();
  scan(kNapa);
  EXPECT_TRUE(rig.waitFor([&] { return rig.cart().lineCount() == 1; }));
}

TEST_F(RoadFaults, ControlCharactersAndBrokenUtf16InAScanAreDroppedOrRefused) {
  const QChar lone(char16_t(0xD83D));  // half of a surrogate pair
  // Control characters around a real code: the code is what is read.
  pasteInto(search, QStringLiteral("\x02") + kNapa + QStringLiteral("\x03\x1b\x7f"));
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_TRUE(rig.waitFor([&] { return rig.cart().lineCount() == 1; }));
  EXPECT_EQ(rig.cart().lines.first().product.id, QStringLiteral("prd_000001"));
  const qint64 one = rig.cart().lines.first().qty;

  // A code ending in half a character is not that code: a broken character stands for itself (as the
  // replacement character), so nothing is found and nothing is added.
  pasteInto(search, kNapa + lone);
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(rig.waitFor([&] { return rig.cart().lineCount() != 1 || rig.cart().lines.first().qty != one; }, 600)) << "a code with half a character was found";
  EXPECT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().qty, one);

  // Nothing but control characters and a broken pair: no code at all, nothing happens.
  pasteInto(search, QStringLiteral("\x01\x02\x1b\x7f") + lone + QStringLiteral("\x07"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(rig.waitFor([&] {
    return rig.cart().lineCount() != 1 || rig.cart().lines.first().qty != one || rig.find<QWidget>("learn-barcode-search") != nullptr;
  }, 600)) << "control characters were taken for a code";
  EXPECT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().qty, one);
  EXPECT_EQ(rig.find<QWidget>("learn-barcode-search"), nullptr) << "no sheet for a code that is not there";

  // Key by key as a wedge types it: what is not a character never reaches the field.
  search->clear();
  QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(lone), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QStringLiteral("\x1b"), Qt::NoModifier);
  road::RoadDriver::wedgeScan(search, kNapa);
  ASSERT_TRUE(rig.waitFor([&] { return rig.cart().lines.first().qty == 2 * one; })) << "the code after the noise counts up its line";
  EXPECT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(stored(), 0);
}

TEST_F(RoadFaults, AQuantityOfOneE309GetsTheQuantityMessageAndChangesNothing) {
  scan(kNapa);
  ASSERT_TRUE(rig.waitFor([&] { return rig.cart().lineCount() == 1; }));
  const qint64 before = rig.cart().lines.first().qty;
  auto *qty = rig.find<QAbstractButton>("pos-line-qty-0");
  ASSERT_NE(qty, nullptr);
  qty->click();
  QLineEdit *field = nullptr;
  ASSERT_TRUE(rig.waitFor([&] { return (field = rig.find<QLineEdit>("pos-line-qty-field")) != nullptr; }));
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("1e309"));
  EXPECT_EQ(field->text(), QStringLiteral("1e309"));
  rig.find<QAbstractButton>("pos-line-qty-ok")->click();
  RoadAppRig::settle(100);
  auto *error = rig.find<QLabel>("pos-line-qty-error");
  ASSERT_NE(error, nullptr) << "the entry stays open with its message";
  EXPECT_EQ(error->text(), QStringLiteral("Enter a valid quantity (1 or more)"));
  rig.find<QAbstractButton>("pos-line-qty-cancel")->click();
  ASSERT_TRUE(rig.waitFor([&] { return rig.find<QWidget>("pos-line-qty-field") == nullptr; }));
  EXPECT_EQ(rig.cart().lines.first().qty, before);
  EXPECT_EQ(stored(), 0);
}

// A new customer at the counter whose answer is lost: the server made the customer, so the sheet attaches
// the one it made instead of queueing a second with the same phone; in another opening, another customer is
// another booking.
TEST_F(RoadFaults, ANewCustomerWhoseAnswerIsLostIsMadeOnceAndAttached) {
  const std::shared_ptr<OutboxSync> sync = rig.container().read(outboxSyncProvider);
  const std::shared_ptr<OutboxWriter> writer = rig.container().read(outboxWriterProvider);
  ASSERT_TRUE(sync && writer);
  const road::RoadDriver steps = rig.road();
  // The cart's customer button shows with the sale's first line.
  scan(sellableCode(0));
  ASSERT_TRUE(rig.waitFor([&] { return rig.cart().lineCount() == 1; }));
  const auto create = [&](const QString &name, const QString &phone) {
    if (rig.find<QWidget>("pos-detach-customer")) ROAD_RIG_STEP(steps.click(QStringLiteral("pos-detach-customer")));
    ROAD_RIG_STEP(steps.click(QStringLiteral("pos-attach-customer")));
    ROAD_RIG_STEP(steps.click(QStringLiteral("pos-customer-create-new")));
    ROAD_RIG_STEP(steps.type(QStringLiteral("pos-customer-create-name"), name));
    ROAD_RIG_STEP(steps.type(QStringLiteral("pos-customer-create-phone"), phone));
    ROAD_RIG_STEP(steps.click(QStringLiteral("pos-customer-create-save")));
    ASSERT_TRUE(rig.waitFor([&] { return rig.find<QWidget>("pos-customer-create-save") == nullptr; }))
        << "the sheet stays open: " << noticeText().toStdString();
    // The sheet hides at once; its customer reaches the cart on a later turn of the event loop, and the
    // footer's chip shows on the turn after. The customer is attached when the footer names them.
    ASSERT_TRUE(rig.waitFor([&] {
      auto *chip = rig.find<PosElidedLabel>("pos-attached-customer-text");
      return chip && chip->fullText().startsWith(name + QStringLiteral(" · "));
    })) << "no customer attached after the sheet closed: " << noticeText().toStdString();
    // Whatever the sheet queued reaches the server.
    for (int round = 0; round < 10 && writer->pendingCount(kPharmacy) > 0; ++round) (void)test::awaitTask(sync->drainOnce());
    ASSERT_EQ(writer->pendingCount(kPharmacy), 0);
  };

  const QString phone = QStringLiteral("01799000123");
  standin.dropAnswerOfNext(QStringLiteral("POST"), QStringLiteral("/api/customers"));
  create(QStringLiteral("Sumaiya Khatun"), phone);
  if (HasFatalFailure()) return;
  const QList<test::ApiStandin::Json> held = standin.customersWithPhone(kPharmacy, phone);
  ASSERT_EQ(held.size(), 1) << "one customer for the phone on the server";
  EXPECT_EQ(rig.cart().customerId, QString::fromStdString(held[0].value("id", ""))) << noticeText().toStdString();
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'customer.create'")), 0);

  const QString other = QStringLiteral("01799000456");
  create(QStringLiteral("Karim Uddin"), other);
  if (HasFatalFailure()) return;
  ASSERT_EQ(standin.customersWithPhone(kPharmacy, other).size(), 1);
  EXPECT_EQ(standin.customersWithPhone(kPharmacy, phone).size(), 1);
  EXPECT_EQ(rig.cart().customerId, QString::fromStdString(standin.customersWithPhone(kPharmacy, other)[0].value("id", "")));
}

// The cash given on the real payment sheet's cash row.
class RoadFaultsCash : public RoadFaults {
 protected:
  // Opens the sheet for one scanned line; the name of its cash row's "cash given" field.
  QString openSheet() {
    scan(kNapa);
    EXPECT_TRUE(rig.waitFor([&] { return rig.cart().lineCount() == 1; }));
    rig.find<QAbstractButton>("pos-pay-button")->click();
    EXPECT_TRUE(rig.waitFor([&] { return rig.find<QWidget>("pos-payment-confirm") != nullptr; }));
    QWidget *row = rig.find<QWidget>("pos-tender-row-0");
    if (!row) return {};
    for (QLineEdit *field : row->findChildren<QLineEdit *>()) {
      if (field->objectName().startsWith(QLatin1String("tender-tendered-"))) return field->objectName();
    }
    return {};
  }
  void type(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    RoadAppRig::settle(100);
  }
  // The messages the row shows now.
  QStringList rowMessages() {
    QStringList shown;
    if (QWidget *row = rig.find<QWidget>("pos-tender-row-0")) {
      for (QLabel *label : row->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty()) shown.append(label->text());
      }
    }
    return shown;
  }
};

TEST_F(RoadFaultsCash, ANegativeOrHugeCashAmountIsRefusedAndNothingIsStored) {
  const QString given = openSheet();
  ASSERT_FALSE(given.isEmpty());
  auto *field = rig.find<QLineEdit>(given);
  ASSERT_NE(field, nullptr);
  auto *confirm = rig.find<QAbstractButton>("pos-payment-confirm");
  ASSERT_NE(confirm, nullptr);

  // A minus sign is not a digit of the cash given: the field keeps only the digits.
  type(field, QStringLiteral("-500"));
  EXPECT_FALSE(field->text().startsWith(QLatin1Char('-'))) << field->text().toStdString();

  // Above what any amount may be: the row says so and the sale cannot be confirmed.
  type(field, QStringLiteral("999999999999"));
  ASSERT_EQ(field->text(), QStringLiteral("999999999999"));
  MoneyTakaOptions options;
  const std::optional<QString> message = validateMoneyTaka(field->text(), options).error;
  ASSERT_TRUE(message);
  EXPECT_TRUE(rowMessages().contains(*message)) << rowMessages().join(QLatin1String(" | ")).toStdString();
  if (confirm->isEnabled()) confirm->click();
  EXPECT_FALSE(rig.waitFor([&] { return rig.find<QWidget>("pos-payment-confirm") == nullptr || stored() > 0 || rig.cart().lineCount() != 1; }, 300))
      << "an amount above the limit was confirmed";
  EXPECT_NE(rig.find<QWidget>("pos-payment-confirm"), nullptr) << "the sheet stays open";
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(rig.cart().lineCount(), 1);

  // Escape leaves the sheet; the till is as it was.
  QTest::keyClick(field, Qt::Key_Escape);
  ASSERT_TRUE(rig.waitFor([&] { return rig.find<QWidget>("pos-payment-confirm") == nullptr; }));
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(rig.cart().lineCount(), 1);
}

}  // namespace
}  // namespace tavro::road_faults_test
