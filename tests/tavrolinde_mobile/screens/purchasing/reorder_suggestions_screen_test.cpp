// The reorder suggestions over a loopback server as the cloud API: the first request, the branch drop-down,
// the cards with their ticks and steppers (kept across a refresh of the same query), the days badges, the
// draft order's body and what follows it, and the three error panels.
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen_p.h"

#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <gtest/gtest.h>

namespace tavro::reorder_screen_test {

using namespace purchase_paper_test;

// Builds one suggestion line as the API would send it; the id also feeds the name and SKU, so the
// lines of one group stay distinct. The third argument is the pack, which is also the stepper's
// step. With days set to nullopt the days_of_stock key is left out altogether, not sent as null.
Json reorderLine(const char *id, qint64 suggested, qint64 pack = 1, std::optional<double> days = 5.0) {
  Json line{{"product_id", id}, {"name", std::string("Product ") + id}, {"sku", std::string("SKU-") + id}, {"on_hand", 4},
            {"in_transit_qty", 0}, {"reorder_level", 20}, {"pack_size", pack}, {"suggested_qty", suggested}};
  if (days) line["days_of_stock"] = *days;
  return line;
}

// Wraps the groups in the payload the screen reads. An empty array is a valid answer and leads to
// the reorder-empty panel, not to an error.
Json suggestions(Json groups) { return Json{{"groups", std::move(groups)}, {"params", Json::object()}}; }

Json squareGroup(Json lines) {
  // Counted before lines is moved into the result, because its size can't be relied on after the
  // move.
  const std::size_t count = lines.size();
  return Json{{"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"}, {"line_count", count}, {"lines", std::move(lines)}};
}

// Googletest builds a new fixture for each test, so routes, request counts and the window start
// afresh. Answers must be in place before the screen is shown, since showing it sends the first
// request.
class ReorderScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One branch has no is_active key and counts as active; the other is explicitly inactive and
    // must stay out of the drop-down. A test that needs another answer routes the same path again
    // before opening the screen.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_gulshan"}, {"name", "Gulshan"}},
                                                            Json{{"id", "brn_old"}, {"name", "Old"}, {"is_active", false}}})}}));
  }
  // Closes the window while the rig's container and router, which the screen was given, still
  // exist.
  void TearDown() override { rig.closeWindow(); }
  ReorderSuggestionsScreen *open(const Json &answer) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), dataAnswer(answer));
    return openServed();
  }
  // For tests that have already set up their own answers. The go and push put the reorder page
  // above purchasing, so that rig.location() starts at /home/purchasing/reorder, which the draft
  // tests later compare against.
  ReorderSuggestionsScreen *openServed() {
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/reorder"));
    screen = rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); });
    settle();
    return screen;
  }
  // Waits for the loading panel to go, then lets the event loop run a little longer for what
  // follows the answer. The first wait's result is ignored, so a load that never ends shows up in
  // the expectations after it.
  void settle() {
    rig.settleUntil([&] { return !rig.visible(QStringLiteral("reorder-loading")); });
    rig.settle(40);
  }
  // Reads the quantity from the button's text, so tests compare strings. The line must be on
  // screen, as the button is used without a null check.
  QString value(const char *id) const { return rig.visible<QPushButton>(QStringLiteral("reorder-qty-value-") + QString::fromLatin1(id))->text(); }
  // Looks the button up at each call instead of keeping a pointer, so a test sees the one shown
  // now. The result is null while no such button is visible.
  QPushButton *draft() const { return rig.visible<QPushButton>(QStringLiteral("reorder-draft-sup_square")); }

  PaperRig rig;
  ReorderSuggestionsScreen *screen = nullptr;
};

TEST_F(ReorderScreenTest, TheFirstRequestAsksThirtyDaysOfAllBranchesForOnePage) {
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24)}))})));
  const auto asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"));
  // An assertion rather than an expectation, because the lines below index the list. It also shows
  // that opening the page sends one request, not one more once the branches arrive.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("days")), QStringLiteral("30"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  // All branches is expressed by leaving the key out, not by sending it empty.
  EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("branch_id")));
  auto *branch = rig.visible<QComboBox>(QStringLiteral("reorder-branch"));
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(branch->count(), 2) << "All branches and the active branch";
  EXPECT_EQ(branch->itemText(0), QStringLiteral("All branches"));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("reorder-days-30"))->isSelectedChip());
  rig.click(QStringLiteral("reorder-days-90"));
  settle();
  // The first request, with 30 days, is still in the log, so only the last entry shows what the
  // chip asked for.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions")).last().query.queryItemValue(QStringLiteral("days")),
            QStringLiteral("90"));
}

TEST_F(ReorderScreenTest, TheBranchDropDownIsHiddenWhenTheBranchesFail) {
  // Takes the place of the route from SetUp, and must come before open() because the screen asks
  // for its branches when shown.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), refusedAnswer(403, "forbidden", "No access"));
  // The suggestions still succeed here, so the empty panel below proves that refused branches cost
  // only the drop-down and not the page.
  open(suggestions(Json::array()));
  EXPECT_EQ(rig.visible(QStringLiteral("reorder-branch")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("reorder-branch-label")), nullptr) << "no caption without its drop-down";
  EXPECT_NE(rig.visible(QStringLiteral("reorder-empty")), nullptr);
}

// The drop-down is named on the page, not only to a screen reader: its caption stands above it in the page's
// language, as its buddy.
TEST_F(ReorderScreenTest, TheBranchDropDownHasAVisibleCaptionInEachLanguage) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), dataAnswer(suggestions(Json::array())));
  // Each pass builds a new screen in one language and closes it at the end, so that the lookups by
  // object name in the next pass can't find the previous widgets.
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/reorder"));
    screen = rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); }, {}, bengali);
    settle();
    auto *branch = rig.visible<QComboBox>(QStringLiteral("reorder-branch"));
    auto *caption = rig.visible<QLabel>(QStringLiteral("reorder-branch-label"));
    ASSERT_NE(branch, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), bengali ? QStringLiteral("শাখা") : QStringLiteral("Branch"));
    EXPECT_EQ(caption->buddy(), branch);
    EXPECT_EQ(branch->accessibleName(), caption->text());
    // geometry() is relative to the parent widget, so the comparison has meaning only while
    // caption and drop-down share one parent.
    EXPECT_LE(caption->geometry().bottom(), branch->geometry().top()) << "above the drop-down";
    rig.closeWindow();
  }
}

TEST_F(ReorderScreenTest, StepsFollowThePackAndZeroSuggestionsStartUnticked) {
  // Covers three kinds of line: p12 at 5 with a pack of 12, p0 at 3 with a pack of 0, and pz at 0.
  // The first two start ticked, which gives the 2 on the draft button.
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p12", 5, 12), reorderLine("p0", 3, 0), reorderLine("pz", 0)}))})));
  EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-p12"))->isChecked());
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-pz"))->isChecked()) << "suggested 0";
  EXPECT_EQ(draft()->text(), QStringLiteral("Create draft PO (2)"));
  // 5 - 12 would be -7, so the value stops at 0 and minus is disabled. The tick stays, but only p0
  // still counts.
  rig.click(QStringLiteral("reorder-qty-minus-p12"));
  EXPECT_EQ(value("p12"), QStringLiteral("0")) << "never below 0";
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("reorder-qty-minus-p12"))->isEnabled());
  EXPECT_EQ(draft()->text(), QStringLiteral("Create draft PO (1)")) << "a ticked line at 0 is not selected";
  // Steps go on from the clamped 0 and not from the earlier 5: 0 + 12 + 12 = 24.
  rig.click(QStringLiteral("reorder-qty-plus-p12"));
  rig.click(QStringLiteral("reorder-qty-plus-p12"));
  EXPECT_EQ(value("p12"), QStringLiteral("24"));
  rig.click(QStringLiteral("reorder-qty-plus-p0"));
  EXPECT_EQ(value("p0"), QStringLiteral("4")) << "pack 0 steps by 1";
  // p12 at 24 and p0 at 4 make up the 2; ticking pz adds nothing while its quantity is 0.
  rig.visible<QCheckBox>(QStringLiteral("reorder-check-pz"))->setChecked(true);
  EXPECT_EQ(draft()->text(), QStringLiteral("Create draft PO (2)")) << "ticked but still at 0";
  // With these two unticked, only pz is left, ticked but at 0, so nothing is selected and the
  // button must be disabled.
  rig.click(QStringLiteral("reorder-check-p12"));
  rig.click(QStringLiteral("reorder-check-p0"));
  EXPECT_FALSE(draft()->isEnabled());
}

// A step adds a whole pack to the current value and does not round to a multiple of the pack: 5 +
// 12 = 17, not 12.
TEST_F(ReorderScreenTest, PlusFromFiveWithAPackOfTwelveGivesSeventeen) {
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p12", 5, 12)}))})));
  rig.click(QStringLiteral("reorder-qty-plus-p12"));
  EXPECT_EQ(value("p12"), QStringLiteral("17"));
}

TEST(ReorderBadgeTest, DaysOfStockTextAndTone) {
  // The tone changes at 7 and 14, and each limit belongs to the calmer side: 7.0 is already
  // warning and 14.0 already success. Text and tone both judge the unrounded value, so 6.99 reads
  // "7.0d left" with its decimal kept, yet is still danger, while an exact 7.0 reads "7d left".
  const std::tuple<std::optional<double>, const char *, ColorToken> cases[] = {
      {std::nullopt, "No sales", ColorToken::fgMuted}, {3.0, "3d left", ColorToken::danger},
      {6.4, "6.4d left", ColorToken::danger},         {6.99, "7.0d left", ColorToken::danger},
      {7.0, "7d left", ColorToken::warning},          {13.9, "13.9d left", ColorToken::warning},
      {14.0, "14d left", ColorToken::success},
  };
  for (const auto &[days, text, tone] : cases) {
    EXPECT_EQ(reorderDaysText(days, false), QString::fromLatin1(text));
    EXPECT_EQ(reorderDaysTone(days), tone) << text;
  }
  // The second argument selects Bengali; the words change but the digit stays 3. In the English
  // subtitles below only 1 takes the singular, so 0 reads "items".
  EXPECT_EQ(reorderDaysText(3.0, true), QStringLiteral("3 দিন বাকি"));
  EXPECT_EQ(reorderGroupSubtitle(1, false), QStringLiteral("1 item to reorder"));
  EXPECT_EQ(reorderGroupSubtitle(0, false), QStringLiteral("0 items to reorder"));
  EXPECT_EQ(reorderGroupSubtitle(3, false), QStringLiteral("3 items to reorder"));
}

TEST_F(ReorderScreenTest, AllBranchesOnlyAsksForABranch) {
  // The second group has a null supplier_id and neither a name nor a line count. It must still get
  // a card, found under the key "unassigned".
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24)})),
                                Json{{"supplier_id", nullptr}, {"lines", Json::array({reorderLine("p9", 6)})}}})));
  EXPECT_NE(rig.visible(QStringLiteral("reorder-group-unassigned")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("reorder-draft-unassigned")), nullptr) << "no button without a supplier";
  EXPECT_NE(rig.visible(QStringLiteral("reorder-group-no-supplier")), nullptr);
  // The button is enabled even without a branch, so the refusal happens on the click, with a
  // message and no POST.
  ASSERT_TRUE(draft()->isEnabled());
  rig.click(QStringLiteral("reorder-draft-sup_square"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Pick a branch to create a draft PO"));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po")), 0);
}

TEST_F(ReorderScreenTest, ADraftSendsTheSelectedLinesRefreshesAndOpensTheOrder) {
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24), reorderLine("p2", 0), reorderLine("p3", 12, 6)}))})));
  // Choosing a branch changes the query, so the test waits for the new answer before it touches a
  // stepper; the step is then made on the cards that the draft is built from.
  screen->setBranch(QStringLiteral("brn_gulshan"));
  settle();
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po"), dataAnswer(Json{{"id", "po_77"}, {"po_no", "PO-000077"}}));
  rig.click(QStringLiteral("reorder-qty-plus-p3"));
  // Taken just before the click, so that a later rise can only come from what the draft sets off,
  // not from the opening or the branch change.
  const int reads = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"));
  rig.click(QStringLiteral("reorder-draft-sup_square"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/orders/po_77"); }));
  const auto posted = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po"));
  ASSERT_EQ(posted.size(), 1);
  const Json body = posted[0].bodyJson();
  EXPECT_EQ(body["branch_id"], "brn_gulshan");
  EXPECT_EQ(body["supplier_id"], "sup_square");
  // p1 goes as suggested, p2 is left out because it stands at 0, and p3 goes with the stepped
  // quantity, 12 + 6 = 18.
  EXPECT_EQ(body["lines"], Json::array({Json{{"product_id", "p1"}, {"qty", 24}}, Json{{"product_id", "p3"}, {"qty", 18}}}));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Draft PO created: PO-000077"));
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions")) > reads; });
  EXPECT_GT(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions")), reads) << "the suggestions reload";
}

// While the draft is made its button shows a ring where the receipt icon stood, beside the words, and no icon.
TEST_F(ReorderScreenTest, TheDraftButtonsRingTakesTheIconsPlaceWhileTheDraftIsMade) {
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24)}))})));
  screen->setBranch(QStringLiteral("brn_gulshan"));
  settle();
  // The gate holds the POST's answer back until release(), so the busy state lasts until it has
  // been examined, however fast the loopback server is.
  const auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse answer = dataAnswer(Json{{"id", "po_79"}, {"po_no", "PO-000079"}});
  answer.gate = gate;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po"), answer);
  // Measured before the click and in the button's own coordinates, the same ones a direct child's
  // geometry() uses, so it can serve as the right-hand limit for the ring.
  const QPoint iconAt = draft()->rect().center();
  rig.click(QStringLiteral("reorder-draft-sup_square"));
  ButtonSpinner *ring = nullptr;
  ASSERT_TRUE(rig.settleUntil([&] {
    // The lookup sits inside the polled condition because the ring may not exist or be shown yet;
    // the pointer found last is used after the wait.
    ring = draft()->findChild<ButtonSpinner *>();
    return ring && ring->isVisibleTo(draft());
  }));
  EXPECT_FALSE(draft()->isEnabled());
  // The style centres icon and words together: the ring stands just left of the middle, not at the far edge.
  EXPECT_GT(ring->geometry().left(), draft()->width() / 6);
  EXPECT_LT(ring->geometry().right(), iconAt.x());
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/orders/po_79"); }));
}

TEST_F(ReorderScreenTest, ADraftWithAnEmptyIdOpensNothingAndAFailureKeepsTheCard) {
  open(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24)}))})));
  screen->setBranch(QStringLiteral("brn_gulshan"));
  settle();
  // The answers are used in order: the first click is refused with 400, the second succeeds but
  // carries an empty id.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po"),
                     QList<LoopbackHttpResponse>{refusedAnswer(400, "validation_error", "Supplier is archived"),
                                                 dataAnswer(Json{{"id", ""}, {"po_no", "PO-000078"}})});
  rig.click(QStringLiteral("reorder-qty-plus-p1"));
  rig.click(QStringLiteral("reorder-draft-sup_square"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  // The message may appear before the button is usable again, so the state of the button is waited
  // for separately. draft() can be null meanwhile, hence the check.
  rig.settleUntil([&] {
    auto *button = draft();
    return button && button->isEnabled();
  });
  // 24 + 1 from the plus click above; a card rebuilt from the answer would show 24 again.
  EXPECT_EQ(value("p1"), QStringLiteral("25")) << "a failed draft keeps the card";
  EXPECT_TRUE(draft()->isEnabled());
  rig.click(QStringLiteral("reorder-draft-sup_square"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Draft PO created: PO-000078"); }));
  // Here the wait is meant to run out: it returns true only if the location changes within its
  // short limit, so false means the page stayed.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.location() != QStringLiteral("/home/purchasing/reorder"); }, 40)) << "the draft left the page";
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing/reorder"));
}

TEST_F(ReorderScreenTest, ARefreshKeepsTicksAndQuantitiesAndANewLineStartsUnticked) {
  // The queued answer serves the opening request and the route serves those after it, so the
  // refresh finds p3 as a new third line.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"),
                     dataAnswer(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24), reorderLine("p2", 10)}))}))));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"),
                   dataAnswer(suggestions(Json::array({squareGroup(Json::array({reorderLine("p1", 24), reorderLine("p2", 10), reorderLine("p3", 8)}))}))));
  openServed();
  // Kept to compare identity after the refresh: equal pointers show that the card was updated in
  // place and not replaced.
  ReorderGroupCard *before = screen->card(QStringLiteral("sup_square"));
  rig.click(QStringLiteral("reorder-qty-plus-p1"));
  rig.click(QStringLiteral("reorder-check-p2"));
  test::awaitTask(screen->refresh());
  settle();
  EXPECT_EQ(screen->card(QStringLiteral("sup_square")), before) << "the same card";
  EXPECT_EQ(value("p1"), QStringLiteral("25"));
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-p2"))->isChecked());
  // On a first load a suggestion of 8 would start ticked, as p1 and p2 did. Arriving by refresh,
  // p3 shows its quantity but waits for the user to tick it.
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-p3"))->isChecked()) << "new to the card";
  EXPECT_EQ(value("p3"), QStringLiteral("8"));
  rig.click(QStringLiteral("reorder-check-p3"));
  // p1 at 25 and p3 at 8 make the 2; p2 stays out because its untick survived the refresh.
  EXPECT_EQ(draft()->text(), QStringLiteral("Create draft PO (2)"));
  EXPECT_EQ(before->selectedLines().last().qty, 8);
}

TEST(ReorderErrorPanelsTest, ForbiddenSessionExpiredAndAnyOtherFailure) {
  struct Case {
    LoopbackHttpResponse answer;
    const char *title;
    // Whether the panel must offer a Retry button; the refusal with 403 must not.
    bool retry;
  };
  // The expected titles are the screen's own and not the server's messages: "Boom" must lead to
  // "Could not load suggestions".
  const Case cases[] = {
      {refusedAnswer(403, "forbidden", "You lack reports.view"), "You don't have access to this", false},
      {refusedAnswer(401, "unauthenticated", "Session expired"), "Session expired", true},
      {refusedAnswer(500, "internal", "Boom"), "Could not load suggestions", true},
  };
  // Each case has its own rig, so request counts and routes from one failure can't reach the next.
  for (const Case &c : cases) {
    PaperRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), c.answer);
    rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); });
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("reorder-error")) != nullptr; })) << c.title;
    auto *panel = rig.visible(QStringLiteral("reorder-error"));
    bool titled = false;
    // The panel may hold other labels too, so it is enough that one of them carries the title.
    for (QLabel *label : panel->findChildren<QLabel *>()) titled = titled || label->text() == QString::fromUtf8(c.title);
    EXPECT_TRUE(titled) << c.title;
    QPushButton *retry = nullptr;
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
      if (button->text() == QStringLiteral("Retry")) retry = button;
    }
    EXPECT_EQ(retry != nullptr, c.retry) << c.title;
    // The forbidden case ends here, as there is no button to press.
    if (!retry) continue;
    // The count is taken and the good answer routed before the click, so the retry meets a working
    // endpoint. One press must send exactly one request and replace the error with the empty
    // panel.
    const int asked = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), dataAnswer(suggestions(Json::array())));
    retry->click();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("reorder-empty")) != nullptr; })) << c.title;
    EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions")), asked + 1);
  }
}

}  // namespace tavro::reorder_screen_test
