// The licence vault's list driven as a pharmacist would: the days-left chips, the renewal band, the type
// chips and their reloads, the rows and where they lead, the way back, and the failed and signed-out lists.
#include "tests/tavrolinde_mobile/screens/compliance/license_docs_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::license_docs_test {
namespace {

// The bands meet at 14 and 60 days: 14 or fewer is danger, 15 to 60 is warning, 61 and up is
// success. Zero and past days count as danger too, while a document without days has a muted look
// of its own and is not treated as 0.
TEST(LicenseDocsList, TheChipTellsTheDaysLeftByItsTone) {
  const struct {
    std::optional<qint64> days;
    const char *english;
    const char *bengali;
    ColorToken tone;
  } cases[] = {
      {14, "14d left", "১৪ দিন বাকি", ColorToken::danger},   {15, "15d left", "১৫ দিন বাকি", ColorToken::warning},
      {60, "60d left", "৬০ দিন বাকি", ColorToken::warning},  {61, "61d left", "৬১ দিন বাকি", ColorToken::success},
      {0, "0d left", "০ দিন বাকি", ColorToken::danger},      {-3, "Expired 3d ago", "৩ দিন আগে শেষ", ColorToken::danger},
      {std::nullopt, "No expiry", "মেয়াদ নেই", ColorToken::fgMuted},
  };
  for (const auto &c : cases) {
    // The tone is compared through the English look; the Bengali call checks the text alone, its
    // digits included.
    EXPECT_EQ(daysLeftLook(c.days, false), (DaysLeftLook{QString::fromUtf8(c.english), c.tone})) << c.english;
    EXPECT_EQ(daysLeftLook(c.days, true).text, QString::fromUtf8(c.bengali)) << c.english;
  }
}

TEST(LicenseDocsList, RowsShowTypeTitleNumberExpiryClipAndChip) {
  LicenseDocsRig rig;
  // `doc` leaves out both the date and the day count when it is given no days. Putting the date
  // back by hand makes the one mix `doc` cannot build: an expiry date with no day count beside it.
  Json noDays = doc("d2", "ncd_permit", "NCD permit — Mirpur", std::nullopt);
  noDays["expires_at"] = dhakaMidnight(QDate(2026, 8, 1));
  // d1 sends its title as an empty string and d3 sends no title at all, so both ways of having no
  // title reach the rows.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"),
                   items(Json::array({doc("d1", "trade_license", "", 61, true), noDays, doc("d3", "tin", nullptr, std::nullopt)})));
  rig.openList();
  // d3 is the last document of the answer, so the other two rows are looked up once it shows.
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-row-d3")));
  auto *first = rig.visible<LicenseDocRow>(QStringLiteral("license-row-d1"));
  auto *second = rig.visible<LicenseDocRow>(QStringLiteral("license-row-d2"));
  auto *third = rig.visible<LicenseDocRow>(QStringLiteral("license-row-d3"));
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->title(), QStringLiteral("Trade license")) << "an empty title is the type's label";
  EXPECT_EQ(first->typeText(), QStringLiteral("Trade license"));
  EXPECT_EQ(first->numberLine(), QStringLiteral("No. DL-DHK-2019-04512"));
  // 61 days after the rig's 14 May is 14 July: 17 days to the end of May, 30 in June and 14 more.
  EXPECT_EQ(first->expiresLine(), QStringLiteral("Expires: Jul 14, 2026"));
  EXPECT_TRUE(first->showsClip());
  ASSERT_TRUE(first->chip());
  EXPECT_EQ(first->chip()->text, QStringLiteral("61d left"));
  EXPECT_EQ(first->chip()->tone, ColorToken::success);

  // The chip goes by the day count and not by the date: with 1 August known but no count, it does
  // not work the days out itself.
  ASSERT_TRUE(second->chip()) << "an expiry without days from the server";
  EXPECT_EQ(second->chip()->text, QStringLiteral("No expiry"));
  EXPECT_EQ(second->expiresLine(), QStringLiteral("Expires: Aug 1, 2026")) << "the Expires line stays";
  EXPECT_FALSE(second->showsClip());

  EXPECT_EQ(third->title(), QStringLiteral("TIN")) << "a missing title is the type's label";
  // With neither a date nor a count there is no chip at all, unlike d2, whose date alone brings
  // the "No expiry" chip.
  EXPECT_FALSE(third->chip());
  EXPECT_TRUE(third->expiresLine().isEmpty());
  EXPECT_LT(first->geometry().bottom(), second->geometry().top()) << "in the server's order";

  // The rig changes the router's location without swapping the page in its window, so the list
  // stays there to be pressed again. The pop takes the location back to the list before the add
  // button is tried.
  QTest::mouseClick(second, Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance/licenses/d2"));
  rig.router->pop();
  rig.settle();
  rig.press(QStringLiteral("license-docs-add-fab"));
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance/licenses/new"));
}

// Documents in the feed decide whether the band shows, and the counts decide its words and tone.
// Two documents with both counts at 0 therefore still show a band, with an empty line. One expired
// document is enough for danger.
TEST(LicenseDocsList, TheBandWarnsByTheFeedsCounts) {
  const struct {
    const char *name;
    int documents;
    qint64 expired;
    qint64 expiring;
    bool shown;
    const char *line;
    ColorToken tone;
  } cases[] = {
      {"expired and expiring", 5, 2, 3, true, "2 expired • 3 expiring soon", ColorToken::danger},
      {"only expiring", 3, 0, 3, true, "3 expiring soon", ColorToken::warning},
      {"an empty feed", 0, 0, 0, false, "", ColorToken::warning},
      {"documents but no counts", 2, 0, 0, true, "", ColorToken::warning},
  };
  test::ScreenRig rig;
  for (const auto &c : cases) {
    LicenseExpiringBanner *banner = nullptr;
    // The factory also stores the banner in the outer variable, which gives the checks below its
    // own type to call.
    rig.show([&](QWidget *parent) { return banner = new LicenseExpiringBanner(parent); }, {600, 200});
    LicenseExpiringFeed feed;
    // Blank documents will do, since the number of items is what matters here; the counts are set
    // apart from them so that the two can disagree.
    for (int i = 0; i < c.documents; ++i) feed.items.append(LicenseDoc{});
    feed.expiredCount = c.expired;
    feed.expiringCount = c.expiring;
    banner->showFeed(feed);
    EXPECT_TRUE(rig.settleUntil([&] { return banner->isVisibleTo(rig.window()) == c.shown; })) << c.name;
    EXPECT_EQ(banner->isVisibleTo(rig.window()), c.shown) << c.name;
    // A hidden band makes no promise about its line or tone, so those are checked for shown cases
    // only.
    if (!c.shown) continue;
    EXPECT_EQ(banner->line(), QString::fromUtf8(c.line)) << c.name;
    EXPECT_EQ(banner->tone(), c.tone) << c.name;
    EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("license-expiring-title"))->text(), QStringLiteral("License renewal due")) << c.name;
  }
  LicenseExpiringBanner *bengali = nullptr;
  rig.show([&](QWidget *parent) { return bengali = new LicenseExpiringBanner(parent); }, {600, 200}, true);
  LicenseExpiringFeed feed;
  feed.items.append(LicenseDoc{});
  feed.expiredCount = 1;
  feed.expiringCount = 2;
  bengali->showFeed(feed);
  EXPECT_EQ(bengali->line(), QStringLiteral("১ টি মেয়াদোত্তীর্ণ • ২ টি শীঘ্রই শেষ হবে"));
}

TEST(LicenseDocsList, TheScreensBandFollowsTheFeedAndHidesWhenItFails) {
  LicenseDocsRig rig;
  // Queued for the first load, in place of the empty feed the rig routes by default.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                     okData(Json{{"items", Json::array({doc("d1", "drug_license", "Main", -2)})}, {"expired_count", 1}, {"expiring_count", 0}}));
  LicenseDocsScreen *screen = rig.openList();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-expiring-banner")));
  // A count of 0 is left out of the line along with its separator, so there is no "0 expiring
  // soon".
  EXPECT_EQ(screen->banner()->line(), QStringLiteral("1 expired"));
  EXPECT_EQ(screen->banner()->tone(), ColorToken::danger);
  // The failing route has to be in place before the refresh starts, or the refresh could still get
  // a good answer and keep the band.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"), refusal(500, "boom"));
  fireAndForget(screen->refresh(), QStringLiteral("test-refresh"));
  EXPECT_TRUE(rig.waitGone(QStringLiteral("license-expiring-banner"))) << "a failed feed never warns of old counts";
}

TEST(LicenseDocsList, TheTypeChipsReloadWithAndWithoutTheirType) {
  LicenseDocsRig rig;
  rig.openList();
  // Waiting for the first load fixes the count at 1, so the later counts of 2 and 3 belong to the
  // chips.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) == 1; }));
  // Looks the chip up anew at each use, so no pointer has to outlast a reload.
  const auto chip = [&](const char *key) { return rig.visible<FilterChip>(QString::fromLatin1(key)); };
  EXPECT_TRUE(chip("license-filter-all")->isSelectedChip());
  rig.press(QStringLiteral("license-filter-tin"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) == 2; }));
  // This reads the latest request of any kind, so it also needs the chip's reload to be the last
  // thing asked of the server.
  EXPECT_EQ(rig.server.requests().back().query.queryItemValue(QStringLiteral("doc_type")), QStringLiteral("tin"));
  EXPECT_TRUE(chip("license-filter-tin")->isSelectedChip());
  EXPECT_FALSE(chip("license-filter-all")->isSelectedChip());
  rig.press(QStringLiteral("license-filter-tin"));
  // A wait that is meant to run out: it gives a wrong request or a dropped selection time to
  // appear. The null check covers a pass in which the chip is not there.
  EXPECT_FALSE(rig.settleUntil([&] {
    FilterChip *tin = chip("license-filter-tin");
    return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) > 2 || (tin && !tin->isSelectedChip());
  }, 120)) << "the chosen chip again changed the filter";
  EXPECT_TRUE(chip("license-filter-tin")->isSelectedChip()) << "the chosen chip stays chosen";
  EXPECT_EQ(rig.requestsTo("GET", QStringLiteral("/api/license-docs")), 2) << "and asks nothing again";
  rig.press(QStringLiteral("license-filter-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) == 3; }));
  // "All" leaves the parameter out altogether instead of sending it empty.
  EXPECT_FALSE(rig.server.requests().back().query.hasQueryItem(QStringLiteral("doc_type")));
  EXPECT_TRUE(chip("license-filter-all")->isSelectedChip());

  rig.press(QStringLiteral("license-filter-ncd_permit"));
  rig.settle();
  // The window and its screen go, but the rig's container stays, so the second screen built on it
  // finds the type chosen in the first.
  rig.closeWindow();
  rig.openList();
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("license-filter-ncd_permit"))->isSelectedChip()) << "the filter outlives the screen";
}

TEST(LicenseDocsList, BackLeavesForTheComplianceHomeWhenNothingIsBelow) {
  LicenseDocsRig rig;
  rig.openList();
  rig.press(QStringLiteral("license-docs-back"));
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance")) << "popped to the page below";
  // `go` leaves no page below the list, while `openList` pushes it above the compliance home. The
  // screen is therefore shown directly here: another push would give Back something to pop.
  rig.router->go(QStringLiteral("/home/compliance/licenses"));
  rig.show([&](QWidget *parent) { return new LicenseDocsScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_FALSE(rig.router->canPop());
  rig.press(QStringLiteral("license-docs-back"));
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance"));
}

TEST(LicenseDocsList, AFailedListOffersRetryAndTheSignedOutListIsMarked) {
  {
    LicenseDocsRig rig;
    // Only the first request is refused. The 403 must bring up the error by itself, because a
    // second request would get the rig's empty list.
    rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), refusal(403, "forbidden", "No access"));
    rig.openList();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("license-docs-error")));
    auto *failed = rig.visible<EmptyState>(QStringLiteral("license-docs-error"));
    EXPECT_EQ(failed->setup().title, QStringLiteral("Couldn't load documents"));
    EXPECT_EQ(failed->setup().tone, EmptyTone::danger);
    EXPECT_EQ(rig.visible(QStringLiteral("license-docs-mock-pill")), nullptr) << "a failure is no sample data";
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), items(Json::array({doc("d1", "bin", "BIN", std::nullopt)})));
    rig.press(QStringLiteral("license-docs-retry"));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("license-row-d1")));
    // The refused load and the one after the retry button make two, so the client did not repeat
    // the 403 unasked.
    EXPECT_EQ(rig.requestsTo("GET", QStringLiteral("/api/license-docs")), 2);
  }
  LicenseDocsRig rig(false);
  rig.openList({760, 820}, true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-docs-empty")));
  // The cast gives null both for an absent pill and for a widget of another type, so one check
  // covers the two.
  EXPECT_NE(dynamic_cast<StatusPill *>(rig.visible(QStringLiteral("license-docs-mock-pill"))), nullptr);
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("license-docs-empty"))->setup().title, QStringLiteral("কোনো লাইসেন্স ডকুমেন্ট নেই"));
  // Signed out, the empty list comes without asking the server for anything.
  EXPECT_EQ(rig.server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::license_docs_test
