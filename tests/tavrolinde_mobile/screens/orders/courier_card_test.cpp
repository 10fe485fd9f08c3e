// The courier card of an order against a loopback server: the services offered by the server's list, the
// latest shipment and what its view shows, the booking and refresh calls with their answers; and against the
// API stand-in's books, a booking whose answers were lost, pressed again.
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"

#include "tavrolinde_mobile/src/screens/orders/courier_shipment_card_p.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/loopback_api_client.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::orders_test {
namespace {

// Entries of extra are written last and replace a default of the same name, so a test can change
// the provider or add a fee without another helper. With no extra, the shipment has neither
// tracking code, fee nor cash amount.
Json shipment(const char *id, const char *status, qint64 createdAt, const Json &extra = Json::object()) {
  Json s{{"id", id}, {"provider", "pathao"}, {"status", status}, {"created_at", createdAt}};
  for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = it.value();
  return s;
}

// An empty list still gives {"providers": []}, a successful answer with no couriers, which is a
// different case from a refused request.
Json providers(std::initializer_list<std::pair<const char *, bool>> list) {
  Json items = Json::array();
  for (const auto &[name, enabled] : list) items.push_back(Json{{"provider", name}, {"enabled", enabled}});
  return Json{{"providers", items}};
}

// Has to run before the page is opened, since opening it starts these reads. The order carries a
// delivery address because the courier card is not shown for an order without one.
void serve(OrdersRig &rig, const Json &shipments, const LoopbackHttpResponse &providerAnswer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"),
                   okData(Json{{"id", "ord_1"}, {"order_no", "WEB-1"}, {"delivery_address", "Dhanmondi"}, {"payment_method", "cod"}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), okData(Json{{"items", shipments}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), providerAnswer);
}

// Looks the select up afresh on each call, as the card may have been rebuilt since the last one.
// The marker text keeps a missing select apart from a select with no entries, both in comparisons
// and in failure messages.
QStringList offered(OrdersRig &rig) {
  QStringList names;
  auto *select = rig.visible<QComboBox>(QStringLiteral("courier-provider-select"));
  if (!select) return {QStringLiteral("<no select>")};
  for (int i = 0; i < select->count(); ++i) names.append(select->itemText(i));
  return names;
}

// The provider select stands for the whole booking row: it shows when the order has no shipment,
// or when its latest one failed.
bool booking(OrdersRig &rig) {
  return rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-provider-select")); });
}

// Couriers come from the enabled entries in the server's order, so steadfast, redx (off), pathao
// gives Steadfast, Pathao. A failed list and a list with nothing enabled both fall back to the
// test courier, so the select is never empty in these cases.
TEST(CourierCardTest, TheServicesOfferedFollowTheServersList) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    QStringList offered;
  } cases[] = {
      {"failed list", refusal(500, "boom", "Broken"), {"Test courier"}},
      {"all disabled", okData(providers({{"pathao", false}, {"redx", false}})), {"Test courier"}},
      {"two enabled", okData(providers({{"steadfast", true}, {"redx", false}, {"pathao", true}})), {"Steadfast", "Pathao"}},
      {"a new courier", okData(providers({{"ecourier", true}})), {"Ecourier"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row gives it its own server routes and page, so no answer or widget
    // carries over from the row before.
    OrdersRig rig;
    serve(rig, Json::array(), c.answer);
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(booking(rig));
    // The row can show before the couriers have arrived, so the names are waited for rather than
    // read once.
    ASSERT_TRUE(rig.settleUntil([&] { return offered(rig) == c.offered; })) << offered(rig).join(QStringLiteral(",")).toStdString();
  }
}

// The latest shipment is the one with the greatest created_at, wherever it stands in the list, and
// on equal times the later entry wins. Its status alone then decides the chip, the booking row,
// whether refresh is enabled and whether the timeline shows.
TEST(CourierCardTest, TheLatestShipmentShowsAndOnlyAFailedOneOffersARebooking) {
  const struct {
    const char *name;
    Json shipments;
    const char *shownChip;
    bool rebook;
    bool refresh;
    // Returned, failed and cancelled shipments left the normal course and have no timeline; in
    // transit and delivered ones do. Refresh is off for returned, cancelled and delivered, and
    // stays on for failed.
    bool timeline;
  } cases[] = {
      {"the later on a tie", Json::array({shipment("s1", "delivered", 100), shipment("s2", "in_transit", 100)}), "In transit", false, true, true},
      {"the greatest time", Json::array({shipment("s1", "returned", 300), shipment("s2", "created", 100)}), "Returned", false, false, false},
      {"failed", Json::array({shipment("s1", "failed", 100)}), "Failed", true, true, false},
      {"cancelled", Json::array({shipment("s1", "cancelled", 100)}), "Cancelled", false, false, false},
      {"delivered", Json::array({shipment("s1", "delivered", 100)}), "Delivered", false, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    OrdersRig rig;
    serve(rig, c.shipments, okData(providers({{"pathao", true}})));
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-shipment")); }));
    EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("courier-status-chip"))->text(), QString::fromLatin1(c.shownChip));
    // Two rows list two shipments, so the count proves that the older one is not drawn as well.
    EXPECT_EQ(rig.visibleNamed<QWidget>(QStringLiteral("courier-shipment")).size(), 1);
    EXPECT_EQ(rig.shows(QStringLiteral("courier-rebook-caption")), c.rebook);
    EXPECT_EQ(rig.shows(QStringLiteral("courier-provider-select")), c.rebook);
    // The button is present for each of these statuses and is merely disabled where a refresh is
    // not offered, so it can be looked up without a null check.
    EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("courier-refresh"))->isEnabled(), c.refresh);
    EXPECT_EQ(rig.shows(QStringLiteral("courier-timeline")), c.timeline);
  }
}

// Two orders with opposite gaps: the first has a tracking code and a fee but a cash amount of 0,
// the second an empty code, a fee of 0 and a cash amount. Empty text and zero both hide their
// line.
TEST(CourierCardTest, AShipmentInTransitShowsItsStepsAndOnlyTheLinesItHas) {
  OrdersRig rig;
  serve(rig, Json::array({shipment("s1", "in_transit", 100, Json{{"tracking_code", "PTH-7781"}, {"fee_minor", 6000}, {"cod_amount_minor", 0}})}),
        okData(providers({})));
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-timeline")); }));
  // Steps count from zero: created is 0 and in_transit is 2.
  EXPECT_EQ(rig.find<CourierTimeline>(QStringLiteral("courier-timeline"))->currentStep(), 2);
  EXPECT_EQ(rig.textOf(QStringLiteral("courier-tracking")), QStringLiteral("PTH-7781"));
  // Amounts arrive in minor units, a hundred to the taka, so 6000 reads Tk 60.
  EXPECT_EQ(rig.textOf(QStringLiteral("courier-fee")), QStringLiteral("Courier fee: Tk 60"));
  EXPECT_FALSE(rig.shows(QStringLiteral("courier-cod")));
  // The courier list is empty here, so the name comes from the shipment's own provider code.
  EXPECT_EQ(rig.textOf(QStringLiteral("courier-provider")), QStringLiteral("Pathao"));

  OrdersRig bare;
  serve(bare, Json::array({shipment("s1", "created", 100, Json{{"tracking_code", ""}, {"fee_minor", 0}, {"cod_amount_minor", 11000}})}),
        okData(providers({})));
  bare.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(bare.settleUntil([&] { return bare.shows(QStringLiteral("courier-timeline")); }));
  EXPECT_EQ(bare.find<CourierTimeline>(QStringLiteral("courier-timeline"))->currentStep(), 0);
  EXPECT_FALSE(bare.shows(QStringLiteral("courier-tracking")));
  EXPECT_FALSE(bare.shows(QStringLiteral("courier-fee")));
  EXPECT_EQ(bare.textOf(QStringLiteral("courier-cod")), QStringLiteral("Cash on delivery: Tk 110"));
}

// Two presses: the first is refused and must leave the page as it was, the second succeeds and
// must read the shipments again. The counter of list reads tells the two apart.
TEST(CourierCardTest, ABookingSendsTheShownServiceThenReloadsAndARefusalIsTold) {
  OrdersRig rig;
  int lists = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"),
                   okData(Json{{"id", "ord_1"}, {"order_no", "WEB-1"}, {"delivery_address", "Dhanmondi"}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"), [&](const LoopbackHttpRequest &request) {
    ++lists;
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("order_id")), QStringLiteral("ord_1"));
    // The first read finds no shipment, which brings up the booking row; each later read finds s9,
    // as if the booking had been stored.
    return okData(Json{{"items", lists == 1 ? Json::array() : Json::array({shipment("s9", "created", 500)})}});
  });
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), okData(providers({{"pathao", true}, {"steadfast", true}})));
  // Queued answers are used in order, one per request: the first press gets the refusal, the
  // second the booked shipment.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/courier/shipments"),
                     {refusal(409, "provider_disabled", "Steadfast is not set up"), okData(shipment("s9", "created", 500))});
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return offered(rig) == QStringList({"Pathao", "Steadfast"}); }));
  auto *select = rig.visible<QComboBox>(QStringLiteral("courier-provider-select"));
  select->setCurrentIndex(1);
  // Qt emits activated when a user picks an entry, not when code calls setCurrentIndex, so the
  // signal is sent by hand to let the card learn of the choice.
  emit select->activated(1);
  rig.click(QStringLiteral("courier-book"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Steadfast is not set up"); }));
  EXPECT_EQ(rig.window()->findChild<QWidget *>(QStringLiteral("app-snack-bar"))->property("tone").toString(), QStringLiteral("danger"));
  EXPECT_EQ(lists, 1) << "a refusal does not reload";
  ASSERT_TRUE(booking(rig));
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("courier-provider-select"))->currentText(), QStringLiteral("Steadfast")) << "the choice stays";
  rig.click(QStringLiteral("courier-book"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Courier booked"); }));
  // The notice and the shipment are waited for separately, because the shipment shows through the
  // second list read.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-shipment")); }));
  EXPECT_EQ(lists, 2);
  const auto booked = rig.requests("POST", "/api/courier/shipments");
  // Asserted before booked[1] is used, and it also shows that each press sent one request.
  ASSERT_EQ(booked.size(), 2);
  // Compared as text, so an extra field or a different key order fails as well. The body carries
  // the code steadfast, not the label in the select.
  EXPECT_EQ(booked[1].bodyJson().dump(), R"({"order_id":"ord_1","provider":"steadfast"})");
}

// The shipment id holds a slash on purpose. It has to be sent as %2F, or the refresh path would
// gain a segment and miss the route set up here.
TEST(CourierCardTest, RefreshAsksForTheShipmentAndAFailedListOffersRetry) {
  OrdersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"),
                   okData(Json{{"id", "ord_1"}, {"order_no", "WEB-1"}, {"delivery_address", "Dhanmondi"}}));
  // Three list reads in order: the refusal on opening, the created shipment after retry, and the
  // picked_up one for a read that follows the refresh.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"),
                     {refusal(404, "not_found", "No such order"), okData(Json{{"items", Json::array({shipment("s/1", "created", 1)})}}),
                      okData(Json{{"items", Json::array({shipment("s/1", "picked_up", 1)})}})});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/courier/providers"), okData(providers({})));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/courier/shipments/s%2F1/refresh"), okData(shipment("s/1", "picked_up", 1)));
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-error")); }));
  // The card shows the server's own message for a list that could not be read, not a general one.
  EXPECT_EQ(rig.textOf(QStringLiteral("courier-error")), QStringLiteral("No such order"));
  rig.click(QStringLiteral("courier-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-refresh")); }));
  rig.click(QStringLiteral("courier-refresh"));
  ASSERT_TRUE(rig.settleUntil([&] {
    // The old chip stays findable until its delete event runs. Delivering those events first keeps
    // the lookup from returning the chip of a card that was already replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *chip = rig.visible<TokenPill>(QStringLiteral("courier-status-chip"));
    // The chip may be missing for a moment while the card is rebuilt, so null counts as not yet.
    return chip && chip->text() == QLatin1String("Picked up");
  }));
  EXPECT_EQ(rig.requests("POST", "/api/courier/shipments/s%2F1/refresh").size(), 1);
  // A refresh that works shows its result on the chip and gives no notice.
  EXPECT_TRUE(rig.snackText().isEmpty());
}

// Known codes have a fixed label, such as RedX with its own capitals. An unknown code gets its
// first letter raised and is otherwise untouched, so paperfly_v2 keeps its underscore; an empty
// code stays empty. An order without shipments has no latest one.
TEST(CourierCardTest, LabelsAndTheLatestByTime) {
  EXPECT_EQ(courierProviderLabel(QStringLiteral("stub"), false), QStringLiteral("Test courier"));
  EXPECT_EQ(courierProviderLabel(QStringLiteral("redx"), true), QStringLiteral("RedX"));
  EXPECT_EQ(courierProviderLabel(QString(), false), QString());
  EXPECT_EQ(courierProviderLabel(QStringLiteral("paperfly_v2"), false), QStringLiteral("Paperfly_v2"));
  EXPECT_FALSE(latestShipment({}).has_value());
}

// Every answer of the first press is lost: the card says the outcome is unknown and reads the order's parcels
// again; pressed again while that read is still on its way (the booking row still shows), the booking goes
// under the first press's key and is answered with the parcel it booked. The stand-in books one parcel, one
// fee, and the page opened again shows it without a booking row.
TEST(CourierCardStandin, PressedAgainAfterALostAnswerTheOrderHasOneParcel) {
  QTemporaryDir state;
  QTemporaryDir secrets;
  test::ApiStandin standin(test::ApiStandin::Options{state.path()});
  ASSERT_TRUE(standin.isListening());
  const QString slug = QString::fromLatin1(test::ApiStandin::kPharmacy);
  const auto api = test::signedInStandinClient(standin.origin(), std::make_shared<SecureStore>(secrets.path()), systemTimerFactory(), slug,
                                               QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1"));
  const auto parcels = [&] {
    int count = 0;
    qint64 fees = 0;
    // Held in a named variable because the loop walks a reference into it; a temporary could be
    // destroyed before the loop had finished.
    const Json books = standin.books(slug);
    for (const Json &shipment : books["shipments"]) {
      if (shipment.value("order_id", "") != "ord_2001") continue;
      ++count;
      fees += shipment.value("fee_minor", qint64(0));
    }
    return std::pair<int, qint64>(count, fees);
  };
  OrdersRig::Options options;
  options.api = api;
  OrdersRig rig(options);
  rig.openDetail(QStringLiteral("ord_2001"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-book")); }));
  // A courier that charges its fee.
  // The card is built again as the couriers come in: the choice is found afresh on each look.
  QComboBox *select = nullptr;
  ASSERT_TRUE(rig.settleUntil([&] {
    select = rig.visible<QComboBox>(QStringLiteral("courier-provider-select"));
    // Entries carry the courier's code as their data, so the search does not depend on the label
    // or its language.
    return select && select->findData(QStringLiteral("pathao")) >= 0;
  })) << offered(rig).join(QLatin1Char(',')).toStdString();
  select->setCurrentIndex(select->findData(QStringLiteral("pathao")));
  emit select->activated(select->currentIndex());
  // Three answers are dropped, not one, so that repeats made by the client within the first press
  // lose theirs too and the press ends without an outcome.
  for (int i = 0; i < 3; ++i) standin.dropAnswerOfNext(QStringLiteral("POST"), QStringLiteral("/api/courier/shipments"));
  // The read of the parcels that follows the lost answer waits until the second press has gone.
  const auto reread = test::LoopbackHttpGate::create();
  // Queued before the press so that the next read of the parcels takes it. It is held and says
  // there are none, which leaves the booking row up for the second press.
  standin.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/courier/shipments"),
                         okData(Json{{"items", Json::array()}}).heldBy(reread));
  rig.click(QStringLiteral("courier-book"));
  // The wait looks at the opening words alone; the full text is compared afterwards, so a change
  // in wording fails with both texts printed instead of as a timeout.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText().startsWith(QLatin1String("We could not confirm the booking")); }))
      << rig.snackText().toStdString();
  EXPECT_EQ(rig.snackText(), QStringLiteral("We could not confirm the booking — it may have been made. Booking again books this order once."));
  EXPECT_EQ(parcels().first, 1) << "the lost answer's parcel is booked";
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *book = rig.visible<QPushButton>(QStringLiteral("courier-book"));
    // Enabled matters as much as visible: a press on a disabled button would send nothing and the
    // second booking would never be tried.
    return book && book->isEnabled();
  })) << "no booking row while the parcels are read again";
  rig.click(QStringLiteral("courier-book"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Courier booked"); })) << rig.snackText().toStdString();
  // Released once the booking is confirmed. The late answer still says there are no parcels, and
  // the card has to end up with the booked one regardless.
  reread->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("courier-shipment")); }));
  // The count and the sum are compared together: a second parcel would make it 2, a second fee
  // would make it 12000.
  EXPECT_EQ(parcels(), (std::pair<int, qint64>(1, 6000))) << "one parcel, one Tk 60 fee";

  // The order opened again: its one parcel, no booking row.
  OrdersRig again(options);
  again.openDetail(QStringLiteral("ord_2001"));
  ASSERT_TRUE(again.settleUntil([&] { return again.shows(QStringLiteral("courier-shipment")); }));
  EXPECT_FALSE(again.shows(QStringLiteral("courier-book")));
  EXPECT_EQ(parcels().first, 1);
}

}  // namespace
}  // namespace tavro::orders_test
