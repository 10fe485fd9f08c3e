// The due book over a loopback server: the bucket grid at its two widths, the count and total, the rows'
// names and chips, a collection from a row, and the nightly reminder switch for owners and cashiers.
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QPalette>
#include <gtest/gtest.h>

namespace tavro::customer_money_test {
namespace {

// The routes are registered through these constants, while the request counts further down spell
// the same paths out as plain literals. A changed path has to be changed in both places, or a
// count looks for requests that nobody sends.
const QString kAging = QStringLiteral("/api/customers/due-aging");
const QString kSettings = QStringLiteral("/api/customers/reminder-settings");

// An absent optional leaves its key out of the row instead of writing null, so a row built with
// std::nullopt stands for a server that does not send the field. Note the order: the English name
// comes first, then the Bengali one, then the phone.
Json agingRow(const char *id, std::optional<const char *> name, std::optional<const char *> nameBn, std::optional<const char *> phone,
              qint64 due, qint64 days, const char *bucket) {
  Json row{{"id", id}, {"due_minor", due}, {"days_outstanding", days}, {"bucket", bucket}};
  if (name) row["name"] = *name;
  if (nameBn) row["name_bn"] = *nameBn;
  if (phone) row["phone"] = *phone;
  return row;
}

// Total, count and rows are set independently of each other, which lets a test ask for a total and
// a count of 1 with no rows at all. The bucket amounts are filler derived from the total: 250000
// gives 1000 in the first bucket and 249000 in the last. No test here asserts on a bucket's
// amount.
LoopbackHttpResponse aging(qint64 total, qint64 count, const Json &rows) {
  return okData(Json{{"buckets", {{"d0_30", 1000}, {"d31_60", 0}, {"d61_90", 0}, {"d90_plus", total - 1000}}},
                     {"total_due_minor", total},
                     {"customer_count", count},
                     {"items", rows}});
}

// These checks call the text and layout functions directly, without a window or a server, so a
// failure here points at the function and not at the page.
TEST(DueBookTest, TheTextsOfCountsNamesAndChips) {
  EXPECT_EQ(dueBookCustomerCount(1, false), QStringLiteral("1 customer"));
  EXPECT_EQ(dueBookCustomerCount(0, false), QStringLiteral("0 customers"));
  // The Bengali count keeps the digit 3 as it is, unlike the chip below, which writes its numbers
  // in Bengali digits.
  EXPECT_EQ(dueBookCustomerCount(3, true), QStringLiteral("3 জন গ্রাহক"));
  // The limit itself belongs to the wide layout: 600 gives four columns and 599 gives two.
  EXPECT_EQ(dueBucketColumns(600), 4);
  EXPECT_EQ(dueBucketColumns(599), 2);

  // The order of the fallbacks for a row's name: the wanted language, then the other language,
  // then the phone, then the id. The "empty names" row holds present but empty strings, not
  // std::nullopt, and must still fall through to the phone 017; testing only whether the optional
  // has a value would show a blank name.
  const struct {
    const char *name;
    DueAgingRow row;
    bool bn;
    const char *shown;
  } names[] = {
      {"Bengali wanted", {QStringLiteral("c1"), QStringLiteral("017"), QStringLiteral("Rahim"), QStringLiteral("রহিম")}, true, "রহিম"},
      {"English wanted", {QStringLiteral("c1"), QStringLiteral("017"), QStringLiteral("Rahim"), QStringLiteral("রহিম")}, false, "Rahim"},
      {"only Bengali", {QStringLiteral("c1"), QStringLiteral("017"), std::nullopt, QStringLiteral("রহিম")}, false, "রহিম"},
      {"empty names", {QStringLiteral("c1"), QStringLiteral("017"), QString(), QString()}, true, "017"},
      {"nothing but the id", {QStringLiteral("c1"), std::nullopt, std::nullopt, std::nullopt}, false, "c1"},
  };
  for (const auto &c : names) EXPECT_EQ(dueAgingRowDisplayName(c.row, c.bn), QString::fromUtf8(c.shown)) << c.name;

  DueAgingRow old;
  old.daysOutstanding = 120;
  old.bucket = DueBucket::days90plus;
  // The chip joins two separate facts, the bucket's label and the row's own number of days, so 120
  // days in the last bucket reads as both 90+ and 120.
  EXPECT_EQ(dueBucketChipText(old, false), QStringLiteral("90+d · 120d"));
  EXPECT_EQ(dueBucketChipText(old, true), QStringLiteral("৯০+দি · ১২০ দিন"));
  EXPECT_EQ(dueBucketChip(DueBucket::days90plus, false).text, ColorToken::danger);
  // The reader turns an unknown bucket into the first one; the chip shows its own day count.
  const DueAgingRow unknown = DueAgingRow::fromJson(Json{{"id", "c9"}, {"bucket", "d400"}, {"days_outstanding", 77}});
  EXPECT_EQ(dueBucketChipText(unknown, false), QStringLiteral("0–30d · 77d"));
  // The colour follows the bucket that was read, not the days: the row with 77 days gets the first
  // bucket's background, because "d400" was read as that bucket.
  EXPECT_EQ(dueBucketChip(unknown.bucket, false).background, ColorToken::successSubtle);
}

TEST(DueBookTest, TheGridHasFourColumnsFromSixHundredPixels) {
  // Both window widths lie well away from the limit of 600, whose exact edge is checked on
  // dueBucketColumns above. Each width gets its own rig, so the page is laid out from the start at
  // that size.
  for (const int width : {900, 420}) {
    MoneyRig rig;
    rig.server.route(QStringLiteral("GET"), kAging, aging(5000, 1, Json::array()));
    rig.openDueBook({width, 900});
    // The grid appears only after the report has arrived. The ASSERT stops the test when it does
    // not, since the lines below use the pointers without checking them.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-buckets")) != nullptr; }));
    auto *grid = rig.visible<DueBucketGrid>(QStringLiteral("due-book-buckets"));
    EXPECT_EQ(grid->columns(), width == 900 ? 4 : 2) << width;
    QWidget *first = rig.visible(QStringLiteral("due-book-bucket-0-30"));
    QWidget *fourth = rig.visible(QStringLiteral("due-book-bucket-90-plus"));
    // With two columns the fourth cell falls into the second row, so equal heights mean one row.
    // y() is measured from the parent widget, so the comparison holds only while both cells have
    // the same parent.
    EXPECT_EQ(first->y() == fourth->y(), width == 900) << "one row of four, or two rows of two";
  }
}

TEST(DueBookTest, TotalsCountsAndTheEmptyPanelFollowTheReport) {
  // The middle case separates two rules: a total of 1 already turns the amount to the warning
  // colour, while the empty panel still shows because the report has no rows. In the last case the
  // rows add up to the total, 200000 + 50000 = 250000.
  const struct {
    qint64 total;
    qint64 count;
    Json rows;
    const char *countText;
    bool warning;
    bool empty;
  } cases[] = {{0, 0, Json::array(), "0 customers", false, true},
               {1, 1, Json::array(), "1 customer", true, true},
               {250000, 2,
                Json::array({agingRow("c1", "Rahim", std::nullopt, "017", 200000, 12, "d0_30"),
                             agingRow("c2", std::nullopt, std::nullopt, std::nullopt, 50000, 120, "d90_plus")}),
                "2 customers", true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.total);
    MoneyRig rig;
    rig.server.route(QStringLiteral("GET"), kAging, aging(c.total, c.count, c.rows));
    rig.openDueBook();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-total")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("due-book-count")), QString::fromUtf8(c.countText));
    auto *total = rig.visible<QLabel>(QStringLiteral("due-book-total"));
    // The expected colour is looked up through the label itself, so the comparison uses the
    // colours in force for that widget and not fixed values.
    const ViraroziColors &colors = ViraroziColors::of(total);
    EXPECT_EQ(total->palette().color(QPalette::WindowText), colors.get(c.warning ? ColorToken::warning : ColorToken::fg));
    EXPECT_EQ(rig.emptyState(QStringLiteral("due-book-empty")) != nullptr, c.empty) << "emptiness is on the rows";
    if (!c.empty) {
      // c2 has neither a name nor a phone, so its id is what the row shows.
      EXPECT_EQ(rig.textOf(QStringLiteral("due-book-name-c2")), QStringLiteral("c2"));
      EXPECT_EQ(rig.textOf(QStringLiteral("due-book-chip-c2")), QStringLiteral("90+d · 120d"));
      EXPECT_NE(rig.visible(QStringLiteral("due-book-collect-c1")), nullptr);
    }
  }
}

TEST(DueBookTest, ALoadFailureOffersRetryAndSignedOutIsTheZeroReportWithThePill) {
  {
    MoneyRig rig;
    // The two halves use separate rigs: this one is signed in and gets a failing server, the
    // second is signed out.
    rig.server.route(QStringLiteral("GET"), kAging, refusal(500, "internal", "Down"));
    rig.openDueBook();
    ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("due-book-error")) != nullptr; }));
    EmptyState *failed = rig.emptyState(QStringLiteral("due-book-error"));
    EXPECT_EQ(failed->setup().message, QStringLiteral("The due book needs a connection to load."));
    // The good answer has to replace the failing one before the click, otherwise the retry would
    // meet the same 500 and the error panel would stay.
    rig.server.route(QStringLiteral("GET"), kAging, aging(1000, 1, Json::array()));
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("due-book-total")) != nullptr; })) << "Retry loads again";
  }
  {
    // The signed-out rig has no routes set, so the zero total and the pill cannot come from a
    // report this test supplied. The reminder switch is still shown in this state, only disabled.
    MoneyRig rig(false);
    rig.openDueBook();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("due-book-empty")) != nullptr; }));
    EXPECT_NE(rig.visible<QWidget>(QStringLiteral("due-book-mock-pill")), nullptr);
    EXPECT_EQ(rig.textOf(QStringLiteral("due-book-total")), QStringLiteral("Tk 0"));
    EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("due-book-auto-reminder-switch"))->isEnabled());
  }
}

// The path through the page: the row's button opens the collection form, submitting it posts the
// settlement, and Done closes the flow with a notice, after which the book is fetched again. The
// optimistic overlay has no entry for this customer, so the reload must not depend on finding one
// there.
TEST(DueBookTest, CollectingFromARowReloadsTheBookEvenWithoutAnOverlayEntry) {
  MoneyRig rig;
  rig.server.route(QStringLiteral("GET"), kAging,
                   aging(200000, 1, Json::array({agingRow("c1", "Rahim", std::nullopt, "01711000101", 200000, 12, "d0_30")})));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/c1/settle"),
                   okData(Json{{"settlement_no", "STL-8"}, {"balance_after_minor", 0}, {"amount_minor", 200000}}));
  rig.openDueBook();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-collect-c1")) != nullptr; }));
  // Both baselines are taken after the row is on screen and before the click, so the first load is
  // already counted and any growth comes from the collection.
  const qsizetype loads = rig.requests("GET", "/api/customers/due-aging").size();
  const int bump = rig.container->read(customersCacheBumpProvider);
  rig.click(QStringLiteral("due-book-collect-c1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; }));
  // The whole due is filled in beforehand, turned from minor units into the shown amount: 200000
  // becomes 2000.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("collect-due-amount"))->text(), QStringLiteral("2000"));
  rig.click(QStringLiteral("collect-due-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-done")) != nullptr; }));
  rig.click(QStringLiteral("collect-due-done"));
  // The number in the notice comes from the answer to the POST, which shows that the reply was
  // read and not just that the form was closed.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Payment recorded · STL-8"); }));
  // The reload has its own wait, because the notice may be shown before the new request has
  // reached the server. The check asks for more requests than before, not for an exact number.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/customers/due-aging").size() > loads; }));
  EXPECT_GT(rig.container->read(customersCacheBumpProvider), bump) << "open customer lists reload";
  EXPECT_TRUE(rig.container->read(customersOptimisticCacheProvider).isEmpty()) << "nothing is added to the overlay";
}

TEST(DueBookTest, OnlyAnOwnerChangesTheNightlyRemindersAndTheSwitchWaitsForTheServer) {
  {
    MoneyRig cashier(true, "cashier");
    cashier.server.route(QStringLiteral("GET"), kAging, aging(0, 0, Json::array()));
    // The setting is on, so the checked box shows that a cashier's page does read the stored
    // value. With false, a box that was never filled in would look the same.
    cashier.server.route(QStringLiteral("GET"), kSettings, okData(Json{{"auto_reminders_enabled", true}}));
    cashier.openDueBook();
    ASSERT_TRUE(cashier.settleUntil([&] {
      auto *box = cashier.visible<QCheckBox>(QStringLiteral("due-book-auto-reminder-switch"));
      // The box may not be on screen yet while the page loads, so the pointer is tested before it
      // is used.
      return box && box->isChecked();
    }));
    EXPECT_FALSE(cashier.visible<QCheckBox>(QStringLiteral("due-book-auto-reminder-switch"))->isEnabled());
    EXPECT_EQ(cashier.textOf(QStringLiteral("due-book-auto-reminder-caption")), QStringLiteral("Only an owner/admin can change this."));
  }
  MoneyRig owner;
  // This variable plays the server's memory. The PUT handler writes it and the GET handler reads
  // it at the time of each request, so a page that asks again after saving gets the new value.
  bool stored = false;
  owner.server.route(QStringLiteral("GET"), kAging, aging(0, 0, Json::array()));
  owner.server.route(QStringLiteral("GET"), kSettings,
                     [&](const LoopbackHttpRequest &) { return okData(Json{{"auto_reminders_enabled", stored}}); });
  // The gate keeps back the reply, not the handling: the PUT is recorded and the stored value set
  // while the page still waits. That opens the moment in which the saving state can be checked.
  auto gate = test::LoopbackHttpGate::create();
  owner.server.route(QStringLiteral("PUT"), kSettings, [&](const LoopbackHttpRequest &request) {
    stored = request.bodyJson().value("auto_reminders_enabled", false);
    LoopbackHttpResponse answer = okData(Json{{"auto_reminders_enabled", stored}});
    answer.gate = gate;
    return answer;
  });
  owner.openDueBook();
  ASSERT_TRUE(owner.settleUntil([&] { return owner.enabled(QStringLiteral("due-book-auto-reminder-switch")); }));
  owner.click(QStringLiteral("due-book-auto-reminder-switch"));
  // Waiting for the request to arrive places the next checks between the sending and the reply.
  // Checked right after the click, an unmoved box could merely mean that nothing had happened yet.
  ASSERT_TRUE(owner.settleUntil([&] { return owner.requests("PUT", "/api/customers/reminder-settings").size() == 1; }));
  // The dump is compared as a whole, so an extra field in the body would fail the test too.
  EXPECT_EQ(owner.requests("PUT", "/api/customers/reminder-settings").first().bodyJson().dump(), R"({"auto_reminders_enabled":true})");
  auto *box = owner.visible<QCheckBox>(QStringLiteral("due-book-auto-reminder-switch"));
  EXPECT_FALSE(box->isChecked()) << "not moved ahead of the server";
  EXPECT_FALSE(box->isEnabled()) << "saving";
  // From here the server's answer can reach the page, and only now may the box change.
  gate->release();
  ASSERT_TRUE(owner.settleUntil([&] { return owner.snackText() == QStringLiteral("Auto-reminders turned on."); }));
  EXPECT_TRUE(owner.settleUntil([&] { return owner.visible<QCheckBox>(QStringLiteral("due-book-auto-reminder-switch"))->isChecked(); }));
}

TEST(DueBookTest, SwitchRefusalsReadAsTheirNotices) {
  // The three ways a refusal becomes a notice: the 403 is given the page's own text instead of the
  // server's "Owners only", plan_required passes the server's message through, and a dropped
  // connection reads as being offline.
  const struct {
    LoopbackHttpResponse answer;
    const char *notice;
  } cases[] = {{refusal(403, "forbidden", "Owners only"), "Only an owner/admin can change this."},
               {refusal(400, "plan_required", "Upgrade to use reminders"), "Upgrade to use reminders"},
               {LoopbackHttpResponse::connectionReset(), "You're offline — changing this setting needs a connection."}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.notice);
    MoneyRig rig;
    rig.server.route(QStringLiteral("GET"), kAging, aging(0, 0, Json::array()));
    // The setting starts as off, so an unchecked box at the end shows that the refused change did
    // not stick.
    rig.server.route(QStringLiteral("GET"), kSettings, okData(Json{{"auto_reminders_enabled", false}}));
    rig.server.route(QStringLiteral("PUT"), kSettings, c.answer);
    rig.openDueBook();
    // The switch must be enabled before the click, since a disabled one ignores it and no notice
    // would ever come.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.enabled(QStringLiteral("due-book-auto-reminder-switch")); }));
    rig.click(QStringLiteral("due-book-auto-reminder-switch"));
    ASSERT_TRUE(rig.settleStepping([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QString::fromUtf8(c.notice));
    EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("due-book-auto-reminder-switch"))->isChecked());
  }
}

// In the dark theme the page's ground under the list is the theme's ground, read from the render: a light
// ground left the white texts on it unreadable.
TEST(DueBookTest, TheDarkPageGroundIsTheThemesGround) {
  MoneyRig rig;
  rig.server.route(QStringLiteral("GET"), kAging, aging(0, 0, Json::array()));
  rig.server.route(QStringLiteral("GET"), kSettings, okData(Json{{"auto_reminders_enabled", false}}));
  rig.openDueBook({900, 900}, false, Brightness::dark);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-empty")) != nullptr; }));
  rig.settle(60);
  // The picture is measured in its own pixels, which on a scaled display outnumber the widget's.
  // The corner below is therefore taken from the height of the picture and not from the height of
  // the window.
  const QImage shot = rig.window()->grab().toImage();
  const QColor ground = ViraroziColors::of(rig.window()).get(ColorToken::bg);
  // The bottom-left corner lies under the list, away from every card.
  const QColor corner = shot.pixelColor(4, shot.height() - 4);
  // The differences of the three channels are added up: 4 off in each gives 12 and passes, 5 in
  // each gives 15 and fails. That leaves room for small rendering differences but not for a light
  // ground in a dark theme.
  EXPECT_LE(std::abs(corner.red() - ground.red()) + std::abs(corner.green() - ground.green()) + std::abs(corner.blue() - ground.blue()), 12)
      << "the ground is " << corner.name().toStdString() << ", the theme's " << ground.name().toStdString();
}

// A language switched while the book is open, with rows and empty: no English text is left where the book has a
// Bengali one, and nothing is asked of the server again.
TEST(DueBookTest, ALanguageSwitchTurnsTheOpenBookBengali) {
  // The destructor puts the locale back even when an ASSERT leaves the test early, so Bengali does
  // not leak into the tests that run afterwards.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The book with rows and the paid-up book show different texts, so each is switched on its own.
  // The second customer has no name in either language and is shown by phone, which stays the same
  // after the switch.
  const struct {
    const char *state;
    qint64 total;
    Json rows;
  } cases[] = {{"rows", 250000,
                Json::array({agingRow("c1", "Rahim", "রহিম", "017", 200000, 12, "d0_30"),
                             agingRow("c2", std::nullopt, std::nullopt, "01819", 50000, 120, "d90_plus")})},
               {"paid up", 0, Json::array()}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    const auto opened = [&](MoneyRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), kAging, aging(c.total, qint64(c.rows.size()), c.rows));
      rig.server.route(QStringLiteral("GET"), kSettings, okData(Json{{"auto_reminders_enabled", true}}));
      rig.openDueBook({900, 900}, bengali);
      // This is an EXPECT because the lambda returns a value: a failed ASSERT does a plain return,
      // which would not compile here.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-total")) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    // Three books are opened: one in English and one in Bengali from the start serve as
    // references, and the third is opened in English and switched while it is open.
    MoneyRig english;
    const QSet<QString> englishTexts = opened(english, false);
    MoneyRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    MoneyRig rig;
    opened(rig, false);
    // Counted after the book has loaded, so the requests of the opening are not mistaken for
    // requests caused by the switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check of the check itself: given the English texts as if no switch had happened, the
    // comparison must report leftovers. Without this, the empty list above could come from a
    // comparison that never finds anything.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // The next round opens its first book in English again, and the restoring struct acts only at
    // the end of the whole test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::customer_money_test
