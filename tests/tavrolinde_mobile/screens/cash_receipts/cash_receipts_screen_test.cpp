// The cash receipts screen driven through its keys: who may see it, the month it opens on, the range and
// purpose chips it asks for, the totals by method, the empty and failed lists, and deletion under the PIN.
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"

#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"

#include <gtest/gtest.h>

namespace tavro::cash_receipts_test {
namespace {

// Covers both sides of the rule: two roles that are refused, then an admin as the counterpart that
// gets in. The rig signs in an owner unless told otherwise, so the other tests cover that role.
TEST(CashReceiptsScreenAccess, OnlyOwnersAndAdminsSeeThePage) {
  for (const char *role : {"cashier", "manager"}) {
    ReceiptsRig rig(RigOptions{QString::fromLatin1(role)});
    rig.openReceipts();
    // Gives a request time to go out. Without the pause the zero counts below could pass just
    // because the page had not yet come round to asking.
    rig.settle(100);
    auto *denied = rig.visible<EmptyState>(QStringLiteral("cash-receipts-no-access"));
    ASSERT_TRUE(denied) << role;
    EXPECT_EQ(denied->setup().title, QStringLiteral("You do not have access to cash receipts"));
    EXPECT_FALSE(rig.shows(QStringLiteral("cash-receipt-add-fab")));
    // The refusal is made on the device before anything is sent: neither the receipts nor the
    // purposes are asked for, so hiding the answer afterwards would not be enough to pass.
    EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts")), 0);
    EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts/purposes")), 0);
  }
  ReceiptsRig admin(RigOptions{QStringLiteral("admin")});
  admin.openReceipts();
  admin.waitReceipts();
  EXPECT_FALSE(admin.shows(QStringLiteral("cash-receipts-no-access")));
  // Exactly one request: opening the page must not load the list twice.
  EXPECT_EQ(admin.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts")), 1);
}

// The month is taken from Dhaka's calendar, six hours ahead of UTC. 23:00 UTC on 30 June is 05:00
// on 1 July there, so the page opens on July although the UTC date is still in June.
TEST(CashReceiptsScreenRange, LateOnAMonthsLastDayItOpensOnDhakasNextMonth) {
  ReceiptsRig rig;
  // Set before the page is opened, because the opening range is worked out from the clock at that
  // point.
  rig.clock.setNow(QDateTime(QDate(2026, 6, 30), QTime(23, 0), Qt::UTC));
  rig.openReceipts();
  rig.waitReceipts();
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipts-from")), QStringLiteral("1 Jul 2026"));
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipts-to")), QStringLiteral("31 Jul 2026"));
  const QUrlQuery query = rig.sent("GET", QStringLiteral("/api/cash-receipts")).last().query;
  // The days are Dhaka's, but the bounds sent are UTC midnights in seconds. The end is inclusive:
  // midnight of 1 August less one second, which is 23:59:59 on 31 July.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("from")), QString::number(utcMidnight(2026, 7, 1)));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("to")), QString::number(utcMidnight(2026, 8, 1) - 1));
}

TEST(CashReceiptsScreenList, RowsTotalsChipsAndOneDayRange) {
  ReceiptsRig rig;
  // The two rows add up to 2,580,000, while the total is 3,080,050; the difference is the 500,050
  // of cash, which has no row. A page that summed its rows instead of using the server's totals
  // would fail here. The methods are deliberately out of display order, and two of them are zero.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                   pageOf(Json::array({receiptJson("csr_1", "owner_capital", 2'500'000, "bank", utcMidnight(2026, 6, 3), "DBBL-1", "For stock"),
                                       receiptJson("csr_2", "csrp_sublet", 80'000, "nagad", utcMidnight(2026, 6, 4))}),
                          3'080'050, Json{{"nagad", 80'000}, {"cash", 500'050}, {"bank", 2'500'000}, {"cheque", 0}, {"card", 0}}, true));
  rig.openReceipts();
  rig.waitReceipts();
  // The chips are filled from the purposes request, which can finish after the list. The second
  // row also needs it for its title.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipts-chip-csrp_sublet")); }));
  EXPECT_EQ(rig.rowIds(), (QStringList{"csr_1", "csr_2"}));
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipts-total")), QStringLiteral("Tk 30,800.50"));
  QStringList methods;
  for (PaintedTextBlock *method : rig.visibleNamed<PaintedTextBlock>(QStringLiteral("cash-receipts-method-"))) methods.append(method->lineText(0));
  // Cash comes first although the server sent nagad first, so the page applies its own order.
  // Cheque and card are left out because their sums are zero.
  EXPECT_EQ(methods, (QStringList{"Cash Tk 5,000.50", "Nagad Tk 800.00", "Bank transfer Tk 25,000.00"}));
  auto *first = rig.visible<PaintedTextBlock>(QStringLiteral("cash-receipt-texts-csr_1"));
  auto *second = rig.visible<PaintedTextBlock>(QStringLiteral("cash-receipt-texts-csr_2"));
  // Stops the test here if either row is missing, since both pointers are dereferenced below.
  ASSERT_TRUE(first && second);
  // The receipt carries only the id csrp_sublet; the title is looked up among the custom purposes.
  EXPECT_EQ(second->lineText(0), QStringLiteral("Sublet rent"));
  // The second line joins date, method, reference and description with a middle dot. The method
  // appears under its label, not as the "bank" of the JSON.
  EXPECT_EQ(first->lineText(1), QStringLiteral("3 Jun 2026 · Bank transfer · DBBL-1 · For stock"));
  EXPECT_EQ(first->trailingText(), QStringLiteral("Tk 25,000.00"));
  // Appears because the answer had has_more set; it tells the user why the rows do not add up to
  // the total.
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipts-has-more")),
            QStringLiteral("The totals cover every matching receipt; narrow the range to see the rest."));

  // The custom chip sends its id and stays selected when tapped again; "All" sends no purpose.
  rig.press(QStringLiteral("cash-receipts-chip-csrp_sublet"));
  rig.waitReceipts();
  EXPECT_EQ(rig.sent("GET", QStringLiteral("/api/cash-receipts")).last().query.queryItemValue(QStringLiteral("purpose")),
            QStringLiteral("csrp_sublet"));
  // The number of list requests so far, against which the second tap is measured.
  const int asked = rig.sent("GET", QStringLiteral("/api/cash-receipts")).size();
  rig.press(QStringLiteral("cash-receipts-chip-csrp_sublet"));
  // Waits for what must not happen, another request or the chip losing its selection, and passes
  // when the time runs out without either. Checking once right after the press could miss a reload
  // that starts on a later turn. The chip is looked up again on each try and may be absent for a
  // moment.
  EXPECT_FALSE(rig.settleUntil([&] {
    auto *chip = rig.visible<FilterChip>(QStringLiteral("cash-receipts-chip-csrp_sublet"));
    return rig.sent("GET", QStringLiteral("/api/cash-receipts")).size() > asked || (chip && !chip->isSelectedChip());
  }, 80)) << "the selected chip reloaded or let go";
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("cash-receipts-chip-csrp_sublet"))->isSelectedChip());
  EXPECT_EQ(rig.sent("GET", QStringLiteral("/api/cash-receipts")).size(), asked);
  rig.press(QStringLiteral("cash-receipts-chip-all"));
  rig.waitReceipts();
  // The parameter has to be missing altogether; an empty purpose would still count as present and
  // fail.
  EXPECT_FALSE(rig.sent("GET", QStringLiteral("/api/cash-receipts")).last().query.hasQueryItem(QStringLiteral("purpose")));

  // One day as both ends.
  rig.nextPick = QDate(2026, 6, 4);
  // The clock stands at 9 June, so the page opened on 1 to 30 June. Moving the start first gives 4
  // to 30 June, then the end comes down to the same day, so the start is never after the end. Each
  // press reloads the list and is waited for before the next.
  rig.press(QStringLiteral("cash-receipts-from"));
  rig.waitReceipts();
  rig.press(QStringLiteral("cash-receipts-to"));
  rig.waitReceipts();
  const QUrlQuery query = rig.sent("GET", QStringLiteral("/api/cash-receipts")).last().query;
  EXPECT_EQ(query.queryItemValue(QStringLiteral("from")), QString::number(utcMidnight(2026, 6, 4)));
  // 86,399 is one day in seconds less one, so a receipt at any second of 4 June falls inside the
  // range.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("to")), QString::number(utcMidnight(2026, 6, 4) + 86'399));
  EXPECT_EQ(std::get<2>(rig.pickerAsked.last()), QDate(2030, 1, 1));
}

TEST(CashReceiptsScreenList, EmptyHidesTheFloatingButtonAndAFailureOffersRetry) {
  ReceiptsRig rig;
  rig.openReceipts();
  rig.waitReceipts();
  auto *empty = rig.visible<EmptyState>(QStringLiteral("cash-receipts-empty"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No receipts in this range"));
  // The empty block brings its own button for adding a receipt, which is called below, so the
  // floating one would only repeat it.
  EXPECT_FALSE(rig.shows(QStringLiteral("cash-receipt-add-fab")));
  empty->setup().action();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipt-sheet")); }));
  // The sheet is closed again so that the failure and the retry are played out on the page alone.
  rig.press(QStringLiteral("cash-receipt-sheet-cancel"));
  rig.settle(60);

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), refusedWith(500, "internal"));
  // Raising the refresh counter makes the open page load its list again. The failing route has to
  // be in place first, or the reload would get the earlier empty answer.
  rig.container->set(cashReceiptsRefreshProvider, rig.container->read(cashReceiptsRefreshProvider) + 1);
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("cash-receipts-error")); }));
  auto *failed = rig.visible<EmptyState>(QStringLiteral("cash-receipts-error"));
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load cash receipts"));
  // The message is the server's own text from refusedWith, while the title and the button label
  // belong to the page.
  EXPECT_EQ(failed->setup().message, QStringLiteral("Refused by the server"));
  EXPECT_EQ(failed->setup().actionLabel, QStringLiteral("Retry"));
  // Unlike the empty state, a failure keeps the floating button: its block offers only Retry, and
  // adding a receipt must stay possible.
  EXPECT_TRUE(rig.shows(QStringLiteral("cash-receipt-add-fab")));
  // The working answer is routed before the retry is started, since the retry asks the server
  // again.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                   pageOf(Json::array({receiptJson("csr_1", "other", 100, "cash", utcMidnight(2026, 6, 2))}), 100, Json{{"cash", 100}}));
  failed->setup().action();
  // The retry's reload begins on a later turn: waiting for the loading block to go could end before it showed.
  ASSERT_TRUE(rig.settleStepping([&] { return !rig.rowIds().isEmpty(); }));
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("csr_1")});
}

// The server is scripted and does not check the PIN itself. The first DELETE is refused as a
// mismatch whatever is typed, and the second is answered as not found.
TEST(CashReceiptsScreenDelete, UnderThePinAlsoForAReceiptAlreadyGone) {
  ReceiptsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                   pageOf(Json::array({receiptJson("csr_1", "other", 100, "cash", utcMidnight(2026, 6, 2))}), 100, Json{{"cash", 100}}));
  const QString path = QStringLiteral("/api/cash-receipts/csr_1");
  // The status and code alone say that a PIN is needed; pin_reason in the details says what was
  // wrong with the one sent, and the page turns it into the text expected below.
  rig.server.route(QStringLiteral("DELETE"), path, refusedWith(403, "manager_pin_required", Json{{"pin_reason", "pin_mismatch"}}));
  rig.openReceipts();
  rig.waitReceipts();
  rig.press(QStringLiteral("cash-receipt-delete-csr_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipt-delete-pin")); }));
  QStringList texts;
  for (QLabel *label : rig.visibleNamed<QLabel>(QString())) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Delete this receipt?")));
  rig.enterPin(QStringLiteral("cash-receipt-delete-pin"), QStringLiteral("cash-receipt-delete-confirm"), QStringLiteral("2580"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.sent("DELETE", path).size() == 1; }));
  // The wait above ends when the request has arrived at the server, so the answer still needs time
  // to come back and be painted.
  rig.settle(100);
  texts.clear();
  for (QLabel *label : rig.visibleNamed<QLabel>(QString())) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Incorrect PIN. Please try again.")));
  // A refused deletion leaves the row in the list.
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("csr_1")});
  const Json body = rig.sent("DELETE", path).last().bodyJson();
  // The expected value is the SHA-256, in hex, of "usr_1:2580": user id, colon, PIN. It is worked
  // out apart from the program's hashing, so a change of format on the program's side shows up
  // here.
  EXPECT_EQ(QString::fromStdString(body["manager_pin_hash"].get<std::string>()), expectedPinHash(QStringLiteral("usr_1"), QStringLiteral("2580")));
  EXPECT_EQ(body["manager_user_id"], "usr_1");

  // Another device deleted it first: the same success, and the list reloads without it.
  rig.server.route(QStringLiteral("DELETE"), path, refusedWith(404, "not_found"));
  // Set before the deletion, because the list is loaded again once the DELETE is answered. Until
  // then the page still shows csr_1, which is why its delete button can be pressed.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), pageOf(Json::array(), 0, Json::object()));
  rig.settle(3500);  // the earlier notice fades
  rig.press(QStringLiteral("cash-receipt-delete-csr_1"));
  rig.enterPin(QStringLiteral("cash-receipt-delete-pin"), QStringLiteral("cash-receipt-delete-confirm"), QStringLiteral("1357"));
  // Both conditions are needed, since the rows may also be absent while the list is loading.
  // rowIds first carries out pending deferred deletions, so a tile already dropped by the page is
  // not counted.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds().isEmpty() && rig.shows(QStringLiteral("cash-receipts-empty")); }));
  texts.clear();
  for (QLabel *label : rig.visibleNamed<QLabel>(QString())) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Receipt deleted")));
}

// A removal whose answers were all lost is pressed again under its first key, so the server answers it from
// its record; after that answer, removing another receipt is a new key.
TEST(CashReceiptsScreenDelete, APressAfterLostAnswersKeepsTheRemovalsKey) {
  ReceiptsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                   pageOf(Json::array({receiptJson("csr_1", "other", 100, "cash", utcMidnight(2026, 6, 2)),
                                       receiptJson("csr_2", "other", 200, "cash", utcMidnight(2026, 6, 2))}),
                          300, Json{{"cash", 300}}));
  const QString first = QStringLiteral("/api/cash-receipts/csr_1");
  // The handler reads this flag by reference on each request, so clearing it later changes the
  // answers without setting the route again.
  bool lose = true;
  rig.server.route(QStringLiteral("DELETE"), first, [&](const test::LoopbackHttpRequest &) {
    return lose ? LoopbackHttpResponse::connectionReset() : okData(Json{{"deleted", true}});
  });
  // The second receipt can be removed from the start, so only the first goes through lost answers.
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/cash-receipts/csr_2"), okData(Json{{"deleted", true}}));
  rig.openReceipts();
  rig.waitReceipts();
  rig.press(QStringLiteral("cash-receipt-delete-csr_1"));
  rig.enterPin(QStringLiteral("cash-receipt-delete-pin"), QStringLiteral("cash-receipt-delete-confirm"), QStringLiteral("2580"));
  // Every attempt of the press is lost (the client's own retries wait on the fake clock); the page says it
  // could not remove the receipt.
  const auto withTime = [&](const std::function<bool()> &done) {
    // At most 200 rounds of 500 ms, which is 100 seconds of fake time. The short settle after each
    // step lets real socket and widget events run; moving the clock alone would start the retries
    // but not carry them out.
    for (int i = 0; i < 200 && !done(); ++i) {
      rig.timers.advance(std::chrono::milliseconds(500));
      rig.settle(20);
    }
    return done();
  };
  // A request seen by the server is not enough, as that is already true after the first attempt.
  // The notice shows that the client has given up on this press.
  ASSERT_TRUE(withTime([&] { return !rig.sent("DELETE", first).isEmpty() && !rig.snackText().isEmpty(); }));
  // With no answer the page cannot know whether the receipt is gone, so it keeps the row, and the
  // row can be pressed again.
  EXPECT_EQ(rig.rowIds(), (QStringList{QStringLiteral("csr_1"), QStringLiteral("csr_2")}));
  rig.settle(3500);
  // How many attempts one press makes is up to the client's retries, so the count is remembered
  // and the next press is recognised by its growing.
  const qsizetype lost = rig.sent("DELETE", first).size();
  lose = false;
  rig.press(QStringLiteral("cash-receipt-delete-csr_1"));
  rig.enterPin(QStringLiteral("cash-receipt-delete-pin"), QStringLiteral("cash-receipt-delete-confirm"), QStringLiteral("2580"));
  ASSERT_TRUE(withTime([&] { return rig.sent("DELETE", first).size() > lost; }));
  const QByteArray key = rig.sent("DELETE", first).first().header("Idempotency-Key");
  EXPECT_FALSE(key.isEmpty());
  // Covers the lost attempts and the later press alike. A fresh key on the second press would let
  // a server that had already carried out the removal treat it as a new one.
  for (const test::LoopbackHttpRequest &sent : rig.sent("DELETE", first)) EXPECT_EQ(sent.header("Idempotency-Key"), key);

  rig.settle(3500);
  rig.press(QStringLiteral("cash-receipt-delete-csr_2"));
  rig.enterPin(QStringLiteral("cash-receipt-delete-pin"), QStringLiteral("cash-receipt-delete-confirm"), QStringLiteral("2580"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.sent("DELETE", QStringLiteral("/api/cash-receipts/csr_2")).size() == 1; }));
  // The key belongs to one removal. If it were used again for csr_2, the server could answer from
  // its record of csr_1 and leave the second receipt in place.
  EXPECT_NE(rig.sent("DELETE", QStringLiteral("/api/cash-receipts/csr_2"))[0].header("Idempotency-Key"), key);
}

// A language switched while the page is open, on its rows with a purpose chosen, on an empty range and for a
// role the page is closed to: no English text (label, button, hint or painted line) is left where the page has
// a Bengali one, the purpose stays chosen, and nothing is asked of the server again.
TEST(CashReceiptsScreenLanguage, ALiveSwitchTurnsTheOpenPageBengali) {
  // The application's locale outlives this test, so the destructor puts it back even when an
  // ASSERT leaves the function early. Without that, later tests that expect English could run in
  // Bengali.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    const char *role;
    bool rows;
  } cases[] = {{"rows, one purpose chosen", "owner", true}, {"empty range", "owner", false}, {"closed to a cashier", "cashier", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    const bool open = QLatin1String(c.role) == QLatin1String("owner");
    const auto opened = [&](ReceiptsRig &rig, bool bengali) {
      // Only the first case needs a route; the empty range uses the answer set by the rig's
      // constructor.
      if (c.rows) {
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                         pageOf(Json::array({receiptJson("csr_1", "owner_capital", 2'500'000, "bank", utcMidnight(2026, 6, 3), "DBBL-1", "For stock")}),
                                2'500'000, Json{{"bank", 2'500'000}}, true));
      }
      rig.openReceipts({900, 760}, bengali);
      // The page closed to a cashier loads nothing and has no chips, so waiting for them would
      // only fail.
      if (open) {
        rig.waitReceipts();
        EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipts-chip-owner_capital")); }));
        if (c.rows) {
          rig.press(QStringLiteral("cash-receipts-chip-owner_capital"));
          rig.waitReceipts();
        }
      }
      // Labels and painted lines are collected separately, since the rows and totals are drawn by
      // PaintedTextBlock and are not QLabels.
      return test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window());
    };
    // Three rigs for each case: one opened in English, one opened in Bengali, and one opened in
    // English and then switched. The first two give the texts the page should have in each
    // language, against which the third is judged.
    ReceiptsRig english(RigOptions{QString::fromLatin1(c.role)});
    const QSet<QString> englishTexts = opened(english, false);
    ReceiptsRig bengali(RigOptions{QString::fromLatin1(c.role)});
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReceiptsRig rig(RigOptions{QString::fromLatin1(c.role)});
    opened(rig, false);
    // Counted after the page has finished loading and before the switch, so any request above this
    // number was caused by the switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check: when the English texts are passed off as the switched ones, leftovers must
    // be reported. Otherwise the expectation above could pass because the two pages had yielded
    // nothing to compare.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    if (c.rows) {
      auto *chip = rig.visible<FilterChip>(QStringLiteral("cash-receipts-chip-owner_capital"));
      // The chip may have been rebuilt by the switch, so it is looked up afresh, and the test
      // stops here if it is gone.
      ASSERT_NE(chip, nullptr);
      EXPECT_TRUE(chip->isSelectedChip()) << "the purpose stays chosen";
      EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("csr_1")});
    }
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // Restore acts only at the end of the test, so each case has to go back to English itself
    // before the next begins.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::cash_receipts_test
