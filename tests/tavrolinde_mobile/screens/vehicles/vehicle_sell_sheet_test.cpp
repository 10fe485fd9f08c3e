// The vehicle sell sheet against a loopback server: the fields it opens with, the body it sends for plain and
// financed sales (key for key, in the client's order), the local checks that send nothing, the refusals it
// shows, one request while a sale is in flight, and the estimate of the financed leg.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_sell_sheet_test {

// Drives the sell sheet through its widgets, found by object name, and compares three things: what
// it shows, the JSON that reaches this route, and the SheetAnswer it leaves behind. A test sets
// the server's answer, opens the sheet on a stored unit and perhaps a booking, fills it in,
// submits and waits. Fixture tests share one rig through open() and submit(). The table tests
// build a new SheetsRig for each row, so request counts start at zero. Fields are typed in taka,
// while bodies and outcomes are in paisa.
const QString kSell = QStringLiteral("/api/vehicles/units/veh_1/sell");

// Both amounts are in paisa. The vehicle_unit_id has to match the unit the tests store, "veh_1".
Json bookingJson(qint64 agreed, qint64 deposit) {
  return Json{{"id", "vbk_1"},       {"vehicle_unit_id", "veh_1"}, {"buyer_name", "Rafiqul Islam"}, {"buyer_phone", "01711000111"},
              {"agreed_price_paisa", agreed}, {"deposit_paisa", deposit}, {"outcome", "pending"},
              {"created_at", "2026-12-10T06:00:00.000Z"}};
}

// Name and phone are those of the booking's buyer; the id is the part that shows up in a body, as
// customer_id.
Customer customer() {
  Customer buyer;
  buyer.id = QStringLiteral("cus_9");
  buyer.phone = QStringLiteral("01711000111");
  buyer.name = QStringLiteral("Rafiqul Islam");
  return buyer;
}

// open() comes first in every test: until then `answer` is null, and submit() reads it.
class SellSheetTest : public ::testing::Test {
 protected:
  // Returns nothing because ASSERT_TRUE works only in a void function, so the result is kept in
  // `answer`. A failed assertion here ends open() but not the test that called it.
  void open(std::optional<Json> booking = std::nullopt, const Json &unitExtra = Json::object()) {
    // The standing answer for this route. A test that needs another one enqueues it after open(),
    // and that is served first.
    rig.server.route(QStringLiteral("POST"), kSell, dataAnswer(Json{{"sale_no", "V-0042"}}));
    QWidget *on = rig.host();
    const VehicleUnitRow unit = rig.storeUnit(QStringLiteral("veh_1"), unitExtra);
    std::optional<VehicleBookingRow> row;
    if (booking) row = rig.storeBooking(*booking);
    answer = rig.openSell(on, unit, row);
    ASSERT_TRUE(sheet());
  }
  // Looked up anew on each call, so it gives null once the sheet has closed instead of a stale
  // pointer.
  VehicleSellSheet *sheet() const { return rig.visible<VehicleSellSheet>(QStringLiteral("vehicle-sell-sheet")); }
  void financed(bool on) {
    auto *toggle = rig.visible<QCheckBox>(QStringLiteral("vehicle-sell-financed-toggle"));
    // A click flips the box, so it is made only when the state differs; calling this twice with
    // the same value changes nothing.
    if (toggle->isChecked() != on) toggle->click();
    rig.settle();
  }
  void pick(const QString &name, const QString &wire) {
    auto *box = rig.visible<QComboBox>(name);
    // Choices are found by the wire value kept as item data, not by their label. An unknown value
    // gives index -1, which leaves the box with no choice.
    box->setCurrentIndex(box->findData(wire));
    rig.settle();
  }
  // Submits and waits for the sheet to close or an error to show; the sent body, when one was sent.
  std::optional<Json> submit() {
    // The server counts over the whole life of the rig, so only a rise from this number shows that
    // the click sent something.
    const int before = rig.requestsTo(QStringLiteral("POST"), kSell);
    rig.click(QStringLiteral("vehicle-sell-submit"));
    // Waits for the sheet to finish or for an error to stand with no request running. `sheet()` is
    // tested before use because it is null after closing. The fake timers are moved on meanwhile,
    // or a retry of the API client would never come due.
    rig.settleAdvancing([&] { return answer->done || (sheet() && sheet()->error() && !sheet()->isSubmitting()); });
    if (rig.requestsTo(QStringLiteral("POST"), kSell) == before) return std::nullopt;
    return rig.lastRequest(QStringLiteral("POST"), kSell).bodyJson();
  }
  // Empty as well when no error label is visible.
  QString error() const { return rig.labelText(QStringLiteral("vehicle-sell-error")); }

  SheetsRig rig;
  std::shared_ptr<SheetAnswer> answer;
};

TEST_F(SellSheetTest, TheWorkedFinancedSaleUnderABooking) {
  // The unit asks Tk 1,300,000 but the booking agreed Tk 1,250,000. The price field below must
  // open with the agreed one.
  open(bookingJson(125000000, 5000000), Json{{"price_paisa", 130000000}});
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-sell-price")), QStringLiteral("1250000"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-sell-deposit-adjust")), QStringLiteral("50000"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-sell-buyer-name")), QStringLiteral("Rafiqul Islam"));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sell-deposit-on-file")), QStringLiteral("Booking deposit on file: Tk 50,000"));
  financed(true);
  // The single payment method belongs to a plain sale and gives way to the financed fields.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-sell-payment-method")));
  rig.type(QStringLiteral("vehicle-sell-down-payment"), QStringLiteral("200000"));
  // The customer is handed straight to the sheet, without going through a picker.
  sheet()->attachCustomer(customer());
  rig.settle();
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-sell-customer-pick"))->text(), QStringLiteral("Rafiqul Islam"));
  // 1,250,000 less the deposit of 50,000 less 200,000 down leaves 1,000,000.
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sell-financed-note")),
            QStringLiteral("Financed leg: ~Tk 1,000,000 (plus VAT if configured) — the exact amount is recorded at ring time."));
  const std::optional<Json> body = submit();
  ASSERT_TRUE(body);
  // The down payment carries its amount, 200,000 taka as 20000000 paisa, while the on_account
  // tender goes without one. There is no payment_method key in a financed body.
  const Json expected{{"buyer_name", "Rafiqul Islam"},
                      {"buyer_phone", "01711000111"},
                      {"sale_price_paisa", 125000000},
                      {"booking_id", "vbk_1"},
                      {"tenders", Json::array({Json{{"method", "cash"}, {"amount_paisa", 20000000}}, Json{{"method", "on_account"}}})},
                      {"customer_id", "cus_9"},
                      {"deposit_adjust_paisa", 5000000}};
  // Json is an ordered type that keeps keys as inserted, so comparing the dumped text checks the
  // order of the keys as well as their values.
  EXPECT_EQ(body->dump(), expected.dump());
  ASSERT_TRUE(answer->done);
  ASSERT_TRUE(answer->sold);
  EXPECT_EQ(answer->sold->result.saleNo, QStringLiteral("V-0042"));
  EXPECT_EQ(answer->sold->salePricePaisa, 125000000);
  // The kind reported is that of the financed remainder, not of the cash paid down.
  EXPECT_EQ(answer->sold->paymentKind, PaymentKind::onAccount);
}

TEST_F(SellSheetTest, APlainSaleSendsItsOneMethodAndNothingOfTheFinancedLeg) {
  open(bookingJson(125000000, 5000000));
  // The financed fields are filled and the switch is then turned back off, so customer and bank
  // are left over in the sheet. None of them may reach the body.
  financed(true);
  sheet()->attachCustomer(customer());
  rig.type(QStringLiteral("vehicle-sell-financing-bank"), QStringLiteral("City Bank"));
  financed(false);
  pick(QStringLiteral("vehicle-sell-payment-method"), QStringLiteral("bkash"));
  const std::optional<Json> body = submit();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->value("payment_method", ""), "bkash");
  for (const char *absent : {"tenders", "customer_id", "financing_bank"}) EXPECT_FALSE(body->contains(absent)) << absent;
  ASSERT_TRUE(answer->sold);
  EXPECT_EQ(answer->sold->paymentKind, PaymentKind::bkash);
}

TEST(VehicleSellSheet, FinancedRemaindersAndTheirCustomer) {
  struct Case {
    const char *name;
    const char *down;
    const char *bankMoney;
    bool withCustomer;
    Json tenders;
    PaymentKind kind;
  };
  // An empty down payment and a typed 0 mean the same: no tender for it, only the remainder. On
  // the last row 1000 taka becomes a card tender of 100000 paisa.
  const Case cases[] = {
      {"empty down, on account", "", "on_account", true, Json::array({Json{{"method", "on_account"}}}), PaymentKind::onAccount},
      {"zero down, on account", "0", "on_account", true, Json::array({Json{{"method", "on_account"}}}), PaymentKind::onAccount},
      {"bank, no customer", "", "bank", false, Json::array({Json{{"method", "bank"}}}), PaymentKind::bank},
      {"bank keeps a customer", "1000", "bank", true, Json::array({Json{{"method", "card"}, {"amount_paisa", 100000}}, Json{{"method", "bank"}}}),
       PaymentKind::bank},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SheetsRig fresh;
    fresh.server.route(QStringLiteral("POST"), kSell, dataAnswer(Json{{"sale_no", "V-0042"}}));
    QWidget *on = fresh.host();
    auto result = fresh.openSell(on, fresh.storeUnit(QStringLiteral("veh_1")));
    auto *shown = fresh.visible<VehicleSellSheet>(QStringLiteral("vehicle-sell-sheet"));
    ASSERT_TRUE(shown);
    // Without a booking nothing names the buyer: an attached customer does not.
    fresh.type(QStringLiteral("vehicle-sell-buyer-name"), QStringLiteral("Rafiqul Islam"));
    fresh.visible<QCheckBox>(QStringLiteral("vehicle-sell-financed-toggle"))->click();
    fresh.settle();
    if (c.withCustomer) shown->attachCustomer(customer());
    fresh.type(QStringLiteral("vehicle-sell-down-payment"), QString::fromLatin1(c.down));
    auto *downMethod = fresh.visible<QComboBox>(QStringLiteral("vehicle-sell-down-method"));
    // Card is chosen on every row, also those without a down payment, where it must leave no trace
    // in the tenders.
    downMethod->setCurrentIndex(downMethod->findData(QStringLiteral("card")));
    auto *timing = fresh.visible<QComboBox>(QStringLiteral("vehicle-sell-bank-timing"));
    timing->setCurrentIndex(timing->findData(QString::fromLatin1(c.bankMoney)));
    fresh.settle();
    fresh.click(QStringLiteral("vehicle-sell-submit"));
    // `done` is asked first: after a sale the sheet may be gone, and `shown` is a plain pointer
    // that must not be followed then.
    ASSERT_TRUE(fresh.settleAdvancing([&] { return result->done || shown->error().has_value(); }))
        << fresh.requestsTo(QStringLiteral("POST"), kSell);
    ASSERT_TRUE(result->done) << fresh.labelText(QStringLiteral("vehicle-sell-error")).toStdString();
    const Json body = fresh.lastRequest(QStringLiteral("POST"), kSell).bodyJson();
    EXPECT_EQ(body["tenders"].dump(), c.tenders.dump());
    EXPECT_FALSE(body.contains("payment_method"));
    // Bank money needs no customer, but one that was attached is still sent.
    EXPECT_EQ(body.contains("customer_id"), c.withCustomer);
    ASSERT_TRUE(result->sold);
    EXPECT_EQ(result->sold->paymentKind, c.kind);
  }
}

TEST(VehicleSellSheet, LocalChecksSendNothingAndKeepTheSheet) {
  struct Case {
    const char *name;
    qint64 agreed;
    const char *buyer;
    bool financedOnAccount;
    const char *shown;
    // The fields from here on have defaults, so the first rows can leave them out: no deposit, and
    // nothing typed over what the sheet opened with.
    qint64 deposit = 0;
    const char *depositTyped = nullptr;
    // A financed sale with its customer and this down payment.
    const char *downTyped = nullptr;
  };
  const char *tooMuchDeposit =
      "The deposit to settle is more than this booking holds or than the price: enter at most the deposit on file.";
  const char *tooMuchDown =
      "The down payment is more than what is left to pay after the deposit: enter at most the price less the deposit settled.";
  // The limits are tried one paisa past their edge. A deposit of 5000000 paisa makes 50000.01 taka
  // too much to settle. With that deposit taken off 1,250,000 there is 1,200,000 left, so
  // 1200000.01 down is refused. In the row with a price of 40,000 the deposit is within the
  // booking's 50,000 but above the price.
  const Case cases[] = {
      {"agreed 0 unchanged", 0, "Rafiqul", false, "Buyer name and a valid price are required."},
      {"blank buyer name", 125000000, "   ", false, "Buyer name and a valid price are required."},
      {"financed on account without a customer", 125000000, "Rafiqul", true, "Pick the customer to bill the financed due to."},
      {"Tk 500,000 settled against a Tk 50,000 deposit", 125000000, "Rafiqul", false, tooMuchDeposit, 5000000, "500000"},
      {"one paisa over the deposit", 125000000, "Rafiqul", false, tooMuchDeposit, 5000000, "50000.01"},
      {"a deposit above the price", 4000000, "Rafiqul", false, tooMuchDeposit, 5000000, "50000"},
      {"Tk 2,000,000 down on a Tk 1,250,000 car with a Tk 50,000 deposit", 125000000, "Rafiqul", false, tooMuchDown, 5000000,
       nullptr, "2000000"},
      {"one paisa over what the deposit leaves", 125000000, "Rafiqul", false, tooMuchDown, 5000000, nullptr, "1200000.01"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SheetsRig fresh;
    QWidget *on = fresh.host();
    Json booking = bookingJson(c.agreed, c.deposit);
    // The sheet fills its buyer field from the booking, so a row's name gets in without typing.
    booking["buyer_name"] = c.buyer;
    fresh.storeUnit(QStringLiteral("veh_1"));
    auto result = fresh.openSell(on, *fresh.units()->findById(QStringLiteral("veh_1")), fresh.storeBooking(booking));
    // An agreed price of 0 is shown as it is, and it is the submit that turns it down.
    if (c.agreed == 0) { EXPECT_EQ(fresh.text(QStringLiteral("vehicle-sell-price")), QStringLiteral("0")); }
    if (c.depositTyped) fresh.retype(QStringLiteral("vehicle-sell-deposit-adjust"), QString::fromLatin1(c.depositTyped));
    // The down payment field belongs to the financed part, so rows that type one have to switch it
    // on too.
    if (c.financedOnAccount || c.downTyped) {
      fresh.visible<QCheckBox>(QStringLiteral("vehicle-sell-financed-toggle"))->click();
      fresh.settle();
    }
    if (c.downTyped) {
      // With a customer attached, the missing-customer refusal cannot be the one that shows; the
      // down payment is what is left to object to.
      fresh.visible<VehicleSellSheet>(QStringLiteral("vehicle-sell-sheet"))->attachCustomer(customer());
      fresh.type(QStringLiteral("vehicle-sell-down-payment"), QString::fromLatin1(c.downTyped));
    }
    fresh.click(QStringLiteral("vehicle-sell-submit"));
    fresh.settle();
    EXPECT_EQ(fresh.labelText(QStringLiteral("vehicle-sell-error")), QString::fromUtf8(c.shown));
    // The error text alone would not prove it: a refusal by the sheet itself must leave the server
    // untouched and the sheet unanswered.
    EXPECT_EQ(fresh.requestsTo(QStringLiteral("POST"), kSell), 0);
    EXPECT_FALSE(result->done);
  }
}

TEST(VehicleSellSheet, WithoutAClientTheSheetSaysOfflineAndSendsNothing) {
  VehicleRigOptions options;
  // A null client in place of the real one; the rig adds such overrides after its own.
  options.extraOverrides.push_back(overrideWithValue(vehicleClientProvider, std::shared_ptr<VehicleClient>()));
  SheetsRig offline(options);
  QWidget *on = offline.host();
  auto result = offline.openSell(on, offline.storeUnit(QStringLiteral("veh_1")));
  // A name is typed so that the missing-name refusal does not show in place of the offline text.
  offline.type(QStringLiteral("vehicle-sell-buyer-name"), QStringLiteral("Karim"));
  offline.click(QStringLiteral("vehicle-sell-submit"));
  EXPECT_EQ(offline.labelText(QStringLiteral("vehicle-sell-error")), QStringLiteral("Offline — try again once you have a connection."));
  EXPECT_EQ(offline.requestsTo(QStringLiteral("POST"), kSell), 0);
  EXPECT_FALSE(result->done);
}

TEST(VehicleSellSheet, PricesAndDepositsAsTyped) {
  struct Case {
    const char *name;
    qint64 deposit;
    std::optional<const char *> depositTyped;  // none: left as it opened
    const char *price;
    // None means the key is absent from the body, which is not the same as a 0 that is sent.
    std::optional<qint64> sentDeposit;
    qint64 sentPrice;
  };
  // A cleared deposit field sends no key, while a typed 0 sends 0. Prices may carry thousands
  // commas or a single decimal: "1250000.5" is 125000050 paisa.
  const Case cases[] = {
      {"no deposit on the booking", 0, std::nullopt, "1,250,000", std::nullopt, 125000000},
      {"deposit field cleared", 5000000, "", "1250000", std::nullopt, 125000000},
      {"deposit 0 typed", 5000000, "0", "1250000.5", 0, 125000050},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SheetsRig fresh;
    fresh.server.route(QStringLiteral("POST"), kSell, dataAnswer(Json{{"sale_no", "V-0042"}}));
    QWidget *on = fresh.host();
    fresh.storeUnit(QStringLiteral("veh_1"));
    auto result = fresh.openSell(on, *fresh.units()->findById(QStringLiteral("veh_1")), fresh.storeBooking(bookingJson(125000000, c.deposit)));
    // The deposit field is there only when the booking holds a deposit.
    EXPECT_EQ(fresh.visible(QStringLiteral("vehicle-sell-deposit-adjust")) != nullptr, c.deposit > 0);
    if (c.depositTyped) fresh.retype(QStringLiteral("vehicle-sell-deposit-adjust"), QString::fromLatin1(*c.depositTyped));
    fresh.retype(QStringLiteral("vehicle-sell-price"), QString::fromLatin1(c.price));
    fresh.click(QStringLiteral("vehicle-sell-submit"));
    ASSERT_TRUE(fresh.settleAdvancing([&] { return result->done; }));
    const Json body = fresh.lastRequest(QStringLiteral("POST"), kSell).bodyJson();
    // The fallback of -1 can match no expected price, so a missing key fails here instead of
    // passing unnoticed.
    EXPECT_EQ(body.value("sale_price_paisa", qint64(-1)), c.sentPrice);
    EXPECT_EQ(body.contains("deposit_adjust_paisa"), c.sentDeposit.has_value());
    if (c.sentDeposit) {
      EXPECT_EQ(body.value("deposit_adjust_paisa", qint64(-1)), *c.sentDeposit);
    }
  }
}

TEST_F(SellSheetTest, ARefusalShowsItsTextAndKeepsTheInputs) {
  open(bookingJson(125000000, 5000000));
  // Queued after open(), so it goes ahead of the standing success. Its message is a mere "x": the
  // text shown has to come from the code.
  rig.server.enqueue(QStringLiteral("POST"), kSell, refusedAnswer(409, "unit_not_sellable", "x"));
  // A body came back, so this refusal is the server's and not one of the sheet's own checks.
  EXPECT_TRUE(submit().has_value());
  EXPECT_EQ(error(), QStringLiteral("This unit is already sold/returned."));
  EXPECT_FALSE(answer->done);
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-sell-price")), QStringLiteral("1250000"));
  // The button works again, so the seller can change something and submit once more.
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-sell-submit"))->isEnabled());
}

TEST_F(SellSheetTest, WhileASaleIsInFlightTheButtonIsOffAndOneRequestGoesOut) {
  // The gate holds the answer back until release(), which keeps the sale in flight for as long as
  // the test needs.
  auto gate = std::make_shared<test::LoopbackHttpGate>();
  open(bookingJson(125000000, 0));
  rig.server.enqueue(QStringLiteral("POST"), kSell, dataAnswer(Json{{"sale_no", "V-0043"}}).heldBy(gate));
  rig.click(QStringLiteral("vehicle-sell-submit"));
  // Wait until the request has arrived; only then is the sale surely under way and the count of 1
  // a fixed starting point.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("POST"), kSell) == 1; }));
  auto *button = rig.visible<QPushButton>(QStringLiteral("vehicle-sell-submit"));
  EXPECT_FALSE(button->isEnabled());
  // Qt ignores click() on a disabled button, so neither this nor the next one may start a second
  // sale.
  button->click();
  sheet()->findChild<QPushButton *>(QStringLiteral("vehicle-sell-submit"))->click();
  rig.settle();
  EXPECT_EQ(rig.requestsTo(QStringLiteral("POST"), kSell), 1);
  gate->release();
  ASSERT_TRUE(rig.settleAdvancing([&] { return answer->done; }));
  // The number is the held answer's, not the standing V-0042.
  EXPECT_EQ(answer->sold->result.saleNo, QStringLiteral("V-0043"));
}

TEST_F(SellSheetTest, AnAnswerAfterTheSheetWasDismissedIsDropped) {
  auto gate = std::make_shared<test::LoopbackHttpGate>();
  open(bookingJson(125000000, 0));
  rig.server.enqueue(QStringLiteral("POST"), kSell, dataAnswer(Json{{"sale_no", "V-0044"}}).heldBy(gate));
  rig.click(QStringLiteral("vehicle-sell-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("POST"), kSell) == 1; }));
  // Escape goes to a field inside the sheet, as it would from a seller still typing there.
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("vehicle-sell-buyer-name")), Qt::Key_Escape);
  // Dismissing completes the answer without a sale. The gate opens only after that, so the
  // server's reply is certain to come too late.
  ASSERT_TRUE(rig.settleUntil([&] { return answer->done; }));
  gate->release();
  // Waits for something that must not happen, so a passing run uses up the whole limit of 300.
  EXPECT_FALSE(rig.settleUntil([&] { return answer->sold.has_value(); }, 300))
      << "the answer after the dismissal was taken";
  EXPECT_FALSE(answer->sold);
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-sell-sheet")));
}

TEST(VehicleSellSheetRules, MethodListsAndTheEstimate) {
  SheetsRig rig;
  QWidget *on = rig.host();
  rig.openSell(on, rig.storeUnit(QStringLiteral("veh_1")));
  rig.visible<QCheckBox>(QStringLiteral("vehicle-sell-financed-toggle"))->click();
  rig.settle();
  for (const char *name : {"vehicle-sell-payment-method", "vehicle-sell-down-method"}) {
    // find and not visible: with the financed switch on, the plain method box is hidden but its
    // list is still checked.
    auto *box = rig.find<QComboBox>(QString::fromLatin1(name));
    ASSERT_TRUE(box) << name;
    QStringList wires;
    for (int i = 0; i < box->count(); ++i) wires.append(box->itemData(i).toString());
    // The same five methods in the same order in both boxes. on_account is not among them, as it
    // can only be the financed remainder.
    EXPECT_EQ(wires, (QStringList{"cash", "card", "bkash", "nagad", "bank"})) << name;
  }
  // 1,250,000 less 50,000 less 2,000,000 would be negative, so the estimate stops at 0.
  EXPECT_EQ(vehicleFinancedEstimatePaisa(QStringLiteral("1250000"), 5000000, QStringLiteral("2000000")), 0);
  // A price that is no number counts as nothing instead of failing.
  EXPECT_EQ(vehicleFinancedEstimatePaisa(QStringLiteral("abc"), 0, QString()), 0);
  // Price and down payment are texts in taka, while the deposit and the result are paisa:
  // 1,250,000 less 50,000 less 200,000 is 1,000,000 taka, or 100000000.
  EXPECT_EQ(vehicleFinancedEstimatePaisa(QStringLiteral("1,250,000"), 5000000, QStringLiteral("200000")), 100000000);
  // The same floor seen through the sheet: a down payment far above the price shows Tk 0, never a
  // minus.
  rig.type(QStringLiteral("vehicle-sell-down-payment"), QStringLiteral("99999999"));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sell-financed-note")),
            QStringLiteral("Financed leg: ~Tk 0 (plus VAT if configured) — the exact amount is recorded at ring time."));
  // Rounds to the nearest taka, with a half going up: 1,250,060.50 becomes 1250061, and 12,500.60
  // below becomes 12501. The text has no thousands commas.
  EXPECT_EQ(vehicleWholeTakaText(125006050), QStringLiteral("1250061"));
  EXPECT_EQ(vehicleWholeTakaText(1250060), QStringLiteral("12501"));
}

}  // namespace vehicle_sell_sheet_test
}  // namespace tavro::vehicles_test
