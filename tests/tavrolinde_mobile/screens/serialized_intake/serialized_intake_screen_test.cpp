// The serialized stock-in over a real database file: lines typed, pasted and scanned (pushed on the scan
// stream, or typed by a wedge scanner into the serials field), the preset model, the last-cost prefill,
// and one submit writing every unit's outbox row in one transaction or none.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <gtest/gtest.h>

namespace tavro::serialized_intake_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;

// The tests work the form through its widgets and judge it by what it leaves behind: outbox rows,
// the snack bar, the save bar's props and the router's location. A test seeds products and units,
// calls open, which sets the route, builds the screen and waits for it, then fills in fields and
// clicks submit. The helpers look widgets up by key at each call, because the form remakes some of
// them when the model changes, and a kept pointer could dangle. Prefills, searches and navigation
// finish on the event loop, so settleUntil comes before checks that depend on them.
RigOptions gadgetOptions(BusinessVertical vertical = BusinessVertical::gadget) {
  RigOptions o;
  o.vertical = vertical;
  return o;
}

// Holds one rig for a test, and gtest makes a new fixture object for each test, so nothing is left
// over between them. The rig needs its vertical when it is constructed, which is why a subclass
// passes another one up through the protected constructor instead of changing it afterwards.
class SerializedIntakeScreenTest : public ::testing::Test {
 protected:
  SerializedIntakeScreenTest() : rig(gadgetOptions()) {}
  explicit SerializedIntakeScreenTest(BusinessVertical vertical) : rig(gadgetOptions(vertical)) {}

  // Sets the route, shows a new screen and returns it once it is ready for input. The screen is
  // built here directly; the router is there so that the form can leave after a submit. It may be
  // called again in the same test to show another screen over the same database, as
  // PresetModelsAndTheLastCostPrefill does.
  SerializedIntakeScreen *open(const QString &modelId = QString(), const QString &modelName = QString(), bool withPageBelow = false,
                               QSize size = {1200, 900}) {
    if (withPageBelow) {
      // go followed by push leaves the product page under the form, and a successful submit then
      // returns to it. With go alone the form is the first page, and a successful submit leads to
      // /home/inventory.
      rig.router->go(QStringLiteral("/home/inventory/products/p1"));
      rig.router->push(QStringLiteral("/home/inventory/serialized-intake"));
    } else {
      rig.router->go(QStringLiteral("/home/inventory/serialized-intake"));
    }
    auto *screen = rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), modelId, modelName, parent); },
                            size);
    // The screen listens to the scanner once its form is up; a shop that is not a gadget shop gets a notice instead.
    rig.settleUntil([&] {
      return rig.container->read(posHardwareProvider)->scanStream().hasListeners() ||
             rig.visible(QStringLiteral("serialized-intake-not-gadget")) != nullptr;
    });
    return screen;
  }
  // The serialized mode is what makes a product eligible for this form's model picker. The price
  // is in minor units, so the default 9000 is 90.00.
  void addModel(const QString &id, const QString &name, qint64 priceMinor = 9000) {
    rig.addProduct(id, name, {{"inventory_mode", "serialized"}, {"selling_price_minor", priceMinor}});
  }
  // Puts a unit straight into the database as if it had been received earlier. receivedAt is bound
  // twice, for received_at and updated_at, so a unit's two times agree.
  void addUnit(const QString &id, const QString &productId, const QString &serial, qint64 cost, const QString &receivedAt) {
    rig.db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, serial_no, cost_minor, received_at,"
                                    " updated_at) VALUES ('shop', ?, ?, 'in_stock', ?, ?, ?, ?)"),
                     id, productId, serial, cost, receivedAt, receivedAt);
  }
  QPlainTextEdit *serials() { return rig.visible<QPlainTextEdit>(QStringLiteral("serialized-intake-serials")); }
  // Replaces the whole list at once, without key events, so it stands for pasted text and does not
  // exercise the wedge scanner path. The short settle lets the form count the lines again before
  // the caller checks them.
  void setSerials(const QString &text) {
    serials()->setPlainText(text);
    rig.settle(10);
  }
  QLineEdit *field(const QString &key) { return rig.visible<QLineEdit>(key); }
  // Sends real key events, because QLineEdit emits textEdited for typing but not for setText, and
  // a form can tell the two apart that way. Selecting everything and pressing Backspace first
  // removes a prefilled value. A missing field fails the assertion and returns from this helper
  // alone; the calling test runs on.
  void typeInto(const QString &key, const QString &text) {
    QLineEdit *edit = field(key);
    ASSERT_NE(edit, nullptr) << key.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  void click(const QString &key) {
    auto *button = rig.visible<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    // Delivers what the click posted, then the pending deletions by name, since a plain call need
    // not carry out deferred deletes. Otherwise a widget the click replaced could still be found
    // by its key.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The bar has no meta-object of its own, so findChild cannot tell it from other widgets.
  AppSaveBar *saveBar() {
    // dynamic_cast goes by the C++ type and needs no meta-object. The result is null when the
    // window has no bar.
    for (QWidget *widget : rig.window()->findChildren<QWidget *>()) {
      if (auto *bar = dynamic_cast<AppSaveBar *>(widget)) return bar;
    }
    return nullptr;
  }
  // Joins the texts of all labels in the current notice with spaces, so comparing for equality
  // also shows that the notice has no further label text. An empty string means that no notice is
  // up.
  QString snack() {
    QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  // The tests index this list by line: row 0 is expected to be the first serial entered.
  QList<Json> rows() { return rig.outbox(QStringLiteral("product_unit.new_receive")); }

  ReceivingRig rig;
};

TEST_F(SerializedIntakeScreenTest, TypedAndScannedLinesQueueOneRowPerUnitInOneGo) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"), 50000);
  // The branch is bound before the form opens; it comes back as branch_id in the queued fields.
  rig.bindBranch(QStringLiteral("br_main"));
  open(QStringLiteral("p1"), QString(), true);
  // Waits for the price of 50000 minor units to arrive as 500.00, which shows that the model has
  // loaded. From here the missing serials are what blocks the save.
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-sell-price"))->text() == QStringLiteral("500.00"); }));
  EXPECT_EQ(saveBar()->props().blockReason, QStringLiteral("Enter at least one serial or IMEI."));

  // The second line is the first with spaces around it. Lines are compared after trimming, so
  // three lines make two units.
  setSerials(QStringLiteral("356938035643809\n 356938035643809 \nSN-1"));
  EXPECT_EQ(saveBar()->props().label, QStringLiteral("Queue 2 units"));
  EXPECT_EQ(rig.textOf(QStringLiteral("serialized-intake-count")), QStringLiteral("2 unit(s) ready"));
  EXPECT_FALSE(saveBar()->props().blockReason.has_value());

  // Pushes a code the way the scanner hardware would, past the text field. SN-1 is already listed,
  // so the form answers with a notice and must not tidy or extend the text, stray spaces included.
  rig.container->read(posHardwareProvider)->scanStream().add(QStringLiteral("SN-1"));
  ASSERT_TRUE(rig.settleUntil([&] { return snack() == QStringLiteral("SN-1 is already in the list"); }));
  EXPECT_EQ(serials()->toPlainText(), QStringLiteral("356938035643809\n 356938035643809 \nSN-1")) << "the list is unchanged";

  // Neither entry stops the submit: a cost that is not a number and a warranty of 0 are both left
  // out of the row.
  typeInto(QStringLiteral("serialized-intake-cost"), QStringLiteral("abc"));
  typeInto(QStringLiteral("serialized-intake-warranty"), QStringLiteral("0"));
  click(QStringLiteral("serialized-intake-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return snack() == QStringLiteral("2 unit(s) queued — they sync when online."); }));
  const QList<Json> queued = rows();
  ASSERT_EQ(queued.size(), 2);
  const Json &first = queued[0];
  // Collects the keys in the order they are stored, so the comparison pins the exact set as well
  // as the order, and an extra field would fail it.
  std::vector<std::string> keys;
  for (auto it = first["fields"].begin(); it != first["fields"].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"model_id", "imei", "selling_price_minor", "condition_grade", "branch_id"}))
      << "no cost for letters, no warranty for 0";
  EXPECT_EQ(first["fields"]["imei"], "356938035643809");
  EXPECT_EQ(first["fields"]["selling_price_minor"], 50000);
  EXPECT_EQ(first["fields"]["condition_grade"], "brand_new");
  // The line with letters goes out as serial_no and the fifteen-digit number as imei; a row
  // carries one or the other.
  EXPECT_EQ(queued[1]["fields"]["serial_no"], "SN-1");
  EXPECT_FALSE(queued[1]["fields"].contains("imei"));
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(DISTINCT created_at) FROM outbox")), 1) << "written together";
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/products/p1"); })) << "back to the page below";
}

TEST_F(SerializedIntakeScreenTest, TenLinesGetTenIdsAndAFailedInsertQueuesNothing) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  open(QStringLiteral("p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return !field(QStringLiteral("serialized-intake-sell-price"))->text().isEmpty(); }));
  QStringList lines;
  for (int n = 0; n < 10; ++n) lines.append(QStringLiteral("SN-%1").arg(n));
  setSerials(lines.join(QLatin1Char('\n')));
  // A price of 0 is a real value and is sent as 0, unlike a warranty of 0, which is dropped.
  typeInto(QStringLiteral("serialized-intake-sell-price"), QStringLiteral("0"));
  typeInto(QStringLiteral("serialized-intake-warranty"), QStringLiteral("365"));
  click(QStringLiteral("serialized-intake-grade-brand_new"));  // deselects the grade

  // The fifth insert fails: the transaction is rolled back and the form is kept.
  rig.db().execute(QStringLiteral("CREATE TRIGGER outbox_fifth BEFORE INSERT ON outbox WHEN (SELECT COUNT(*) FROM outbox) >= 4"
                                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  // The trigger lets four inserts through, while the count is 0 to 3, and aborts the fifth, when
  // it is 4. In SQLite, ABORT undoes the failing statement but not the earlier ones in the
  // transaction, so the empty outbox below depends on the form rolling the whole transaction back.
  click(QStringLiteral("serialized-intake-submit"));
  EXPECT_TRUE(snack().startsWith(QStringLiteral("Workspace not ready — try again. ("))) << snack().toStdString();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(serials()->toPlainText(), lines.join(QLatin1Char('\n')));
  EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/serialized-intake"));

  rig.db().execute(QStringLiteral("DROP TRIGGER outbox_fifth"));
  // The same form is submitted again without retyping, so this also shows that the failure left it
  // usable with all ten lines.
  click(QStringLiteral("serialized-intake-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return snack().startsWith(QStringLiteral("10 unit(s) queued")); }));
  const QList<Json> queued = rows();
  ASSERT_EQ(queued.size(), 10);
  QSet<QString> ids;
  // The anchors \A and \z match the very start and end, so nothing may surround the id: un_ and
  // exactly 32 lowercase hex digits.
  static const QRegularExpression shape(QStringLiteral("\\Apun_[0-9a-f]{32}\\z"));
  for (const Json &row : queued) {
    const QString id = QString::fromStdString(row["product_unit_id"].get<std::string>());
    EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
    ids.insert(id);
    EXPECT_EQ(row["fields"]["selling_price_minor"], 0);
    EXPECT_EQ(row["fields"]["warranty_days"], 365);
    EXPECT_FALSE(row["fields"].contains("condition_grade"));
  }
  // A set drops repeats, so a size of 10 means that no two units share an id. The local ids of the
  // outbox rows are counted separately below.
  EXPECT_EQ(ids.size(), 10);
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(DISTINCT local_id) FROM outbox")), 10);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory"); })) << "first page: to the inventory";
}

TEST_F(SerializedIntakeScreenTest, AWedgeBurstIntoTheSerialsFieldBecomesOneLine) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  open(QStringLiteral("p1"));
  setSerials(QStringLiteral("SN-A"));
  serials()->setFocus();
  // setPlainText leaves the cursor at the start of the text; without this move the first code
  // would be typed in front of SN-A.
  QTextCursor cursor = serials()->textCursor();
  cursor.movePosition(QTextCursor::End);
  serials()->setTextCursor(cursor);
  for (const QString &code : {QStringLiteral("SNB77"), QStringLiteral("356938035643809")}) {
    // The rig's clock moves 400 ms before each code and stands still while its keys arrive, so the
    // two codes are separate bursts.
    rig.clock.advance(std::chrono::milliseconds(400));
    QTest::keyClicks(serials(), code);
    QTest::keyClick(serials(), Qt::Key_Return);
    rig.settle(30);
  }
  // SN-A had no newline after it, so the first code has to be put on a line of its own rather than
  // joined to it as SN-ASNB77. Return ends each scanned line, and the empty line left at the end
  // is not counted: the label says 3 units.
  EXPECT_EQ(serials()->toPlainText(), QStringLiteral("SN-A\nSNB77\n356938035643809\n"));
  EXPECT_EQ(saveBar()->props().label, QStringLiteral("Queue 3 units"));
  EXPECT_TRUE(snack().isEmpty()) << "a scan is never refused as its own echo: " << snack().toStdString();
}

TEST_F(SerializedIntakeScreenTest, PresetModelsAndTheLastCostPrefill) {
  // Not in the catalog but named: a placeholder with that id, price blank.
  open(QStringLiteral("p_new"), QStringLiteral("  Pixel 9  "));
  // The model is resolved after the form appears. The wait ends when the save is no longer blocked
  // for want of a model; it may still be blocked for want of serials.
  ASSERT_TRUE(rig.settleUntil([&] { return !saveBar()->props().blockReason ||
                                           *saveBar()->props().blockReason != QStringLiteral("Pick a serialized model first."); }));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"))->text(), QStringLiteral("Pixel 9"));
  EXPECT_TRUE(field(QStringLiteral("serialized-intake-sell-price"))->text().isEmpty());
  setSerials(QStringLiteral("SN-9"));
  typeInto(QStringLiteral("serialized-intake-sell-price"), QStringLiteral("100"));
  click(QStringLiteral("serialized-intake-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rows().size() == 1; }));
  // The placeholder's id is sent as given, although no product with that id is in the database.
  EXPECT_EQ(rows()[0]["fields"]["model_id"], "p_new");

  // Not found and no name: nothing chosen.
  open(QStringLiteral("p_gone"));
  // The bar is checked for null first, because this wait runs while the previous screen is being
  // replaced.
  rig.settleUntil([&] { return saveBar() && saveBar()->props().blockReason == QStringLiteral("Pick a serialized model first."); });
  EXPECT_EQ(saveBar()->props().blockReason, QStringLiteral("Pick a serialized model first."));

  // The last cost of the model prefills the cost and shows the hint until the cost is typed in.
  addModel(QStringLiteral("p2"), QStringLiteral("Redmi mobile 13"));
  // The two units differ in cost and date so that the choice between them shows: the March unit
  // gives 41250, shown as 412.50, where the January one would give 300.00.
  addUnit(QStringLiteral("u1"), QStringLiteral("p2"), QStringLiteral("OLD-1"), 30000, QStringLiteral("2026-01-01T00:00:00.000Z"));
  addUnit(QStringLiteral("u2"), QStringLiteral("p2"), QStringLiteral("OLD-2"), 41250, QStringLiteral("2026-03-01T00:00:00.000Z"));
  open(QStringLiteral("p2"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-cost"))->text() == QStringLiteral("412.50"); }));
  EXPECT_NE(rig.visible(QStringLiteral("serialized-intake-cost-hint")), nullptr);
  // The typed amount equals the prefilled one, so the hint must go because of the typing and not
  // because the value changed.
  typeInto(QStringLiteral("serialized-intake-cost"), QStringLiteral("412.5"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("serialized-intake-cost-hint")) == nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-cost-hint")), nullptr) << "typing hides the hint for good";
}

TEST_F(SerializedIntakeScreenTest, PickingAModelKeepsPricesAndClearsUnitFields) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  addModel(QStringLiteral("p2"), QStringLiteral("Vivo mobile Y22"));
  // This name also matches the search for Vivo, so its absence from the options comes from its
  // inventory mode and not from its name.
  rig.addProduct(QStringLiteral("p3"), QStringLiteral("Vivo mobile charger"));
  open(QStringLiteral("p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-field-color")) != nullptr; }));
  typeInto(QStringLiteral("serialized-intake-sell-price"), QStringLiteral("123"));
  typeInto(QStringLiteral("serialized-intake-field-color"), QStringLiteral("Blue"));
  click(QStringLiteral("serialized-intake-model-field"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-model-search")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-model-none")), nullptr) << "nothing typed yet is not a search that found nothing";
  QTest::keyClicks(field(QStringLiteral("serialized-intake-model-search")), QStringLiteral("Vivo"));
  // Waiting for p2 first gives the check on p3 its meaning: the results are in, and p3 is not
  // among them.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialized-intake-model-option-p2")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-model-option-p3")), nullptr) << "pooled products are not offered";
  click(QStringLiteral("serialized-intake-model-option-p2"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"))->text() == QStringLiteral("Vivo mobile Y22"); }));
  rig.settleUntil([&] {
    // The unit fields are made again for the new model.
    auto *price = field(QStringLiteral("serialized-intake-sell-price"));
    // Both fields are looked up again at each pass and checked for null, since one may be missing
    // while the form is being remade. The price must stay at the typed 123; p2's own price would
    // read 90.00.
    auto *color = field(QStringLiteral("serialized-intake-field-color"));
    return price && price->text() == QStringLiteral("123") && color && color->text().isEmpty();
  });
  EXPECT_EQ(field(QStringLiteral("serialized-intake-sell-price"))->text(), QStringLiteral("123"));
  EXPECT_TRUE(field(QStringLiteral("serialized-intake-field-color"))->text().isEmpty());
}

TEST_F(SerializedIntakeScreenTest, HiddenExtraFieldsAreNotSentAndTheQueuePaneCounts) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  open(QStringLiteral("p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-field-color")) != nullptr; }));
  click(QStringLiteral("serialized-intake-more-fields"));
  ASSERT_NE(field(QStringLiteral("serialized-intake-field-battery_health_pct")), nullptr);
  // The value is typed while the extra fields are open, then they are closed again. It must not
  // reach the rows, while the colour, which stays in view, must.
  typeInto(QStringLiteral("serialized-intake-field-battery_health_pct"), QStringLiteral("90"));
  typeInto(QStringLiteral("serialized-intake-field-color"), QStringLiteral("Blue"));
  click(QStringLiteral("serialized-intake-more-fields"));  // "Fewer fields"
  setSerials(QStringLiteral("356938035643809\n356938035643809\nSN-2"));
  // Three lines give two distinct units and one repeat. Both numbers have a correct check digit,
  // so the check-imei chip is missing altogether instead of showing 0.
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("serialized-intake-queue-chip-valid"))->text(), QStringLiteral("Valid 2"));
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("serialized-intake-queue-chip-duplicate"))->text(), QStringLiteral("Duplicate 1"));
  EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-queue-chip-check-imei")), nullptr);
  click(QStringLiteral("serialized-intake-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rows().size() == 2; }));
  EXPECT_EQ(rows()[0]["fields"]["color"], "Blue");
  EXPECT_FALSE(rows()[0]["fields"].contains("battery_health_pct"));
}

TEST_F(SerializedIntakeScreenTest, AMistypedImeiIsCountedOnceAsCheckImeiNotAsValidAndIsStillQueued) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  open(QStringLiteral("p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-field-color")) != nullptr; }));
  // The second number is the first with its check digit changed.
  setSerials(QStringLiteral("356938035643809\n356938035643808\nSN-2"));
  // The chips split the lines without overlap: the first number and SN-2 are valid, and the
  // changed number is counted under Check IMEI alone. The ready count is their sum, 2 + 1 = 3,
  // because a wrong check digit warns but does not keep a unit back.
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("serialized-intake-queue-chip-valid"))->text(), QStringLiteral("Valid 2"));
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("serialized-intake-queue-chip-check-imei"))->text(), QStringLiteral("Check IMEI 1"));
  EXPECT_EQ(rig.textOf(QStringLiteral("serialized-intake-count")), QStringLiteral("3 unit(s) ready"));
  click(QStringLiteral("serialized-intake-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rows().size() == 3; }));
  EXPECT_EQ(rows()[1]["fields"]["imei"], "356938035643808");
}

TEST_F(SerializedIntakeScreenTest, AttributeFieldsSuggestAndTheRegionIsPickedFromItsList) {
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  open(QStringLiteral("p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("serialized-intake-field-color")) != nullptr; }));
  auto *colour = rig.visible<GadgetSuggestField>(QStringLiteral("serialized-intake-field-color-box"));
  ASSERT_NE(colour, nullptr);
  typeInto(QStringLiteral("serialized-intake-field-color"), QStringLiteral("bl"));
  // The match ignores case: the lowercase letters bring up both capitalised names.
  EXPECT_EQ(colour->shownSuggestions(), (QStringList{QStringLiteral("Black"), QStringLiteral("Blue")}));
  // One press of Down followed by Return takes Blue, the second suggestion, so Black was already
  // the current one when the list opened.
  QTest::keyClick(field(QStringLiteral("serialized-intake-field-color")), Qt::Key_Down);
  QTest::keyClick(field(QStringLiteral("serialized-intake-field-color")), Qt::Key_Return);
  EXPECT_EQ(field(QStringLiteral("serialized-intake-field-color"))->text(), QStringLiteral("Blue"));
  typeInto(QStringLiteral("serialized-intake-field-storage"), QStringLiteral("256"));
  EXPECT_EQ(rig.visible<GadgetSuggestField>(QStringLiteral("serialized-intake-field-storage-box"))->shownSuggestions(),
            (QStringList{QStringLiteral("256GB")}));

  auto *region = rig.visible<QComboBox>(QStringLiteral("serialized-intake-field-region"));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->currentText(), QStringLiteral("Not set"));
  // The count includes the Not set entry, which leaves ten regions to choose from.
  ASSERT_EQ(region->count(), 11);
  region->setFocus();
  QTest::keyClick(region, Qt::Key_Down);  // "USA"
  setSerials(QStringLiteral("SN-1"));
  click(QStringLiteral("serialized-intake-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rows().size() == 1; }));
  const Json fields = rows()[0]["fields"];
  EXPECT_EQ(fields["color"], "Blue");
  EXPECT_EQ(fields["storage"], "256") << "typed text stays as typed; a suggestion is only offered";
  // The region has no field of its own in the row; it travels inside attrs_json, which is a string
  // of JSON text and is compared as such.
  EXPECT_EQ(fields["attrs_json"], "{\"region\":\"USA\"}") << fields.dump();
}

// Runs the same fixture for a shop of another vertical. It has to be chosen here, since the rig is
// built in the base constructor.
class NotGadgetIntakeTest : public SerializedIntakeScreenTest {
 protected:
  NotGadgetIntakeTest() : SerializedIntakeScreenTest(BusinessVertical::virarozi) {}
};

TEST_F(NotGadgetIntakeTest, OnlyTheGadgetFeaturePanelShows) {
  // A model that would otherwise open the form is seeded and preset, so the missing serials field
  // comes down to the shop's vertical.
  addModel(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"));
  open(QStringLiteral("p1"));
  EXPECT_NE(rig.visible(QStringLiteral("serialized-intake-not-gadget")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-serials")), nullptr);
}

TEST_F(SerializedIntakeScreenTest, ANarrowWindowWrapsTheGradesAndCutsALongModelNameInsteadOfTheForm) {
  const QString name = QStringLiteral("স্যামসাং গ্যালাক্সি এস২৪ আল্ট্রা mobile 12GB/512GB টাইটানিয়াম ব্ল্যাক");
  addModel(QStringLiteral("p1"), name);
  open(QStringLiteral("p1"), QString(), false, {520, 1400});
  auto *field = rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"));
  // The tooltip holds the uncut name even when the text is shortened, so it tells that the model
  // has loaded at any width.
  ASSERT_TRUE(rig.settleUntil([&] { return field->toolTip() == name; }));
  rig.settle(50);
  // No part of the form asks for more than the window gives: it does not scroll sideways, so it would be cut.
  QScrollArea *scroll = nullptr;
  // Climbs from the model button through its parents to the scroll area around the form, so the
  // test needs no key for it.
  for (QWidget *up = field; up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea *>(up);
  ASSERT_NE(scroll, nullptr);
  // If the content's minimum width were larger than the viewport, its right edge would be out of
  // reach.
  EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
  // The last grade goes under the first rather than past the card's edge.
  EXPECT_GT(rig.visible(QStringLiteral("serialized-intake-grade-grade_c"))->y(), rig.visible(QStringLiteral("serialized-intake-grade-brand_new"))->y());
  // The field shows the start of the name and an ellipsis; the whole name is its tooltip.
  EXPECT_TRUE(field->text().endsWith(QChar(0x2026))) << field->text().toStdString();
  // Drops the ellipsis, a single character, and checks that what is left is the beginning of the
  // name, so the cut was made at the end and not in the middle.
  EXPECT_TRUE(name.startsWith(field->text().chopped(1)));
  // Wide, the whole name shows.
  rig.window()->resize(1400, 900);
  // The button has to work out its text again on resize from the full name, not from the shortened
  // text it was showing.
  ASSERT_TRUE(rig.settleUntil([&] { return field->text() == name; }));
}

}  // namespace tavro::serialized_intake_screen_test
