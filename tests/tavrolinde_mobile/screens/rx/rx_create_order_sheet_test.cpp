// The order-from-prescription sheet against a loopback server on fake time: the debounced product search
// and its stale answers, the lines and their prices, what "Create order" allows and sends, and each answer.
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_mobile/src/screens/rx/rx_create_order_sheet_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>

namespace tavro::rx_test {
namespace rx_create_order_sheet_test {

// A product as the search returns it, with prices in minor units. A missing price leaves its key
// out instead of sending null or 0.
Json hit(const char *id, const char *name, std::optional<qint64> selling, std::optional<qint64> mrp) {
  Json item{{"id", id}, {"name", name}, {"generic_name", "Paracetamol"}};
  if (selling) item["selling_price_minor"] = *selling;
  if (mrp) item["mrp_minor"] = *mrp;
  return item;
}

// One product for each price case: both prices (120 is to win over 150), only the MRP (250), and
// neither. The route gives this same list for whatever text is searched, so tests pick a product
// by its id.
LoopbackHttpResponse hits() {
  return okData(Json{{"items", Json::array({hit("p_napa", "Napa 500 mg", 120, 150), hit("p_ace", "Ace Plus", std::nullopt, 250),
                                            hit("p_free", "Sample strip", std::nullopt, std::nullopt)})}});
}

// What a test holds of an open sheet. Copies share one answer through the pointer, so the value
// written by the coroutine is seen through the copy the test kept.
struct Opened {
  // The outer optional is empty while the sheet is open. Once it is set, the inner one is the
  // sheet's result: no value, or an order id, which may be an empty string.
  std::shared_ptr<std::optional<std::optional<QString>>> answer = std::make_shared<std::optional<std::optional<QString>>>();
  bool done() const { return answer->has_value(); }
};

// The detail and the handle are taken by value, so they live in the coroutine as long as the sheet
// does. The widget and the container are not copied and must outlive it.
QCoro::Task<void> keepAnswer(QWidget *context, ProviderContainer &container, RxDetail detail, Opened opened) {
  const std::optional<QString> id = co_await showRxCreateOrderSheet(context, container, std::move(detail));
  *opened.answer = id;
}

// Has a phone, so one line is enough to enable "Create order". An empty id stands for a
// prescription that has none.
RxDetail validatedRx(const char *id = "rx_1") {
  RxDetail detail;
  detail.id = QString::fromLatin1(id);
  detail.status = QStringLiteral("validated");
  detail.customerName = QString::fromUtf8("রহিম উদ্দিন");
  detail.customerPhone = QStringLiteral("+8801711223344");
  detail.deliveryAddress = QStringLiteral("House 12, Road 5, Dhanmondi");
  return detail;
}

// Shows a bare widget to host the sheet, then starts the coroutine without awaiting it, since it
// ends only when the sheet closes. Waiting for the sheet to show lets callers use its fields at
// once.
Opened openSheet(RxRig &rig, RxDetail detail = validatedRx()) {
  rig.show([](QWidget *parent) { return new QWidget(parent); });
  Opened opened;
  fireAndForget(keepAnswer(rig.window(), *rig.container, std::move(detail), opened), QStringLiteral("test-order-sheet"));
  if (!rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-sheet")) != nullptr; })) throw std::runtime_error("no sheet");
  return opened;
}

// Types into the search field and lets the search rest, answered.
void search(RxRig &rig, const QString &text) {
  // QLineEdit signals a change only when the text differs, so searching the same text twice in a
  // row starts nothing new unless the field was cleared in between, as adding a product does.
  rig.visible<QLineEdit>(QStringLiteral("rx-order-search"))->setText(text);
  // The rest is counted on the fake timers, so it passes only through this step; the answer itself
  // then takes real time.
  rig.timers.advance(std::chrono::milliseconds(RxCreateOrderSheet::kSearchRestMs));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-searching")) == nullptr; });
  rig.settle(20);
}

// Looked up again on every call, so a test never holds a pointer to a sheet that has closed.
RxCreateOrderSheet *sheetOf(RxRig &rig) { return rig.visible<RxCreateOrderSheet>(QStringLiteral("rx-order-sheet")); }

TEST(RxCreateOrderSheetTest, LinesMergeProductsPriceBySellingThenMrpAndSendTheTabledBody) {
  RxRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), hits());
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/orders"), okData(Json{{"order_id", "ord_77"}, {"order_no", "WEB-77"}}));
  Opened opened = openSheet(rig);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rx-order-name"))->text(), QString::fromUtf8("রহিম উদ্দিন"));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("rx-order-submit"))->isEnabled()) << "no lines yet";
  // Four additions make three lines: the second p_napa raises the quantity of the first to 2.
  // Repeating "a" works because each addition empties the field.
  for (const char *id : {"p_napa", "p_napa", "p_ace", "p_free"}) {
    search(rig, QStringLiteral("a"));
    rig.clickWhenShown(QStringLiteral("rx-order-hit-") + QString::fromLatin1(id));
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rx-order-search"))->text(), QString()) << "adding clears the search";
    EXPECT_EQ(rig.visible(QStringLiteral("rx-order-results")), nullptr);
  }
  ASSERT_EQ(sheetOf(rig)->lines().size(), 3);
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-order-line-qty-p_napa")), QStringLiteral("2"));
  // 2 x 120 + 250 + 0 = 490, shown as 4.90. The product without a price counts as 0 but must not
  // show one.
  EXPECT_EQ(sheetOf(rig)->subtotalPaisa(), 2 * 120 + 250);
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-order-subtotal")), QStringLiteral("Tk 4.90"));
  EXPECT_EQ(rig.visible(QStringLiteral("rx-order-line-p_free"))->findChild<QLabel *>(QStringLiteral("rx-order-line-price")), nullptr)
      << "no price, none shown";

  auto *fulfillment = rig.visible<QComboBox>(QStringLiteral("rx-order-fulfillment"));
  // A slot is picked before the change to pickup, so the body below also proves that a hidden slot
  // is not sent even after it was chosen.
  rig.visible<QComboBox>(QStringLiteral("rx-order-slot"))->setCurrentIndex(2);
  fulfillment->setCurrentIndex(1);
  rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-slot")) == nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("rx-order-slot")), nullptr) << "pickup hides the slot";
  rig.visible<QComboBox>(QStringLiteral("rx-order-payment"))->setCurrentIndex(1);
  // Spaces only; the body below has "" for the address, so the prefilled one is replaced and the
  // blanks are trimmed.
  rig.visible<QLineEdit>(QStringLiteral("rx-order-address"))->setText(QStringLiteral("  "));
  rig.click(QStringLiteral("rx-order-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return opened.done(); }));
  EXPECT_EQ(*opened.answer, std::optional<QString>(QStringLiteral("ord_77")));
  const QList<LoopbackHttpRequest> sent = rig.requests("POST", "/api/orders");
  ASSERT_EQ(sent.size(), 1);
  // Comparing the whole text pins the order of the keys and the absence of others, such as
  // delivery_slot. The price is for one unit (120 with qty 2), and the unpriced product goes out
  // with 0.
  EXPECT_EQ(sent[0].bodyJson().dump(),
            R"({"customer":{"name":"রহিম উদ্দিন","phone":"+8801711223344","address":""},)"
            R"("items":[{"product_id":"p_napa","qty":2,"price_paisa":120},{"product_id":"p_ace","qty":1,"price_paisa":250},)"
            R"({"product_id":"p_free","qty":1,"price_paisa":0}],"fulfillment":"pickup","payment_method":"bkash",)"
            R"("subtotal_paisa":490,"prescription_id":"rx_1"})");
}

TEST(RxCreateOrderSheetTest, CreateOrderNeedsALineAndAPhoneAndLeavesOutAnEmptyPrescription) {
  RxRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), hits());
  // This answer has no order_id on purpose; it feeds the check on the closing value further down.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/orders"), okData(Json{{"order_no", "WEB-78"}}));
  RxDetail noId = validatedRx("");
  Opened opened = openSheet(rig, noId);
  search(rig, QStringLiteral("napa"));
  rig.clickWhenShown(QStringLiteral("rx-order-hit-p_napa"));
  // The same button is checked through all the changes below, so its state must follow the lines
  // and the phone as they are edited.
  auto *submit = rig.visible<QPushButton>(QStringLiteral("rx-order-submit"));
  EXPECT_TRUE(submit->isEnabled());
  rig.click(QStringLiteral("rx-order-line-decrease-p_napa"));
  EXPECT_TRUE(sheetOf(rig)->lines().isEmpty()) << "decrease at 1 removes the line";
  EXPECT_NE(rig.visible(QStringLiteral("rx-order-lines-empty")), nullptr);
  EXPECT_FALSE(submit->isEnabled());
  search(rig, QStringLiteral("napa"));
  rig.clickWhenShown(QStringLiteral("rx-order-hit-p_napa"));
  rig.click(QStringLiteral("rx-order-line-increase-p_napa"));
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-order-line-qty-p_napa")), QStringLiteral("2"));
  rig.visible<QLineEdit>(QStringLiteral("rx-order-phone"))->setText(QStringLiteral("   "));
  EXPECT_FALSE(submit->isEnabled()) << "a phone of spaces";
  rig.visible<QLineEdit>(QStringLiteral("rx-order-name"))->setText(QString());
  rig.visible<QLineEdit>(QStringLiteral("rx-order-phone"))->setText(QStringLiteral("01711000000"));
  EXPECT_TRUE(submit->isEnabled()) << "a blank name is fine";
  rig.click(QStringLiteral("rx-order-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return opened.done(); }));
  // The inner optional holds an empty string and is not without a value, so the caller can tell an
  // order without an id from a sheet closed with no result.
  EXPECT_EQ(*opened.answer, std::optional<QString>(QString())) << "an answer without an id closes with an empty one";
  const Json body = rig.requests("POST", "/api/orders")[0].bodyJson();
  EXPECT_FALSE(body.contains("prescription_id"));
  // Neither the slot nor the payment was touched, so these are the values the sheet starts with.
  EXPECT_EQ(body["delivery_slot"], "today");
  EXPECT_EQ(body["payment_method"], "cod");
}

TEST(RxCreateOrderSheetTest, ARefusalKeepsTheSheetAndAStalledCreateIsSentOnce) {
  RxRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), hits());
  // Picks the answer: the first create is refused, and any later one is accepted and then left
  // hanging.
  int creates = 0;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/orders"), [&](const LoopbackHttpRequest &) {
    ++creates;
    return creates == 1 ? refusal(409, "prescription_not_validated", "Prescription must be validated") : LoopbackHttpResponse::stalled();
  });
  Opened opened = openSheet(rig);
  search(rig, QStringLiteral("napa"));
  rig.clickWhenShown(QStringLiteral("rx-order-hit-p_napa"));
  rig.click(QStringLiteral("rx-order-submit"));
  // The text shown differs from the message the server sent, so the sheet words this refusal
  // itself.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Prescription is not validated"); }));
  EXPECT_FALSE(opened.done());
  EXPECT_EQ(sheetOf(rig)->lines().size(), 1) << "everything as it was";

  rig.click(QStringLiteral("rx-order-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return creates == 2; }));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("rx-order-submit"))->isEnabled()) << "one request in flight";
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("rx-order-cancel"))->isEnabled());
  // The server took the order and never answered: the client gives up and does not send it again.
  ASSERT_TRUE(rig.advanceUntil([&] { return rig.visible<QPushButton>(QStringLiteral("rx-order-submit"))->isEnabled(); }, 500, 100));
  // Here a timeout is the good result: the wait watches for a third create and must end without
  // one. The exact count after it also rules out a request that came in earlier.
  EXPECT_FALSE(rig.settleUntil([&] { return creates > 2; }, 100)) << "the order was sent again";
  EXPECT_EQ(creates, 2);
  EXPECT_FALSE(opened.done());
  // Only that some message is shown matters here; its wording is left open.
  EXPECT_NE(rig.snackText(), QString());
}

// The order of one opening of the sheet keeps its key: pressed again after the answer was lost it goes under
// the first key and the server answers from its record (one order booked); a refusal renews the key, and so
// does another opening of the sheet.
TEST(RxCreateOrderSheetTest, APressAfterALostAnswerIsTheSameOrder) {
  RxRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), hits());
  // Plays the server's record of orders. A key is entered only when an order is booked, so a
  // refused request leaves no trace.
  std::map<QByteArray, int> booked;  // order number by key
  int refusals = 1;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/orders"), [&](const LoopbackHttpRequest &request) {
    const QByteArray key = request.header("Idempotency-Key");
    // Refuses before looking at the key. The presses then run: refused under a first key; booked
    // as 1 under a new key, answer lost; found under that same key and answered with ord_1.
    if (refusals > 0) {
      --refusals;
      return refusal(409, "prescription_not_validated", "Prescription must be validated");
    }
    if (const auto known = booked.find(key); known != booked.end()) {
      return okData(Json{{"order_id", "ord_" + std::to_string(known->second)}});
    }
    // The number is worked out before the entry goes in, so the first order gets 1 and the size is
    // 1 afterwards, which selects the reset below.
    booked.emplace(key, int(booked.size()) + 1);
    // The first order booked never gets its answer back to the counter.
    return booked.size() == 1 ? LoopbackHttpResponse::connectionReset()
                              : okData(Json{{"order_id", "ord_" + std::to_string(booked.size())}});
  });
  Opened opened = openSheet(rig);
  search(rig, QStringLiteral("napa"));
  rig.clickWhenShown(QStringLiteral("rx-order-hit-p_napa"));
  rig.click(QStringLiteral("rx-order-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Prescription is not validated"); }));
  rig.click(QStringLiteral("rx-order-submit"));
  // Both conditions are needed: the count shows that the second request arrived, the enabled
  // button that the client has given up on it. The button alone could still be enabled from before
  // the press.
  ASSERT_TRUE(rig.advanceUntil([&] { return rig.requests("POST", "/api/orders").size() == 2 &&
                                            rig.visible<QPushButton>(QStringLiteral("rx-order-submit"))->isEnabled(); }, 500, 100));
  EXPECT_FALSE(opened.done());
  rig.click(QStringLiteral("rx-order-submit"));
  ASSERT_TRUE(rig.advanceUntil([&] { return opened.done(); }, 500, 100));
  EXPECT_EQ(*opened.answer, std::optional<QString>(QStringLiteral("ord_1")));
  const QList<LoopbackHttpRequest> sent = rig.requests("POST", "/api/orders");
  // Three presses, three requests: the client did not resend the lost one by itself.
  ASSERT_EQ(sent.size(), 3);
  EXPECT_NE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key")) << "a refusal booked nothing";
  EXPECT_EQ(sent[2].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_EQ(booked.size(), 1u);

  // Another opening of the sheet is another order.
  Opened again = openSheet(rig);
  // The record of booked keys carries over from the first sheet, so a reused key would bring back
  // ord_1 instead of ord_2.
  search(rig, QStringLiteral("napa"));
  rig.clickWhenShown(QStringLiteral("rx-order-hit-p_napa"));
  rig.click(QStringLiteral("rx-order-submit"));
  ASSERT_TRUE(rig.advanceUntil([&] { return again.done(); }, 500, 100));
  EXPECT_EQ(*again.answer, std::optional<QString>(QStringLiteral("ord_2")));
  EXPECT_EQ(booked.size(), 2u);
}

TEST(RxCreateOrderSheetTest, SearchWaitsForARestAndOnlyTheLatestAnswerCounts) {
  RxRig rig;
  // Holds back the answer to "na" until it is released, so the test decides that the older answer
  // arrives last.
  auto gate = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [&](const LoopbackHttpRequest &request) {
    const QString q = request.query.queryItemValue(QStringLiteral("q"));
    if (q == QLatin1String("na")) {
      LoopbackHttpResponse slow = okData(Json{{"items", Json::array({hit("p_old", "Stale answer", 100, std::nullopt)})}});
      slow.heldBy(gate);
      return slow;
    }
    return okData(Json{{"items", Json::array({hit("p_new", "Napa Extra", 200, std::nullopt)})}});
  });
  // The handle is dropped, which is fine: the coroutine's own copy keeps the shared answer alive.
  openSheet(rig);
  auto *field = rig.visible<QLineEdit>(QStringLiteral("rx-order-search"));
  field->setText(QStringLiteral("   "));
  rig.timers.advance(std::chrono::milliseconds(1000));
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("GET", "/api/products").isEmpty(); }, 30)) << "spaces search nothing";
  EXPECT_EQ(rig.requests("GET", "/api/products").size(), 0) << "spaces search nothing";
  EXPECT_EQ(rig.visible(QStringLiteral("rx-order-results")), nullptr);
  // Each text rests 150 ms, so "n" is replaced before its time is up. After the loop "na" has
  // rested 150 ms; 129 more makes 279, and the single millisecond further down reaches 280. Had
  // the rest not restarted at "na", a request would have gone out by then.
  for (const char *text : {"n", "na"}) {
    field->setText(QString::fromLatin1(text));
    rig.timers.advance(std::chrono::milliseconds(150));
  }
  rig.timers.advance(std::chrono::milliseconds(129));
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("GET", "/api/products").isEmpty(); }, 30)) << "279 ms of rest is not enough";
  EXPECT_EQ(rig.requests("GET", "/api/products").size(), 0) << "279 ms of rest is not enough";
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/products").size() == 1; }));
  // One request, and it carries the last text: "n" was never searched.
  EXPECT_EQ(rig.requests("GET", "/api/products")[0].query.queryItemValue(QStringLiteral("q")), QStringLiteral("na"));
  field->setText(QStringLiteral("napa"));
  // Written as a number and not as kSearchRestMs, so a change to the constant shows up in this
  // test.
  rig.timers.advance(std::chrono::milliseconds(280));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-hit-p_new")) != nullptr; }));
  // The newer hit is on screen before the older answer is let go; without that order the test
  // would not show that a late answer is ignored.
  gate->release();
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-hit-p_old")) != nullptr; }, 200)) << "the slow older answer is dropped";
  EXPECT_EQ(rig.visible(QStringLiteral("rx-order-hit-p_old")), nullptr) << "the slow older answer is dropped";
  EXPECT_NE(rig.visible(QStringLiteral("rx-order-hit-p_new")), nullptr);
  // One request for "na" and one for "napa"; the spaces and "n" sent none.
  EXPECT_EQ(rig.requests("GET", "/api/products").size(), 2);
}

}  // namespace rx_create_order_sheet_test
}  // namespace tavro::rx_test
