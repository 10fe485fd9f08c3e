// The claims list (chips with counts, cards, failures, reloads, the latest load winning) and the new-claim
// screen (IMEI or serial by shape, the lookup and its links, the branch that services, the body sent, the
// screen giving way to the claim) driven as a person would, against the rig's claim store.
#include "tests/tavrolinde_mobile/screens/warranty/warranty_test_support.h"

#include "tavrolinde_mobile/src/screens/warranty/warranty_texts_p.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace tavro::warranty_test {
namespace {

// The rules for a chip's count: "All" shows its total even at zero but has no brackets when there
// is no summary at all, while a status shows its count only when the summary holds one. In Bengali
// the digits change along with the words.
TEST(WarrantyTexts, ChipLabelsCountOnlyWhatTheSummaryHolds) {
  WarrantySummaryDto zero;
  WarrantySummaryDto four;
  four.counts.insert(QStringLiteral("ready"), 4);
  // The total is set apart from the counts and differs from their sum, 9 against 4, so the "All"
  // label is shown to read the total and not to add up the statuses.
  four.total = 9;
  EXPECT_EQ(warrantyFilterChipLabel(QStringLiteral("all"), zero, false), QStringLiteral("All (0)"));
  EXPECT_EQ(warrantyFilterChipLabel(QStringLiteral("all"), std::nullopt, false), QStringLiteral("All"));
  EXPECT_EQ(warrantyFilterChipLabel(QStringLiteral("ready"), zero, false), QStringLiteral("Ready"));
  EXPECT_EQ(warrantyFilterChipLabel(QStringLiteral("ready"), four, false), QStringLiteral("Ready (4)"));
  EXPECT_EQ(warrantyFilterChipLabel(QStringLiteral("ready"), four, true), QStringLiteral("প্রস্তুত (৪)"));
  EXPECT_EQ(warrantyFilterChipLabel(QStringLiteral("all"), four, true), QStringLiteral("সব (৯)"));
}

// Ages are cut down to whole days: 23 hours give 0 and read "today", 49 hours are two days and an
// hour and read "2d". An opening date five days ahead would give a negative age and is held at
// "today".
TEST(WarrantyTexts, AgingCountsWholeDaysAndNeverGoesBelowToday) {
  const QDateTime now(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
  EXPECT_EQ(warrantyAging(now.addSecs(-23 * 3600), now, false), QStringLiteral("today"));
  EXPECT_EQ(warrantyAging(now.addSecs(-49 * 3600), now, false), QStringLiteral("2d"));
  EXPECT_EQ(warrantyAging(now.addSecs(-49 * 3600), now, true), QStringLiteral("2 দিন")) << "ASCII digits in both languages";
  EXPECT_EQ(warrantyAging(now.addSecs(5 * 86400), now, false), QStringLiteral("today"));
}

// After trimming, 14 to 16 ASCII digits count as an IMEI and nothing else does; the cases sit on
// both sides of each limit, at 13 and 17. No check digit is tested: 123456789012345 would need a
// final 7 to pass one and is still taken. Fifteen Bengali digits are refused.
TEST(WarrantyTexts, DeviceTextsTellAnImeiByShapeOnly) {
  struct Case {
    const char *text;
    bool imei;
  } cases[] = {{"  123456789012345 ", true}, {"12345678901234", true}, {"1234567890123456", true}, {"1234567890123", false},
               {"12345678901234567", false}, {"AB-12", false},           {"12 34", false},            {"১২৩৪৫৬৭৮৯০১২৩৪৫", false}};
  // Read as UTF-8 because the last case is in Bengali digits, which fromLatin1 would turn into
  // other characters.
  for (const Case &c : cases) EXPECT_EQ(warrantyLooksLikeImei(QString::fromUtf8(c.text)), c.imei) << c.text;
}

TEST(WarrantyTexts, AmountsAreReadFromTheirDecimalText) {
  struct Case {
    const char *text;
    std::optional<qint64> minor;
  } cases[] = {{"12.5", 1250},          {"12.345", 1235},     {"12.344", 1234}, {"0.005", 1},    {".5", 50},
               {"7.", 700},             {"0", std::nullopt}, {"0.00", std::nullopt}, {"1.2.3", std::nullopt}, {".", std::nullopt},
               {"", std::nullopt},      {"10000000000", 1000000000000}, {"10000000000.01", std::nullopt}, {"99999999999999999999", std::nullopt}};
  for (const Case &c : cases) EXPECT_EQ(warrantyAmountMinor(QString::fromLatin1(c.text)), c.minor) << c.text;
}

// --- the list ---------------------------------------------------------------------------------------------

TEST(WarrantyListScreen, ChipsCarryTheSummaryCountsAndAFailedSummaryKeepsThem) {
  // Two loads are compared. The first brings the counts along with four ready claims; in the
  // second the summary fails while the list succeeds, which shows that the two reads stand apart.
  WarrantyRig rig;
  for (int i = 0; i < 4; ++i) rig.claims.push_back(claimJson(("r" + std::to_string(i)).c_str(), "ready"));
  rig.openList();
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-filter-all")), QStringLiteral("All (4)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-filter-ready")), QStringLiteral("Ready (4)"));
  // No claim is at "requested" yet, so its chip has no brackets where "All" would show a zero.
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-filter-requested")), QStringLiteral("Requested"));

  // Queued before the click, so that the reload which the click starts is the one to meet the
  // failure.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), refusal(500, "internal", "boom"));
  // The store now holds five claims. Chips that still read 4 below can therefore only be showing
  // the counts kept from the first load.
  rig.claims.push_back(claimJson("q1", "requested"));
  rig.click(QStringLiteral("warranty-filter-requested"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-row-q1")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-filter-ready")), QStringLiteral("Ready (4)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-filter-all")), QStringLiteral("All (4)"));
  // The filter travels as a status query on the list's path; last() picks the request sent by the
  // click, not the one from opening the page.
  EXPECT_EQ(rig.sent("GET", QStringLiteral("/api/warranty")).last().query.queryItemValue(QStringLiteral("status")), QStringLiteral("requested"));
}

// With no claims the summary still arrives with a total of 0, which is not the same as having no
// summary: the zero is shown beside the empty state.
TEST(WarrantyListScreen, ATotalOfZeroStillShowsOnAll) {
  WarrantyRig rig;
  rig.openList();
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-filter-all")), QStringLiteral("All (0)"));
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-empty")));
}

// On a page narrower than the row of status chips every chip is still whole and inside the page, where the
// mouse can reach it, in both languages.
TEST(WarrantyListScreen, EveryStatusChipStaysWholeOnANarrowPage) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "Bengali" : "English");
    WarrantyRig rig;
    WarrantyScreen *screen = rig.openList(bengali, Brightness::light, {560, 800});
    // Ten is the full set, "All" and the statuses together, so a chip hidden to make room fails as
    // surely as one that is cut. The size hint is the width a chip needs for its words.
    const auto allReachable = [&] {
      const QList<FilterChip *> chips = rig.visibleNamed<FilterChip>(QStringLiteral("warranty-filter-"));
      return chips.size() == 10 && std::all_of(chips.cbegin(), chips.cend(), [&](const FilterChip *chip) {
        // A chip's own position is relative to its parent, so its corner is mapped to the screen
        // before asking whether the whole rectangle lies inside.
        const QRect onPage(chip->mapTo(screen, QPoint(0, 0)), chip->size());
        return chip->width() >= chip->sizeHint().width() && screen->rect().contains(onPage);
      });
    };
    // Asked repeatedly, because the layout may still be placing the chips when the page first
    // appears.
    EXPECT_TRUE(rig.settleUntil(allReachable));
  }
}

TEST(WarrantyListScreen, AFailedListShowsItsMessageAndRetryOverTheClaimsShown) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "ready"));
  rig.openList();
  ASSERT_TRUE(rig.shows(QStringLiteral("warranty-row-c1")));
  // A single refusal is queued. The reload by F5 uses it up, so the retry further down is answered
  // from the rig's claims again.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"), refusal(422, "bad_filter", "That filter is not known"));
  QTest::keyClick(rig.window()->centralWidget(), Qt::Key_F5);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-error")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-error-text")), QStringLiteral("That filter is not known"));
  // The error takes the place of the claims already loaded. The card comes back once the retry
  // succeeds.
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-row-c1")));
  rig.click(QStringLiteral("warranty-retry"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-row-c1")); }));
}

TEST(WarrantyListScreen, CardsShowTheDeviceTheCustomerTheAgeAndTheStatus) {
  WarrantyRig rig;
  // Has both an IMEI and a serial, to show that the IMEI is preferred, and a name with tags in it,
  // to show that a name is printed as written.
  rig.claims.push_back(claimJson("both", "inspecting",
                                 Json{{"imei", "356938035643809"}, {"serial_no", "SN1"}, {"customer_name", "<b>Rakib</b>"},
                                      {"opened_at", "2026-12-12T08:00:00Z"}}));
  // Empty strings count as no value: the empty IMEI gives way to the serial, and the empty name
  // becomes "Walk-in". The status "on_hold" is one the screen has no words for.
  rig.claims.push_back(claimJson("serial", "on_hold", Json{{"imei", ""}, {"serial_no", "SN2"}, {"customer_name", ""}}));
  rig.claims.push_back(claimJson("none", "ready", Json{{"opened_at", "2026-12-13T10:00:00Z"}}));
  rig.openList();
  auto lineOf = [&](const char *row, const char *key) -> QString {
    QWidget *card = rig.visible<QWidget>(QStringLiteral("warranty-row-") + QString::fromLatin1(row));
    if (!card) return QStringLiteral("<no card>");
    for (auto *label : card->findChildren<QLabel *>(QString::fromLatin1(key))) return label->text();
    for (auto *label : card->findChildren<LineCappedLabel *>(QString::fromLatin1(key))) return label->text();
    return QStringLiteral("<none>");
  };
  EXPECT_EQ(lineOf("both", "warranty-row-device"), QStringLiteral("IMEI: 356938035643809"));
  EXPECT_EQ(lineOf("both", "warranty-row-customer"), QStringLiteral("<b>Rakib</b>"));
  // With Qt's automatic format a name like this one would be taken for rich text and drawn bold,
  // without its tags.
  EXPECT_EQ(rig.visible<QWidget>(QStringLiteral("warranty-row-both"))->findChild<QLabel *>(QStringLiteral("warranty-row-customer"))->textFormat(),
            Qt::PlainText);
  // The two ages in this test agree only for a present time between 08:00 and 10:00 UTC on 14
  // December 2026. At 09:00 this claim is 49 hours old, which makes 2d, and the one opened on the
  // 13th at 10:00 is 23 hours old, which makes today.
  EXPECT_EQ(lineOf("both", "warranty-row-opened"), QStringLiteral("Dec 12, 2026 · 2d"));
  EXPECT_EQ(lineOf("serial", "warranty-row-device"), QStringLiteral("Serial: SN2"));
  EXPECT_EQ(lineOf("serial", "warranty-row-customer"), QStringLiteral("Walk-in"));
  EXPECT_EQ(lineOf("none", "warranty-row-device"), QStringLiteral("<none>"));
  EXPECT_EQ(lineOf("none", "warranty-row-opened"), QStringLiteral("Dec 13, 2026 · today"));
  // A status without a text of its own is shown as the server sent it, in the muted colour, so the
  // card still says something about the claim.
  auto *unknown = rig.visible<QWidget>(QStringLiteral("warranty-row-serial"))->findChild<WarrantyStatusPill *>();
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->text(), QStringLiteral("on_hold"));
  EXPECT_EQ(unknown->tone(), ColorToken::fgMuted);
  EXPECT_EQ(rig.visible<QWidget>(QStringLiteral("warranty-row-both"))->findChild<WarrantyStatusPill *>()->tone(), ColorToken::info);
}

// A language switched while the list or a claim is open: no English text is left where the page has a Bengali
// one, the place scrolled to stays and nothing is asked of the server again.
TEST(WarrantyLanguage, ALanguageSwitchTurnsTheOpenPagesBengali) {
  // Takes the default locale when the test starts and sets it again in the destructor, so it is
  // put back on any way out of the test, including an early return. The tests that follow then
  // start in the language they expect.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Fourteen claims are enough to make the list taller than its window. Every second one has no
  // customer name, which brings in the translated "Walk-in". The statuses repeat after six, so c3,
  // at i = 2, is the one being repaired.
  const auto seed = [](WarrantyRig &rig) {
    const char *statuses[] = {"requested", "inspecting", "repairing", "ready", "delivered", "rejected"};
    for (int i = 0; i < 14; ++i) {
      const std::string id = "c" + std::to_string(i + 1);
      rig.claims.push_back(claimJson(id.c_str(), statuses[i % 6],
                                     Json{{"imei", "356938035643809"}, {"customer_name", i % 2 ? "" : "Rakib"},
                                          {"opened_at", "2026-12-12T08:00:00Z"}, {"problem_description", "No sound"}}));
    }
    // Only c3 has a history, since it is the claim that the second case opens.
    rig.events["c3"] = Json::array({Json{{"id", "A"}, {"to_status", "requested"}},
                                    Json{{"id", "B"}, {"from_status", "requested"}, {"to_status", "inspecting"}},
                                    Json{{"id", "C"}, {"from_status", "inspecting"}, {"to_status", "repairing"}, {"note", "Part ordered"}}});
  };
  // For each page: how it is opened, the scroll area whose place must hold, and a widget that must
  // still be visible after the switch.
  const struct {
    const char *page;
    std::function<void(WarrantyRig &, bool)> open;
    QString scroll;
    QString shown;
  } cases[] = {
      {"the list", [](WarrantyRig &rig, bool bengali) { rig.openList(bengali, Brightness::light, {900, 520}); },
       QStringLiteral("warranty-list"), QStringLiteral("warranty-row-c1")},
      {"a claim", [](WarrantyRig &rig, bool bengali) { rig.openDetail(QStringLiteral("c3"), bengali, Brightness::light, {900, 480}); },
       QStringLiteral("warranty-detail-content"), QStringLiteral("warranty-action-advance-ready")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Joins two ways of collecting words, those that settledTextsIn finds in the window and those
    // that paintedTextsIn reports, so text drawn by a widget itself is meant to be covered too.
    const auto texts = [](WarrantyRig &rig) { return test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window()); };
    // Three rigs with the same claims: one read in English, one in Bengali, and a third that is
    // opened in English and switched. The language is set without naming a rig, so each set of
    // texts is gathered before the next rig opens.
    WarrantyRig english;
    seed(english);
    c.open(english, false);
    const QSet<QString> englishTexts = texts(english);
    WarrantyRig bengali;
    seed(bengali);
    c.open(bengali, true);
    const QSet<QString> bengaliTexts = texts(bengali);
    WarrantyRig rig;
    seed(rig);
    c.open(rig, false);
    QScrollBar *bar = rig.visible<QScrollArea>(c.scroll)->verticalScrollBar();
    // Half way down, so that a jump to the top or to the end would both be noticed.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    // Without this, a page that fits its window would pass the later check with 0 equal to 0.
    EXPECT_GT(scrolled, 0) << "the page is taller than its window";
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, texts(rig));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A trial of the check itself: the English texts handed in as if they were the switched ones
    // must be reported, otherwise an empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_TRUE(rig.shows(c.shown));
    // The scroll area is looked up again by name and not through the bar held above, so the place
    // must also survive if the page were to build a new one.
    EXPECT_EQ(rig.visible<QScrollArea>(c.scroll)->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // Back to English before the next page is tried, as its first rig is the English one.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// A filter change shows its claims in the cards the list made before; each card must then look as a card
// made for its claim does, whatever the claim it showed before had or lacked (a device, an opening date, a
// name, another status).
TEST(WarrantyListScreen, AFilterChangeShowsItsClaimsInTheCardsMadeAsNewCardsWould) {
  // Chosen so that a reused card has to lose and gain parts: c1 has a name, an IMEI and an opening
  // date, c2 has just a serial, c4 lacks a device and c5 has an unknown status.
  const Json claims = Json::array({
      claimJson("c1", "repairing", Json{{"customer_name", "মোঃ আব্দুর রহমান চৌধুরী"}, {"imei", "356938035643809"}, {"opened_at", "2026-12-09T05:00:00Z"}}),
      claimJson("c2", "ready", Json{{"serial_no", "LNV-T14-88213-XK"}}),
      claimJson("c3", "requested", Json{{"customer_name", "Nusrat Jahan"}, {"imei", "490154203237518"}, {"opened_at", "2026-11-14T05:00:00Z"}}),
      claimJson("c4", "ready", Json{{"customer_name", "Karim"}, {"opened_at", "2026-12-13T20:00:00Z"}}),
      claimJson("c5", "on_hold", Json{{"customer_name", "Sadia Afrin"}, {"serial_no", "R58N91ABCDE"}}),
  });
  // Takes a picture of the list area alone, so the chips, whose counts and selection differ
  // between the rigs compared, stay out of it. Without a visible list it gives a null image, which
  // the callers rule out first because two null images would be equal.
  const auto listImage = [](WarrantyRig &rig) {
    rig.settle(100);
    QWidget *list = rig.visible<QWidget>(QStringLiteral("warranty-list"));
    return list ? list->grab().toImage() : QImage();
  };
  // Builds the expected picture: a new rig that holds just the claims at these indexes, opened at
  // the same window size, so that its cards have never shown another claim.
  const auto freshList = [&](const std::vector<int> &shown) {
    WarrantyRig fresh;
    for (const int index : shown) fresh.claims.push_back(claims.at(std::size_t(index)));
    fresh.openList(false, Brightness::light, {900, 760});
    return listImage(fresh);
  };
  WarrantyRig rig;
  for (const Json &claim : claims) rig.claims.push_back(claim);
  rig.openList(false, Brightness::light, {900, 760});
  QWidget *first = rig.visible<QWidget>(QStringLiteral("warranty-row-c1"));
  ASSERT_NE(first, nullptr);

  rig.click(QStringLiteral("warranty-filter-ready"));
  // Waits for both signs, the new claim there and the old one gone, so the picture is not taken
  // between the two lists.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-row-c2")) && !rig.shows(QStringLiteral("warranty-row-c1")); }));
  // The very widget that showed c1 now goes by c2's name. This proves that the card was reused;
  // without it the image comparison could pass with new cards and test nothing.
  EXPECT_EQ(rig.visible<QWidget>(QStringLiteral("warranty-row-c2")), first);
  QStringList shown;
  // Looks for each claim by name, so a card left over from the longer list would show up as an
  // extra id.
  for (const char *id : {"c1", "c2", "c3", "c4", "c5"}) {
    if (rig.shows(QStringLiteral("warranty-row-") + QString::fromLatin1(id))) shown.append(QString::fromLatin1(id));
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("c2"), QStringLiteral("c4")}));
  const QImage ready = listImage(rig);
  ASSERT_FALSE(ready.isNull());
  // Indexes 1 and 3 are c2 and c4. The first card went from c1 to c2 and must have dropped the
  // IMEI and the name while taking on the serial.
  EXPECT_TRUE(ready == freshList({1, 3}));

  // Now the other way: from two claims back to five, with the first card regaining what c2 did not
  // have and further cards needed for the rest.
  rig.click(QStringLiteral("warranty-filter-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-row-c5")); }));
  const QImage all = listImage(rig);
  ASSERT_FALSE(all.isNull());
  EXPECT_TRUE(all == freshList({0, 1, 2, 3, 4}));
}

// Clicking the chip that is already selected asks for the list again, once. The claim's id has a
// slash in it to show that it is percent-encoded in the route: "c/1" becomes c%2F1 and stays a
// single path segment.
TEST(WarrantyListScreen, TheSelectedChipReloadsAndOpeningAClaimDoesNot) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c/1", "ready"));
  rig.openList();
  const int before = rig.requests("GET", QStringLiteral("/api/warranty"));
  rig.click(QStringLiteral("warranty-filter-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", QStringLiteral("/api/warranty")) == before + 1; }));
  // Time for the reload to be dealt with and its card to be back before it is clicked.
  rig.settle(60);
  rig.click(QStringLiteral("warranty-row-c/1"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/warranty/c%2F1"));
  // This wait is meant to run out: for 100 ms no further read of the list may appear.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", QStringLiteral("/api/warranty")) > before + 1; }, 100)) << "opening a claim reloaded the list";
  EXPECT_EQ(rig.requests("GET", QStringLiteral("/api/warranty")), before + 1);
  rig.click(QStringLiteral("warranty-new-button"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/warranty/new"));
}

// The two answers are taken in the order they were queued, so the first click gets the slow one
// and the second click the quick one. The slow answer then arrives last and must be dropped.
TEST(WarrantyListScreen, OnlyTheLatestLoadIsShown) {
  WarrantyRig rig;
  rig.openList();
  // The list of every claim answers slowly; the ready claims at once.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"),
                     okData(Json{{"items", Json::array({claimJson("old", "requested")})}}).withDelay(400));
  rig.click(QStringLiteral("warranty-filter-all"));
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"), okData(Json{{"items", Json::array({claimJson("new", "ready")})}}));
  rig.click(QStringLiteral("warranty-filter-ready"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-row-new")); }));
  // Watches for 600 ms, longer than the 400 ms delay, so the late answer arrives while the list is
  // being watched. The wait ends early only if the wrong list appears.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("warranty-row-new")) || rig.shows(QStringLiteral("warranty-row-old")); }, 600))
      << "the older list was shown";
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-row-new")));
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-row-old")));
}

// The rig is built without a workspace. The page must then send neither the list read nor the
// summary, hence the count of 0 over all requests, and it shows the empty state, not an error.
TEST(WarrantyListScreen, WithoutAWorkspaceTheEmptyStateShowsAndNothingIsAsked) {
  WarrantyRig rig(false);
  rig.openList();
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-empty")));
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-error")));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// --- a new claim ------------------------------------------------------------------------------------------

Json foundLookup(const char *branch = "B") {
  // The answer for a device that was sold and has a claim under repair. Its sale lies at branch B,
  // while a claim without a sale goes to branch A in these tests, so the two can be told apart.
  // The product's Bengali name is empty on purpose; one test relies on it.
  Json sale{{"sale_id", "s1"}, {"sale_item_id", "si1"}, {"sale_no", "S-0142"}, {"sold_at", "2026-11-01T06:00:00Z"}};
  // A null branch leaves the key out altogether, which is not the same as sending an empty one.
  if (branch) sale["branch_id"] = branch;
  return Json{{"found", true},
              {"sale", sale},
              {"customer", {{"id", "cu1"}, {"name", "Rakib Hasan"}, {"phone", "01711-223344"}}},
              {"product", {{"id", "p1"}, {"name", "Galaxy A54"}, {"name_bn", ""}}},
              {"product_unit", {{"id", "pu1"}}},
              {"open_claim", {{"id", "c0"}, {"claim_no", "WC-0007"}, {"status", "repairing"}}}};
}

// The same rule of shape is followed through both requests, the lookup and the opening of the
// claim. All cases run in one open form, so each also shows that nothing of the previous
// identifier is left behind.
TEST(WarrantyNewScreen, TheIdentifierGoesAsImeiOrSerialByItsShape) {
  WarrantyRig rig;
  rig.openNew();
  // The two keys differ for a serial: the lookup's query calls it "serial", the claim's body
  // "serial_no". The value is the text after trimming.
  struct Case {
    const char *text;
    const char *bodyKey;
    const char *queryKey;
    const char *value;
  } cases[] = {{"  123456789012345 ", "imei", "imei", "123456789012345"}, {"12345678901234", "imei", "imei", "12345678901234"},
               {"1234567890123456", "imei", "imei", "1234567890123456"},   {"1234567890123", "serial_no", "serial", "1234567890123"},
               {"12345678901234567", "serial_no", "serial", "12345678901234567"}, {"AB-12", "serial_no", "serial", "AB-12"},
               {"12 34", "serial_no", "serial", "12 34"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    rig.setText(QStringLiteral("warranty-device-field"), QString::fromLatin1(c.text));
    // Counted before the click, as the requests of earlier cases are still on record; a wait for
    // "at least one" would be met at once.
    const int lookups = rig.requests("GET", QStringLiteral("/api/warranty/lookup"));
    rig.click(QStringLiteral("warranty-lookup-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", QStringLiteral("/api/warranty/lookup")) > lookups; }));
    const LoopbackHttpRequest asked = rig.sent("GET", QStringLiteral("/api/warranty/lookup")).last();
    // Compared in raw form to cover the encoding: "12 34" must go out as serial=12%2034, its inner
    // space kept and encoded.
    EXPECT_EQ(asked.rawQuery, QByteArray(c.queryKey) + "=" + QByteArray(QUrl::toPercentEncoding(QString::fromLatin1(c.value))));
    // Lets the lookup's answer be handled before the claim is sent, so the two do not overlap.
    rig.settle(30);
    const int posts = rig.requests("POST", QStringLiteral("/api/warranty"));
    rig.click(QStringLiteral("warranty-create-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", QStringLiteral("/api/warranty")) > posts; }));
    const Json body = rig.sent("POST", QStringLiteral("/api/warranty")).last().bodyJson();
    // Reading with a default gives an empty text if the key is absent, so the test fails on the
    // comparison and does not stop on an exception.
    EXPECT_EQ(body.value(c.bodyKey, std::string()), c.value);
    // The device goes under one key, never both.
    EXPECT_FALSE(body.contains(std::string(c.bodyKey) == "imei" ? "serial_no" : "imei"));
    rig.settle(30);
  }
}

// A language switched while the new-claim form is open, after a lookup that found the sale (with its open-claim
// warning) or found nothing: no English text is left where the form has a Bengali one, the device, choices and
// problem stay as typed, the sale looked up stays linked, and nothing is asked of the server again.
TEST(WarrantyNewScreen, ALanguageSwitchTurnsTheOpenFormBengali) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The second case leaves the rig's lookup unset, and the rig then answers that nothing was
  // found.
  const struct {
    const char *page;
    bool found;
    const char *shown;
  } cases[] = {{"a sale found", true, "warranty-open-claim-warning"}, {"nothing found", false, "warranty-lookup-none"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Fills in the form the same way for all three rigs and returns its texts. The wait is an
    // EXPECT because an ASSERT returns without a value, which a function that returns a set cannot
    // do.
    const auto opened = [&](WarrantyRig &rig, bool bengali) {
      if (c.found) rig.lookup = foundLookup();
      rig.openNew(bengali);
      rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
      rig.click(QStringLiteral("warranty-lookup-button"));
      EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QString::fromLatin1(c.shown)); }));
      rig.click(QStringLiteral("warranty-channel-courier"));
      rig.click(QStringLiteral("warranty-requires-box"));
      rig.setText(QStringLiteral("warranty-problem-field"), QStringLiteral("No sound"));
      // The lookup's passing notice is not part of the form.
      AppSnackBarMessenger::of(rig.window()).hideCurrent();
      return test::settledTextsIn(rig.window());
    };
    WarrantyRig english;
    const QSet<QString> englishTexts = opened(english, false);
    WarrantyRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    // Opened after the Bengali one and in English again; its texts are not needed here, as they
    // are those of the first rig.
    WarrantyRig rig;
    opened(rig, false);
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // Stricter than the check for leftover English: the switched form must have exactly the texts
    // of one opened in Bengali, so a line lost or added by the switch fails too.
    EXPECT_EQ(switched, bengaliTexts) << "the form reads as it does opened in Bengali";
    // Holds in both cases, since an answer of "not found" is also kept as a result. Losing it
    // would take the panel away and, for a found sale, the claim's links with it.
    EXPECT_TRUE(rig.visible<WarrantyNewScreen>(QStringLiteral("warranty-new-screen"))->lookupResult().has_value()) << "the sale stays linked";
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("warranty-device-field"))->text(), QStringLiteral("356938035643809"));
    EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("warranty-channel-courier"))->isSelectedChip());
    EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("warranty-requires-box"))->isChecked());
    EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("warranty-problem-field"))->toPlainText(), QStringLiteral("No sound"));
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// A chip is as wide as its words in either language: "Retailer" and its Bengali are not cut.
TEST(WarrantyNewScreen, TheChipsAreNeverCutInEitherLanguage) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // One form goes through English, Bengali and back, so the chips have to take new widths both
  // when their words change and when they return.
  WarrantyRig rig;
  rig.openNew(false);
  const auto chipsWhole = [&] {
    // The short prefix takes in all visible filter chips of the form. The test for an empty list
    // is needed because all_of is true when there is nothing to look at.
    const QList<FilterChip *> chips = rig.visibleNamed<FilterChip>(QStringLiteral("warranty-"));
    return !chips.isEmpty() && std::all_of(chips.cbegin(), chips.cend(), [](const FilterChip *chip) {
      return chip->width() >= chip->sizeHint().width();
    });
  };
  EXPECT_TRUE(rig.settleUntil(chipsWhole)) << "English";
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_TRUE(rig.settleUntil(chipsWhole)) << "Bengali";
  // Makes sure that the words really changed, so the widths above were measured on Bengali text.
  EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("warranty-warrantor-retailer"))->text(), QStringLiteral("খুচরা বিক্রেতা"));
  setAppLocale(localeOf(AppLanguage::en));
  EXPECT_TRUE(rig.settleUntil(chipsWhole)) << "English again";
}

// Spaces alone count as blank. The button for opening a claim stays disabled, while the lookup
// button can be clicked and answers with a notice. The count of 0 also shows that opening the form
// asks nothing of the server.
TEST(WarrantyNewScreen, ABlankDeviceAsksForOneAndOpensNothing) {
  WarrantyRig rig;
  rig.openNew();
  EXPECT_FALSE(rig.button(QStringLiteral("warranty-create-button"))->isEnabled());
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("   "));
  EXPECT_FALSE(rig.button(QStringLiteral("warranty-create-button"))->isEnabled());
  rig.click(QStringLiteral("warranty-lookup-button"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Enter a serial or IMEI"));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// The whole way from lookup to claim: the panel's texts, the choices made, the exact body sent and
// the route afterwards.
TEST(WarrantyNewScreen, AFoundDeviceLinksTheClaimWarnsOfAnOpenOneAndServicesAtTheSaleBranch) {
  WarrantyRig rig;
  rig.lookup = foundLookup();
  rig.openNew();
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
  rig.click(QStringLiteral("warranty-lookup-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-open-claim-warning")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-open-claim-text")), QStringLiteral("⚠ This device already has an open claim: WC-0007 (Repairing)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-lookup-customer")), QStringLiteral("Rakib Hasan · 01711-223344"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-lookup-sale")), QStringLiteral("S-0142 · Nov 1, 2026"));
  // The switch is left alone here and the claim goes to B, so it starts out on; the next test
  // clicks it and gets A.
  ASSERT_TRUE(rig.shows(QStringLiteral("warranty-use-sale-branch")));
  rig.click(QStringLiteral("warranty-channel-courier"));
  rig.click(QStringLiteral("warranty-warrantor-importer"));
  rig.click(QStringLiteral("warranty-requires-box"));
  rig.setText(QStringLiteral("warranty-problem-field"), QStringLiteral("  No sound from the speaker  "));
  rig.click(QStringLiteral("warranty-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", QStringLiteral("/api/warranty")) == 1; }));
  // Compares the whole body, so an extra key fails as well: there is no serial_no beside the IMEI.
  // The problem is sent without its outer spaces, and box_present is sent as false although it was
  // never touched.
  EXPECT_EQ(rig.sent("POST", QStringLiteral("/api/warranty")).first().bodyJson(),
            (Json{{"imei", "356938035643809"}, {"product_unit_id", "pu1"}, {"sale_id", "s1"}, {"sale_item_id", "si1"}, {"customer_id", "cu1"},
                  {"intake_channel", "courier"}, {"warrantor", "importer"}, {"service_branch_id", "B"}, {"requires_box", true},
                  {"box_present", false}, {"problem_description", "No sound from the speaker"}}));
  // The claim takes this screen's place: back from it returns to the list.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/warranty/new1"); }));
  // Two entries, the list and the claim. Had the claim been pushed on top of the form there would
  // be three, and going back would lead to a form already sent.
  ASSERT_EQ(rig.router->stack().size(), 2u);
  rig.router->pop();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/warranty"));
}

// Two ways to the same branch. The rig could answer a lookup in both passes, but in the second
// none is asked for, so nothing is linked.
TEST(WarrantyNewScreen, TheBranchSwitchOffOrNoLookupServicesAtTheCurrentBranch) {
  for (const bool lookUp : {true, false}) {
    SCOPED_TRACE(lookUp ? "switch off" : "no lookup");
    WarrantyRig rig;
    rig.lookup = foundLookup();
    rig.openNew();
    rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("SN-77"));
    if (lookUp) {
      rig.click(QStringLiteral("warranty-lookup-button"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-use-sale-branch")); }));
      rig.click(QStringLiteral("warranty-use-sale-branch"));
    } else {
      EXPECT_FALSE(rig.shows(QStringLiteral("warranty-use-sale-branch")));
    }
    rig.click(QStringLiteral("warranty-create-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", QStringLiteral("/api/warranty")) == 1; }));
    const Json body = rig.sent("POST", QStringLiteral("/api/warranty")).first().bodyJson();
    EXPECT_EQ(body["service_branch_id"], "A");
    // Turning the switch off changes the branch alone; the claim stays linked to the sale that was
    // looked up.
    EXPECT_EQ(body.contains("sale_id"), lookUp);
    EXPECT_EQ(body["requires_box"], false);
    EXPECT_EQ(body["box_present"], false);
    // An empty problem is left out of the body, whereas the two box flags above are sent even when
    // false.
    EXPECT_FALSE(body.contains("problem_description"));
  }
}

TEST(WarrantyNewScreen, NotFoundSaysSoAndLinksNothing) {
  WarrantyRig rig;
  // The answer says "not found" yet carries a sale. The flag decides, so neither s9 nor its branch
  // may find its way into the claim.
  rig.lookup = Json{{"found", false}, {"sale", {{"sale_id", "s9"}, {"branch_id", "B"}}}};
  rig.openNew();
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("SN-1"));
  rig.click(QStringLiteral("warranty-lookup-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-lookup-none")); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("No match — you can still open a claim"));
  rig.click(QStringLiteral("warranty-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", QStringLiteral("/api/warranty")) == 1; }));
  const Json body = rig.sent("POST", QStringLiteral("/api/warranty")).first().bodyJson();
  EXPECT_FALSE(body.contains("sale_id") || body.contains("customer_id") || body.contains("product_unit_id"));
}

// The lookup's product has an empty Bengali name, so the panel falls back on the English one. The
// warning around it is in Bengali, the status included, while the claim number keeps its digits.
TEST(WarrantyNewScreen, BengaliShowsTheEnglishNameWhenTheBengaliOneIsEmpty) {
  WarrantyRig rig;
  rig.lookup = foundLookup();
  rig.openNew(true);
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
  rig.click(QStringLiteral("warranty-lookup-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-lookup-product")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-lookup-product")), QStringLiteral("Galaxy A54"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-open-claim-text")), QStringLiteral("⚠ এই ডিভাইসে একটি খোলা দাবি আছে: WC-0007 (মেরামত চলছে)"));
}

TEST(WarrantyNewScreen, EditingTheDeviceDropsTheLookupAndItsLinks) {
  WarrantyRig rig;
  rig.lookup = foundLookup();
  rig.openNew();
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
  rig.click(QStringLiteral("warranty-lookup-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-lookup-result")); }));
  // Edited by key presses, as a person would: the final 9 is taken away and a 0 typed, so
  // 356938035643809 becomes 356938035643800, which has the right shape but is another device.
  auto *field = rig.visible<QLineEdit>(QStringLiteral("warranty-device-field"));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, "0");
  // Gives the panel and the switch time to go; the two checks that follow decide the outcome.
  rig.settleUntil([&] { return !rig.shows(QStringLiteral("warranty-lookup-result")) && !rig.shows(QStringLiteral("warranty-use-sale-branch")); });
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-lookup-result")));
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-use-sale-branch")));
  rig.click(QStringLiteral("warranty-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", QStringLiteral("/api/warranty")) == 1; }));
  const Json body = rig.sent("POST", QStringLiteral("/api/warranty")).first().bodyJson();
  EXPECT_EQ(body["imei"], "356938035643800");
  EXPECT_FALSE(body.contains("sale_id") || body.contains("customer_id") || body.contains("product_unit_id"));
  // Without the lookup, the sale's branch B no longer counts and the claim goes to the current
  // one.
  EXPECT_EQ(body["service_branch_id"], "A");
}

// An edit that leaves the text naming the looked-up device (a space added, a digit taken back and typed
// again) keeps the lookup and the claim's links to its sale; while the text names another device they are
// put aside.
TEST(WarrantyNewScreen, AnEditThatStillNamesTheLookedUpDeviceKeepsItsSale) {
  WarrantyRig rig;
  rig.lookup = foundLookup();
  rig.openNew();
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
  rig.click(QStringLiteral("warranty-lookup-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-lookup-result")); }));
  auto *field = rig.visible<QLineEdit>(QStringLiteral("warranty-device-field"));
  field->setFocus();
  // Puts the cursor at the end with nothing selected, so that Backspace removes the last digit and
  // not the whole text.
  field->end(false);
  QTest::keyClick(field, Qt::Key_Backspace);
  rig.settleUntil([&] { return !rig.shows(QStringLiteral("warranty-lookup-result")); });
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-lookup-result"))) << "14 digits name another device";
  // Brings the 15 digits back and adds a space. The device is compared after trimming, so the
  // lookup set aside a moment ago counts again.
  QTest::keyClicks(field, "9 ");
  rig.settleUntil([&] { return field->text() == QStringLiteral("356938035643809 ") && rig.shows(QStringLiteral("warranty-lookup-result")); });
  EXPECT_EQ(field->text(), QStringLiteral("356938035643809 "));
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-lookup-result"))) << "the text names the looked-up device again";
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-use-sale-branch")));
  rig.click(QStringLiteral("warranty-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", QStringLiteral("/api/warranty")) == 1; }));
  const Json body = rig.sent("POST", QStringLiteral("/api/warranty")).first().bodyJson();
  EXPECT_EQ(body["imei"], "356938035643809");
  // The three links come from the one lookup made at the start; the button was not clicked a
  // second time.
  EXPECT_EQ(body.value("sale_id", ""), "s1");
  EXPECT_EQ(body.value("customer_id", ""), "cu1");
  EXPECT_EQ(body.value("product_unit_id", ""), "pu1");
}

// Both answers are queued beforehand: the first lookup finds a sale after 400 ms, the second finds
// nothing at once. When the first comes in late it must not replace the newer result.
TEST(WarrantyNewScreen, OnlyTheLatestLookupIsHeld) {
  WarrantyRig rig;
  rig.openNew();
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/lookup"), okData(foundLookup()).withDelay(400));
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/lookup"), okData(Json{{"found", false}}));
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("SN-5"));
  rig.click(QStringLiteral("warranty-lookup-button"));
  // The second lookup is started with Return in the field while the first is still waiting for its
  // answer.
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("warranty-device-field")), Qt::Key_Return);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-lookup-none")); }));
  // Meant to run out after 600 ms, well past the late answer; it ends sooner only if the older
  // sale appears.
  EXPECT_FALSE(rig.settleUntil([&] {
    return !rig.shows(QStringLiteral("warranty-lookup-none")) || rig.shows(QStringLiteral("warranty-open-claim-warning"));
  }, 600)) << "the older lookup was shown";
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-lookup-none")));
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-open-claim-warning")));
  // With both lookups over, the button can be used again, so the dropped answer has not left the
  // form busy.
  EXPECT_TRUE(rig.button(QStringLiteral("warranty-lookup-button"))->isEnabled());
}

TEST(WarrantyNewScreen, ARefusedOpeningKeepsTheFormAndCanBeSentAgain) {
  WarrantyRig rig;
  rig.openNew();
  // One refusal is queued, so the first attempt fails and the second reaches the rig's own store,
  // which opens the claim as new1.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/warranty"), refusal(409, "claim_already_open", "An open claim exists"));
  rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("SN-5"));
  rig.click(QStringLiteral("warranty-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("An open claim exists"); }));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("warranty-device-field"))->text(), QStringLiteral("SN-5"));
  // The button has its usual words again and the route has not moved, so the person can correct
  // the form or simply send it once more.
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-create-button")), QStringLiteral("Open claim"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/warranty/new"));
  rig.click(QStringLiteral("warranty-create-button"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/warranty/new1"); }));
}

}  // namespace
}  // namespace tavro::warranty_test
