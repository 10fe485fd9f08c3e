// The claim detail: the action bar by status, what each action sends (notes, estimates, refunds,
// rejections and corrections with the manager PIN), the facts and the timeline it shows, failures and
// stale loads; the dialogs' rules; and the claim slip's printing on the receipt printer and as A4.
#include "tests/tavrolinde_mobile/screens/warranty/warranty_test_support.h"

#include "tavrolinde_mobile/src/screens/warranty/warranty_claim_slip_dialog.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_dialogs.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_texts_p.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_mobile/src/widgets/slip_print_dialog.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/pdf_reader.h"

#include <QComboBox>
#include <QFontMetrics>

namespace tavro::warranty_test {
namespace {

// Turns short action names into the buttons' object names, so "reject" becomes
// "warranty-action-reject". The order is kept, and it matters because the lists are compared in
// order.
QStringList keysFor(const QStringList &statuses) {
  QStringList keys;
  for (const QString &status : statuses) keys << QStringLiteral("warranty-action-") + status;
  return keys;
}

// Each status gets its own rig with one claim in that status. Delivered, rejected and refunded are
// final: they offer no action, not even a correction, and the whole bar is hidden. A claim on hold
// can only be corrected.
TEST(WarrantyDetailScreen, TheActionBarOffersTheMovesOfTheStatusGraph) {
  struct Case {
    const char *status;
    QStringList keys;
  } cases[] = {
      {"requested", keysFor({"advance-inspecting", "reject", "correct"})},
      {"inspecting", keysFor({"estimate", "advance-approved", "reject", "refund", "correct"})},
      {"estimate_pending", keysFor({"advance-approved", "reject", "refund", "correct"})},
      {"approved", keysFor({"advance-repairing", "reject", "refund", "correct"})},
      {"repairing", keysFor({"advance-ready", "reject", "refund", "correct"})},
      {"ready", keysFor({"advance-delivered", "refund", "correct"})},
      {"on_hold", keysFor({"correct"})},
      {"delivered", {}},
      {"rejected", {}},
      {"refunded", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    WarrantyRig rig;
    rig.claims.push_back(claimJson("c1", c.status));
    rig.openDetail(QStringLiteral("c1"));
    EXPECT_EQ(rig.actionKeys(), c.keys);
    // Checks the bar itself too, because an empty bar left on the screen would also give an empty
    // list of keys.
    EXPECT_EQ(rig.shows(QStringLiteral("warranty-action-bar")), !c.keys.isEmpty());
  }
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "ready"));
  rig.openDetail(QStringLiteral("c1"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-action-advance-delivered")), QStringLiteral("Advance: Delivered"));
}

TEST(WarrantyDetailScreen, AdvancingSendsTheNoteOnlyWhenOneIsTypedAndCancelSendsNothing) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "requested"));
  rig.openDetail(QStringLiteral("c1"));
  rig.click(QStringLiteral("warranty-action-advance-inspecting"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-advance-note")); }));
  // Cancelling is tried first on the same claim, so that the count of exactly one request further
  // down also covers a late send from this dialog.
  rig.click(QStringLiteral("warranty-advance-dialog-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("warranty-advance-note")); }));
  // Waits for something that must not happen. The short limit gives a wrongly sent request time to
  // arrive, where a count taken at once could miss it.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")) > 0; }, 60)) << "cancel advanced";
  EXPECT_EQ(rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")), 0);

  rig.click(QStringLiteral("warranty-action-advance-inspecting"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-advance-note")); }));
  // A note of spaces counts as no note. The body is compared whole below, so even an empty "note"
  // key would fail the test.
  rig.setText(QStringLiteral("warranty-advance-note"), QStringLiteral("   "));
  rig.click(QStringLiteral("warranty-advance-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")) == 1; }));
  EXPECT_EQ(rig.sent("PATCH", QStringLiteral("/api/warranty/c1/transition")).first().bodyJson(), (Json{{"to_status", "inspecting"}}));
  // The claim is read again and follows the server: now inspecting, with its new bar.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.actionKeys().contains(QStringLiteral("warranty-action-estimate")); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Status updated"));
}

TEST(WarrantyDetailScreen, ARejectionSendsTheReasonTwiceWithTheManagerAttestation) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "repairing"));
  rig.openDetail(QStringLiteral("c1"));
  rig.click(QStringLiteral("warranty-action-reject"));
  // The last two arguments name a further field and its text, so the reason is typed in the same
  // dialog as the PIN.
  rig.enterPin(QStringLiteral("warranty-reject-pin"), QStringLiteral("1234"), QStringLiteral("warranty-reject-confirm"),
               QStringLiteral("warranty-reject-reason"), QStringLiteral("Water damage"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")) == 1; }));
  // The PIN itself is not in the body. What goes out is the SHA-256 of the user id, a colon and
  // the PIN, here "u1:1234", beside the id it was made with. The one typed reason fills both note
  // and void_reason.
  EXPECT_EQ(rig.sent("PATCH", QStringLiteral("/api/warranty/c1/transition")).first().bodyJson(),
            (Json{{"to_status", "rejected"}, {"note", "Water damage"}, {"void_reason", "Water damage"},
                  {"manager_pin_hash", sha256Hex(QStringLiteral("u1:1234")).toStdString()}, {"manager_user_id", "u1"}}));
  // The claim is rejected now, a status without actions, so the bar disappearing shows that the
  // new status reached the screen.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("warranty-action-bar")); }));
}

TEST(WarrantyDetailScreen, ARefundWithoutAReasonSendsNoNote) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "ready"));
  rig.openDetail(QStringLiteral("c1"));
  rig.click(QStringLiteral("warranty-action-refund"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-refund-amount")); }));
  // The amount is typed in taka and sent in hundredths as a whole number: 1500.5 becomes 150050.
  rig.setText(QStringLiteral("warranty-refund-amount"), QStringLiteral("1500.5"));
  rig.click(QStringLiteral("warranty-refund-amount-confirm"));
  // The PIN is a second step after the amount. No reason is given here, and the exact body below
  // shows that no note key is sent, while the untouched method goes out as cash.
  rig.enterPin(QStringLiteral("warranty-refund-pin"), QStringLiteral("2468"), QStringLiteral("warranty-refund-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")) == 1; }));
  EXPECT_EQ(rig.sent("PATCH", QStringLiteral("/api/warranty/c1/transition")).first().bodyJson(),
            (Json{{"to_status", "refunded"}, {"refund_minor", 150050}, {"refund_method", "cash"},
                  {"manager_pin_hash", sha256Hex(QStringLiteral("u1:2468")).toStdString()}, {"manager_user_id", "u1"}}));
}

TEST(WarrantyDetailScreen, NoSignedInUserSendsNothing) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "repairing"));
  rig.openDetail(QStringLiteral("c1"));
  // The user is taken away after the claim has opened, so the action and the PIN dialog still
  // work. Only the sending finds no user id to put into the hash and the body.
  rig.container->set(warrantyRigUserProvider, std::optional<AuthUser>());
  rig.click(QStringLiteral("warranty-action-reject"));
  rig.enterPin(QStringLiteral("warranty-reject-pin"), QStringLiteral("1234"), QStringLiteral("warranty-reject-confirm"),
               QStringLiteral("warranty-reject-reason"), QStringLiteral("x"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Operator unknown"); }));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")) > 0; }, 60)) << "an unknown operator rejected";
  EXPECT_EQ(rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")), 0);
}

TEST(WarrantyDetailScreen, AnEstimateSendsItsPaisaAndThePickedDaysAtDhakaMidnight) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "inspecting"));
  auto *screen = rig.openDetail(QStringLiteral("c1"));
  QList<std::tuple<QDate, QDate, QDate>> asked;
  // Stands in for the calendar: it records which days the dialog asked for and answers December 20
  // at once, so no real date picker has to be driven.
  screen->setDatePicker([&asked](QWidget *, QDate initial, QDate first, QDate last) -> QCoro::Task<std::optional<QDate>> {
    asked.append({initial, first, last});
    co_return QDate(2026, 12, 20);
  });
  rig.click(QStringLiteral("warranty-action-estimate"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-estimate-amount")); }));
  // Confirm must stay disabled for a zero amount in either spelling, for two decimal points and
  // for a point without digits.
  for (const char *bad : {"0", "0.00", "1.2.3", "."}) {
    rig.setText(QStringLiteral("warranty-estimate-amount"), QString::fromLatin1(bad));
    EXPECT_FALSE(rig.button(QStringLiteral("warranty-estimate-confirm"))->isEnabled()) << bad;
  }
  rig.setText(QStringLiteral("warranty-estimate-amount"), QStringLiteral("12.5"));
  rig.click(QStringLiteral("warranty-estimate-to"));
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-estimate-to")), QStringLiteral("Dec 20, 2026"));
  // Only the later day was picked, so the first button still shows its prompt and the request
  // below has no starting day.
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-estimate-from")), QStringLiteral("Ready from"));
  rig.click(QStringLiteral("warranty-estimate-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("PATCH", QStringLiteral("/api/warranty/c1/transition")) == 1; }));
  // 2026-12-20 00:00 in Dhaka is 2026-12-19 18:00 UTC.
  const qint64 dhakaMidnight = QDateTime(QDate(2026, 12, 19), QTime(18, 0), Qt::UTC).toMSecsSinceEpoch();
  EXPECT_EQ(rig.sent("PATCH", QStringLiteral("/api/warranty/c1/transition")).first().bodyJson(),
            (Json{{"to_status", "estimate_pending"}, {"estimate_minor", 1250}, {"est_ready_to", dhakaMidnight}}));
  ASSERT_EQ(asked.size(), 1);
  // The picker opens on the rig's today, December 14. It allows one day back and the same date a
  // year ahead, and it was asked only once, for the button that was pressed.
  EXPECT_EQ(std::get<0>(asked.first()), QDate(2026, 12, 14));
  EXPECT_EQ(std::get<1>(asked.first()), QDate(2026, 12, 13));
  EXPECT_EQ(std::get<2>(asked.first()), QDate(2027, 12, 14));
}

TEST(WarrantyDetailScreen, TheFactsAndTheTimelineReadAsTheShopExpects) {
  // Both languages run over the same claim. The amount has to read the same in each, while the
  // words of the box line change.
  for (const bool bn : {false, true}) {
    WarrantyRig rig;
    // The ready day is midnight with a +06:00 offset, which is still December 19 in UTC. Showing
    // "Dec 20, 2026" therefore needs the day of the shop's zone. 125050 is the estimate in
    // hundredths, shown as 1,250.50.
    rig.claims.push_back(claimJson("c1", "repairing",
                                   Json{{"imei", "356938035643809"}, {"serial_no", "SN1"}, {"estimate_minor", 125050}, {"requires_box", true},
                                        {"est_ready_to", "2026-12-20T00:00:00+06:00"}, {"problem_description", "<i>No sound</i>"}}));
    // The server gives the events oldest first, and the timeline shows them newest first. The
    // first event has no from_status, so its card names one status without an arrow.
    rig.events["c1"] = Json::array({Json{{"id", "A"}, {"to_status", "requested"}},
                                    Json{{"id", "B"}, {"from_status", "requested"}, {"to_status", "inspecting"}},
                                    Json{{"id", "C"}, {"from_status", "inspecting"}, {"to_status", "repairing"}, {"note", "Part ordered"}}});
    rig.openDetail(QStringLiteral("c1"), bn);
    EXPECT_EQ(rig.textOf(QStringLiteral("warranty-detail-estimate")), QStringLiteral("Tk 1,250.50"));
    EXPECT_EQ(rig.textOf(QStringLiteral("warranty-detail-box")), bn ? QStringLiteral("প্রয়োজন · নেই") : QStringLiteral("required · absent"));
    if (!bn) {
      EXPECT_EQ(rig.textOf(QStringLiteral("warranty-detail-device")), QStringLiteral("IMEI: 356938035643809"));
      EXPECT_EQ(rig.textOf(QStringLiteral("warranty-detail-ready")), QStringLiteral("Dec 20, 2026"));
      // The customer's words must appear with their tags as typed: the text is shown as plain text
      // and not read as markup.
      EXPECT_EQ(rig.textOf(QStringLiteral("warranty-detail-problem")), QStringLiteral("<i>No sound</i>"));
      const QList<PaintedTextBlock *> heads = rig.visibleNamed<PaintedTextBlock>(QStringLiteral("warranty-timeline-transition"));
      QStringList order;
      for (PaintedTextBlock *head : heads) order << head->lineText(0);
      EXPECT_EQ(order, (QStringList{QStringLiteral("Inspecting → Repairing"), QStringLiteral("Requested → Inspecting"), QStringLiteral("Requested")}));
      // Only the event with a note shows one, in the newest event's card.
      const QList<PaintedTextBlock *> notes = rig.visibleNamed<PaintedTextBlock>(QStringLiteral("warranty-timeline-note"));
      ASSERT_EQ(notes.size(), 1);
      EXPECT_EQ(notes.first()->lineText(0), QStringLiteral("Part ordered"));
      // Having the same parent as the first heading proves that the note sits in the card of the
      // event it belongs to.
      EXPECT_EQ(notes.first()->parentWidget(), heads.first()->parentWidget());
    }
  }
}

TEST(WarrantyDetailScreen, ANarrowWindowKeepsATimelineCardsLongestWordsWhole) {
  // A word wider than the window's share (an unknown status from the server, a serial in a note) widens the
  // page rather than being cut, and the time keeps its whole line beside the transition.
  const QString status = QStringLiteral("awaiting_manufacturer_replacement_unit");
  const QString serial = QStringLiteral("R58N91ABCDE-356938035643809-LNV-T14-88213-XK");
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "repairing"));
  rig.events["c1"] = Json::array({Json{{"id", "A"}, {"from_status", "inspecting"}, {"to_status", status.toStdString()},
                                       {"at", "2026-12-10T05:00:00Z"}, {"note", "Unit " + serial.toStdString() + " sent"}}});
  // The window is opened 300 wide, less than the long words need, so a layout that follows the
  // window would have to cut them.
  rig.openDetail(QStringLiteral("c1"), false, Brightness::light, {300, 900});
  const QList<PaintedTextBlock *> heads = rig.visibleNamed<PaintedTextBlock>(QStringLiteral("warranty-timeline-transition"));
  const QList<PaintedTextBlock *> notes = rig.visibleNamed<PaintedTextBlock>(QStringLiteral("warranty-timeline-note"));
  ASSERT_EQ(heads.size(), 1);
  ASSERT_EQ(notes.size(), 1);
  // The needed widths are measured with the fonts at run time, not written as fixed numbers, so
  // the check holds whatever font the machine supplies.
  const int statusWidth = QFontMetrics(warrantyFont(14, QFont::DemiBold)).horizontalAdvance(status);
  const int timeWidth = QFontMetrics(warrantyFont(12)).horizontalAdvance(heads.first()->trailingText());
  // The status and the time share one line, so the block needs at least the sum of both widths.
  EXPECT_GE(heads.first()->width(), statusWidth + timeWidth);
  EXPECT_GE(notes.first()->width(), QFontMetrics(warrantyFont(13)).horizontalAdvance(serial));
  // Wider than the window itself: the page has really grown, and the checks above did not pass
  // just because the words happened to fit.
  EXPECT_GT(heads.first()->width(), 300);
}

TEST(WarrantyDetailScreen, AFailedReloadKeepsTheActionsOfTheClaimLoadedLast) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "approved"));
  rig.openDetail(QStringLiteral("c1"));
  // Queued after the page has opened, so the first load is not affected and the 404 meets the
  // reload that follows the advance.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/c1"), refusal(404, "not_found", "Claim not found"));
  rig.click(QStringLiteral("warranty-action-advance-repairing"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-advance-confirm")); }));
  rig.click(QStringLiteral("warranty-advance-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-detail-error")); }));
  // The advance went through, but its result could not be read. The bar therefore stays that of
  // the approved claim, and the slip can still be printed.
  EXPECT_EQ(rig.actionKeys(), keysFor({"advance-repairing", "reject", "refund", "correct"}));
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-print-claim-slip")));
}

TEST(WarrantyDetailScreen, ARefusedCorrectionShowsItsOwnTextAndReloadsNothing) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "inspecting", Json{{"imei", "356938035643809"}, {"serial_no", "SN1"}}));
  rig.openDetail(QStringLiteral("c1"));
  // The refusal carries the server's own message, "nothing", so the text in the snack below can
  // only have been chosen by the code no_op.
  rig.server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/warranty/c1"),
                     LoopbackHttpResponse::json(409, R"({"ok":false,"error":{"code":"no_op","message":"nothing"}})"));
  // Taken before the correction starts. The same number at the end shows that a refusal does not
  // read the claim again.
  const int reads = rig.requests("GET", QStringLiteral("/api/warranty/c1"));
  rig.click(QStringLiteral("warranty-action-correct"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-correct-serial")); }));
  rig.setText(QStringLiteral("warranty-correct-serial"), QStringLiteral("SN2"));
  rig.setText(QStringLiteral("warranty-correct-reason"), QStringLiteral("Typo at intake"));
  rig.click(QStringLiteral("warranty-correct-confirm"));
  rig.enterPin(QStringLiteral("warranty-correct-pin"), QStringLiteral("1234"), QStringLiteral("warranty-correct-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("No field would change."); }));
  // Only what was changed is sent: the IMEI was left alone and is missing from the body, while the
  // serial goes with the reason and the manager's hash.
  const Json body = rig.sent("PATCH", QStringLiteral("/api/warranty/c1")).first().bodyJson();
  EXPECT_EQ(body, (Json{{"reason", "Typo at intake"}, {"serial_no", "SN2"}, {"manager_pin_hash", sha256Hex(QStringLiteral("u1:1234")).toStdString()},
                        {"manager_user_id", "u1"}}));
  EXPECT_EQ(rig.requests("GET", QStringLiteral("/api/warranty/c1")), reads);
}

TEST(WarrantyDetailScreen, OnlyTheLatestLoadIsShown) {
  WarrantyRig rig;
  rig.claims.push_back(claimJson("c1", "ready"));
  // The first load is answered late, after 400 ms, with the older status requested. The load
  // started after it gets ready from the rig's claims, so the answers arrive in the opposite order
  // to the questions.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/c1"), okData(Json{{"claim", claimJson("c1", "requested")}}).withDelay(400));
  auto *screen = rig.show([&](QWidget *parent) { return new WarrantyDetailScreen(*rig.container, rig.router.get(), QStringLiteral("c1"), parent); });
  // A second load while the first is still waiting. It is not awaited, so the events of both go on
  // being handled below.
  fireAndForget(screen->load(), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->isLoading(); }));
  // Watches for 600 ms, longer than the 400 ms delay, so the old answer arrives during the watch.
  // The condition also catches a detail that is dropped and not just one that is replaced.
  EXPECT_FALSE(rig.settleUntil([&] { return !screen->detail() || screen->detail()->claim.status != QStringLiteral("ready"); }, 600)) << "the older load was shown";
  ASSERT_TRUE(screen->detail());
  EXPECT_EQ(screen->detail()->claim.status, QStringLiteral("ready"));
}

TEST(WarrantyCorrectionMessages, TheFourKnownRefusalsHaveTheirOwnText) {
  const struct {
    const char *code;
    const char *english;
  } cases[] = {{"claim_already_open", "Another open claim already exists for that device."},
               {"claim_closed", "This claim is closed and can no longer be corrected."},
               {"no_op", "No field would change."},
               {"manager_pin_invalid", "Manager PIN was not accepted."},
               {"other", "server words"}};
  // The four known codes give a text of their own. "other" is not among them and falls back to the
  // message that came with the error.
  for (const auto &c : cases) {
    const WarrantyError error(WarrantyErrorKind::validation, QStringLiteral("server words"), QString::fromLatin1(c.code));
    EXPECT_EQ(warrantyCorrectionErrorMessage(error, false), QString::fromUtf8(c.english));
  }
  // The code alone does not decide: a notFound error with the code no_op still shows its own
  // message.
  EXPECT_EQ(warrantyCorrectionErrorMessage(WarrantyError(WarrantyErrorKind::notFound, QStringLiteral("Gone"), QStringLiteral("no_op")), false),
            QStringLiteral("Gone"));
}

// --- the dialogs --------------------------------------------------------------------------------------------

class DialogRig : public WarrantyRig {
 public:
  // Starts a dialog without waiting for it and returns a slot for its answer. The outer optional
  // is empty while the dialog is open. The inner one is what the dialog gave, and it is empty when
  // the dialog ended without an answer.
  template <class T>
  std::shared_ptr<std::optional<std::optional<T>>> start(QCoro::Task<std::optional<T>> dialog) {
    auto answer = std::make_shared<std::optional<std::optional<T>>>();
    // The task and the slot are parameters, not captures. The lambda is a temporary that is gone
    // after this statement, while the coroutine keeps its own copies of its parameters until the
    // dialog ends.
    fireAndForget([](QCoro::Task<std::optional<T>> shown, std::shared_ptr<std::optional<std::optional<T>>> into) -> QCoro::Task<void> {
      *into = co_await std::move(shown);
    }(std::move(dialog), answer), QStringLiteral("test"));
    settle(60);
    return answer;
  }
  // A dialog needs a parent widget, so an empty page is shown on the first call. Later calls use
  // the same window, which lets one test open two dialogs in turn.
  QWidget *host() {
    if (!window()) show([](QWidget *parent) { return new QWidget(parent); });
    return window()->centralWidget();
  }
};

TEST(WarrantyCorrectDialog, ContinueNeedsAChangeAReasonAndAnIdentifierLeft) {
  DialogRig rig;
  // The last argument is the one that differs for a linked claim. It is false here, so the claim
  // has to keep at least one identifier.
  auto answer = rig.start(showWarrantyCorrectDialog(rig.host(), QStringLiteral("356938035643809"), QStringLiteral("SN1"),
                                                    QStringLiteral("No sound"), false, false));
  auto continueOn = [&] { return rig.button(QStringLiteral("warranty-correct-confirm"))->isEnabled(); };
  rig.setText(QStringLiteral("warranty-correct-reason"), QStringLiteral("Typo"));
  EXPECT_FALSE(continueOn()) << "nothing changed";
  // The field is trimmed before it is compared with the old value, so added spaces do not count as
  // a change.
  rig.setText(QStringLiteral("warranty-correct-imei"), QStringLiteral("  356938035643809  "));
  EXPECT_FALSE(continueOn()) << "spaces round the same IMEI";
  rig.setText(QStringLiteral("warranty-correct-serial"), QStringLiteral("SN2"));
  // The serial is changed by now, so only the reason holds the button back: two characters are too
  // few and three are enough.
  rig.setText(QStringLiteral("warranty-correct-reason"), QStringLiteral("ab"));
  EXPECT_FALSE(continueOn()) << "two-character reason";
  rig.setText(QStringLiteral("warranty-correct-reason"), QStringLiteral("abc"));
  EXPECT_TRUE(continueOn());
  rig.setText(QStringLiteral("warranty-correct-imei"), QString());
  // Spaces alone count as empty. With both identifiers gone the warning shows and the button is
  // off, although there is a change and a long enough reason.
  rig.setText(QStringLiteral("warranty-correct-serial"), QStringLiteral("  "));
  EXPECT_TRUE(rig.shows(QStringLiteral("warranty-correct-orphan")));
  EXPECT_FALSE(continueOn());
  // Putting the old serial back both removes the warning and makes that field count as unchanged
  // again.
  rig.setText(QStringLiteral("warranty-correct-serial"), QStringLiteral("SN1"));
  rig.setText(QStringLiteral("warranty-correct-problem"), QString());
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-correct-orphan")));
  rig.click(QStringLiteral("warranty-correct-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return answer->has_value(); }));
  ASSERT_TRUE(answer->value());
  // An empty string means that the field is to be cleared, and an empty optional that it was not
  // touched. So the IMEI and the problem are cleared, and the serial is left alone.
  const WarrantyCorrectionInput expected{QStringLiteral("abc"), QString(), std::nullopt, QString()};
  EXPECT_EQ(*answer->value(), expected);
}

TEST(WarrantyCorrectDialog, ALinkedClaimMayClearBothIdentifiers) {
  DialogRig rig;
  // The claim is linked here (last argument true) and starts with an IMEI only, so clearing that
  // one field leaves no identifier at all.
  auto answer = rig.start(showWarrantyCorrectDialog(rig.host(), QStringLiteral("356938035643809"), std::nullopt, std::nullopt, false, true));
  rig.setText(QStringLiteral("warranty-correct-imei"), QString());
  rig.setText(QStringLiteral("warranty-correct-reason"), QStringLiteral("Wrong unit"));
  EXPECT_FALSE(rig.shows(QStringLiteral("warranty-correct-orphan")));
  rig.click(QStringLiteral("warranty-correct-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return answer->has_value(); }));
  // The answer must hold an empty string and not an empty optional, or the clearing would be taken
  // for an untouched field. The serial was absent from the start and stays untouched.
  EXPECT_EQ(answer->value()->imei, std::optional<QString>(QString()));
  EXPECT_FALSE(answer->value()->serialNo);
}

TEST(WarrantyRefundDialog, TheMethodStaysCashAndBothAmountLabelsShowTheTakaSign) {
  DialogRig rig;
  auto answer = rig.start(showWarrantyRefundDialog(rig.host(), false));
  bool labelled = false;
  // Looks through every label and asks for a visible one with the exact text, since a hidden label
  // would not help the cashier.
  for (QLabel *label : rig.window()->findChildren<QLabel *>()) labelled |= label->isVisible() && label->text() == QStringLiteral("Refund (৳)");
  EXPECT_TRUE(labelled);
  auto *method = rig.visible<QComboBox>(QStringLiteral("warranty-refund-method"));
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->count(), 6);
  // The field drops what does not belong in an amount: "abc12.5x" becomes "12.5", which is then
  // returned as 1250.
  rig.setText(QStringLiteral("warranty-refund-amount"), QStringLiteral("abc12.5x"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("warranty-refund-amount"))->text(), QStringLiteral("12.5"));
  rig.click(QStringLiteral("warranty-refund-amount-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return answer->has_value(); }));
  // The method was never chosen, so cash is the value the dialog starts with.
  EXPECT_EQ(*answer->value(), (WarrantyRefundInput{1250, QStringLiteral("cash")}));

  auto estimate = rig.start(showWarrantyEstimateDialog(rig.host(), false, QDate(2026, 12, 14), {}));
  // Set back to false, or the label found in the refund dialog would make this check pass without
  // looking.
  labelled = false;
  for (QLabel *label : rig.window()->findChildren<QLabel *>()) labelled |= label->isVisible() && label->text() == QStringLiteral("Estimate (৳)");
  EXPECT_TRUE(labelled);
  rig.setText(QStringLiteral("warranty-estimate-amount"), QStringLiteral("12.5"));
  rig.setText(QStringLiteral("warranty-estimate-note"), QStringLiteral("  "));
  rig.click(QStringLiteral("warranty-estimate-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return estimate->has_value(); }));
  // No day was picked and the note holds only spaces, so all three optional fields come back empty
  // and not as blank texts.
  EXPECT_EQ(*estimate->value(), (WarrantyEstimateInput{1250, std::nullopt, std::nullopt, std::nullopt}));
}

// --- the claim slip -----------------------------------------------------------------------------------------

class SlipRig : public WarrantyRig {
 public:
  // Prepares a ready claim with a customer, a box and an opening time, so that the slip has these
  // facts to print. The claim is in place before a test opens the page.
  SlipRig() {
    claims.push_back(claimJson("c1", "ready", Json{{"imei", "356938035643809"}, {"customer_name", "Rakib Hasan"}, {"requires_box", true},
                                                   {"box_present", true}, {"opened_at", "2026-12-10T04:00:00Z"}}));
  }
  // Throws when the preview does not appear. A failed ASSERT would leave only this helper, and the
  // test would go on against a dialog that isn't there.
  void openSlip(bool bengali = false) {
    openDetail(QStringLiteral("c1"), bengali);
    click(QStringLiteral("warranty-print-claim-slip"));
    if (!settleUntil([&] { return shows(QStringLiteral("warranty-slip-preview")); })) throw std::runtime_error("no slip dialog");
  }
  // The slip's rule runs the full paper width, so its length is the width the preview was laid out at.
  int previewColumns() const {
    // Takes the first line made up of nothing but dashes and returns its length. Without such a
    // line the result is 0, which matches neither paper width.
    for (const QString &line : textOf(QStringLiteral("warranty-slip-preview")).split(QLatin1Char('\n'))) {
      if (!line.isEmpty() && line.count(QLatin1Char('-')) == line.size()) return int(line.size());
    }
    return 0;
  }
  QString message() const { return textOf(QStringLiteral("warranty-slip-message")); }
};

TEST(WarrantyClaimSlip, TheWidthChoiceIsTheDialogsOwnAndPrintsAtThatWidth) {
  SlipRig rig;
  // The shop's own width is set to 80 mm before the dialog opens, so the checks below show that
  // the dialog starts from it: 48 columns, against 32 after choosing 58 mm.
  test::awaitTask(rig.container->notifier(paperWidthProvider).setWidth(ReceiptWidth::mm80));
  auto printer = std::make_shared<SlipPrinter>();
  rig.container->set(warrantyRigPrinterProvider, std::static_pointer_cast<Printer>(printer));
  rig.openSlip();
  EXPECT_TRUE(rig.button(QStringLiteral("warranty-slip-width-80"))->isChecked());
  EXPECT_EQ(rig.previewColumns(), 48);
  rig.click(QStringLiteral("warranty-slip-width-58"));
  EXPECT_EQ(rig.previewColumns(), 32);
  rig.click(QStringLiteral("warranty-slip-print-thermal"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.message() == QLatin1String("Sent to printer"); })) << rig.message().toStdString();
  ASSERT_EQ(printer->jobs.size(), 1);
  // The printed bytes are decoded as 58 mm paper, the width chosen in the dialog and not the one
  // the shop has set.
  const test::DecodedReceipt paper = test::decodeEscPos(printer->jobs.first(), ReceiptWidth::mm58);
  EXPECT_TRUE(paper.rows.join(QStringLiteral("\n")).contains(QStringLiteral("WARRANTY / RMA SLIP")));
  // The choice holds for this slip only, and the shop's setting must still be 80 mm afterwards.
  EXPECT_EQ(rig.container->read(paperWidthProvider), ReceiptWidth::mm80);
  EXPECT_EQ(rig.hardware->connects, 1);
}

TEST(WarrantyClaimSlip, ThePlaceholderPrinterAndAFailingOneAreToldAsErrors) {
  SlipRig rig;
  // No printer is put in place here, so the rig's placeholder takes the job. It must be reported
  // as not printed and not as a success.
  rig.openSlip();
  rig.click(QStringLiteral("warranty-slip-print-thermal"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.message() == QStringLiteral("No printer configured — slip was not printed"); })) << rig.message().toStdString();
  // The property is what marks the message as an error, so a right text with the wrong look would
  // fail here.
  EXPECT_TRUE(rig.visible<QLabel>(QStringLiteral("warranty-slip-message"))->property("error").toBool());

  auto printer = std::make_shared<SlipPrinter>();
  printer->throws = true;
  rig.container->set(warrantyRigPrinterProvider, std::static_pointer_cast<Printer>(printer));
  rig.click(QStringLiteral("warranty-slip-print-thermal"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.message() == QStringLiteral("Print failed — check the printer and try again"); })) << rig.message().toStdString();
  // After the failure the button has its usual text and is enabled again, so the cashier can retry
  // without closing the dialog.
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-slip-print-thermal")), QStringLiteral("Print"));
  EXPECT_TRUE(rig.button(QStringLiteral("warranty-slip-print-thermal"))->isEnabled());
}

TEST(WarrantyClaimSlip, ABlockedBluetoothOffersTheProgramsSettingsPage) {
  SlipRig rig;
  // The hardware is made to refuse before the dialog opens, so the first press already meets the
  // permanent denial and the settings button has to appear.
  rig.hardware->error = PosHardwareError::btPermissionPermanentlyDenied;
  rig.openSlip();
  rig.click(QStringLiteral("warranty-slip-print-thermal"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-slip-open-settings")); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Bluetooth blocked — open Settings to allow printing."));
  rig.click(QStringLiteral("warranty-slip-open-settings"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.settingsPage->opened == 1; }));
}

TEST(WarrantyClaimSlip, TheA4PageGoesToThePrintDialogUnderItsJobName) {
  SlipRig rig;
  QTemporaryDir out;
  // Gives the simulated print dialog a file to write to. The PDF is read back below to show that a
  // real page was made.
  rig.dialogs->printTo = out.filePath(QStringLiteral("slip.pdf"));
  rig.openSlip();
  rig.click(QStringLiteral("warranty-slip-print-a4"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.message() == QLatin1String("A4 slip sent to printer"); })) << rig.message().toStdString();
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("warranty-claim-WC-c1.pdf"));
  QFile file(*rig.dialogs->printTo);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const test::ReadPdf pdf = test::readPdf(file.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  // The print path draws the pages as pictures, so the page itself is what can be checked here.
  EXPECT_EQ(pdf.pageCount(), 1);

  // Without a target the simulated dialog prints nothing, and the same dialog must then report a
  // failure, although its last A4 print succeeded.
  rig.dialogs->printTo.reset();
  rig.click(QStringLiteral("warranty-slip-print-a4"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.message() == QStringLiteral("A4 print failed — try again"); })) << rig.message().toStdString();
}

TEST(WarrantyClaimSlip, PrintDoesNothingWhileTheA4JobRuns) {
  SlipRig rig;
  auto printer = std::make_shared<SlipPrinter>();
  rig.container->set(warrantyRigPrinterProvider, std::static_pointer_cast<Printer>(printer));
  rig.openSlip();
  // Starts as true, so that the check below fails if the hook never runs and the state of the
  // button was never seen.
  bool printEnabled = true;
  // The system print dialog is open: the cashier presses "Print" meanwhile, then cancels.
  rig.dialogs->whilePrinting = [&] {
    QAbstractButton *print = rig.button(QStringLiteral("warranty-slip-print-thermal"));
    ASSERT_NE(print, nullptr);
    printEnabled = print->isEnabled();
    QTest::mouseClick(print, Qt::LeftButton);
  };
  rig.click(QStringLiteral("warranty-slip-print-a4"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.message() == QStringLiteral("A4 print failed — try again"); })) << rig.message().toStdString();
  EXPECT_FALSE(printEnabled);
  // A press made during the A4 job must be neither carried out nor kept for later, and the failed
  // job must not move over to the receipt printer.
  EXPECT_FALSE(rig.settleUntil([&] { return !printer->jobs.isEmpty(); }, 60)) << "a failed A4 print went to the thermal printer";
  EXPECT_TRUE(printer->jobs.isEmpty());
  // Not even a connection was tried, so the press was stopped before it reached the hardware.
  EXPECT_EQ(rig.hardware->connects, 0);
}

TEST(WarrantyClaimSlip, APageThatCannotBeBuiltIsToldAndCanBeTriedAgain) {
  WarrantyRig rig;
  rig.show([](QWidget *parent) { return new QWidget(parent); });
  // The dialog is set up by hand here, without the claim page, so that the building of the A4 page
  // can be made to fail.
  SlipPrintSetup setup;
  setup.keyPrefix = QStringLiteral("warranty-slip");
  setup.texts.a4Failed = QStringLiteral("A4 print failed — try again");
  setup.texts.a4BuildFailed = QStringLiteral("Could not build the A4 slip");
  setup.thermal = [](ReceiptWidth width) {
    ReceiptDoc doc;
    doc.width = width;
    doc.lines << QStringLiteral("slip");
    return doc;
  };
  // The co_return is never reached, but it makes the lambda a coroutine. The exception then
  // travels in the task and appears where the dialog awaits it, as it would from a real page
  // builder.
  setup.a4 = []() -> QCoro::Task<QByteArray> {
    throw std::runtime_error("no fonts");
    co_return QByteArray();
  };
  fireAndForget(showSlipPrintDialog(rig.window()->centralWidget(), *rig.container, setup), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-slip-print-a4")); }));
  rig.click(QStringLiteral("warranty-slip-print-a4"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("warranty-slip-message")) == QStringLiteral("A4 print failed — try again"); }));
  // The two failures have separate texts: the dialog's line says that the print failed, and the
  // snack says that the page could not be built.
  EXPECT_EQ(rig.snackText(), QStringLiteral("Could not build the A4 slip"));
  EXPECT_TRUE(rig.button(QStringLiteral("warranty-slip-print-a4"))->isEnabled());
  // The failure comes before the print dialog, so no job may have been handed to it.
  EXPECT_EQ(rig.dialogs->printedJobs.size(), 0);
}

TEST(WarrantyClaimSlip, TheShopHeaderFallsBackToTheBrandAndPrintsTaxIdsOnlyWhenConfirmed) {
  WarrantyRig rig;
  SiteConfig site;
  // A tax number is set but nothing marks it as confirmed, so it must stay off the slip. No
  // business name is set either, which is why the fallback name is expected.
  site.bin = QStringLiteral("000123456-0101");
  site.vatPct = 5;
  rig.container->set(warrantyRigSiteProvider, site);
  // The site settings arrive asynchronously. Waiting for this very number makes sure that the shop
  // is read from the new settings and not from earlier ones.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(siteConfigProvider).hasValue() &&
                                           rig.container->read(siteConfigProvider).value().bin == site.bin; }));
  const WarrantyClaimSlipShop shop = warrantyClaimSlipShopOf(*rig.container);
  EXPECT_EQ(shop.businessName, QStringLiteral("Brindexa"));
  EXPECT_FALSE(shop.bin);
  EXPECT_FALSE(shop.tin);
  // The claim has only a number, so the builder also has to cope with all the other facts missing.
  WarrantyClaimDetailDto detail;
  detail.claim.claimNo = QStringLiteral("WC-9");
  const ReceiptDoc doc = buildWarrantyClaimSlipDoc(warrantyClaimSlipDataOf(detail), false, shop, ReceiptWidth::mm80, rig.clock);
  // Checks the finished text as well as the shop data, so that a BIN line printed without a value
  // would be found too.
  EXPECT_FALSE(doc.asText().contains(QStringLiteral("BIN")));
  // No opening time: the slip says when it was printed.
  EXPECT_TRUE(doc.asText().contains(QStringLiteral("Dec 14, 2026")) || doc.asText().contains(QStringLiteral("2026-12-14")))
      << doc.asText().toStdString();
}

}  // namespace
}  // namespace tavro::warranty_test
