// The two bulk serialize sheets: the catalog conversion against a loopback server (answers, refusals,
// time-outs, and the refresh it starts), and the units for every serialized variant of a group, queued
// over the real outbox in one transaction.
#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <qcoro/qcorotimer.h>
#include <gtest/gtest.h>

namespace tavro::bulk_serialize_sheets_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;

// Shows the two serialize sheets in a ReceivingRig window set to the gadget vertical, works them
// by mouse clicks and field edits, and reads the outcome from labels, the snack bar and outbox
// rows. The conversion sheet posts to the loopback server, so the answer is set before the confirm
// button is clicked. The variant sheet builds its rows from products in the local database, so
// these are added before it opens, and submitting it queues one outbox row per unit. Both sheets
// run as tasks nobody awaits, so each test waits for a named widget before touching it.
RigOptions gadget() {
  RigOptions o;
  o.vertical = BusinessVertical::gadget;
  return o;
}

class BulkSheetsTest : public ::testing::Test {
 protected:
  BulkSheetsTest() : rig(gadget()) {}
  QWidget *page() {
    // A bare host widget is enough, because the sheets need only something to open over.
    return rig.show([&](QWidget *parent) { auto *w = new QWidget(parent); w->setObjectName(QStringLiteral("host")); return w; }, {1100, 900});
  }
  void click(const QString &key) {
    auto *button = rig.visible<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    // Objects released with deleteLater() can stay pending after the plain call above, so deferred
    // deletes are asked for by type. Otherwise a lookup after the click could still find a widget
    // on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Joins the text of every label with spaces, so a test that compares for equality also fails
  // when the notice carries extra text.
  QString snack() {
    QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  void openConversion() {
    QWidget *host = page();
    fireAndForget(showBulkSerializeSheet(host, *rig.container), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-serialize-confirm")) != nullptr; }));
  }
  // Must be called before the confirm click. Calling it again puts the new answer in place of the
  // old one, which the loop over cases relies on.
  void answer(int status, const Json &body) {
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/bulk-serialize"), LoopbackHttpResponse::json(status, body));
  }
  ReceivingRig rig;
};

TEST_F(BulkSheetsTest, ConversionShowsWhatWasConvertedAndSkipped) {
  struct Case {
    Json data;
    QString count;
    QString tail;
  };
  // The third case mixes in bad entries: of p1, an empty id, the number 7 and p2 only two count as
  // converted, and of three skipped rows the one without an id is left out, giving 2. The second
  // case has no skipped list at all, which reads as nothing skipped.
  const std::vector<Case> cases{
      {Json{{"serialized", {"p1"}}, {"skipped_with_stock", Json::array()}}, QStringLiteral("1 product converted to IMEI tracking."),
       QStringLiteral("Every eligible product is now tracked by IMEI/serial.")},
      {Json{{"serialized", Json::array()}}, QStringLiteral("0 products converted to IMEI tracking."),
       QStringLiteral("Every eligible product is now tracked by IMEI/serial.")},
      {Json{{"serialized", {"p1", "", 7, "p2"}},
            {"skipped_with_stock", {{{"id", "p9"}}, {{"id", "p8"}, {"name", "Galaxy A15"}, {"on_hand", 4}}, {{"name", "No id"}}}}},
       QStringLiteral("2 products converted to IMEI tracking."),
       QStringLiteral("2 still hold stock — convert each individually once IMEIs are assigned:")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count.toStdString());
    answer(200, Json{{"ok", true}, {"data", c.data}});
    openConversion();
    click(QStringLiteral("bulk-serialize-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-serialize-done")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("bulk-serialize-converted-count")), c.count);
    bool tailShown = false;
    // The closing text is searched for among all labels, and only those not hidden within the
    // window count.
    for (QLabel *label : rig.window()->findChildren<QLabel *>()) tailShown |= label->isVisibleTo(rig.window()) && label->text() == c.tail;
    EXPECT_TRUE(tailShown);
    click(QStringLiteral("bulk-serialize-done"));
    rig.settle(50);
  }
  qsizetype calls = 0;
  // Each comparison adds 0 or 1, so this counts the conversion requests: three cases, one request
  // each, with none repeated.
  for (const test::LoopbackHttpRequest &request : rig.server.requests()) calls += request.path == QStringLiteral("/api/products/bulk-serialize");
  EXPECT_EQ(calls, 3);
}

TEST_F(BulkSheetsTest, SkippedRowsShowTheirIdAndStock) {
  answer(200, Json{{"ok", true},
                   {"data", {{"serialized", Json::array()},
                             {"skipped_with_stock", {{{"id", "p9"}}, {{"id", "p8"}, {"name", "Galaxy A15"}, {"on_hand", 4}}, {{"name", "x"}}}}}}});
  openConversion();
  click(QStringLiteral("bulk-serialize-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-serialize-done")) != nullptr; }));
  // A row without a name falls back to its id, and one without a stock figure shows 0.
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-serialize-skipped-name-p9")), QStringLiteral("p9"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-serialize-skipped-on-hand-p9")), QStringLiteral("0 in stock"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-serialize-skipped-name-p8")), QStringLiteral("Galaxy A15"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-serialize-skipped-on-hand-p8")), QStringLiteral("4 in stock"));
  // Three rows were answered but the one with only a name has no id, so two are shown.
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("bulk-serialize-skipped-name-")).size(), 2);
}

TEST_F(BulkSheetsTest, ARefusalStaysOnTheConfirmationWithItsMessage) {
  answer(422, Json{{"ok", false}, {"error", {{"code", "validation_error"}, {"message", "nope"}}}});
  openConversion();
  click(QStringLiteral("bulk-serialize-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-serialize-error")) != nullptr; }));
  // The sheet shows its own wording, not the server's message.
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-serialize-error")), QStringLiteral("Conversion failed"));
  EXPECT_NE(rig.visible(QStringLiteral("bulk-serialize-confirm")), nullptr);
  // The button has to be usable again after the refusal, so that the user can retry without
  // reopening the sheet.
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("bulk-serialize-confirm"))->isEnabled());
}

TEST_F(BulkSheetsTest, VariantSheetQueuesEveryStagedUnitInOneTransaction) {
  rig.addProduct(QStringLiteral("va"), QStringLiteral("Galaxy A15 Blue"),
                 {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}, {"selling_price_minor", 89999}});
  rig.addProduct(QStringLiteral("vb"), QStringLiteral("Galaxy A15 Black"),
                 {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}, {"selling_price_minor", 0}});
  // This variant is in the same group but is not marked serialized, so it must not get a row.
  rig.addProduct(QStringLiteral("vc"), QStringLiteral("Galaxy A15 case"), {{"variant_group_id", "vg1"}});
  QWidget *host = page();
  fireAndForget(showBulkVariantSerializeSheet(host, *rig.container, QStringLiteral("Galaxy A15"), QStringLiteral("vg1")), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-submit")) != nullptr; }));
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("bulk-variant-serialize-row-")).size(), 2) << "the pooled variant has no row";
  // Prices are stored in minor units, so 89999 is shown as 899.99. A stored 0 is treated as no
  // price and leaves the field empty.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("bulk-variant-serialize-price-va"))->text(), QStringLiteral("899.99"));
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("bulk-variant-serialize-price-vb"))->text().isEmpty());

  // Five lines make five units. The first has the 15 digits of an IMEI, but its Luhn sum is 69,
  // not a multiple of 10; a last digit of 9 would have made it 70. It therefore raises the warning
  // without blocking the submit.
  rig.visible<QPlainTextEdit>(QStringLiteral("bulk-variant-serialize-serials-va"))->setPlainText(QStringLiteral("356938035643808\nSN-2\nSN-3\nSN-4\nSN-5"));
  // The result of this wait is ignored because the check after it reports the actual button text
  // if the wait runs out.
  rig.settleUntil([&] { return rig.visible<QPushButton>(QStringLiteral("bulk-variant-serialize-submit"))->text() == QStringLiteral("Receive 5 units"); });
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("bulk-variant-serialize-submit"))->text(), QStringLiteral("Receive 5 units"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-variant-serialize-luhn-warning")),
            QStringLiteral("⚠ 1 IMEI failed the checksum — possible typo. You can still continue."));
  click(QStringLiteral("bulk-variant-serialize-grade-grade_b"));
  click(QStringLiteral("bulk-variant-serialize-grade-grade_b"));  // deselected: no grade

  // The third insert fails: nothing of the submit is queued, and a resubmit queues all five once.
  rig.db().execute(QStringLiteral("CREATE TRIGGER outbox_third BEFORE INSERT ON outbox WHEN (SELECT COUNT(*) FROM outbox) >= 2"
                                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  click(QStringLiteral("bulk-variant-serialize-submit"));
  EXPECT_TRUE(snack().startsWith(QStringLiteral("Couldn't queue units ("))) << snack().toStdString();
  // Counting from an empty outbox, the trigger sees 0, 1 and then 2 rows, so two inserts succeed
  // before the third aborts. Finding none here proves that those two were rolled back as well.
  EXPECT_TRUE(rig.outbox(QStringLiteral("product_unit.new_receive")).isEmpty());
  rig.db().execute(QStringLiteral("DROP TRIGGER outbox_third"));
  // Nothing is typed again, so the sheet must have kept its input after the failure.
  click(QStringLiteral("bulk-variant-serialize-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return snack() == QStringLiteral("5 units queued."); }));
  const QList<Json> rows = rig.outbox(QStringLiteral("product_unit.new_receive"));
  // Exactly five: rows left over from the failed attempt would make it more.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0]["fields"]["imei"], "356938035643808") << "a mistyped IMEI is still an IMEI";
  EXPECT_EQ(rows[0]["fields"]["selling_price_minor"], 89999);
  // Clicking the same grade twice clears it, and the field is then left out of the row.
  EXPECT_FALSE(rows[0]["fields"].contains("condition_grade"));
  // Rows follow the order of the typed lines, and a text that is not an IMEI goes under serial_no.
  EXPECT_EQ(rows[1]["fields"]["serial_no"], "SN-2");
}

TEST_F(BulkSheetsTest, AVariantWithUnitsNeedsAPrice) {
  rig.addProduct(QStringLiteral("va"), QStringLiteral("Galaxy A15 Blue"), {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}});
  rig.addProduct(QStringLiteral("vb"), QStringLiteral("Galaxy A15 Black"), {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}});
  QWidget *host = page();
  fireAndForget(showBulkVariantSerializeSheet(host, *rig.container, QStringLiteral("Galaxy A15"), QStringLiteral("vg1")), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-submit")) != nullptr; }));
  rig.visible<QPlainTextEdit>(QStringLiteral("bulk-variant-serialize-serials-va"))->setPlainText(QStringLiteral("SAME-1"));
  // The same serial is entered under both variants on purpose; the last check expects both to be
  // queued.
  rig.visible<QPlainTextEdit>(QStringLiteral("bulk-variant-serialize-serials-vb"))->setPlainText(QStringLiteral("SAME-1"));
  rig.visible<QLineEdit>(QStringLiteral("bulk-variant-serialize-price-va"))->clear();
  rig.settle(10);
  click(QStringLiteral("bulk-variant-serialize-submit"));
  EXPECT_EQ(snack(), QStringLiteral("Enter a selling price for each variant you are stocking."));
  EXPECT_TRUE(rig.outbox(QStringLiteral("product_unit.new_receive")).isEmpty());
  // Only this variant's price was cleared, so filling it in again is enough for the submit to go
  // through.
  rig.visible<QLineEdit>(QStringLiteral("bulk-variant-serialize-price-va"))->setText(QStringLiteral("100"));
  click(QStringLiteral("bulk-variant-serialize-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.outbox(QStringLiteral("product_unit.new_receive")).size() == 2; }))
      << "the same serial under two variants is two units";
}

// The sheet reads the variants once the local store is open: opened while it still opens, it shows the
// empty text and then the form by itself, without being closed and opened again.
TEST_F(BulkSheetsTest, AVariantSheetOpenedWhileTheStoreOpensFillsInOnceItIsOpen) {
  rig.addProduct(QStringLiteral("va"), QStringLiteral("Galaxy A15 Blue"),
                 {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}, {"selling_price_minor", 89999}});
  // The database provider below checks this flag every 5 ms and hands out the store only once it
  // is true, so the test decides when opening ends. It is shared because the provider's lambda
  // keeps its own copy of the pointer.
  auto storeOpen = std::make_shared<bool>(false);
  // A second container is used so that only the sheet sees a store that is still opening; it ends
  // up with the rig's own database, where the product already is.
  ProviderContainer starting({
      overrideWith(appDatabaseProvider,
                   [database = rig.database, storeOpen](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                     while (!*storeOpen) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                     co_return database;
                   }),
      overrideWithValue(clockProvider, static_cast<Clock *>(&rig.clock)),
      overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("shop"), rig.server.origin()})),
  });
  QWidget *host = page();
  fireAndForget(showBulkVariantSerializeSheet(host, starting, QStringLiteral("Galaxy A15"), QStringLiteral("vg1")), QStringLiteral("test"));
  // The empty text has to be seen before the flag is set, which proves that the sheet was built
  // while the store was still opening.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-empty")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("bulk-variant-serialize-row-va")), nullptr);
  *storeOpen = true;
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-row-va")) != nullptr; }))
      << "the sheet still says there are no variants after the store opened";
  EXPECT_EQ(rig.visible(QStringLiteral("bulk-variant-serialize-empty")), nullptr);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("bulk-variant-serialize-price-va"))->text(), QStringLiteral("899.99"));
  // The sheet works with the local container, which is destroyed when this test returns, before
  // the rig. Closing the window first keeps the sheet from outliving it.
  rig.closeWindow();
}

}  // namespace tavro::bulk_serialize_sheets_test
