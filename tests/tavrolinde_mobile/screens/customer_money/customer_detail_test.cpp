// A customer's profile over a loopback server: the due against the limit, the avatar, the family roles,
// the loyalty card (also offline and failing), the pharmacy-only placeholder, the bottom bar, and what a
// collected due changes.
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tests/support/live_language_check.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

namespace tavro::customer_money_test {
namespace {

// Fixed to cus_1, so a test that opens another customer has to spell out its own loyalty path, as
// the cus_mock_1 one does.
const QString kLoyalty = QStringLiteral("/api/loyalty/accounts/cus_1");

// Builds loyalty rows whose first two carry the edge cases. ledgerOf(3) gives l0 with 0 points and
// a created_at of 0, l1 as a redeem of -1, and l2 as an earn of -2. A test that needs the zero or
// the negative row finds it at index 0 or 1.
Json ledgerOf(int count) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    items.push_back(Json{{"id", "l" + std::to_string(i)}, {"delta_points", i == 0 ? 0 : -i}, {"reason", i == 1 ? "redeem" : "earn"},
                         {"created_at", i == 0 ? 0 : 1735689600 + i}});
  }
  return items;
}

// Turns a label's painted colour back into a token by comparing its WindowText with the theme's
// danger and then fg colours. The accent result stands for "neither", so a label in some third
// colour fails a check for danger or fg instead of passing as one of them.
ColorToken toneOf(QLabel *label) {
  const QColor shown = label->palette().color(QPalette::WindowText);
  const ViraroziColors &colors = ViraroziColors::of(label);
  for (ColorToken token : {ColorToken::danger, ColorToken::fg}) {
    if (colors.get(token) == shown) return token;
  }
  return ColorToken::accent;
}

// Takes the due label as the sign that the customer has arrived. The loyalty card has a request of
// its own, so tests that read loyalty wait for that card's widgets instead.
bool loaded(MoneyRig &rig) { return rig.visible(QStringLiteral("customer-detail-due")) != nullptr; }

TEST(CustomerDetailTest, TheDueIsTheOwedBalanceAndIsDangerOnlyPastAPositiveLimit) {
  // Balances are in minor units, 100 to the Tk, and a negative one is money the customer owes:
  // -600000 shows as Tk 6,000.00. That is past a limit of 500000, so it is danger; with a limit of
  // 0 the same due stays plain. A balance of 250000 is in the customer's favour and shows a due of
  // Tk 0.00.
  const struct {
    qint64 balance;
    qint64 limit;
    const char *due;
    bool danger;
    bool collect;
  } cases[] = {{-600000, 500000, "Tk 6,000.00", true, true},   {-600000, 0, "Tk 6,000.00", false, true},
               {-400000, 500000, "Tk 4,000.00", false, true},  {0, 500000, "Tk 0.00", false, false},
               {250000, 500000, "Tk 0.00", false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.balance);
    MoneyRig rig;
    rig.serveCustomer(customerJson("cus_1", "Anwar", "01711000101", c.balance, c.limit));
    rig.openDetail(QStringLiteral("cus_1"));
    // A failed ASSERT leaves the whole test, so the label reads below never run on a page that did
    // not load, and the remaining rows are skipped too.
    ASSERT_TRUE(rig.settleUntil([&] { return loaded(rig); }));
    EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-due")), QString::fromUtf8(c.due));
    EXPECT_EQ(toneOf(rig.visible<QLabel>(QStringLiteral("customer-detail-due"))), c.danger ? ColorToken::danger : ColorToken::fg);
    // Collecting and reminding depend on whether anything is owed, not on the limit: -400000
    // against 500000 still offers both.
    EXPECT_EQ(rig.visible(QStringLiteral("customer-collect-due")) != nullptr, c.collect);
    EXPECT_EQ(rig.visible(QStringLiteral("customer-send-reminder")) != nullptr, c.collect);
    EXPECT_NE(rig.visible(QStringLiteral("customer-detail-edit")), nullptr) << "Edit stays";
  }
}

// The profile is opened from the list, the due book, a sale or a link: its back arrow goes back to that page,
// and with nothing below it (a link) to the customer list.
TEST(CustomerDetailTest, TheBackArrowGoesBackToWhereThePersonCameFrom) {
  const struct {
    const char *from;  // the page below the profile; none when it was opened on its own
    const char *backTo;
  } cases[] = {{"/home/customers", "/home/customers"}, {"/home/customers/due-book", "/home/customers/due-book"}, {nullptr, "/home/customers"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.from ? c.from : "nothing below");
    MoneyRig rig;
    rig.serveCustomer(customerJson("cus_1", "Anwar", "01711000101", -1000, 0));
    if (c.from) {
      // The router is put on the starting page before the profile opens, so that the back arrow
      // has a page to return to. The last argument of openDetail asks for Bengali, which is why
      // the tooltip below is compared in Bengali.
      rig.router->go(QString::fromLatin1(c.from));
      rig.openDetail(QStringLiteral("cus_1"), {900, 900}, true);
    } else {
      // The link case goes straight to the profile's own location and mounts the screen by hand,
      // with the same size and language as the other branch, so no list or due book lies beneath
      // it.
      rig.router->go(QStringLiteral("/home/customers/cus_1"));
      rig.show([&](QWidget *parent) { return new CustomerDetailScreen(*rig.container, rig.router.get(), QStringLiteral("cus_1"), parent); },
               {900, 900}, true, Brightness::light);
    }
    ASSERT_TRUE(rig.settleUntil([&] { return loaded(rig); }));
    auto *back = rig.visible<QAbstractButton>(QStringLiteral("customer-detail-back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), QStringLiteral("পেছনে"));
    back->click();
    // The location is waited for, not read right after the click, and the last location is printed
    // if the expected one never comes.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String(c.backTo); })) << rig.router->location().toStdString();
  }
}

TEST(CustomerDetailTest, TheAvatarFamilyAndLedgerReadAsTheCustomerIs) {
  MoneyRig rig;
  // The name is left empty so that the avatar has to take its letter from name_bn.
  Json customer = customerJson("cus_1", "", "01711000101", -1000, 0);
  customer["name_bn"] = "কৃষ্ণ দাস";
  // One role for each way of labelling: "head" has its own label, an empty role falls back to
  // "Member", and "guardian", which has no label here, is shown as the server sent it.
  customer["family_groups"] = Json::array({Json{{"group_id", "g1"}, {"role", "head"}}, Json{{"group_id", "g2"}, {"role", ""}},
                                           Json{{"group_id", "g3"}, {"role", "guardian"}}});
  rig.serveCustomer(customer);
  rig.server.route(QStringLiteral("GET"), kLoyalty,
                   okData(Json{{"points_balance", 120}, {"lifetime_points", 900}, {"ledger", {{"items", ledgerOf(12)}}}}));
  rig.openDetail(QStringLiteral("cus_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-loyalty-balance")) != nullptr; }));
  // The first letter is two code points, the consonant and its vowel sign, so cutting the name
  // after one QChar would drop the sign and fail here.
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-avatar")), QStringLiteral("কৃ")) << "the letter with its vowel sign";
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-family-role-0")), QStringLiteral("Head"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-family-role-1")), QStringLiteral("Member"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-family-role-2")), QStringLiteral("guardian"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-loyalty-balance")), QStringLiteral("120 pts"));
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("customer-detail-loyalty-entry-")).size(), 5) << "the first 5 of 12";
  // Row 0 has no real time and no points: a created_at of 0 must read as a dash, not as a date in
  // 1970, and a delta of 0 takes the plus sign. Row 1 checks that a negative delta keeps its minus
  // with no plus in front.
  QWidget *first = rig.visible(QStringLiteral("customer-detail-loyalty-entry-0"));
  EXPECT_EQ(first->findChild<QLabel *>(QStringLiteral("loyalty-entry-date"))->text(), QStringLiteral("—"));
  EXPECT_EQ(first->findChild<QLabel *>(QStringLiteral("loyalty-entry-points"))->text(), QStringLiteral("+0"));
  EXPECT_EQ(rig.visible(QStringLiteral("customer-detail-loyalty-entry-1"))->findChild<QLabel *>(QStringLiteral("loyalty-entry-points"))->text(),
            QStringLiteral("-1"));
  EXPECT_NE(rig.visible(QStringLiteral("customer-detail-purchase-history-empty")), nullptr);

  // With no name in either language there is no letter to take, so the initial falls back to a
  // question mark.
  EXPECT_EQ(customerInitial(Customer{}, false), QStringLiteral("?"));
}

TEST(CustomerDetailTest, ChronicMedicationsShowOnlyInPharmacies) {
  for (const char *vertical : {"virarozi", "gadget"}) {
    SCOPED_TRACE(vertical);
    MoneyRig rig;
    Workspace shop{QStringLiteral("shop"), rig.server.origin()};
    shop.businessType = QString::fromLatin1(vertical);
    // The workspace is activated before the profile opens, so the page is built knowing the
    // business type. It points at the rig's own server, which keeps the customer request on the
    // loopback.
    test::activateWorkspace(*rig.container, shop);
    rig.serveCustomer(customerJson("cus_1", "Anwar", "01711000101", -1000, 0));
    rig.openDetail(QStringLiteral("cus_1"));
    ASSERT_TRUE(rig.settleUntil([&] { return loaded(rig); }));
    // The std::string makes this a comparison of text; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(rig.visible(QStringLiteral("customer-detail-chronic")) != nullptr, std::string(vertical) == "virarozi");
  }
}

TEST(CustomerDetailTest, AMissingDateReadsAsMissingAndTheChronicCardSpeaksTheShopsLanguage) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali);
    MoneyRig rig;
    Json customer = customerJson("cus_1", "Anwar", "01711000101", -1000, 0);
    // Just created_at is removed. The updated date keeps its value and serves as the control: it
    // must not read as missing.
    customer.erase("created_at");
    rig.serveCustomer(customer);
    rig.openDetail(QStringLiteral("cus_1"), {900, 900}, bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return loaded(rig); }));
    EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-created")), bengali ? QStringLiteral("লেখা নেই") : QStringLiteral("Not recorded"))
        << "never 1 January 1970";
    EXPECT_NE(rig.textOf(QStringLiteral("customer-detail-updated")), bengali ? QStringLiteral("লেখা নেই") : QStringLiteral("Not recorded"));
    QStringList texts;
    // Joins the text of each label inside the chronic card, so one search covers the whole card
    // whichever label holds the words. The rig's default workspace has to be one that shows this
    // card.
    for (QLabel *label : rig.visible(QStringLiteral("customer-detail-chronic"))->findChildren<QLabel *>()) texts << label->text();
    const QString all = texts.join(u' ');
    EXPECT_FALSE(all.contains(QLatin1String("/api/"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("P1"))) << all.toStdString();
    EXPECT_TRUE(all.contains(bengali ? QStringLiteral("নিয়মিত ওষুধ") : QStringLiteral("Chronic medications"))) << all.toStdString();
  }
}

TEST(CustomerDetailTest, ASampleCustomerAsksNoLoyaltyAndALoyaltyFailureStaysInItsCard) {
  {
    // The false argument gives a rig with no active workspace, the same setup the provider test
    // further down uses to get its missing-workspace error.
    MoneyRig rig(false);
    rig.openDetail(QStringLiteral("cus_mock_1"));
    ASSERT_TRUE(rig.settleUntil([&] { return loaded(rig); }));
    EXPECT_NE(rig.visible<QWidget>(QStringLiteral("customer-detail-mock-pill")), nullptr);
    EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-loyalty-offline")), QStringLiteral("Loyalty balance is unavailable offline."));
    // Waits for something that must not happen: the wait has to run out with no loyalty request
    // seen. Checking at once could pass just because a late request had not been sent yet.
    EXPECT_FALSE(rig.settleUntil([&] {
      return !rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/cus_mock_1")).isEmpty();
    }, 200)) << "a sample customer asked for loyalty";
    EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/cus_mock_1")).isEmpty());
  }
  {
    MoneyRig rig;
    rig.serveCustomer(customerJson("cus_1", "Anwar", "01711000101", -1000, 0));
    // The refusal's own message is "Down", and the card must show its fixed sentence instead of
    // that text.
    rig.server.route(QStringLiteral("GET"), kLoyalty, refusal(500, "internal", "Down"));
    rig.openDetail(QStringLiteral("cus_1"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("customer-detail-loyalty-error")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-loyalty-error")), QStringLiteral("Loyalty info is unavailable right now."));
    EXPECT_EQ(rig.visible(QStringLiteral("customer-detail-mock-pill")), nullptr);
    EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-due")), QStringLiteral("Tk 10.00")) << "the rest of the page stands";
    EXPECT_NE(rig.visible(QStringLiteral("customer-detail-statement")), nullptr);
  }
}

// A language switched while the profile is open, on a customer who owes (with family, loyalty ledger, purchases
// and a statement with older pages), a paid-up one and a failed load: no English text is left where the page has a
// Bengali one, and nothing is asked of the server again.
TEST(CustomerDetailTest, ALanguageSwitchTurnsTheOpenProfileBengali) {
  // Saves the locale when it is built and puts it back when the test ends by any path, a failed
  // ASSERT included. The locale is shared by the whole process, so a leftover Bengali would reach
  // the tests that follow.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The shown widget tells that the row's state has really arrived: the reminder button needs a
  // due, the edit button a loaded customer, and the error widget a failed load.
  const struct {
    const char *state;
    qint64 balance;
    bool fails;
    const char *shown;
  } cases[] = {{"owing", -600000, false, "customer-send-reminder"},
               {"paid up", 0, false, "customer-detail-edit"},
               {"failed", 0, true, "customer-detail-error"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Opens the same data in whichever rig it is given and returns the texts on the page, so the
    // sets compared later differ by language and not by content. It checks with EXPECT because a
    // fatal ASSERT cannot be used in a function that returns a value.
    const auto opened = [&](MoneyRig &rig, bool bengali) {
      Json customer = customerJson("cus_1", "Anwar", "01711000101", c.balance, 500000);
      customer["family_groups"] = Json::array({Json{{"group_id", "g1"}, {"role", "head"}}});
      // The running balances agree with the amounts: the sale leaves -600000, and the settlement
      // of 5000 brings it to -595000.
      rig.serveCustomer(customer, statementPage(Json::array({statementEntry("e1", "sale", -600000, -600000, 1735689600, "S-101"),
                                                             statementEntry("e2", "settlement", 5000, -595000, 1735776000, "", "cash")}),
                                                "c2"));
      // Registered after serveCustomer so that the refusal takes over the customer's path; in the
      // other order the profile would load and the error would not appear.
      if (c.fails) rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1"), refusal(404, "not_found", "No such customer"));
      rig.server.route(QStringLiteral("GET"), kLoyalty,
                       okData(Json{{"points_balance", 120}, {"lifetime_points", 900}, {"ledger", {{"items", ledgerOf(3)}}}}));
      rig.openDetail(QStringLiteral("cus_1"), {900, 1400}, bengali);
      EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      // A failed profile has no loyalty card to wait for. For the others, collecting texts before
      // the balance arrives could leave the sets unequal for reasons unrelated to language.
      if (!c.fails) {
        EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("customer-detail-loyalty-balance")) != nullptr; }));
      }
      return test::settledTextsIn(rig.window());
    };
    // Three rigs: one opened in English and one in Bengali as references, and a third opened in
    // English and then switched while its page is up.
    MoneyRig english;
    const QSet<QString> englishTexts = opened(english, false);
    MoneyRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    MoneyRig rig;
    opened(rig, false);
    // Counted once the page has settled and before the switch, so any growth afterwards comes from
    // the switch itself.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Proves the helper can fail: given the English texts as if they were the switched ones, it
    // must report leftovers. Without this, a helper that found nothing would let the check above
    // pass.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the page reads as it does opened in Bengali";
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (!c.fails) {
      EXPECT_EQ(rig.textOf(QStringLiteral("customer-detail-loyalty-balance")), QStringLiteral("120 পয়েন্ট"));
      EXPECT_NE(rig.visible(QStringLiteral("customer-detail-statement-load-older")), nullptr) << "the statement it showed";
    }
    // Back to English before the next row opens its rigs; RestoreLocale acts once, after the last
    // row.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(CustomerDetailTest, TheLoyaltyProvidersFailWithoutAWorkspace) {
  MoneyRig rig(false);
  // Only an ErrorValue is caught, so any other exception type fails the test, and a future that
  // completes normally reaches FAIL.
  try {
    (void)test::awaitTask(rig.container->future(loyaltyAccountProvider(QStringLiteral("cus_1"))));
    FAIL() << "no loyalty client";
  } catch (const ErrorValue &error) {
    EXPECT_EQ(error.typeName(), QStringLiteral("LoyaltyMissingWorkspaceError"));
    EXPECT_EQ(humanErrorText(error, false), QStringLiteral("No active workspace — please sign in again."));
  }
}

TEST(CustomerDetailTest, ACollectedDuePatchesOnlyAnOverlayEntryReloadsAndAnnouncesTheNumber) {
  for (const bool inOverlay : {true, false}) {
    SCOPED_TRACE(inOverlay);
    MoneyRig rig;
    Json customer = customerJson("cus_1", "Anwar", "01711000101", -125050, 0);
    // The handler holds customer by reference and builds its answer on each request, so changing
    // the Json later changes what a reload receives.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1"), [&](const LoopbackHttpRequest &) {
      return okData(Json{{"customer", customer}});
    });
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1/statement"), statementPage(Json::array()));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/settle"),
                     okData(Json{{"settlement_no", "STL-42"}, {"balance_after_minor", 0}, {"amount_minor", 125050}}));
    // The overlay entry is put in before the page opens, so the settlement finds it there. The
    // second run leaves the overlay without one, to show that collecting does not create it.
    if (inOverlay) {
      Customer pending = Customer::fromJson(customer);
      mutateCache(*rig.container, [&](CustomerOverlay &overlay) { overlay.put(pending); });
    }
    rig.openDetail(QStringLiteral("cus_1"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-collect-due")) != nullptr; }));
    // Both counts are taken before collecting, so a strictly larger number at the end means the
    // customer and the statement were each asked for again.
    const qsizetype detailLoads = rig.requests("GET", "/api/customers/cus_1").size();
    const qsizetype statementLoads = rig.requests("GET", "/api/customers/cus_1/statement").size();
    rig.click(QStringLiteral("customer-collect-due"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; }));
    // The form starts with the full due as plain editable text: 125050 minor units become 1250.50,
    // with no currency sign or thousands separator.
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("collect-due-amount"))->text(), QStringLiteral("1250.50"));
    rig.setText(QStringLiteral("collect-due-amount"), QStringLiteral("1250.50"));
    // The server's balance has to change before the submit. A reload that still read -125050 would
    // keep the collect button on the page, and the wait for it to vanish would fail.
    customer["on_account_balance_minor"] = 0;
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-done")) != nullptr; }));
    rig.click(QStringLiteral("collect-due-done"));
    // The number in the message comes from the settle response, so this also shows that the answer
    // reached the page behind the form.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Payment recorded · STL-42"); }));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-collect-due")) == nullptr; }))
        << "the reloaded customer owes nothing";
    EXPECT_GT(rig.requests("GET", "/api/customers/cus_1").size(), detailLoads);
    EXPECT_GT(rig.requests("GET", "/api/customers/cus_1/statement").size(), statementLoads);
    const CustomerOverlay overlay = rig.container->read(customersOptimisticCacheProvider);
    EXPECT_EQ(overlay.contains(QStringLiteral("cus_1")), inOverlay) << "an entry is patched, none is added";
    if (inOverlay) {
      EXPECT_EQ(overlay.find(QStringLiteral("cus_1"))->onAccountBalanceMinor, 0);
      // An exact match is possible because the patch takes its time from the rig's clock; a time
      // read from the system clock would differ.
      EXPECT_EQ(overlay.find(QStringLiteral("cus_1"))->updatedAt, rig.clock.nowUtc());
    }
  }
}

}  // namespace
}  // namespace tavro::customer_money_test
