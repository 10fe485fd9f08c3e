// One online order's page against a loopback server: the status buttons each status offers, the questions
// before cancelling and refunding, what a change sends and how each answer reads, the customer's links, the
// instalment card by business type, the prescription link and the details as stored.
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"

#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::orders_test {
namespace {

// The amounts agree: 2 at 2500 make the subtotal of 5000, and with the fee of 6000 and no VAT the
// total is 11000. Tests change single fields of the returned copy, and the address is there so
// that the courier card loads too.
Json orderJson(const char *status = "placed") {
  return Json{{"id", "ord_1"},
              {"order_no", "WEB-1042"},
              {"order_status", status},
              {"payment_status", "pending"},
              {"payment_method", "cod"},
              {"customer_name", "রহিম উদ্দিন"},
              {"customer_phone", "+880 1711-223344"},
              {"delivery_address", "House 12, Road 5, Dhanmondi"},
              {"items", Json::array({Json{{"name", "Napa Extend"}, {"sku", "NAPA-665"}, {"qty", 2}, {"unit_price_minor", 2500},
                                          {"line_total_minor", 5000}}})},
              {"subtotal_minor", 5000},
              {"delivery_fee_minor", 6000},
              {"vat_minor", 0},
              {"total_minor", 11000},
              {"placed_at", 1736920000}};
}

// Needed before the page is opened. The courier answers are empty successes, which keeps that card
// quiet in tests about other parts of the page.
void serveOrder(OrdersRig &rig, const Json &order) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(order));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", Json::array()}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), okData(Json{{"providers", Json::array()}}));
}

// Waits for the loaded content, not just for the page, so the buttons and texts of the order can
// be read directly afterwards.
bool opened(OrdersRig &rig) {
  return rig.settleUntil([&] { return rig.shows(QStringLiteral("order-detail-content")); });
}

// The lookup goes by the start of the name, and the 20 characters of "order-detail-status-" are
// cut off to leave the target. The card around the buttons shares that start, but it is not a push
// button and so is not listed.
QStringList statusButtons(OrdersRig &rig) {
  QStringList names;
  for (QPushButton *button : rig.visibleNamed<QPushButton>(QStringLiteral("order-detail-status-"))) names.append(button->objectName().mid(20));
  return names;
}

// The order of the buttons is part of what is checked, as the lists are compared whole. Validated
// may skip preparing and go straight to delivery, while delivered and cancelled orders can still
// be refunded.
TEST(OrderDetailTest, EachStatusOffersItsTargetsInOrder) {
  const struct {
    const char *status;
    QStringList offered;
  } cases[] = {
      {"placed", {"validated", "preparing", "cancelled", "refunded"}},
      {"validated", {"preparing", "out_for_delivery", "cancelled", "refunded"}},
      {"preparing", {"out_for_delivery", "cancelled", "refunded"}},
      {"out_for_delivery", {"delivered", "cancelled", "refunded"}},
      {"delivered", {"refunded"}},
      {"cancelled", {"refunded"}},
      {"refunded", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.status);
    OrdersRig rig;
    serveOrder(rig, orderJson(c.status));
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(opened(rig));
    EXPECT_EQ(statusButtons(rig), c.offered);
    // With no target left, as for a refunded order, the whole card is hidden instead of standing
    // empty.
    EXPECT_EQ(rig.shows(QStringLiteral("order-detail-status-card")), !c.offered.isEmpty());
  }
  // The labels are checked once, on a placed order, apart from the names used above: cancelled and
  // refunded read as actions, the other two as marks.
  OrdersRig rig;
  serveOrder(rig, orderJson("placed"));
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(opened(rig));
  QStringList labels;
  for (QPushButton *button : rig.visibleNamed<QPushButton>(QStringLiteral("order-detail-status-"))) labels.append(button->text());
  EXPECT_EQ(labels, (QStringList{"Mark validated", "Mark preparing", "Cancel order", "Refund"}));
}

// A dismissed question must leave no trace on the server. Both targets have their own wording, and
// the refund's warns that it cannot be undone.
TEST(OrderDetailTest, CancellingAndRefundingAskFirstAndADismissalSendsNothing) {
  const struct {
    const char *target;
    const char *question;
  } cases[] = {
      {"cancelled", "This order will be cancelled and reserved stock released."},
      {"refunded", "This order will be refunded. This cannot be undone."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    OrdersRig rig;
    serveOrder(rig, orderJson("placed"));
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(opened(rig));
    rig.click(QStringLiteral("order-detail-status-") + QString::fromLatin1(c.target));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("order-detail-confirm")); }));
    QStringList texts;
    // The question is looked for among all labels of the dialog, so its title or other text can
    // change without breaking this.
    for (QLabel *label : rig.visible(QStringLiteral("order-detail-confirm"))->findChildren<QLabel *>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(QString::fromLatin1(c.question))) << texts.join(QStringLiteral(" | ")).toStdString();
    rig.click(QStringLiteral("order-detail-confirm-cancel"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("order-detail-confirm")); }));
    // Here a wait that runs out is the pass. A request would leave a moment after the click, so
    // checking at once could miss it.
    EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("PATCH", "/api/orders/ord_1/status").isEmpty(); }, 100)) << "cancel changed the status";
    EXPECT_TRUE(rig.requests("PATCH", "/api/orders/ord_1/status").isEmpty());
  }
}

// The answer to the change is held at a gate, which keeps the page in its busy state long enough
// to look at it. The order then reads differently the second time, so new buttons prove that the
// page was loaded again.
TEST(OrderDetailTest, AStatusChangeSendsTheTargetWithEveryButtonHeldAndReloads) {
  OrdersRig rig;
  auto gate = test::LoopbackHttpGate::create();
  int reads = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), [&](const LoopbackHttpRequest &) {
    ++reads;
    // The first read gives a validated order, later ones an order out for delivery, as if the
    // change had been stored.
    return okData(orderJson(reads == 1 ? "validated" : "out_for_delivery"));
  });
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", Json::array()}}));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/orders/ord_1/status"),
                   okData(Json{{"order_status", "out_for_delivery"}}).heldBy(gate));
  OrderDetailScreen *screen = rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(opened(rig));
  rig.click(QStringLiteral("order-detail-status-out_for_delivery"));
  // Waits until the request has reached the server; from here until the gate opens the change is
  // under way.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("PATCH", "/api/orders/ord_1/status").size() == 1; }));
  EXPECT_EQ(screen->applying(), OrderStatus::outForDelivery);
  for (QPushButton *button : rig.visibleNamed<QPushButton>(QStringLiteral("order-detail-status-"))) {
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    auto *spinner = button->findChild<ButtonSpinner *>();
    // Each button owns a spinner, and the one that was pressed is the one that shows it.
    // Visibility is asked relative to the button, so it does not depend on the windows around it.
    EXPECT_EQ(spinner->isVisibleTo(button), button->objectName() == QLatin1String("order-detail-status-out_for_delivery"));
  }
  rig.click(QStringLiteral("order-detail-status-preparing"));  // held: nothing
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Status updated"); }));
  const auto sent = rig.requests("PATCH", "/api/orders/ord_1/status");
  // Would be 2 if the press on the held button had been sent.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].bodyJson().dump(), R"({"status":"out_for_delivery"})");
  // These are the targets of an order out for delivery, so they appear only after the second read.
  ASSERT_TRUE(rig.settleUntil([&] { return statusButtons(rig) == QStringList({"delivered", "cancelled", "refunded"}); }));
  EXPECT_EQ(reads, 2);
}

// Three codes have texts of their own, while a code the page does not know shows the server's
// message. Every row has the same HTTP status and message, so the code is the one thing that can
// change the text.
TEST(OrderDetailTest, ARefusedChangeIsToldByItsCodeAndTheOrderReloads) {
  const struct {
    const char *code;
    const char *text;
  } cases[] = {
      {"invalid_transition", "That transition is not allowed"},
      {"no_op", "Order is already in that state"},
      {"forbidden", "Not permitted (manager approval required)"},
      {"stock_locked", "Stock is being counted"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    OrdersRig rig;
    serveOrder(rig, orderJson("placed"));
    rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/orders/ord_1/status"), refusal(409, c.code, "Stock is being counted"));
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(opened(rig));
    rig.click(QStringLiteral("order-detail-status-validated"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QString::fromLatin1(c.text); })) << rig.snackText().toStdString();
    auto *notice = rig.window()->findChild<QWidget *>(QStringLiteral("app-snack-bar"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->property("tone").toString(), QStringLiteral("danger"));
    // One read for opening the page and one after the refusal, since a refused change may mean
    // that the order shown was out of date.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/orders/ord_1").size() == 2; }));
  }
}

// A slot an order made here names reads in the page's language; any other the server gives, as it comes.
TEST(OrderDetailTest, TheDeliverySlotReadsInThePagesLanguage) {
  const struct {
    const char *slot;
    bool bengali;
    const char *shown;
  } cases[] = {{"today", true, "আজ"}, {"tomorrow", true, "আগামীকাল"}, {"day_after", false, "Day after"},
               {"today", false, "Today"}, {"after 6 pm", true, "after 6 pm"}};
  for (const auto &c : cases) {
    OrdersRig rig;
    Json order = orderJson();
    order["delivery_slot"] = c.slot;
    serveOrder(rig, order);
    rig.openDetail(QStringLiteral("ord_1"), {900, 1000}, c.bengali);
    ASSERT_TRUE(opened(rig));
    // The line may hold more than the slot, so the text is searched rather than compared whole.
    EXPECT_TRUE(rig.textOf(QStringLiteral("order-detail-slot")).contains(QString::fromUtf8(c.shown)))
        << c.slot << ": " << rig.textOf(QStringLiteral("order-detail-slot")).toStdString();
  }
}

// The call link keeps the stored text with its plus sign, space and hyphen, while the WhatsApp
// link takes the digits alone.
TEST(OrderDetailTest, TheCustomersLinksUseThePhoneAsStoredAndItsDigits) {
  OrdersRig rig;
  serveOrder(rig, orderJson());
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(opened(rig));
  EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-phone")), QStringLiteral("+880 1711-223344"));
  rig.click(QStringLiteral("order-detail-call"));
  rig.click(QStringLiteral("order-detail-whatsapp"));
  // Asserted because both entries are read next. The links go to a recording launcher, so nothing
  // is opened on the machine that runs the test.
  ASSERT_EQ(rig.launcher->launched.size(), 2);
  EXPECT_EQ(rig.launcher->launched[0].scheme(), QStringLiteral("tel"));
  EXPECT_EQ(rig.launcher->launched[0].path(), QStringLiteral("+880 1711-223344"));
  EXPECT_EQ(rig.launcher->launched[1], QUrl(QStringLiteral("https://wa.me/8801711223344")));
  // From here the launcher reports failure, and the page has to say so rather than stay silent.
  rig.launcher->opens = false;
  rig.click(QStringLiteral("order-detail-call"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Could not open"); }));
}

// Text without a digit is still shown as the phone but gives nothing to dial, so both buttons are
// left out. Without an address there is nothing to deliver to, and the courier card goes along
// with the address line.
TEST(OrderDetailTest, APhoneWithoutDigitsHasNoLinksAndNoAddressNoCourier) {
  OrdersRig rig;
  Json order = orderJson();
  order["customer_phone"] = "ask at counter";
  order.erase("delivery_address");
  serveOrder(rig, order);
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(opened(rig));
  EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-phone")), QStringLiteral("ask at counter"));
  EXPECT_FALSE(rig.shows(QStringLiteral("order-detail-call")));
  EXPECT_FALSE(rig.shows(QStringLiteral("order-detail-whatsapp")));
  EXPECT_FALSE(rig.shows(QStringLiteral("courier-card")));
  EXPECT_FALSE(rig.shows(QStringLiteral("order-detail-address")));
  // The courier card is not merely hidden: its shipments are never asked for.
  EXPECT_TRUE(rig.requests("GET", "/api/courier/shipments").isEmpty());
}

// Every order here carries a plan, so it is the type of shop that decides. A null months text
// marks the rows where the card has to be missing.
TEST(OrderDetailTest, TheInstalmentCardShowsInAGadgetShopOnly) {
  const struct {
    const char *name;
    BusinessVertical vertical;
    qint64 months;
    qint64 down;
    const char *monthsText;
  } cases[] = {
      {"gadget, one month, no down payment", BusinessVertical::gadget, 1, 0, "1 month"},
      {"gadget, twelve months", BusinessVertical::gadget, 12, 500000, "12 months"},
      {"pharmacy", BusinessVertical::virarozi, 12, 500000, nullptr},
      {"supermarket", BusinessVertical::supermarket, 12, 500000, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    OrdersRig rig(OrdersRig::Options{.vertical = c.vertical});
    Json order = orderJson();
    order["emi"] = Json{{"months", c.months}, {"monthly_minor", 441658}, {"down_payment_minor", c.down}, {"provider", "in_house"}};
    serveOrder(rig, order);
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(opened(rig));
    ASSERT_EQ(rig.shows(QStringLiteral("order-emi-card")), c.monthsText != nullptr);
    if (!c.monthsText) continue;
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-emi-months")), QString::fromLatin1(c.monthsText));
    // 441658 minor units are Tk 4,416.58; the hundredths are written because they are not zero,
    // unlike in the round amounts elsewhere.
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-emi-monthly")), QStringLiteral("Tk 4,416.58"));
    EXPECT_EQ(rig.shows(QStringLiteral("order-detail-emi-down")), c.down > 0);
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-emi-provider")), QStringLiteral("In-house"));
    EXPECT_TRUE(rig.shows(QStringLiteral("order-emi-print-a4")));
  }
}

// Both shops get an order with a prescription, so the link's absence in the gadget shop comes from
// the type of shop and not from missing data.
TEST(OrderDetailTest, ThePrescriptionLinkShowsInAPharmacyOnly) {
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
    OrdersRig rig(OrdersRig::Options{.vertical = vertical});
    Json order = orderJson();
    order["prescription_id"] = "rx_9";
    serveOrder(rig, order);
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(opened(rig));
    const bool pharmacy = vertical == BusinessVertical::virarozi;
    ASSERT_EQ(rig.shows(QStringLiteral("order-detail-view-prescription")), pharmacy);
    if (!pharmacy) continue;
    rig.click(QStringLiteral("order-detail-view-prescription"));
    // The prescription's id from the order becomes the last part of the path.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QLatin1String("/home/rx/server/rx_9"); }));
  }
}

// An empty method reads as a dash, a known code as its name, and an unknown one as neutral words.
TEST(OrderDetailTest, DetailsShowUnknownValuesAsNeutralWordsAndAllFourTotals) {
  const struct {
    const char *method;
    const char *source;
    const char *fulfillment;
    const char *methodText;
    const char *sourceText;
    const char *fulfillmentText;
  } cases[] = {
      {"bkash", "storefront", "pickup", "bKash", "Website", "Pickup"},
      {"", "pos", "delivery", "—", "Counter", "Delivery"},
      {"upay", "app", "pickup", "Upay", "App", "Pickup"},
      // Codes this program does not know read as neutral words, never as the server wrote them.
      {"crypto", "kiosk", "drone", "Other method", "Other source", "Other handover"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.method);
    OrdersRig rig;
    Json order = orderJson();
    order["payment_method"] = c.method;
    order["source"] = c.source;
    order["fulfillment_type"] = c.fulfillment;
    // With VAT already 0 in the base order, all four totals are now zero, and each must still show
    // as Tk 0 instead of dropping its line.
    order["subtotal_minor"] = 0;
    order["delivery_fee_minor"] = 0;
    order["total_minor"] = 0;
    serveOrder(rig, order);
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(opened(rig));
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-payment-method")), QString::fromUtf8(c.methodText));
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-source")), QString::fromLatin1(c.sourceText));
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-fulfillment")), QString::fromLatin1(c.fulfillmentText));
    for (const char *key : {"order-detail-subtotal", "order-detail-delivery-fee", "order-detail-vat", "order-detail-total"}) {
      EXPECT_EQ(rig.textOf(QString::fromLatin1(key)), QStringLiteral("Tk 0")) << key;
    }
    // The item keeps its own price of 2500, so its line reads Tk 25 even though the totals were
    // set to zero.
    EXPECT_EQ(rig.textOf(QStringLiteral("order-detail-line-qty-0")), QString::fromUtf8("2 × Tk 25"));
  }
}

// The queue fails the first read and answers the second, so content on the page proves that the
// retry asked the server again.
TEST(OrderDetailTest, AFailedLoadOffersRetry) {
  OrdersRig rig;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), {refusal(404, "not_found", "Order not found"), okData(orderJson())});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", Json::array()}}));
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("order-detail-error")) != nullptr; }));
  EmptyState *failed = rig.emptyState(QStringLiteral("order-detail-error"));
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load order"));
  // An empty state may come without a button, so this is asserted before its text is read and it
  // is clicked.
  ASSERT_NE(failed->actionButton(), nullptr);
  EXPECT_EQ(failed->actionButton()->text(), QStringLiteral("Retry"));
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  EXPECT_TRUE(opened(rig));
}

}  // namespace
}  // namespace tavro::orders_test
