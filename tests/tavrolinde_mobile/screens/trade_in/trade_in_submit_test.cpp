// "Record buyback" on the real database file: the outbox row's payload read back by its keys, the stock unit
// and its model's row, the one transaction (a trigger failing the unit write leaves no purchase to push), one
// submission at a time, the identity media that must be queued first, and what follows a success: the draft
// gone, the photos queued and uploaded once, the ID fields emptied, the voucher and the way back.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/widgets/unit_labels.h"
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::trade_in_test {
namespace trade_in_submit_test {

using F = TradeInIntakeScreen;

// Records buybacks through the visible form and checks what reached the database, not what the
// form believes it wrote. The usual path is a fresh TradeInRig, openDatabase(), showForm(),
// fillQuick() for the five values a quick buyback needs, the test's own edits, then
// recordAndCloseVoucher() and purchaseRows(). The database must be opened first, because the
// helpers and the triggers use `rig.database` directly. Failures are made with SQLite triggers
// that refuse one table, so the form's real write path runs up to that point. The identity tests
// share a fixture that leaves a complete full KYC form ready to save.
void fillQuick(TradeInRig &rig) {
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Galaxy S21"));
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("490154203237518"));
  rig.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("45000"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("38000"));
  rig.type(QStringLiteral("tradein-pin-field"), QStringLiteral("1357"));
}

// Json is the insertion-ordered kind, so comparing this list checks the order of the keys as well
// as their presence. An empty object gives an empty list.
QStringList keysOf(const Json &object) {
  QStringList keys;
  for (auto item = object.begin(); item != object.end(); ++item) keys << QString::fromStdString(item.key());
  return keys;
}

QList<Json> purchaseRows(TradeInRig &rig) {
  QList<Json> rows;
  // Only purchases are read, oldest first; other kinds of outbox row do not disturb the counts in
  // the tests.
  for (const SqlRow &row : rig.database->connection().query(
           QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'product_unit.receive' ORDER BY id"))) {
    // Parsing into the ordered Json keeps the keys in the order of the stored text, which the
    // key-order checks depend on.
    rows.append(Json::parse(row.at(0).asText().toStdString()));
  }
  return rows;
}

// Presses "Record buyback", waits for the payout voucher and closes it.
bool recordAndCloseVoucher(TradeInRig &rig) {
  rig.click(QStringLiteral("tradein-save-button"));
  // A refused save shows a snack and no voucher, so this wait runs out and gives false. Callers
  // wrap the call in ASSERT_TRUE, since the rows they read next would be missing.
  if (!rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-dialog")) != nullptr; })) return false;
  rig.click(QStringLiteral("buyback-voucher-close"));
  return rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-dialog")) == nullptr; });
}

// Chooses an entry by its zero-based position: index 1 is the second one, "USA" in the region list
// and "brn_2" in the branch list.
void pickCombo(TradeInRig &rig, const QString &name, int index) {
  auto *combo = rig.find<QComboBox>(name);
  // A fatal assertion in a helper returns from the helper only; the calling test is marked as
  // failed but runs on.
  ASSERT_TRUE(combo) << name.toStdString();
  combo->setCurrentIndex(index);
  // Qt emits activated() for a choice made by the user and not for setCurrentIndex(), so it is
  // sent by hand for code that listens to that signal.
  emit combo->activated(index);
  rig.settle();
}

// One row of the payload table: `edit` runs on the form after fillQuick() and before the save, and
// `check` gets the parsed payload of the single purchase that results.
struct PayloadCase {
  const char *name;
  std::function<void(TradeInRig &)> edit;
  std::function<void(const Json &payload)> check;
};

// Runs once with no branch bound and once with "brn_1". The server lists two branches in both
// runs, so the first one also shows that a list to choose from is not taken as a choice.
TEST(TradeInSubmit, OnlyARealBranchIsSentAsThePurchasesBranch) {
  for (const char *bound : {"", "brn_1"}) {
    SCOPED_TRACE(bound);
    TradeInRig rig;
    rig.openDatabase();
    // The branch is bound before the form is built, so the form finds it already in place; the
    // table test further down covers a branch that arrives later.
    if (*bound) rig.bindBranch(QString::fromLatin1(bound));
    rig.showForm();
    fillQuick(rig);
    ASSERT_TRUE(recordAndCloseVoucher(rig));
    const QList<Json> rows = purchaseRows(rig);
    ASSERT_EQ(rows.size(), 1);
    const Json &fields = rows.first()["fields"];
    if (*bound) {
      // value() turns a missing key into an empty string, which fails the comparison cleanly;
      // operator[] on a const Json must not be given a key that is absent.
      EXPECT_EQ(fields.value("branch_id", ""), bound);
    } else {
      EXPECT_FALSE(fields.contains("branch_id")) << "the stand-in branch before a real one is chosen";
    }
  }
}

// The quick form's seller fields stand in the picker's manual body, which "New seller" opens.
void typeNewSeller(TradeInRig &rig, const QString &field, const QString &text) {
  // The field cannot be typed into until this press has opened the manual body, so the order of
  // the two steps matters.
  rig.click(QStringLiteral("tradein-seller-new-button"));
  rig.type(field, text);
}

// Each case starts from the same quick form and changes one aspect of it, so a check needs to look
// only at the keys its edit affects. The first case pins the full key lists, top level and fields.
TEST(TradeInSubmit, PayloadOfAQuickBuybackByKeys) {
  const PayloadCase cases[] = {
      {"no seller",
       [](TradeInRig &) {},
       [](const Json &payload) {
         EXPECT_EQ(keysOf(payload), (QStringList{"product_unit_id", "fields", "manager_pin_hash", "manager_user_id"}));
         // The PIN itself never appears among the keys: what is sent is the lower-case hex SHA-256
         // of user id, colon and PIN, here "usr_1:1357", with usr_1 being the user the rig signs
         // in.
         EXPECT_EQ(payload["manager_pin_hash"], QCryptographicHash::hash("usr_1:1357", QCryptographicHash::Sha256).toHex().toStdString());
         EXPECT_EQ(payload["manager_user_id"], "usr_1");
         const Json &fields = payload["fields"];
         // Optional values left empty are absent and not sent as null or empty text, so a new
         // field that is always written would break this list.
         EXPECT_EQ(keysOf(fields), (QStringList{"model_name", "imei", "condition_grade", "selling_price_minor", "buyback_cost_minor",
                                                "payout_minor", "payout_method"}));
         // Prices are typed in whole taka and sent in hundredths: 45000 becomes 4500000.
         EXPECT_EQ(fields["selling_price_minor"], 4500000);
         // No payout was typed, so it equals the buyback cost: 38000 gives 3800000.
         EXPECT_EQ(fields["payout_minor"], 3800000);
       }},
      {"only an e-mail",
       [](TradeInRig &rig) { typeNewSeller(rig, QStringLiteral("tradein-seller-email-field"), QStringLiteral("rahim@example.com")); },
       [](const Json &payload) { EXPECT_FALSE(payload["fields"].contains("seller_kyc")); }},
      {"a phone with colour, storage, RAM and region",
       [](TradeInRig &rig) {
         rig.type(QStringLiteral("tradein-color-field"), QStringLiteral("Black"));
         rig.type(QStringLiteral("tradein-storage-field"), QStringLiteral("256GB"));
         rig.type(QStringLiteral("tradein-ram-phone-field"), QStringLiteral("8GB"));
         pickCombo(rig, QStringLiteral("tradein-region-field"), 1);
         typeNewSeller(rig, QStringLiteral("tradein-seller-name-field"), QStringLiteral("Rahim Uddin"));
       },
       [](const Json &payload) {
         const Json &fields = payload["fields"];
         EXPECT_EQ(fields["color"], "Black");
         EXPECT_EQ(fields["storage"], "256GB");
         // attrs_json is a string that itself holds JSON, hence the second parse. Colour and
         // storage are sent twice for a phone, as fields of their own and in here, while RAM and
         // region stand only in here.
         const Json attrs = Json::parse(fields["attrs_json"].get<std::string>());
         EXPECT_EQ(keysOf(attrs), (QStringList{"color", "storage", "ram", "region"}));
         EXPECT_EQ(attrs["region"], "USA");
         // A name is enough to create the seller record even in the quick form, and consent is
         // then stated as false instead of being left out.
         EXPECT_EQ(fields["seller_kyc"], (Json{{"seller_name", "Rahim Uddin"}, {"consent_given", false}}));
       }},
      {"a laptop after switching",
       [](TradeInRig &rig) {
         // The phone values are typed before the switch on purpose: they must not leak into the
         // laptop's payload, neither as fields nor inside attrs_json.
         rig.type(QStringLiteral("tradein-color-field"), QStringLiteral("Black"));
         rig.type(QStringLiteral("tradein-storage-field"), QStringLiteral("256GB"));
         rig.click(QStringLiteral("tradein-formfactor-_FormFactor.laptop"));
         rig.type(QStringLiteral("tradein-cpu-field"), QStringLiteral("i5-1235U"));
       },
       [](const Json &payload) {
         const Json &fields = payload["fields"];
         EXPECT_FALSE(fields.contains("color"));
         EXPECT_FALSE(fields.contains("storage"));
         EXPECT_EQ(Json::parse(fields["attrs_json"].get<std::string>()), (Json{{"cpu", "i5-1235U"}}));
       }},
      {"a payout that does not read",
       [](TradeInRig &rig) {
         // The field is emptied first so that "x" is its whole text. Text that is no amount does
         // not block the save; the payout falls back to the buyback cost.
         rig.edit(QStringLiteral("tradein-payout-field"))->clear();
         rig.type(QStringLiteral("tradein-payout-field"), QStringLiteral("x"));
       },
       [](const Json &payload) { EXPECT_EQ(payload["fields"]["payout_minor"], payload["fields"]["buyback_cost_minor"]); }},
      {"bKash without a transaction ID, accessories, battery, warranty, notes",
       [](TradeInRig &rig) {
         rig.click(QStringLiteral("tradein-payout-bkash"));
         rig.type(QStringLiteral("tradein-payout-mobile-field"), QStringLiteral("01711000001"));
         rig.click(QStringLiteral("tradein-accessory-charger"));
         rig.click(QStringLiteral("tradein-accessory-box"));
         rig.type(QStringLiteral("tradein-battery-field"), QStringLiteral("87"));
         rig.type(QStringLiteral("tradein-warranty-field"), QStringLiteral("30"));
         rig.type(QStringLiteral("tradein-cosmetic-field"), QStringLiteral("  small scratch  "));
       },
       [](const Json &payload) {
         const Json &fields = payload["fields"];
         // The transaction ID was left empty, so its key is missing from the details and the
         // purchase is still recorded.
         EXPECT_EQ(fields["payout_details"], (Json{{"mobile_number", "01711000001"}}));
         // Compared as text, because this value too is a string holding JSON; a change in spacing
         // or order would show here.
         EXPECT_EQ(fields["accessories_json"], "[\"charger\",\"box\"]");
         EXPECT_EQ(fields["battery_health_pct"], 87);
         EXPECT_EQ(fields["warranty_days"], 30);
         // The spaces typed around the note are trimmed before it is sent.
         EXPECT_EQ(fields["cosmetic_notes"], "small scratch");
       }},
      {"a branch picked over the current one",
       [](TradeInRig &rig) {
         // Here the branch is bound while the form is already open, so the dropdown has to be
         // waited for before an entry is picked.
         rig.bindBranch(QStringLiteral("brn_1"));
         rig.settleUntil([&] { return rig.visible<QComboBox>(QStringLiteral("tradein-branch-dropdown")) != nullptr; });
         pickCombo(rig, QStringLiteral("tradein-branch-dropdown"), 1);
       },
       [](const Json &payload) { EXPECT_EQ(payload["fields"]["branch_id"], "brn_2"); }},
  };
  for (const PayloadCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for every case gives it an empty database, which is why exactly one purchase row
    // can be demanded below.
    TradeInRig rig;
    rig.openDatabase();
    rig.showForm();
    fillQuick(rig);
    c.edit(rig);
    ASSERT_TRUE(recordAndCloseVoucher(rig));
    const QList<Json> rows = purchaseRows(rig);
    ASSERT_EQ(rows.size(), 1);
    c.check(rows.first());
    // This concerns only the "no seller" case; for the others the second half of the condition is
    // false and the check passes whatever the payload holds.
    EXPECT_FALSE(rows.first()["fields"].contains("branch_id") && QString::fromLatin1(c.name).contains(QLatin1String("no seller")))
        << "neither a picked nor a current branch";
  }
}

TEST(TradeInSubmit, TheStockUnitAndItsModel) {
  TradeInRig rig;
  rig.openDatabase();
  rig.showForm();
  fillQuick(rig);
  rig.type(QStringLiteral("tradein-imei2-field"), QStringLiteral("356938035643809"));
  rig.type(QStringLiteral("tradein-warranty-field"), QStringLiteral("30"));
  ASSERT_TRUE(recordAndCloseVoucher(rig));
  // Taken as a copy, since the list that purchaseRows() returns is gone at the end of this
  // statement.
  const Json payload = purchaseRows(rig).first();
  const QString unitId = QString::fromStdString(payload["product_unit_id"].get<std::string>());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^pun_[0-9a-f]{32}$")).match(unitId).hasMatch()) << unitId.toStdString();
  // The inner join finds a row only if the unit and its model were both written and are linked,
  // and the workspace condition ties the unit to the rig's slug "shop".
  const auto unit = rig.database->connection().queryOne(
      QStringLiteral("SELECT u.status, u.is_used, u.imei, u.selling_price_minor, p.sku, p.name, p.id FROM product_units u"
                     " JOIN products p ON p.id = u.product_id WHERE u.id = ? AND u.workspace_id = 'shop'"),
      unitId);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->at(0).asText(), QStringLiteral("in_stock"));
  EXPECT_EQ(unit->at(1).asInt(), 1);
  EXPECT_EQ(unit->at(2).asText(), QStringLiteral("490154203237518"));
  EXPECT_EQ(unit->at(3).asInt(), 4500000);
  // The new model's SKU is built from the unit id, so two buybacks with the same model name do not
  // get the same SKU.
  EXPECT_EQ(unit->at(4).asText(), QStringLiteral("USED-") + unitId);
  EXPECT_EQ(unit->at(5).asText(), QStringLiteral("Galaxy S21"));
  EXPECT_TRUE(unit->at(6).asText().startsWith(QLatin1String("prd_")));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Unit added to stock — now sellable"));

  // What the shop paid is the unit's cost (so its resale shows a margin), with the shop's warranty and the
  // second IMEI, as the register reads them back.
  const std::optional<ProductUnit> kept = ProductUnitRepository(rig.database, QStringLiteral("shop")).findById(unitId);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->costMinor, 3800000);
  EXPECT_EQ(unitCostText(*kept, false), QStringLiteral("Tk 38,000"));
  // Selling price less cost: 4500000 - 3800000 = 700000, which is Tk 7,000.
  EXPECT_EQ(unitMarginMinor(*kept), 700000);
  EXPECT_EQ(kept->warrantyDays, 30);
  EXPECT_EQ(kept->imei2, QStringLiteral("356938035643809"));
}

TEST(TradeInSubmit, AReusedModelIsNamedByIdAndGetsNoNewRow) {
  TradeInRig rig;
  rig.openDatabase();
  // The model has to be in the table before it is searched for. It is named "Galaxy S21 used" so
  // that it differs from the "Galaxy S21" typed by fillQuick().
  rig.addProduct(QStringLiteral("p_s21"), QStringLiteral("Galaxy S21 used"), QStringLiteral("serialized"));
  auto *form = rig.showForm();
  fillQuick(rig);
  rig.click(QStringLiteral("tradein-pick-model-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-search-field")) != nullptr; }));
  rig.type(QStringLiteral("tradein-model-search-field"), QStringLiteral("galaxy"));
  rig.click(QStringLiteral("tradein-model-option-p_s21"));
  // The pick comes back through the event loop; saving before the form holds it would send the
  // typed name and create a new model.
  ASSERT_TRUE(rig.settleUntil([&] { return form->reusedModel().has_value(); }));
  // Counted after the pick and just before the save, so a product row added by the save is the
  // only thing that can change the number.
  const qint64 productsBefore = rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM products"))->at(0).asInt();
  ASSERT_TRUE(recordAndCloseVoucher(rig));
  const Json fields = purchaseRows(rig).first()["fields"];
  // A purchase names its model in one of two ways: by id for a reused one, by name for a new one,
  // never both here.
  EXPECT_EQ(fields["model_id"], "p_s21");
  EXPECT_FALSE(fields.contains("model_name"));
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM products"))->at(0).asInt(), productsBefore);
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT product_id FROM product_units"))->at(0).asText(), QStringLiteral("p_s21"));
}

// A failed unit write must not leave a purchase to be pushed (the seller would be paid twice on the retry).
TEST(TradeInSubmit, AFailedUnitWriteLeavesNothingAndTheRetryMakesANewUnit) {
  TradeInRig rig;
  rig.openDatabase();
  // RAISE(ABORT) undoes only the failing insert and leaves earlier statements of an open
  // transaction standing. Finding neither an outbox row nor a product afterwards therefore shows
  // that the whole transaction was rolled back.
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_units BEFORE INSERT ON product_units BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  auto *form = rig.showForm();
  fillQuick(rig);
  rig.click(QStringLiteral("tradein-save-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText().startsWith(QLatin1String("Save failed: ")); }));
  EXPECT_TRUE(purchaseRows(rig).isEmpty());
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM products"))->at(0).asInt(), 0) << "the new model's row went too";
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Galaxy S21")) << "the form keeps everything";
  EXPECT_TRUE(rig.saveEnabled());
  EXPECT_FALSE(rig.visible(QStringLiteral("buyback-voucher-dialog")));

  // With the cause removed, the same form is saved again without retyping anything, and exactly
  // one purchase and one unit must exist at the end.
  rig.database->connection().execute(QStringLiteral("DROP TRIGGER refuse_units"));
  ASSERT_TRUE(recordAndCloseVoucher(rig));
  ASSERT_EQ(purchaseRows(rig).size(), 1);
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM product_units"))->at(0).asInt(), 1);
}

// Full KYC: the payload's identity record, the intake id kept over a failed attempt, the queue that must
// take the media first, and a second press while they are queued.
class FullKycSubmit : public ::testing::Test {
 protected:
  // Full KYC is switched on before the fields are filled, and the two captures are handed straight
  // to the form, so no camera or file dialog is involved. The closing assertion matters: when
  // SetUp() fails fatally, GoogleTest skips the test body, so no test presses a disabled button.
  void SetUp() override {
    rig.openDatabase();
    form = rig.showForm();
    rig.click(QStringLiteral("tradein-kycmode-true"));
    fillQuick(rig);
    rig.type(QStringLiteral("tradein-kyc-seller-name-field"), QStringLiteral("Rahim Uddin"));
    rig.type(QStringLiteral("tradein-kyc-id-number-field"), QStringLiteral("1990123456789"));
    rig.type(QStringLiteral("tradein-kyc-nominee-name-field"), QStringLiteral("Nasrin Akter"));
    rig.click(QStringLiteral("tradein-kyc-nominee-consent-check"));
    rig.click(QStringLiteral("tradein-kyc-consent-check"));
    // The date picker is opened and accepted as it stands, so the birth date is whatever it
    // proposes; tests read it back from the form and assume no fixed day.
    rig.click(QStringLiteral("tradein-kyc-dob-field"));
    rig.click(QStringLiteral("tradein-kyc-dob-ok"));
    ASSERT_TRUE(test::awaitTask(form->onHandoffCapture(HandoffCapture{QStringLiteral("seller_id_front"), QByteArray("FRONT"), QStringLiteral("image/jpeg"), {}})));
    ASSERT_TRUE(test::awaitTask(form->onHandoffCapture(HandoffCapture{QStringLiteral("consent_video"), QByteArray("WEBM"), QStringLiteral("video/webm"), 20000})));
    ASSERT_TRUE(rig.saveEnabled());
  }
  TradeInRig rig;
  // A plain pointer to the page inside the rig's window; it does not own the page and is valid
  // only while the rig keeps that window open.
  TradeInIntakeScreen *form = nullptr;
};

// The line beside "Record buyback" says what keeps it disabled, step by step, and goes once it can be pressed.
TEST(FullKycSaveReason, SaysWhatIsMissingUntilTheButtonCanBePressed) {
  // Builds its own rig because FullKycSubmit starts from a completed form, where there is no
  // reason left to show.
  TradeInRig rig;
  rig.openDatabase();
  TradeInIntakeScreen *form = rig.showForm();
  // Gives empty text when the line is hidden or absent. The last check looks for the label itself,
  // because empty text alone could also come from a visible but blank line.
  const auto reason = [&] {
    QLabel *line = rig.visible<QLabel>(QStringLiteral("tradein-save-reason"));
    return line ? line->text() : QString();
  };
  EXPECT_FALSE(rig.saveEnabled());
  EXPECT_EQ(reason(), "Enter the model.");
  rig.click(QStringLiteral("tradein-kycmode-true"));
  fillQuick(rig);
  // fillQuick() has satisfied the general checks, so the first gap in the identity part is named;
  // one reason is shown at a time.
  EXPECT_EQ(reason(), "Full KYC: enter the seller's name.");
  rig.type(QStringLiteral("tradein-kyc-seller-name-field"), QStringLiteral("Rahim Uddin"));
  rig.click(QStringLiteral("tradein-kyc-dob-field"));
  rig.click(QStringLiteral("tradein-kyc-dob-ok"));
  rig.type(QStringLiteral("tradein-kyc-id-number-field"), QStringLiteral("1990123456789"));
  rig.type(QStringLiteral("tradein-kyc-nominee-name-field"), QStringLiteral("Nasrin Akter"));
  rig.click(QStringLiteral("tradein-kyc-nominee-consent-check"));
  rig.click(QStringLiteral("tradein-kyc-consent-check"));
  ASSERT_TRUE(test::awaitTask(form->onHandoffCapture(HandoffCapture{QStringLiteral("seller_id_front"), QByteArray("FRONT"), QStringLiteral("image/jpeg"), {}})));
  // All but the video is in place at this point, which makes the video the single thing still
  // holding the button back.
  EXPECT_FALSE(rig.saveEnabled());
  EXPECT_EQ(reason(), "Full KYC: record the consent video.");
  ASSERT_TRUE(test::awaitTask(form->onHandoffCapture(HandoffCapture{QStringLiteral("consent_video"), QByteArray("WEBM"), QStringLiteral("video/webm"), 20000})));
  EXPECT_TRUE(rig.saveEnabled());
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("tradein-save-reason")), nullptr);
}

TEST_F(FullKycSubmit, TheIdentityRecordInKeyOrder) {
  ASSERT_TRUE(recordAndCloseVoucher(rig));
  const Json kyc = purchaseRows(rig).first()["fields"]["seller_kyc"];
  // The exact list also proves what is absent: there is no key for the nominee's ID, since none
  // was entered.
  EXPECT_EQ(keysOf(kyc), (QStringList{"intake_id", "seller_name", "dob", "id_type", "id_number", "nominee_name", "nominee_relation",
                                      "nominee_consent_acknowledged", "consent_given", "consent_at_device", "consent_version"}));
  EXPECT_EQ(kyc["intake_id"], form->intakeId()->toStdString());
  EXPECT_EQ(kyc["consent_version"], "v1");
  // The rig's clock counts milliseconds and the payload seconds, so the division drops the
  // remainder. Exact equality works because the clock is a fake one that does not run on during
  // the test.
  EXPECT_EQ(kyc["consent_at_device"], rig.clock.nowMillis() / 1000);
  // The birth date is a calendar date: its midnight at UTC+6.
  const QDate dob = *form->sellerDob();
  // Midnight at UTC+6 is 18:00 UTC on the day before, so the value lies 21600 seconds below the
  // same date's UTC midnight. Using UTC or the machine's own zone would fail here.
  EXPECT_EQ(kyc["dob"], QDateTime(dob, QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch());
  EXPECT_FALSE(kyc.contains("nominee_id_number")) << "no nominee ID number: neither nominee ID key";
  EXPECT_TRUE(form->field(F::idNumber)->text().isEmpty()) << "the ID number is emptied after the save";
  QueuedTradeInMediaRepository media(rig.database, QStringLiteral("shop"), rig.clock);
  // The two are the ID front and the consent video from SetUp(), found by the same intake id that
  // the payload carries.
  EXPECT_EQ(media.mediaForIntake(*form->intakeId()).size(), 2);
}

TEST_F(FullKycSubmit, ARetryAfterAFailedWriteKeepsTheIntakeId) {
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_units BEFORE INSERT ON product_units BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  rig.click(QStringLiteral("tradein-save-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText().startsWith(QLatin1String("Save failed: ")); }));
  // Read after the failed attempt, as this is the id the retry has to reuse. The media are queued
  // under the intake id before the purchase is written, so a new id would separate them from the
  // purchase.
  const QString intake = *form->intakeId();
  EXPECT_TRUE(purchaseRows(rig).isEmpty());
  rig.database->connection().execute(QStringLiteral("DROP TRIGGER refuse_units"));
  ASSERT_TRUE(recordAndCloseVoucher(rig));
  const QList<Json> rows = purchaseRows(rig);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.first()["fields"]["seller_kyc"]["intake_id"], intake.toStdString());
}

TEST_F(FullKycSubmit, ADoublePressWhileTheMediaAreQueuedRecordsOnce) {
  rig.click(QStringLiteral("tradein-save-button"));
  rig.click(QStringLiteral("tradein-save-button"));  // before the queueing has come back
  // Either press may be the one that gets through; what counts is that a voucher appears and that
  // a single purchase stands behind it.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-dialog")) != nullptr; }));
  rig.click(QStringLiteral("buyback-voucher-close"));
  // Gives a second submission, had one been started, the time to write its row before the rows are
  // counted.
  rig.settle();
  EXPECT_EQ(purchaseRows(rig).size(), 1);
}

TEST_F(FullKycSubmit, MediaThatCannotBeQueuedStopBeforeAnyWrite) {
  // Only the media queue is refused; the purchase tables would accept their rows. Finding them
  // empty shows that the save stops at the queue and does not go on without the identity media.
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_media BEFORE INSERT ON queued_trade_in_media BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  rig.click(QStringLiteral("tradein-save-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText().startsWith(QLatin1String("Save failed: ")); }));
  EXPECT_TRUE(purchaseRows(rig).isEmpty());
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM product_units"))->at(0).asInt(), 0);
  EXPECT_EQ(form->field(F::idNumber)->text(), QStringLiteral("1990123456789")) << "the form keeps everything";
  // The failure must release the one-at-a-time guard as well, or the seller's details would sit in
  // a form that can no longer be saved.
  EXPECT_TRUE(rig.saveEnabled());
}

TEST(TradeInSubmit, AfterSuccessTheDraftIsGoneAndThePhotosAreQueuedAndUploadedOnce) {
  TradeInRig rig;
  rig.openDatabase();
  auto *form = rig.showForm();
  fillQuick(rig);
  // The scripted source hands over its photos from the front of this queue, and an empty queue
  // counts as a cancel, so the photo goes in before the button is pressed.
  rig.photos->queue.push_back(jpegPhoto(QStringLiteral("front.jpg")));
  rig.click(QStringLiteral("tradein-photo-gallery-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return form->photos().size() == 1; }));
  // The autosave waits on the fake timers, so without this step no draft would be written and its
  // later removal would prove nothing.
  rig.advance(TradeInIntakeScreen::kAutosaveDelayMs);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.storedDraft().has_value(); }));

  // The steps of recordAndCloseVoucher() are written out here, because the draft has to be checked
  // while the voucher is still open.
  rig.click(QStringLiteral("tradein-save-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-dialog")) != nullptr; }));
  const QString unitId = QString::fromStdString(purchaseRows(rig).first()["product_unit_id"].get<std::string>());
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.storedDraft().has_value(); }));
  // Twice the delay gives an autosave left over from the edits every chance to fire; it would
  // bring back the draft of a device already bought.
  rig.advance(TradeInIntakeScreen::kAutosaveDelayMs * 2);
  EXPECT_FALSE(rig.storedDraft().has_value()) << "nothing is saved any more";
  rig.click(QStringLiteral("buyback-voucher-close"));
  // One drain, then one upload of the queued photo; the stand-in server refuses it, so it stays queued.
  const QString uploadPath = QStringLiteral("/api/product-units/photo-upload-url");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), uploadPath) >= 1; }));
  // The wait is meant to run out: a second request within it would make settleUntil() true and
  // fail the test. The count after it then confirms the single upload.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), uploadPath) > 1; }, 200))
      << "the queued photo was uploaded twice";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), uploadPath), 1);
  // One photo was added, so one row must remain for this unit; two would mean it was queued twice,
  // none that it was dropped without having been uploaded.
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM queued_unit_photos WHERE unit_id = ?"), unitId)->at(0).asInt(), 1);
}

}  // namespace trade_in_submit_test
}  // namespace tavro::trade_in_test
