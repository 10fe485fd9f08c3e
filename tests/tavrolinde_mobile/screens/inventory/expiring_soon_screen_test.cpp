/*
 * Checks the list of stock close to its expiry date, from the pure function that words and colours
 * the days-left pill to the whole screen driven against a loopback HTTP server. Builders make
 * alert JSON and page answers; tests give these to the rig's server before opening the screen,
 * wait for a named widget, then compare texts and logged requests. Dismissing is a PATCH followed
 * by a fresh GET, so those tests set up answers for both. The rig's container keeps its state
 * between opens, so a test that needs another vertical or an unread list makes its own rig.
 */
#include "tavrolinde_mobile/src/screens/inventory/expiring_soon_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::periphery_test {
namespace {

using test::LoopbackHttpResponse;

// Moments are built in UTC on purpose, so the table below means the same on a machine set to any
// zone.
QDateTime utc(int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// Named for the business-time runs, which repeat it under other machine zones.
TEST(BusinessTimeExpiringSoonPill, DhakaDaysDecideTheTone) {
  // One line of the table: a moment to look from, an expiry, and the pill's expected wording and
  // colour.
  struct Case {
    QDateTime now;
    QDateTime expiry;
    const char *text;
    ColorToken tone;
  };
  // Dhaka is UTC+6: 17:59 UTC is 23:59 in Dhaka, 18:00 UTC the next Dhaka day.
  const QDateTime expiry = utc(2025, 1, 16, 0);  // the 16th of January
  // Calendar days in Dhaka are counted, not blocks of 24 hours. At 22:00 UTC on the 14th it is
  // already 04:00 on the 15th in Dhaka, so an expiry on the 16th is 1 day away although 36 hours
  // remain. The last five lines place the colours: 3 days is still danger, 4 and 7 are warning, 8
  // is info, and a past date is danger again.
  const QList<Case> cases = {
      {utc(2025, 1, 15, 17, 59), expiry, "1 day left", ColorToken::danger},
      {utc(2025, 1, 15, 18, 0), expiry, "Expires today", ColorToken::danger},  // 6 hours before the instant
      {utc(2025, 1, 16, 17, 59), expiry, "Expires today", ColorToken::danger},
      {utc(2025, 1, 16, 18, 0), expiry, "Expired", ColorToken::danger},
      {utc(2025, 1, 14, 22, 0), utc(2025, 1, 16, 10), "1 day left", ColorToken::danger},  // 36 hours away
      {utc(2025, 1, 15, 18, 0), utc(2025, 1, 16, 14), "Expires today", ColorToken::danger},  // 20 hours away
      {utc(2025, 1, 15, 6), utc(2025, 1, 18, 0), "3 days left", ColorToken::danger},
      {utc(2025, 1, 15, 6), utc(2025, 1, 19, 0), "4 days left", ColorToken::warning},
      {utc(2025, 1, 15, 6), utc(2025, 1, 22, 0), "7 days left", ColorToken::warning},
      {utc(2025, 1, 15, 6), utc(2025, 1, 23, 0), "8 days left", ColorToken::info},
      {utc(2025, 1, 15, 6), utc(2025, 1, 10, 0), "Expired", ColorToken::danger},
  };
  for (const Case &c : cases) {
    const ExpiryDaysPill pill = expiryDaysPill(c.expiry, c.now, false);
    // The moment is printed on failure because several lines share the same expiry and the same
    // wording.
    EXPECT_EQ(pill.text, QLatin1String(c.text)) << c.now.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(pill.tone, c.tone) << c.now.toString(Qt::ISODate).toStdString();
  }
  // The day rule is the same in Bengali, now with Bengali digits: 17:00 UTC is 23:00 on the 15th
  // in Dhaka, one day before the 16th, and from the 15th to the 20th is five days.
  EXPECT_EQ(expiryDaysPill(expiry, utc(2025, 1, 15, 17), true).text, QStringLiteral("১ দিন বাকি"));
  EXPECT_EQ(expiryDaysPill(expiry, utc(2025, 1, 16, 6), true).text, QStringLiteral("আজ মেয়াদ শেষ"));
  EXPECT_EQ(expiryDaysPill(utc(2025, 1, 20, 0), utc(2025, 1, 15, 6), true).text, QStringLiteral("৫ দিন বাকি"));
}

// Makes a product counted in pieces, with the expiry as whole seconds since the epoch and a batch
// number built from the id, so a1 has batch B-a1. The generic name is sent for any product, even
// milk, which lets a test show that hiding it is the screen's own decision.
Json expiryAlertJson(const char *id, const char *name, qint64 stock, const QDateTime &expiry, const char *nameBn = "") {
  return Json{{"id", id},          {"expiry_date", expiry.toSecsSinceEpoch()},
              {"name", name},      {"name_bn", nameBn},
              {"generic_name", "Paracetamol"}, {"batch_no", std::string("B-") + id},
              {"stock_qty", stock}, {"status", "pending"}};
}

// Loose tomatoes, their lot of 47.87 kg kept in grams.
Json weighedTomatoes() {
  Json alert = expiryAlertJson("a5", "Tomatoes (loose)", 47870, utc(2025, 1, 25, 0), "টমেটো (খোলা)");
  // These two keys turn the counted product into a weighed one. With them a stock of 47870 is read
  // as 47870 / 1000 = 47.87 kg; without them it would be a count of pieces.
  alert["sold_by"] = "weight";
  alert["weight_uom"] = "kg";
  return alert;
}

// The answer carries no page number or total: the alerts come as one list.
LoopbackHttpResponse expiryAlertsPage(const std::vector<Json> &alerts) {
  Json items = Json::array();
  for (const Json &alert : alerts) items.push_back(alert);
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}}}});
}

class ExpiringSoonTest : public ::testing::Test {
 protected:
  explicit ExpiringSoonTest(RigOptions options = {}) : rig(options) {}
  // A repeated call puts a new screen over the same container, as when the user comes back,
  // possibly in another language or brightness.
  void open(bool bn = false, Brightness brightness = Brightness::light) {
    rig.open<ExpiringSoonScreen>([this](QWidget *parent) { return new ExpiringSoonScreen(*rig.container, parent); }, {720, 760}, bn,
                                 brightness);
  }
  // Counts just the GETs of the list. The PATCH of a dismissal goes to another path, so it cannot
  // be mistaken for a reload.
  int fetches() const { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts")); }
  // Waits for the loading state to go away and says nothing of what replaced it. A test must still
  // look for the rows, the empty state or the error it expects.
  void waitForList() {
    ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("expiring-soon-loading")) == nullptr; }));
  }
  PeripheryRig rig;
};

TEST_F(ExpiringSoonTest, GadgetAndMotorShopsHaveNoExpiryAlerts) {
  // Neither kind of shop may show an empty list or an error here: the panel must say there are no
  // expiry alerts, and the server must not have been asked for anything.
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::motors}) {
    PeripheryRig shop(RigOptions{.vertical = vertical});
    shop.open<ExpiringSoonScreen>([&shop](QWidget *parent) { return new ExpiringSoonScreen(*shop.container, parent); });
    auto *panel = shop.find<EmptyState>(QStringLiteral("expiring-soon-not-applicable"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->setup().title, QStringLiteral("No expiry alerts"));
    EXPECT_EQ(shop.server.requestCount(), 0);
  }
}

TEST_F(ExpiringSoonTest, RowsShowNameBatchDateStockAndDays) {
  // The stocks 1, 0 and 2 cover one, none and several pieces. Only a1 has a Bengali name, so the
  // Bengali half of the test sees both the name and its fallback.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"),
                   expiryAlertsPage({expiryAlertJson("a1", "Napa 500", 1, utc(2025, 1, 18, 0), "নাপা ৫০০"), expiryAlertJson("a2", "Seclo 20", 0, utc(2025, 1, 20, 0)),
                               expiryAlertJson("a3", "Ace", 2, utc(2025, 3, 1, 0))}));
  open();
  waitForList();
  const test::LoopbackHttpRequest request = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts")).at(0);
  // The server is asked for pending alerts, so leaving out the ones already dealt with is its work
  // and not the screen's.
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("status")), QStringLiteral("pending"));
  QWidget *first = rig.find(QStringLiteral("expiry-alert-a1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(textOf(first->findChild<QWidget *>(QStringLiteral("expiry-alert-title"))), QStringLiteral("Napa 500"));
  EXPECT_EQ(textOf(first->findChild<QWidget *>(QStringLiteral("expiry-alert-generic"))), QStringLiteral("Paracetamol"));
  // Batch and date share one label. Midnight UTC on the 18th is 06:00 in Dhaka, the same calendar
  // day, so the date reads Jan 18.
  EXPECT_EQ(textOf(first->findChild<QWidget *>(QStringLiteral("expiry-alert-batch"))), QStringLiteral("B-a1 · Expires Jan 18, 2025"));
  EXPECT_EQ(textOf(first->findChild<QWidget *>(QStringLiteral("expiry-alert-stock"))), QStringLiteral("1 in stock"));
  // Three days before the 18th puts the rig's clock on 15 January in Dhaka. The other dates in
  // these tests are chosen around that day.
  EXPECT_EQ(textOf(first->findChild<QWidget *>(QStringLiteral("expiry-alert-days"))), QStringLiteral("3 days left"));
  EXPECT_EQ(textOf(rig.find(QStringLiteral("expiry-alert-a2"))->findChild<QWidget *>(QStringLiteral("expiry-alert-stock"))), QStringLiteral("0 in stock"));
  EXPECT_EQ(textOf(rig.find(QStringLiteral("expiry-alert-a3"))->findChild<QWidget *>(QStringLiteral("expiry-alert-stock"))), QStringLiteral("2 in stock"));
  EXPECT_GE(rig.find<QPushButton>(QStringLiteral("expiry-alert-dismiss-a1"))->minimumWidth(), 44);

  // Bengali: the Bengali name when there is one, the English name otherwise, Bengali dates and counts.
  open(true);
  waitForList();
  EXPECT_EQ(textOf(rig.find(QStringLiteral("expiry-alert-a1"))->findChild<QWidget *>(QStringLiteral("expiry-alert-title"))), QStringLiteral("নাপা ৫০০"));
  EXPECT_EQ(textOf(rig.find(QStringLiteral("expiry-alert-a2"))->findChild<QWidget *>(QStringLiteral("expiry-alert-title"))), QStringLiteral("Seclo 20"));
  EXPECT_EQ(textOf(rig.find(QStringLiteral("expiry-alert-a1"))->findChild<QWidget *>(QStringLiteral("expiry-alert-stock"))), QStringLiteral("স্টকে ১টি"));
  EXPECT_EQ(textOf(rig.find(QStringLiteral("expiry-alert-a3"))->findChild<QWidget *>(QStringLiteral("expiry-alert-stock"))), QStringLiteral("স্টকে ২টি"));
  // Looks just for the year in Bengali digits, which leaves the wording and order of the Bengali
  // date free to change.
  EXPECT_TRUE(textOf(rig.find(QStringLiteral("expiry-alert-a1"))->findChild<QWidget *>(QStringLiteral("expiry-alert-batch"))).contains(QStringLiteral("২০২৫")));
}

TEST_F(ExpiringSoonTest, SupermarketRowsHaveNoGenericName) {
  PeripheryRig shop(RigOptions{.vertical = BusinessVertical::supermarket});
  shop.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), expiryAlertsPage({expiryAlertJson("a1", "Milk 1 L", 4, utc(2025, 1, 18, 0))}));
  shop.open<ExpiringSoonScreen>([&shop](QWidget *parent) { return new ExpiringSoonScreen(*shop.container, parent); });
  // The row must be there first; on a page still loading, the missing generic name would prove
  // nothing.
  ASSERT_TRUE(shop.settleUntil([&shop] { return shop.find(QStringLiteral("expiry-alert-a1")) != nullptr; }));
  // The JSON did carry Paracetamol as the generic name, so its absence is due to the kind of shop.
  EXPECT_EQ(shop.find(QStringLiteral("expiry-alert-generic")), nullptr);
}

TEST_F(ExpiringSoonTest, AnUnauthorizedLoadShowsThePadlockAndRetryReloads) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"),
                   LoopbackHttpResponse::text(401, "no"));
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("expiring-soon-error")) != nullptr; }));
  auto *panel = rig.find<EmptyState>(QStringLiteral("expiring-soon-error"));
  EXPECT_EQ(panel->setup().icon, QStringLiteral("lock"));
  EXPECT_EQ(panel->setup().title, QStringLiteral("Couldn't load expiry alerts"));
  // Remembered as it stands rather than taken to be one, so the wait below proves a new request
  // however many the first load made.
  const int before = fetches();
  // Replaces the standing answer, so the retry meets a server error instead of a refusal to let
  // the user in.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"),
                   LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "internal"}, {"message", "boom"}}));
  rig.click(QStringLiteral("expiring-soon-retry"));
  // An error panel is already up when retry is clicked, so the panel alone would satisfy the wait
  // at once. The higher count shows that the list was really asked for again.
  ASSERT_TRUE(rig.settleUntil([this, before] { return fetches() > before && rig.find(QStringLiteral("expiring-soon-error")) != nullptr; }));
  // The padlock belongs to the 401 answer; a server error must use some other icon.
  EXPECT_NE(rig.find<EmptyState>(QStringLiteral("expiring-soon-error"))->setup().icon, QStringLiteral("lock"));
}

TEST_F(ExpiringSoonTest, DismissingTheLastAlertReloadsToNothing) {
  // Two list answers in order: the first load finds one alert, and the reload after the dismissal
  // finds none.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), expiryAlertsPage({expiryAlertJson("a1", "Napa 500", 3, utc(2025, 1, 18, 0))}));
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), expiryAlertsPage({}));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/expiry-alerts/a1"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", expiryAlertJson("a1", "Napa 500", 3, utc(2025, 1, 18, 0))}}));
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("expiry-alert-dismiss-a1")) != nullptr; }));
  rig.click(QStringLiteral("expiry-alert-dismiss-a1"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("expiring-soon-empty")) != nullptr; }));
  const QList<test::LoopbackHttpRequest> patches = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/expiry-alerts/a1"));
  ASSERT_EQ(patches.size(), 1);
  // Compares the whole body, so an additional key would fail the test as surely as a wrong status.
  EXPECT_EQ(patches[0].bodyJson(), (Json{{"status", "dismissed"}}));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Alert dismissed"));
  // The first load plus one reload: the empty page comes from the server's second answer.
  EXPECT_EQ(fetches(), 2);
  EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("expiring-soon-empty"))->setup().title, QStringLiteral("Nothing expiring soon"));
}

TEST_F(ExpiringSoonTest, ARefusedDismissalSaysWhyAndKeepsTheList) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), expiryAlertsPage({expiryAlertJson("a1", "Napa 500", 3, utc(2025, 1, 18, 0))}));
  const LoopbackHttpResponse refusal =
      LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", "forbidden"}, {"message", "Not allowed"}});
  // Queued twice because it is used twice, once by the click on the button and once by the direct
  // client call further down.
  rig.server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/expiry-alerts/a1"), QList<LoopbackHttpResponse>{refusal, refusal});
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("expiry-alert-dismiss-a1")) != nullptr; }));
  rig.click(QStringLiteral("expiry-alert-dismiss-a1"));
  ASSERT_TRUE(rig.settleUntil([this] { return !rig.snackText().isEmpty(); }));
  // The same refusal read by the client directly gives the words the screen must show.
  const ExpiryAlertsError error = test::awaitTask(rig.container->read(expiryAlertsClientProvider)->updateStatus(QStringLiteral("a1"))).error();
  // Compared with what humanErrorText makes of the same error rather than a fixed sentence, so the
  // test follows a change of wording.
  EXPECT_EQ(rig.snackText(), humanErrorText(error, false));
  EXPECT_NE(rig.snackText(), QStringLiteral("Alert dismissed"));
  // A refused dismissal does not reload. The one GET is the first load, and the row stays as it
  // was.
  EXPECT_EQ(fetches(), 1);
  EXPECT_NE(rig.find(QStringLiteral("expiry-alert-a1")), nullptr);
}

TEST_F(ExpiringSoonTest, AnAlertWithoutAnIdHasNoKeys) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), expiryAlertsPage({expiryAlertJson("", "Napa 500", 3, utc(2025, 1, 18, 0))}));
  open();
  // The row has no object name to wait for, so the wait goes by its title label, which is named
  // alike in every row.
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("expiry-alert-title")) != nullptr; }));
  // Joining a prefix to a missing id would leave a bare name such as "expiry-alert-", shared by
  // all alerts without an id. No widget in the window may have one.
  for (QWidget *widget : rig.window()->findChildren<QWidget *>()) {
    EXPECT_NE(widget->objectName(), QStringLiteral("expiry-alert-"));
    EXPECT_NE(widget->objectName(), QStringLiteral("expiry-alert-dismiss-"));
  }
  // With no name to search for, the button is found by its English caption. The list holds one
  // alert, so there is one Dismiss button to find.
  QPushButton *dismiss = nullptr;
  for (QPushButton *button : rig.window()->findChildren<QPushButton *>()) {
    if (button->text() == QStringLiteral("Dismiss")) dismiss = button;
  }
  ASSERT_NE(dismiss, nullptr);
  // The button is still shown for such an alert; it just goes without an object name.
  EXPECT_TRUE(dismiss->objectName().isEmpty());
}

// A weighed product's stock is thousandths of its unit, as the alert's product says: it reads as its weight in
// either language; a product counted in pieces is unchanged.
TEST_F(ExpiringSoonTest, AWeighedLotReadsAsItsWeight) {
  PeripheryRig shop(RigOptions{.vertical = BusinessVertical::supermarket});
  // Takes the alert by value, so the keys are added to a copy and the builder's result needs no
  // variable of its own.
  const auto weighed = [](Json alert, const char *soldBy, const char *unit) {
    alert["sold_by"] = soldBy;
    alert["weight_uom"] = unit;
    return alert;
  };
  shop.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"),
                    expiryAlertsPage({weighed(expiryAlertJson("tm", "Tomatoes", 47870, utc(2025, 1, 18, 0)), "weight", "kg"),
                                      weighed(expiryAlertJson("sf", "Saffron", 500, utc(2025, 1, 18, 0)), "weight", "g"),
                                      weighed(expiryAlertJson("oil", "Soybean oil", 1500, utc(2025, 1, 18, 0)), "volume", "L"),
                                      expiryAlertJson("milk", "Milk 1 L", 4, utc(2025, 1, 18, 0))}));
  // What each stock must read as: 47870 with kg is 47.87 kg, 1500 with L is 1.5 L with no trailing
  // zeros, and 500 with g is shown undivided as 500 g. In Bengali the digits change while the unit
  // keeps its Latin letters, and the piece counter appears for the milk alone.
  const struct Case { const char *id, *english, *bengali; } cases[] = {
      {"tm", "47.87 kg in stock", "স্টকে ৪৭.৮৭ kg"},
      {"sf", "500 g in stock", "স্টকে ৫০০ g"},
      {"oil", "1.5 L in stock", "স্টকে ১.৫ L"},
      {"milk", "4 in stock", "স্টকে ৪টি"},
  };
  for (const bool bn : {false, true}) {
    shop.open<ExpiringSoonScreen>([&shop](QWidget *parent) { return new ExpiringSoonScreen(*shop.container, parent); }, {720, 760}, bn);
    // Milk is the last alert in the answer, so waiting for it suits a check of all four rows.
    ASSERT_TRUE(shop.settleUntil([&shop] { return shop.find(QStringLiteral("expiry-alert-milk")) != nullptr; }));
    for (const Case &c : cases) {
      QWidget *row = shop.find(QStringLiteral("expiry-alert-") + QString::fromLatin1(c.id));
      ASSERT_NE(row, nullptr) << c.id;
      // The stock label has the same name in every row, so it is looked up inside the row of this
      // case.
      EXPECT_EQ(textOf(row->findChild<QWidget *>(QStringLiteral("expiry-alert-stock"))), QString::fromUtf8(bn ? c.bengali : c.english)) << c.id;
    }
  }
}

TEST_F(ExpiringSoonTest, Gallery) {
  // Seen from 15 January, the dates show the pill's range: today, already expired, 4 days, 36 days
  // and, for the tomatoes, 10 days. Long names in both languages show how a title that does not
  // fit is laid out.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"),
                   expiryAlertsPage({expiryAlertJson("a1", "Napa Extra 500 mg tablets with a very long brand name indeed", 1, utc(2025, 1, 15, 0),
                                         "নাপা এক্সট্রা ৫০০ মিগ্রা ট্যাবলেট যার নাম বেশ লম্বা"),
                               expiryAlertJson("a2", "Seclo 20", 0, utc(2025, 1, 10, 0)), expiryAlertJson("a3", "Ace Plus", 1200, utc(2025, 1, 19, 0)),
                               expiryAlertJson("a4", "Fexo 120", 24, utc(2025, 2, 20, 0)), weighedTomatoes()}));
  // Two languages by two brightnesses, each with a filled, a loading and an empty page, give
  // twelve pictures.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      open(bn, brightness);
      waitForList();
      ASSERT_TRUE(rig.shoot(QStringLiteral("expiring-soon"), bn, brightness));
      // The list on its way, then a shop with no lot near its date, each on a device of its own: the list read
      // above stays with this one.
      for (const bool held : {true, false}) {
        PeripheryRig shop;
        // The stalled answer never lets the load finish, so the loading state can be waited for
        // and photographed without a race.
        shop.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), held ? LoopbackHttpResponse::stalled() : expiryAlertsPage({}));
        shop.open<ExpiringSoonScreen>([&shop](QWidget *parent) { return new ExpiringSoonScreen(*shop.container, parent); }, {720, 760}, bn,
                                      brightness);
        // The name of the state serves twice, as the widget to wait for and as the name of the
        // picture.
        const QString state = held ? QStringLiteral("expiring-soon-loading") : QStringLiteral("expiring-soon-empty");
        ASSERT_TRUE(shop.settleUntil([&] { return shop.visible(state) != nullptr; })) << state.toStdString();
        if (held) {
          // The inventory lists' thin running line: the toolkit's own bar read as a solid green slab on the dark ground.
          const auto *line = shop.visible(state)->findChild<QProgressBar *>();
          ASSERT_NE(line, nullptr);
          // Measured on the laid-out widget, in both brightnesses and languages, so a style that
          // makes the bar thicker fails here before anyone looks at the pictures.
          EXPECT_LE(line->height(), 4);
        }
        ASSERT_TRUE(shop.shoot(state, bn, brightness));
      }
    }
  }
}

// A language switched while the page is open, with alerts, with none, and for a shop that keeps no expiry dates:
// no English text is left where the page has a Bengali one, and nothing is asked of the server again.
TEST(ExpiringSoonLanguage, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The application's locale is shared by all tests in the process. The destructor restores it
  // even if the body ends early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    BusinessVertical vertical;
    // Used twice: it decides whether the server has alerts to give, and later whether the row must
    // be on the page.
    bool alerts;
  } cases[] = {{"alerts", BusinessVertical::virarozi, true},
               {"nothing expiring", BusinessVertical::virarozi, false},
               {"no expiry dates kept", BusinessVertical::gadget, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Prepares a page in one language and returns its texts. EXPECT is used because ASSERT cannot
    // be used in a function that returns a value.
    const auto opened = [&](PeripheryRig &rig, bool bengali) {
      std::vector<Json> alerts;
      // Ace has no Bengali name and so reads the same on both reference pages. It is no leftover,
      // whereas Napa 500 is one if it stays.
      if (c.alerts) alerts = {expiryAlertJson("a1", "Napa 500", 1, utc(2025, 1, 18, 0), "নাপা ৫০০"), expiryAlertJson("a3", "Ace", 2, utc(2025, 3, 1, 0))};
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expiry-alerts"), expiryAlertsPage(alerts));
      rig.open<ExpiringSoonScreen>([&rig](QWidget *parent) { return new ExpiringSoonScreen(*rig.container, parent); }, {720, 760}, bengali);
      EXPECT_TRUE(rig.settleUntil([&rig] { return rig.find(QStringLiteral("expiring-soon-loading")) == nullptr; }));
      // Joins the results of two collectors, so a leftover found by either of them counts.
      return test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window());
    };
    // The English and the Bengali page are opened apart as references; the third rig is the one
    // switched while open. Separate rigs keep one page's list and requests out of the others.
    PeripheryRig english(RigOptions{.vertical = c.vertical});
    const QSet<QString> englishTexts = opened(english, false);
    PeripheryRig bengali(RigOptions{.vertical = c.vertical});
    const QSet<QString> bengaliTexts = opened(bengali, true);
    PeripheryRig rig(RigOptions{.vertical = c.vertical});
    opened(rig, false);
    // Taken once the page has settled and just before the switch, so any rise is due to the
    // switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    // Gathered in the same way as the two reference sets; texts collected differently could not be
    // compared with them.
    const QSet<QString> switched = test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Shows that the helper can find leftovers at all, by giving it the unchanged English page.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // Works in both directions: with alerts the row must survive the switch, and in the other two
    // cases none may appear.
    EXPECT_EQ(rig.find(QStringLiteral("expiry-alert-a1")) != nullptr, c.alerts);
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next case opens its pages anew and must begin in English, before the guard has restored
    // anything.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::periphery_test
