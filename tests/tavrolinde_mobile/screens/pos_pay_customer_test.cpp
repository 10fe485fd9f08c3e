// The customer attach sheet against a loopback server: the list and its rows, a new customer created on the
// server, a phone already taken, a create queued offline, and a sample list that offers no one.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/support/loopback_http_server.h"

#include <QKeySequence>
#include <QPushButton>

namespace tavro::pos_pay_test {
namespace {

// Builds one customer as the server would send it. Amounts are in minor units, a hundred to the
// taka, and a negative balance is money the customer owes: -150000 is shown as "Due Tk 1,500". No
// status is written here, so a test that needs a suspended customer adds the field itself.
Json customerJson(const char *id, const char *phone, const char *name, qint64 balance = 0) {
  Json customer = Json::object();
  customer["id"] = id;
  customer["phone"] = phone;
  customer["name"] = name;
  customer["on_account_balance_minor"] = balance;
  customer["on_account_limit_minor"] = 500000;
  return customer;
}

// Wraps the customers in the "items" object that the list route returns. Starting from
// Json::array() matters for the empty call: itemsOf({}) gives "items": [] and not null, which is
// how the tests describe a server with no customers.
Json itemsOf(std::initializer_list<Json> customers) {
  Json items = Json::array();
  for (const Json &c : customers) items.push_back(c);
  Json data = Json::object();
  data["items"] = items;
  return data;
}

// A selling screen with a cashier signed in and the steps the tests share. It sets no customer
// routes: a test must add them before openSheet(), because the sheet asks for its list as soon as
// it opens, without anything being typed.
struct AttachRig {
  AttachRig() {
    rig.openScreen();
    signInAs(rig, QStringLiteral("cashier"));
  }
  // Returns once the search field is visible, which can be before the list has arrived. A test
  // that needs a row therefore waits for that row with payWait. The returned handle tells through
  // done() and answer() how the sheet ended.
  Opened<PosCustomerAttachResult> openSheet() {
    Opened<PosCustomerAttachResult> sheet = payOpen(showPosCustomerAttachSheet(rig.window(), *rig.container));
    rig.settleUntil([&] { return payVisible(rig, QStringLiteral("pos-customer-attach-search")); });
    return sheet;
  }
  // Goes from the list to the create form and fills it, but leaves saving to the caller, so that a
  // test can look at the filled form first. With an empty limit the limit field is not touched at
  // all, which differs from typing "0" into it.
  void fillCreate(const QString &name, const QString &phone, const QString &limit = {}) {
    payClick(rig, QStringLiteral("pos-customer-create-new"));
    payType(rig, QStringLiteral("pos-customer-create-name"), name);
    payType(rig, QStringLiteral("pos-customer-create-phone"), phone);
    if (!limit.isEmpty()) payType(rig, QStringLiteral("pos-customer-create-limit"), limit);
  }
  // Waits for the sheet to close and hands over its answer. The result is empty in two cases: the
  // sheet is still open, which also fails the expectation here, or it closed without a choice.
  // Callers must therefore assert the result before they read the customer.
  std::optional<PosCustomerAttachResult> finish(Opened<PosCustomerAttachResult> &sheet) {
    rig.settleUntil([&] { return sheet.done(); });
    EXPECT_TRUE(sheet.done());
    return sheet.done() ? sheet.answer() : std::nullopt;
  }
  PosSellRig rig;
};

TEST(PosPayCustomer, TheListShowsTheServersCustomersAndATapAttachesOne) {
  AttachRig a;
  // The second customer has an empty name on purpose: the row for c-2 must still be built.
  a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &) {
    return LoopbackHttpResponse::json(200, okData(itemsOf({customerJson("c-1", "01711111111", "Rahim Mia", -150000),
                                                            customerJson("c-2", "01822222222", "")})));
  });
  Opened<PosCustomerAttachResult> sheet = a.openSheet();
  // Waiting for the second row means the list has been drawn before the first row is searched for
  // labels below.
  ASSERT_NE(payWait(a.rig, QStringLiteral("pos-customer-attach-row-c-2")), nullptr);
  const QList<LoopbackHttpRequest> asked = a.rig.server.http().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/customers"));
  ASSERT_FALSE(asked.isEmpty());
  // The opening request asks for a page of 50 and leaves "q" out altogether; an empty "q" would
  // fail the next check.
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("q")));
  QStringList texts;
  // The label texts are gathered from the whole row, so the checks do not depend on the order or
  // the object names of the labels.
  for (QLabel *label : payFind(a.rig, QStringLiteral("pos-customer-attach-row-c-1"))->findChildren<QLabel *>()) texts.append(label->text());
  // contains() compares whole strings, so this asks for a label that holds nothing but the first
  // letter of "Rahim Mia".
  EXPECT_TRUE(texts.contains(QStringLiteral("R"))) << texts.join('|').toStdString();
  // -150000 minor units are 1,500 taka owed. A whole amount is written without decimals, unlike
  // the Tk 295.80 of the next test.
  EXPECT_TRUE(texts.contains(QStringLiteral("01711111111 · Due Tk 1,500"))) << texts.join('|').toStdString();
  payClick(a.rig, QStringLiteral("pos-customer-attach-row-c-1"));
  const std::optional<PosCustomerAttachResult> result = a.finish(sheet);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->customer.id, QStringLiteral("c-1"));
  // The row came from an answer of the server, which the sheet reports as fresh. The flag is
  // handed on as it is to applyAttachedCustomer.
  EXPECT_TRUE(result->fresh);
  // The sheet only returns the choice. This call is what attaches the customer, and the two checks
  // after it read both places it must reach: the id in the cart and the whole customer, with the
  // balance, in the provider.
  applyAttachedCustomer(*a.rig.container, result->customer, result->fresh, false);
  EXPECT_EQ(a.rig.cart().customerId, QStringLiteral("c-1"));
  EXPECT_EQ(a.rig.container->read(posAttachedCustomerProvider)->onAccountBalanceMinor, -150000);
}

// Rahim owes Tk 200 as the server last told it, and a Tk 95.80 sale on his account waits in the outbox: the
// sheet's row reads what the counter's checks count, not the stale figure.
TEST(PosPayCustomer, ARowsDueCountsTheSalesOnTheAccountThatWaitToGo) {
  AttachRig a;
  a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &) {
    return LoopbackHttpResponse::json(200, okData(itemsOf({customerJson("c-rahim", "01711000001", "Rahim Uddin", -20000)})));
  });
  // The sale is queued before the sheet opens, so it is already waiting when the row's due is
  // worked out. Its single tender is on account for the full total, so the whole 9580 counts
  // towards what the customer owes.
  a.rig.container->read(outboxWriterProvider)
      ->enqueue(QStringLiteral("sales"),
                Json{{"customer_id", "c-rahim"}, {"total_minor", 9580}, {"tenders", Json::array({{{"kind", "on_account"}, {"amount_minor", 9580}}})}},
                QString::fromLatin1(PosSellRig::kSlug));
  Opened<PosCustomerAttachResult> sheet = a.openSheet();
  ASSERT_NE(payWait(a.rig, QStringLiteral("pos-customer-attach-row-c-rahim")), nullptr);
  QStringList texts;
  for (QLabel *label : payFind(a.rig, QStringLiteral("pos-customer-attach-row-c-rahim"))->findChildren<QLabel *>()) texts.append(label->text());
  // The server's 20000 owed and the queued 9580 make 29580 minor units, Tk 295.80. A row that used
  // the server's figure alone would read Tk 200.
  EXPECT_TRUE(texts.contains(QStringLiteral("01711000001 · Due Tk 295.80"))) << texts.join('|').toStdString();
  // No customer is chosen here, so the sheet is closed with Escape and its end awaited before the
  // rig goes out of scope.
  QTest::keyClick(payFind<QLineEdit>(a.rig, QStringLiteral("pos-customer-attach-search")), Qt::Key_Escape);
  a.rig.settleUntil([&] { return sheet.done(); });
}

TEST(PosPayCustomer, ANewCustomerIsSentInTheNormalFormWithoutAZeroLimit) {
  AttachRig a;
  a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"),
                            LoopbackHttpResponse::json(200, okData(itemsOf({}))));
  // The server sends back the body it received with an id added, so the attached customer comes
  // from the server's answer and "c-new" shows that the answer was used.
  a.rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &request) {
    Json created = request.bodyJson();
    created["id"] = "c-new";
    return LoopbackHttpResponse::json(201, okData(created));
  });
  Opened<PosCustomerAttachResult> sheet = a.openSheet();
  // A number typed into the search is carried over to the phone field of the create form exactly
  // as typed, hyphen included, so the cashier need not type it twice.
  payType(a.rig, QStringLiteral("pos-customer-attach-search"), QStringLiteral("01700-000000"));
  payClick(a.rig, QStringLiteral("pos-customer-create-new"));
  EXPECT_EQ(payText(a.rig, QStringLiteral("pos-customer-create-phone")), QStringLiteral("01700-000000"));
  payType(a.rig, QStringLiteral("pos-customer-create-name"), QStringLiteral("Jamal Hossain"));
  // payType replaces what the field holds, here the number carried over from the search. The
  // spaces are there to be removed on saving, while the "+880" must stay.
  payType(a.rig, QStringLiteral("pos-customer-create-phone"), QStringLiteral("+880 1700 000000"));
  // A limit of 0 has to be treated like no limit entered: the key must be absent from the request,
  // not sent with the value 0.
  payType(a.rig, QStringLiteral("pos-customer-create-limit"), QStringLiteral("0"));
  // Return in the last field saves the form, so this test does not click the save button.
  QTest::keyClick(payFind<QLineEdit>(a.rig, QStringLiteral("pos-customer-create-limit")), Qt::Key_Return);
  const std::optional<PosCustomerAttachResult> result = a.finish(sheet);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->fresh);
  EXPECT_EQ(result->customer.id, QStringLiteral("c-new"));
  const QList<LoopbackHttpRequest> posts = a.rig.server.http().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/customers"));
  // Exactly one request: a Return that submitted the form twice would fail here. The assertion
  // also guards the posts[0] below.
  ASSERT_EQ(posts.size(), 1);
  const Json body = posts[0].bodyJson();
  // "+880 1700 000000" went in and "+8801700000000" is sent. With the empty default, a missing key
  // fails the comparison like a wrong value does.
  EXPECT_EQ(body.value("phone", ""), "+8801700000000");
  EXPECT_EQ(body.value("name", ""), "Jamal Hossain");
  EXPECT_FALSE(body.contains("on_account_limit_minor"));
  // The email field was left blank, and a blank field is left out of the body instead of being
  // sent as empty text.
  EXPECT_FALSE(body.contains("email"));
}

TEST(PosPayCustomer, APhoneAlreadyTakenAttachesTheCustomerStoredWithIt) {
  AttachRig a;
  // The opening list is empty and c-7 is given only for this exact search text. The sheet can
  // therefore attach c-7 only by searching for the phone again after the server refused the
  // create.
  a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("q")) == QStringLiteral("01711111111")) {
      return LoopbackHttpResponse::json(200, okData(itemsOf({customerJson("c-7", "01711111111", "Rahim Mia")})));
    }
    return LoopbackHttpResponse::json(200, okData(itemsOf({})));
  });
  // The refusal carries a machine-readable code beside its message. "phone_taken" leads to the
  // search for the stored customer, whereas the refusals in the next test keep the form open with
  // an error.
  Json refusal = Json::object();
  refusal["ok"] = false;
  refusal["error"] = Json::object({{"code", "phone_taken"}, {"message", "Phone already registered"}});
  a.rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/customers"), LoopbackHttpResponse::json(409, refusal));
  Opened<PosCustomerAttachResult> sheet = a.openSheet();
  a.fillCreate(QStringLiteral("Rahim"), QStringLiteral("01711111111"), QStringLiteral("2500"));
  auto *save = payWait<QPushButton>(a.rig, QStringLiteral("pos-customer-create-save"));
  ASSERT_NE(save, nullptr);
  // Qt takes a single "&" in a button's text as the mark of a shortcut and hides it. An empty
  // mnemonic shows that the sign was escaped.
  EXPECT_TRUE(QKeySequence::mnemonic(save->text()).isEmpty()) << "the \"&\" of \"Save & attach\" is shown, not taken for a shortcut";
  payClick(a.rig, QStringLiteral("pos-customer-create-save"));
  const std::optional<PosCustomerAttachResult> result = a.finish(sheet);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->customer.id, QStringLiteral("c-7"));
  EXPECT_TRUE(result->fresh);
  const Json body = a.rig.server.http().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/customers"))[0].bodyJson();
  // The limit is typed in taka and sent in minor units: 2500 becomes 250000. The default of 0
  // makes a missing key fail.
  EXPECT_EQ(body.value("on_account_limit_minor", 0), 250000);

  // Stored in another form, the phone is only reported.
  Opened<PosCustomerAttachResult> again = a.openSheet();
  // This is the same number with its country prefix. The create is refused as before, but the list
  // route knows only the text "01711111111", so no stored customer is found to attach and the form
  // has to stay open with the message.
  a.fillCreate(QStringLiteral("Rahim"), QStringLiteral("+8801711111111"));
  payClick(a.rig, QStringLiteral("pos-customer-create-save"));
  a.rig.settleUntil([&] { return payVisible(a.rig, QStringLiteral("pos-customer-create-error")); });
  EXPECT_EQ(payText(a.rig, QStringLiteral("pos-customer-create-error")), QStringLiteral("A customer with this phone already exists."));
  EXPECT_FALSE(again.done());
  QTest::keyClick(payFind<QLineEdit>(a.rig, QStringLiteral("pos-customer-create-name")), Qt::Key_Escape);
  a.rig.settleUntil([&] { return again.done(); });
}

TEST(PosPayCustomer, ARefusedSaveSaysWhatFailedAndWhatToDoAndKeepsTheForm) {
  // Each case gives the server's status, code and message and the full sentence expected from
  // them. The message is quoted in brackets. For 404 and 500 the advice is to try again and then
  // go on without the customer; for 422, where the details were refused, it is to correct them.
  const struct {
    int status;
    const char *code;
    const char *message;
    const char *shown;
  } cases[] = {
      {404, "not_found", "Not found",
       "The customer was not saved: the server could not find where to save it (Not found). Try Save again; if it fails again, "
       "search for the customer or attach nobody and go on with the sale."},
      {500, "internal", "Internal error",
       "The customer was not saved: the server failed (Internal error). Try Save again; if it fails again, search for the "
       "customer or attach nobody and go on with the sale."},
      {422, "name_invalid", "Name is not allowed",
       "The customer was not saved: the server refused the details (Name is not allowed). Correct the name, phone or email "
       "and press Save again."},
  };
  for (const auto &c : cases) {
    // The checks are the same lines in each pass, so the status is printed with a failure to tell
    // the cases apart.
    SCOPED_TRACE(c.status);
    // Each case gets its own rig, so no route, error text or typed name is left over from the case
    // before.
    AttachRig a;
    a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), LoopbackHttpResponse::json(200, okData(itemsOf({}))));
    Json refusal{{"ok", false}, {"error", Json{{"code", c.code}, {"message", c.message}}}};
    a.rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/customers"), LoopbackHttpResponse::json(c.status, refusal));
    Opened<PosCustomerAttachResult> sheet = a.openSheet();
    a.fillCreate(QStringLiteral("Rahim"), QStringLiteral("01711111111"));
    payClick(a.rig, QStringLiteral("pos-customer-create-save"));
    // The wait is asserted because the texts below can only be read once the error is on the
    // screen.
    ASSERT_TRUE(a.rig.settleUntil([&] { return payVisible(a.rig, QStringLiteral("pos-customer-create-error")); }));
    EXPECT_EQ(payText(a.rig, QStringLiteral("pos-customer-create-error")), QString::fromUtf8(c.shown));
    EXPECT_EQ(payText(a.rig, QStringLiteral("pos-customer-create-name")), QStringLiteral("Rahim")) << "nothing typed is lost";
    EXPECT_FALSE(sheet.done());
    QTest::keyClick(payFind<QLineEdit>(a.rig, QStringLiteral("pos-customer-create-name")), Qt::Key_Escape);
    a.rig.settleUntil([&] { return sheet.done(); });
  }
}

// "Save & attach" attaches offline too: the customer made on the device, under its temporary id, whose create
// the sale's rows wait behind.
TEST(PosPayCustomer, OfflineACreateIsQueuedAndTheNewCustomerAttached) {
  AttachRig a;
  // A reset connection gives no HTTP answer at all. That sets this test apart from the 500 case
  // above, where the server did answer: there the form stays open with an error, here the create
  // is queued.
  a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"),
                            [](const LoopbackHttpRequest &) { return LoopbackHttpResponse::connectionReset(); });
  a.rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/customers"),
                            [](const LoopbackHttpRequest &) { return LoopbackHttpResponse::connectionReset(); });
  Opened<PosCustomerAttachResult> sheet = a.openSheet();
  // Offline with nothing on the device: no sample customers are offered, and the sheet asks for a name.
  // The client's retries wait on the fake timers.
  for (int i = 0; i < 20 && !payVisible(a.rig, QStringLiteral("pos-customer-attach-prompt")); ++i) {
    // Advances the fake clock so that the client's retries come due, then lets the event loop deal
    // with them. Twenty passes of 400 ms allow up to 8 seconds of fake time, and the loop stops as
    // soon as the prompt is visible.
    a.rig.timers.advance(std::chrono::milliseconds(400));
    a.rig.settle(30);
  }
  // The loop above also ends when its passes run out, so the prompt has to be checked once more.
  ASSERT_TRUE(payVisible(a.rig, QStringLiteral("pos-customer-attach-prompt")));
  a.fillCreate(QStringLiteral("Nasrin Akter"), QStringLiteral("01912345678"));
  payType(a.rig, QStringLiteral("pos-customer-create-email"), QStringLiteral("nasrin@example.com"));
  payClick(a.rig, QStringLiteral("pos-customer-create-save"));
  const std::optional<PosCustomerAttachResult> result = a.finish(sheet);
  ASSERT_TRUE(result);
  EXPECT_EQ(a.rig.snackText(),
            QStringLiteral("Offline — customer saved on this device and attached. They reach the server with the next sync."));
  // The outbox table is read directly, which shows that the create was stored on the device and
  // not merely reported in the snack bar.
  const QList<SqlRow> rows = a.rig.db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'customer.create'"));
  // One tap on save must queue one create; a second row would create the customer twice at the
  // next sync.
  ASSERT_EQ(rows.size(), 1);
  const Json payload = *parseJson(rows[0].at(0).asText());
  EXPECT_EQ(payload.value("name", ""), "Nasrin Akter");
  EXPECT_EQ(payload.value("phone", ""), "01912345678");
  EXPECT_EQ(payload.value("email", ""), "nasrin@example.com");
  // The signed-in user is recorded in the payload, as the create is sent later, apart from the
  // moment it was made.
  EXPECT_EQ(payload.value("created_by", ""), "u-cashier");
  // The prefix "cus_tmp_" has eight characters, hence left(8). What follows it differs from
  // customer to customer and is not compared.
  EXPECT_EQ(QString::fromStdString(payload.value("client_temp_id", "")).left(8), QStringLiteral("cus_tmp_"));
  // The attached customer and the queued create must share one temporary id. It is the link by
  // which a sale made now can later be matched to the customer the server creates.
  EXPECT_EQ(result->customer.id, QString::fromStdString(payload.value("client_temp_id", ""))) << "the one just queued";
  EXPECT_EQ(result->customer.name, QStringLiteral("Nasrin Akter"));
  EXPECT_EQ(result->customer.phone, QStringLiteral("01912345678"));
  EXPECT_EQ(result->customer.onAccountBalanceMinor, 0);
  // The queued customer stands first in the next list.
  EXPECT_EQ(a.rig.container->read(customersOptimisticCacheProvider).size(), 1);
}

// The first tender row's method picker of the open payment sheet, and the methods it offers.
QComboBox *firstTenderKind(PosSellRig &rig) {
  // A row that does not appear gives a null pointer instead of a failure here; offered() turns
  // that into an empty list.
  QWidget *row = payWait(rig, QStringLiteral("pos-tender-row-0"));
  if (!row) return nullptr;
  for (QComboBox *box : row->findChildren<QComboBox *>()) {
    // The picker's object name has a varying end, so the fixed start is matched. Callers take the
    // full name from the returned box when they pass it to payChoose.
    if (box->objectName().startsWith(QStringLiteral("tender-kind-"))) return box;
  }
  return nullptr;
}
// A null box gives an empty list, so a missing picker fails the caller's check on the methods
// instead of crashing the test.
QStringList offered(QComboBox *box) {
  QStringList items;
  for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// A suspended customer (the server's "inactive") is listed with the reason no sale goes on their account, and
// still attaches: the payment sheet says the reason, offers every other tender and sells for cash. A row put on
// account before the suspended customer was attached holds Confirm back with the same reason.
TEST(PosPayCustomer, ASuspendedCustomerIsRefusedOnAccountAndPaysAnyOtherWay) {
  AttachRig a;
  Json suspended = customerJson("c-9", "01799999999", "Karim Uddin", -20000);
  suspended["status"] = "inactive";
  // The handler keeps its own copy of the customer, since it runs later, whenever the sheet asks
  // for the list.
  a.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [suspended](const LoopbackHttpRequest &) {
    return LoopbackHttpResponse::json(200, okData(itemsOf({customerJson("c-1", "01711111111", "Rahim Mia"), suspended})));
  });
  // 50000 minor units make a sale of Tk 500, the amount the cash tender has to cover at the end.
  addLine(a.rig, QStringLiteral("p1"), QStringLiteral("Napa Extra"), 50000);
  Opened<PosCustomerAttachResult> attach = a.openSheet();
  ASSERT_NE(payWait(a.rig, QStringLiteral("pos-customer-attach-row-c-9")), nullptr);
  // The flag picks the language, false for English and true for Bengali. Taking the expected text
  // from the function checks where the reason is shown without repeating its wording.
  EXPECT_EQ(payText(a.rig, QStringLiteral("pos-customer-attach-suspended-c-9")), suspendedOnAccountText(false));
  // The active customer in the same list must carry no such reason, so the mark follows the status
  // and not the list.
  EXPECT_FALSE(payVisible(a.rig, QStringLiteral("pos-customer-attach-suspended-c-1")));
  payClick(a.rig, QStringLiteral("pos-customer-attach-row-c-1"));
  const std::optional<PosCustomerAttachResult> active = a.finish(attach);
  ASSERT_TRUE(active);
  applyAttachedCustomer(*a.rig.container, active->customer, active->fresh, false);

  // The payment sheet is opened with the active customer attached, as the on-account row has to be
  // in place before the customer changes.
  Opened<PosPaymentResult> pay = payOpen(showPosPaymentSheet(a.rig.window(), *a.rig.container));
  a.rig.settleUntil([&] { return payVisible(a.rig, QStringLiteral("pos-payment-confirm")); });
  ASSERT_TRUE(offered(firstTenderKind(a.rig)).contains(QStringLiteral("On account"))) << "the active customer may buy on account";
  // The picker cannot be null here: the assertion above found a method in its list.
  payChoose(a.rig, firstTenderKind(a.rig)->objectName(), QStringLiteral("On account"));
  // Confirm is enabled at this point, so when it is disabled below the change of customer is the
  // cause.
  EXPECT_TRUE(payFind<QPushButton>(a.rig, QStringLiteral("pos-payment-confirm"))->isEnabled());

  // The cashier changes the customer to the suspended one: the on-account row stands, and is refused.
  Customer karim = Customer::fromJson(suspended);
  // The customer is changed underneath the open payment sheet without a second attach sheet. The
  // payment sheet has to notice the change by itself and keep the row already entered.
  applyAttachedCustomer(*a.rig.container, karim, true, false);
  EXPECT_TRUE(a.rig.container->read(posAttachedCustomerProvider)->suspended);
  ASSERT_NE(payWait(a.rig, QStringLiteral("pos-on-account-suspended-error")), nullptr);
  // The reason appears in two places, beside the customer and at the tender row. Only the second
  // is expected to go once the row is no longer on account.
  EXPECT_EQ(payText(a.rig, QStringLiteral("pos-payment-customer-suspended")), suspendedOnAccountText(false));
  EXPECT_EQ(payText(a.rig, QStringLiteral("pos-on-account-suspended-error")), suspendedOnAccountText(false));
  EXPECT_FALSE(payFind<QPushButton>(a.rig, QStringLiteral("pos-payment-confirm"))->isEnabled());

  // Changing the method of the refused row is the way out; the customer stays attached and
  // suspended.
  payChoose(a.rig, firstTenderKind(a.rig)->objectName(), QStringLiteral("Cash"));
  EXPECT_FALSE(payVisible(a.rig, QStringLiteral("pos-on-account-suspended-error")));
  for (QLineEdit *field : payFind(a.rig, QStringLiteral("pos-tender-row-0"))->findChildren<QLineEdit *>()) {
    // Tk 500 covers the 50000 of the sale in full, so Confirm can be clicked. The amount field is
    // found by the start of its name, like the method picker.
    if (field->objectName().startsWith(QStringLiteral("tender-amount-"))) payType(a.rig, field->objectName(), QStringLiteral("500"));
  }
  payClick(a.rig, QStringLiteral("pos-payment-confirm"));
  a.rig.settleUntil([&] { return pay.done(); });
  ASSERT_TRUE(pay.done() && pay.answer());
  // A single payment shows that the row was changed from on account to cash and that no second
  // tender was added.
  ASSERT_EQ(pay.answer()->payments.size(), 1);
  EXPECT_EQ(pay.answer()->payments[0].kind, PaymentKind::cash);
  EXPECT_EQ(pay.answer()->payments[0].amount.minor(), 50000);
  EXPECT_TRUE(suspendedOnAccountText(true).startsWith(QStringLiteral("স্থগিত"))) << "the reason reads in Bengali too";
}

}  // namespace
}  // namespace tavro::pos_pay_test
