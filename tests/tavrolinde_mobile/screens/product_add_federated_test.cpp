// The gadget shop's search over its phone, gadget and laptop catalogues, against the loopback server with
// fake timers.
#include "tests/tavrolinde_mobile/screens/product_add_gadget_test_support.h"

namespace tavro::product_add_test {
namespace {

// Adds nothing to its base, so it only gives these tests a suite name of their own. They share a
// pattern: queue the catalogue answers, type or click, move the fake timers past the typing pause,
// then let the event loop run until the loopback replies are in.
class ProductAddFederatedTest : public GadgetProductAddFixture {};

TEST_F(ProductAddFederatedTest, ThreeCharactersSearchAllThreeCataloguesAfterThePause) {
  answer(kMobileSearchPath, Json::array({deviceHit("m1", "iPhone 15")}));
  open();
  ASSERT_EQ(screen->mode(), AddMode::catalog);
  typeQuery(QStringLiteral("ip"));
  // The whole pause passes with "ip" in the field, so a count of zero shows that the length holds
  // the search back and not a timer still running.
  advance(ProductAddScreen::kFederatedDebounceMs);
  EXPECT_EQ(allSearches(), 0) << "two characters search nothing";
  EXPECT_FALSE(screen->federatedLoading());

  typeQuery(QStringLiteral("h"));
  EXPECT_TRUE(screen->federatedLoading()) << "the spinner shows from the third key";
  EXPECT_TRUE(shown(QStringLiteral("product-add-catalog-search-spinner")));
  advance(200);
  typeQuery(QStringLiteral("o"));
  // By now 200 ms plus the pause less 1 ms have gone by since "h". A wait that "o" had not
  // restarted would have run out already, so the zero below proves the restart, and the last
  // millisecond then sets off the search.
  advance(ProductAddScreen::kFederatedDebounceMs - 1);
  EXPECT_EQ(allSearches(), 0) << "each key restarts the wait";
  advance(1);
  // The fake timers only start the requests. The replies come over real loopback HTTP, so the test
  // has to run the event loop until loading ends.
  ASSERT_TRUE(settleUntil([&] { return !screen->federatedLoading(); }));
  settle(20);
  for (const char *path : {kGadgetSearchPath, kMobileSearchPath, kLaptopSearchPath}) {
    const QList<test::LoopbackHttpRequest> sent = http().requestsTo(QStringLiteral("GET"), QString::fromLatin1(path));
    // One request for each catalogue also shows that the intermediate text "iph" was never sent.
    ASSERT_EQ(sent.size(), 1) << path;
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("q")), QStringLiteral("ipho")) << path;
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("12")) << path;
    EXPECT_FALSE(sent[0].query.hasQueryItem(QStringLiteral("kind"))) << "\"all\" sends no kind";
  }
  EXPECT_EQ(shownRows(), QStringList{QStringLiteral("mobile:m1")});

  // Back to two characters: the hits go at once, without a request.
  QTest::keyClick(query(), Qt::Key_Backspace);
  // The first backspace leaves "iph", still long enough to search, and this one leaves "ip". A
  // wait left over from "iph" would fire in the advance below and raise the count from 3 to 6.
  QTest::keyClick(query(), Qt::Key_Backspace);
  EXPECT_TRUE(screen->federatedOutcome().items.isEmpty());
  EXPECT_FALSE(shown(QStringLiteral("product-add-gadget-result-mobile-m1")));
  advance(ProductAddScreen::kFederatedDebounceMs);
  EXPECT_EQ(allSearches(), 3);
}

TEST_F(ProductAddFederatedTest, AKindChipSearchesAtOnceWithTheKindButOnlyFromThreeCharacters) {
  open();
  typeQuery(QStringLiteral("ip"));
  click(QStringLiteral("product-add-gadget-kind-devices"));
  EXPECT_EQ(screen->federatedKind(), QStringLiteral("devices"));
  // The expected result is that the wait runs out: it gives a wrongly sent request time to reach
  // the server before the count is read.
  EXPECT_FALSE(settleUntil([&] { return allSearches() > 0; }, 50)) << "searched with two characters";
  EXPECT_EQ(allSearches(), 0) << "with two characters only the chip moves";

  // The chip picked while the text was too short stays in force, so this first real search already
  // carries its kind.
  search(QStringLiteral("pixel"));
  for (const char *path : {kGadgetSearchPath, kMobileSearchPath, kLaptopSearchPath}) {
    EXPECT_EQ(http().requestsTo(QStringLiteral("GET"), QString::fromLatin1(path)).last().query.queryItemValue(QStringLiteral("kind")),
              QStringLiteral("devices"));
  }
  // A chip searches without the typing pause: the fake timers are not moved on.
  click(QStringLiteral("product-add-gadget-kind-accessories"));
  // Each round asks three catalogues: three requests for "pixel" and three for this chip make 6,
  // and going back to all makes 9.
  ASSERT_TRUE(settleUntil([&] { return allSearches() == 6 && !screen->federatedLoading(); }));
  EXPECT_EQ(http().requestsTo(QStringLiteral("GET"), QString::fromLatin1(kLaptopSearchPath)).last().query.queryItemValue(QStringLiteral("kind")),
            QStringLiteral("accessories"));
  click(QStringLiteral("product-add-gadget-kind-all"));
  ASSERT_TRUE(settleUntil([&] { return allSearches() == 9 && !screen->federatedLoading(); }));
  EXPECT_FALSE(http().requestsTo(QStringLiteral("GET"), QString::fromLatin1(kGadgetSearchPath)).last().query.hasQueryItem(QStringLiteral("kind")));
}

// Eight hits go in and seven rows come out. The id "x" stays once for gadget and once for mobile
// because the source is part of the key, while its second mobile hit is dropped. Devices come
// first in the order gadget, mobile, laptop, then accessories in that same order, so "ma", sent
// before "m2", lands after "l1".
TEST_F(ProductAddFederatedTest, HitsMergeBySourceAndIdWithDevicesBeforeAccessories) {
  answer(kGadgetSearchPath, Json::array({deviceHit("x", "Watch X"), deviceHit("ga", "Strap", 50000, true)}));
  answer(kMobileSearchPath, Json::array({deviceHit("x", "Phone X"), deviceHit("x", "Phone X again"), deviceHit("ma", "Case", 0, true),
                                         deviceHit("m2", "Phone 2")}));
  answer(kLaptopSearchPath, Json::array({deviceHit("la", "Sleeve", 0, true), deviceHit("l1", "Book 14")}));
  open();
  search(QStringLiteral("orbit"));
  const QStringList expected{QStringLiteral("gadget:x"),  QStringLiteral("mobile:x"),  QStringLiteral("mobile:m2"),
                             QStringLiteral("laptop:l1"), QStringLiteral("gadget:ga"), QStringLiteral("mobile:ma"),
                             QStringLiteral("laptop:la")};
  EXPECT_EQ(shownRows(), expected);
  EXPECT_EQ(screen->federatedOutcome().items[1].name, QStringLiteral("Phone X")) << "a repeat within one catalogue keeps its first hit";
  EXPECT_TRUE(shown(QStringLiteral("product-add-catalog-accessory-badge-gadget-ga")));
  EXPECT_FALSE(shown(QStringLiteral("product-add-catalog-accessory-badge-gadget-x")));
}

// A failing catalogue is passed over in silence while another has hits, and gives an error with a
// retry once all three fail. A closed one shows the banner beside hits, but an error box without
// retry or banner when there are none.
TEST_F(ProductAddFederatedTest, FailedAndClosedCataloguesShowWhatTheOthersFound) {
  struct Case {
    const char *name;
    std::function<void(GadgetProductAddFixture &)> arrange;
    QStringList rows;
    bool banner;
    // Otherwise a part of the text the error box must contain, not the whole of it.
    QString error;  // empty: no error box
    bool retry;
  };
  const auto down = [](GadgetProductAddFixture &f, const char *path) { f.refuse(path, errorCode(503, "unavailable", "Down")); };
  const QList<Case> cases{
      {"laptop failing alone",
       [&](GadgetProductAddFixture &f) {
         f.answer(kMobileSearchPath, Json::array({deviceHit("m1", "Phone")}));
         down(f, kLaptopSearchPath);
       },
       {QStringLiteral("mobile:m1")}, false, QString(), false},
      {"all three failing",
       [&](GadgetProductAddFixture &f) {
         for (const char *path : {kGadgetSearchPath, kMobileSearchPath, kLaptopSearchPath}) down(f, path);
       },
       {}, false, QStringLiteral("Couldn't search the catalog."), true},
      {"laptop closed beside mobile hits",
       [&](GadgetProductAddFixture &f) {
         f.answer(kMobileSearchPath, Json::array({deviceHit("m1", "Phone")}));
         f.refuse(kLaptopSearchPath, capRefusal("laptop"));
       },
       {QStringLiteral("mobile:m1")}, true, QString(), false},
      {"laptop closed and nothing found",
       [&](GadgetProductAddFixture &f) { f.refuse(kLaptopSearchPath, capRefusal("laptop")); },
       {}, false, QStringLiteral("2500"), false},
  };
  // One screen serves all the cases, so each also checks that the rows, banner or error of the
  // case before it have gone.
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    // The case name makes each text differ from the one before, so every case is a new search.
    search(QStringLiteral("orbit ") + QString::fromLatin1(c.name));
    EXPECT_EQ(shownRows(), c.rows);
    EXPECT_EQ(shown(QStringLiteral("product-add-catalog-closed-banner")), c.banner);
    auto *error = findShown<QLabel>(QStringLiteral("product-add-catalog-search-error-text"));
    const bool errorShown = shown(QStringLiteral("product-add-catalog-search-error"));
    EXPECT_EQ(errorShown, !c.error.isEmpty());
    // The label is read only when the box is shown, since the cases without an error have no text
    // to check.
    if (errorShown) { EXPECT_TRUE(error->text().contains(c.error)) << error->text().toStdString(); }
    EXPECT_EQ(shown(QStringLiteral("product-add-catalog-search-retry")), c.retry);
  }

  // Retry asks again for the text in the field, and its answer replaces the error.
  for (const char *path : {kGadgetSearchPath, kMobileSearchPath, kLaptopSearchPath}) down(*this, path);
  search(QStringLiteral("watch"));
  ASSERT_TRUE(shown(QStringLiteral("product-add-catalog-search-retry")));
  const int before = allSearches();
  // Queued only after the search for "watch" has ended in its error, so this hit goes to the
  // retry. The other two catalogues are asked again as well, hence three more requests with a
  // single row.
  answer(kGadgetSearchPath, Json::array({deviceHit("g1", "Watch")}));
  click(QStringLiteral("product-add-catalog-search-retry"));
  // The error goes as soon as the retry starts; the rows come with its answers and are on screen a turn later.
  ASSERT_TRUE(settleUntil([&] { return !screen->federatedLoading() && !screen->federatedError().has_value() && !shownRows().isEmpty(); }));
  EXPECT_EQ(allSearches(), before + 3);
  EXPECT_EQ(shownRows(), QStringList{QStringLiteral("gadget:g1")});
}

TEST_F(ProductAddFederatedTest, AnAnswerIsShownOnlyWhileItsTextAndKindAreCurrent) {
  open();
  // A slow answer for a text that was then changed.
  answer(kGadgetSearchPath, Json::array({deviceHit("old", "Old")}), 300);
  typeQuery(QStringLiteral("ipad"));
  advance(ProductAddScreen::kFederatedDebounceMs);
  // The text may change only once the "ipad" requests have reached the server. Changed earlier,
  // there might be no late answer to ignore.
  ASSERT_TRUE(http().waitForRequests(3));
  QTest::keyClick(query(), Qt::Key_Backspace);
  typeQuery(QStringLiteral("x"));  // "ipax"
  // The 500 ms wait outlasts the 300 ms answer. The fake timers stand still, so the search for
  // "ipax" cannot start, and only the late "ipad" answer could end the loading or bring items.
  EXPECT_FALSE(settleUntil([&] { return !screen->federatedLoading() || !screen->federatedOutcome().items.isEmpty(); }, 500))
      << "the late answer for ipad was applied";
  EXPECT_TRUE(screen->federatedLoading()) << "the late answer for ipad was not applied";
  EXPECT_TRUE(screen->federatedOutcome().items.isEmpty());
  // Now the pause for "ipax" runs out, and its own answers end the loading.
  advance(ProductAddScreen::kFederatedDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return !screen->federatedLoading(); }));

  // The same text under another kind: the slow answer for "all" arrives after the one for "devices" and
  // must not replace it under the Devices chip.
  answer(kGadgetSearchPath, Json::array({deviceHit("any", "Any kind")}), 400);
  answer(kMobileSearchPath, Json::array(), 400);
  answer(kLaptopSearchPath, Json::array(), 400);
  // Second in the gadget queue: the slow answer above goes to the search for all kinds, and this
  // one, without a delay, to the Devices search.
  answer(kGadgetSearchPath, Json::array({deviceHit("dev", "Device only")}));
  // Selecting everything makes the typed text replace "ipax" instead of adding to it.
  query()->selectAll();
  typeQuery(QStringLiteral("orbit"));
  advance(ProductAddScreen::kFederatedDebounceMs);
  const int sent = allSearches();
  // An empty laptop queue means the search for all kinds has taken its slow answer, so the chip is
  // clicked while that round is under way.
  ASSERT_TRUE(settleUntil([&] { return http().queuedCount(QStringLiteral("GET"), QString::fromLatin1(kLaptopSearchPath)) == 0; }));
  click(QStringLiteral("product-add-gadget-kind-devices"));
  ASSERT_TRUE(settleUntil([&] { return !screen->federatedLoading(); }));
  EXPECT_GE(allSearches(), sent);
  // The condition is turned round: it becomes true as soon as the items are anything but the
  // single "dev" hit. Watching for 700 ms covers the 400 ms delay of the slow answers.
  EXPECT_FALSE(settleUntil([&] {
    const auto &items = screen->federatedOutcome().items;
    return items.size() != 1 || items[0].id != QStringLiteral("dev");
  }, 700)) << "the slow answer for all kinds replaced the devices";
  ASSERT_EQ(screen->federatedOutcome().items.size(), 1);
  EXPECT_EQ(screen->federatedOutcome().items[0].id, QStringLiteral("dev"));
  EXPECT_EQ(shownRows(), QStringList{QStringLiteral("gadget:dev")});
}

// Calls the text function directly, so it needs neither the screen nor the server.
TEST(FederatedRowTexts, TitlesSubtitlesAndPrices) {
  struct Case {
    const char *name;
    FederatedCatalogItem item;
    bool bengali;
    FederatedRowTexts expected;
  };
  const auto item = [](QString name, std::optional<QString> model, std::optional<qint64> price) {
    FederatedCatalogItem hit;
    hit.id = QStringLiteral("p1");
    hit.name = std::move(name);
    // The spaces around the brand are deliberate: the expected subtitles have it trimmed.
    hit.brandName = QStringLiteral(" Orbit ");
    hit.modelNo = std::move(model);
    // Set on every item, so the cases in English also check that the Bengali name is left out
    // there.
    hit.nameBn = QStringLiteral("অরবিট ফোন");
    hit.priceMinor = price;
    return hit;
  };
  // Prices are in minor units, a hundred to the taka: 8500000 reads Tk85000.00. A price of 0 gives
  // no price text, just as a missing one does. Without a model the subtitle is the brand alone,
  // with no separator.
  const QList<Case> cases{
      {"price in taka with two decimals", item(QStringLiteral("Phone"), QStringLiteral("OB-1"), 8500000), false,
       {QStringLiteral("Phone"), QStringLiteral("Orbit · OB-1"), std::nullopt, QStringLiteral("Tk85000.00")}},
      {"blank name shows the model", item(QStringLiteral("  "), QStringLiteral("OB-1"), 0), false,
       {QStringLiteral("OB-1"), QStringLiteral("Orbit · OB-1"), std::nullopt, std::nullopt}},
      {"no price, Bengali name in Bengali", item(QStringLiteral("Phone"), std::nullopt, std::nullopt), true,
       {QStringLiteral("Phone"), QStringLiteral("Orbit"), QStringLiteral("অরবিট ফোন"), std::nullopt}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(federatedRowTexts(c.item, c.bengali), c.expected);
  }
}

}  // namespace
}  // namespace tavro::product_add_test
