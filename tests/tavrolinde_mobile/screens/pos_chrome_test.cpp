// The sell screen's chrome driven as the cashier drives it: the outbox indicator, sheet and rejected-sale
// banner over a real outbox, the app bar with its branch switcher against the loopback server, the held
// carts and the stale-stock banner over real held carts and batches.
#include "tests/tavrolinde_mobile/screens/pos_chrome_test_support.h"

#include <functional>

#include "tavrolinde_mobile/src/state/cart_discount.h"

#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/screens/pos/pos_app_bar_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_outbox.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/sync_server_fixture.h"

#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

#include "tavrolinde_mobile/src/state/counter_providers.h"

#include <gtest/gtest.h>

namespace tavro::pos_chrome_test {

// Two width bands share one widget: up to 430 pixels the resting word is dropped and the icon
// stays, from 431 the word returns. The text itself is still "Synced" at 430, since only the
// button style changes, so the checks read text and style apart.
TEST(PosChromeOutbox, IndicatorCountsPendingRowsAndLeavesOutSyncedOnNarrowWindows) {
  ChromeRig rig;
  rig.openScreen({430, 700});
  QToolButton *indicator = rig.indicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->text(), QStringLiteral("Synced"));
  EXPECT_EQ(indicator->accessibleName(), QStringLiteral("Synced"));
  EXPECT_EQ(indicator->toolButtonStyle(), Qt::ToolButtonIconOnly) << "430 pixels: the icon only";
  rig.window()->resize(431, 700);
  rig.settle();
  EXPECT_EQ(indicator->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << "431 pixels: the text too";

  // The window goes back to 430 pixels, the width that hid the word a moment ago. With three rows
  // waiting the style must now keep the text, so the count outranks the width rule.
  for (int i = 0; i < 3; ++i) rig.queueRow(QStringLiteral("stock_movements"), 5);
  rig.window()->resize(430, 700);
  ASSERT_TRUE(rig.settleUntil([&] { return indicator->text() == QStringLiteral("3 pending"); })) << indicator->text().toStdString();
  EXPECT_EQ(indicator->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << "a pending count is never left out";
}

// In Bengali the counter's outbox speaks in Bengali digits beside its Bengali words: the pending count and
// the age of each row.
TEST(PosChromeOutbox, InBengaliTheCountsAndAgesAreInBengaliDigits) {
  // The screen is opened with the Bengali flag, and the three rows must come out as ৩. The age
  // labels are then checked through outboxAgeLabel itself, because that needs no queued row of the
  // right age.
  ChromeRig rig;
  rig.openScreen({1200, 760}, true);
  QToolButton *indicator = rig.indicator();
  ASSERT_NE(indicator, nullptr);
  for (int i = 0; i < 3; ++i) rig.queueRow(QStringLiteral("stock_movements"), 5);
  ASSERT_TRUE(rig.settleUntil([&] { return indicator->text() == QStringLiteral("৩ অপেক্ষমাণ"); })) << indicator->text().toStdString();
  // Both instants are passed in, so the age is a plain difference and the real clock plays no
  // part. 25 × 60 seconds falls in the minutes, 5 × 3600 in the hours and 3 × 86400 in the days,
  // which covers a word for each unit.
  const QDateTime now = QDateTime(QDate(2026, 12, 30), QTime(12, 0), QTimeZone::utc());
  EXPECT_EQ(outboxAgeLabel(now.addSecs(-25 * 60), now, true), QStringLiteral("২৫ মিনিট আগে"));
  EXPECT_EQ(outboxAgeLabel(now.addSecs(-5 * 3600), now, true), QStringLiteral("৫ ঘণ্টা আগে"));
  EXPECT_EQ(outboxAgeLabel(now.addSecs(-3 * 86400), now, true), QStringLiteral("৩ দিন আগে"));
  EXPECT_EQ(outboxAgeLabel(now.addSecs(-25 * 60), now, false), QStringLiteral("25m ago"));
}

TEST(PosChromeOutbox, SheetRowsNameTheKindAgeTriesAndError) {
  // The encoded reason carries a detail beside its code. The row has to show the wording for the
  // code alone, and the last check of this test looks for the detail leaking through.
  const QString codeWithText = encodeOutboxRejectError(QStringLiteral("insufficient_stock"), Json{{"batch", "b-1"}});
  struct Row {
    const char *kind;
    // Ages are cut down to whole units, not rounded: 1439 minutes still reads "23h ago" and 1440
    // turns to "1d ago"; 59 stays in minutes and 60 becomes "1h ago". Zero reads "just now".
    int ageMinutes;
    // With zero attempts the tries part is left out of the meta line, and one attempt is worded "1
    // try".
    int attempts;
    QString lastError;
    const char *title;
    const char *meta;
    // A row counts as failing in two ways: it has a stored error, even after one attempt, or it
    // has reached three attempts without one. Two attempts and no error is still an ordinary
    // waiting row.
    bool failing;
    const char *error;  // "" none
    // The raw code is expected just where the code has no wording of its own and the general
    // sentence stands in for it. It gives the cashier something to quote.
    QString raw;        // empty: no raw line
  } rows[] = {
      {"stock_movements", 24 * 60, 0, {}, "Stock movements", "1d ago", false, "", {}},
      {"sale.refund", 23 * 60 + 59, 2, {}, "Sale refund", "23h ago · 2 tries", false, "", {}},
      {"customer.create", 60, 3, {}, "New customer", "1h ago · 3 tries", true, "", {}},
      {"audit_log", 59, 1, codeWithText, "Audit log", "59m ago · 1 try", true, "Not enough stock to complete this.", {}},
      {"_.", 0, 1, QStringLiteral("rejected:zz_no_text_here"), "Change", "just now · 1 try", true,
       "Something went wrong. Please try again.", QStringLiteral("rejected:zz_no_text_here")},
  };
  ChromeRig rig;
  // The table runs from the oldest row to the newest, and the sheet's row number is later used as
  // the index into it. A new case has to keep the ages falling, or the rows are compared with the
  // wrong entries.
  for (const Row &row : rows) {
    rig.queueRow(QString::fromLatin1(row.kind), row.ageMinutes, row.attempts,
                 row.lastError.isEmpty() ? std::nullopt : std::optional<QString>(row.lastError));
  }
  rig.openScreen();
  rig.openOutboxSheet();
  ASSERT_EQ(rig.labelText("pos-outbox-title"), QStringLiteral("5 waiting to sync"));
  for (int i = 0; i < int(std::size(rows)); ++i) {
    const Row &row = rows[i];
    const QString key = QStringLiteral("pos-outbox-row-%1").arg(i);
    SCOPED_TRACE(row.kind);
    QWidget *widget = rig.find(key);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(rig.labelText(key + QStringLiteral("-title")), QString::fromUtf8(row.title));
    EXPECT_EQ(rig.labelText(key + QStringLiteral("-meta")), QString::fromUtf8(row.meta));
    EXPECT_EQ(widget->property("failing").toBool(), row.failing);
    EXPECT_EQ(rig.labelText(key + QStringLiteral("-error")), QString::fromUtf8(row.error));
    // A row without raw text may have no such label at all, so a null lookup is read as the empty
    // string and compares equal to an empty raw in the table.
    auto *raw = rig.find<PosElidedLabel>(key + QStringLiteral("-raw"));
    EXPECT_EQ(raw ? raw->fullText() : QString(), row.raw);
  }
  EXPECT_FALSE(rig.labelText("pos-outbox-row-3-error").contains(QStringLiteral("b-1"))) << "details stay hidden";
}

// Two counts are kept apart here: the sheet stops at 100 rows and its title counts those, while
// the indicator counts the whole outbox. The send is then checked against both.
TEST(PosChromeOutbox, SheetListsTheOldestHundredAndSyncNowSendsThem) {
  ChromeRig rig;
  test::SyncServerFixture push;
  rig.activate(push.origin());
  rig.signInAs(QStringLiteral("owner"));
  // The first row queued is 150 minutes old and the last is 1 minute old, so queue order and age
  // order agree.
  for (int i = 0; i < 150; ++i) rig.queueRow(QStringLiteral("stock_movements"), 150 - i);
  rig.openScreen();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.indicator()->text() == QStringLiteral("150 pending"); }));
  // Taken before anything is sent, since a row that has gone out is no longer among the pending
  // ids.
  const QString oldest = rig.pendingLocalIds().first();
  rig.openOutboxSheet();
  EXPECT_EQ(rig.labelText("pos-outbox-title"), QStringLiteral("100 waiting to sync"));
  EXPECT_NE(rig.find(QStringLiteral("pos-outbox-row-99")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("pos-outbox-row-100")), nullptr);
  EXPECT_EQ(rig.indicator()->text(), QStringLiteral("150 pending")) << "the bar counts every row";

  auto *sync = rig.find<QPushButton>(QStringLiteral("pos-outbox-sync-now"));
  ASSERT_NE(sync, nullptr);
  QTest::mouseClick(sync, Qt::LeftButton);
  // Waiting for the push alone would be too early, as the run may still be under way when the
  // server has the rows. The button being enabled again marks its end. It is looked up afresh on
  // each pass instead of through the pointer held from before the click.
  ASSERT_TRUE(rig.settleUntil([&] { return push.pushCount() >= 1 && rig.find<QPushButton>(QStringLiteral("pos-outbox-sync-now")) &&
                                           rig.find<QPushButton>(QStringLiteral("pos-outbox-sync-now"))->isEnabled(); }));
  rig.settle();
  const int sent = push.appliedIds().size();
  ASSERT_GT(sent, 0);
  EXPECT_TRUE(push.appliedIds().contains(oldest)) << "the oldest rows go first";
  // How many rows one run sends is left open, and the expected texts are worked out from what
  // arrived. If 20 were sent, 130 are left: the title says "100 waiting to sync" because of its
  // cap and the indicator says "130 pending". If 60 were sent, both say 90.
  const int left = 150 - sent;
  EXPECT_EQ(rig.pendingLocalIds().size(), left);
  if (left == 0) {
    EXPECT_EQ(rig.labelText("pos-outbox-title"), QStringLiteral("All synced"));
  } else {
    EXPECT_EQ(rig.labelText("pos-outbox-title"), QString::number(std::min(left, 100)) + QStringLiteral(" waiting to sync"));
  }
  EXPECT_EQ(rig.indicator()->text(), left == 0 ? QStringLiteral("Synced") : QString::number(left) + QStringLiteral(" pending"));
}

TEST(PosChromeOutbox, WhileSyncNowRunsItsRingStandsWhereTheIconWas) {
  ChromeRig rig;
  test::SyncServerFixture push;
  rig.activate(push.origin());
  rig.signInAs(QStringLiteral("owner"));
  rig.queueRow(QStringLiteral("stock_movements"), 3);
  rig.openScreen();
  rig.openOutboxSheet();
  // The button is found anew at each use, so a sheet that rebuilds its content leaves no stale
  // pointer here. The result can be null, which the waits below allow for.
  const auto button = [&] { return rig.visible<QPushButton>(QStringLiteral("pos-outbox-sync-now")); };
  ASSERT_NE(button(), nullptr);
  const std::shared_ptr<test::LoopbackHttpGate> gate = test::LoopbackHttpGate::create();
  // The server has to be holding its answers before the click. Otherwise the run could finish
  // between two looks and the ring would not be seen at all.
  push.holdAnswersUntil(gate);
  QTest::mouseClick(button(), Qt::LeftButton);
  ButtonSpinner *ring = nullptr;
  ASSERT_TRUE(rig.settleUntil([&] {
    // The ring is set again on every pass, so the pointer used after the wait belongs to the
    // button that is on screen then.
    ring = button() ? button()->findChild<ButtonSpinner *>() : nullptr;
    return ring && ring->isVisibleTo(button());
  })) << (button() ? button()->isEnabled() : -1) << " pushes " << push.pushCount();
  EXPECT_FALSE(button()->isEnabled());
  // The style centres icon and words together: the ring stands just left of the middle, not at the far edge.
  EXPECT_GT(ring->geometry().left(), button()->width() / 6);
  // On a button 240 pixels wide the ring's left edge must lie past 40 and its right edge before
  // 120.
  EXPECT_LT(ring->geometry().right(), button()->width() / 2);
  gate->release();
  // With its one row accepted, the sheet may have nothing left to send and take the button away.
  // Its absence therefore ends the wait just as an enabled button does.
  ASSERT_TRUE(rig.settleUntil([&] { return !button() || button()->isEnabled(); }));
  if (button()) {
    EXPECT_FALSE(button()->findChild<ButtonSpinner *>()->isVisibleTo(button()));
  }
}

// A failed read is treated like an empty outbox: the sheet still opens, offers no send button and
// can be closed. The queued row makes sure the empty wording comes from the failure and not from
// an outbox that really is empty.
TEST(PosChromeOutbox, SheetSaysAllSyncedWhenTheOutboxCannotBeRead) {
  ChromeRig rig;
  rig.queueRow(QStringLiteral("sales"), 3);
  rig.openScreen();
  // Renaming the table makes queries on it fail while the rows stay in the file. It happens after
  // the screen is up, so the sheet's own read is the one that meets the failure.
  rig.db().execute(QStringLiteral("ALTER TABLE outbox RENAME TO outbox_moved"));
  rig.openOutboxSheet();
  EXPECT_EQ(rig.labelText("pos-outbox-title"), QStringLiteral("All synced"));
  EXPECT_EQ(rig.find(QStringLiteral("pos-outbox-sync-now")), nullptr);
  EXPECT_NE(rig.find(QStringLiteral("pos-outbox-close")), nullptr);
  // The table gets its name back before the rig is torn down.
  rig.db().execute(QStringLiteral("ALTER TABLE outbox_moved RENAME TO outbox"));
}

TEST(PosChromeRejected, BannerWordsTheLastRejection) {
  // The kind picks the opening words: refund, void and customer.create have their own, and the
  // other kinds here fall to "Sale rejected". The reason picks the sentence after it, with or
  // without the "rejected:" prefix. An open shift being needed has one fixed sentence whatever the
  // kind, as the customer.update case shows.
  struct Case {
    const char *kind;
    QString reason;
    std::optional<QString> message;
    const char *text;
    // For a reason without wording the raw line carries the server's message when there is one,
    // and the reason as received when there is none.
    QString raw;  // empty: no raw line
  } cases[] = {
      {"sale.refund", encodeOutboxRejectError(QStringLiteral("insufficient_stock"), Json{{"have", 2}}), std::nullopt,
       "Refund rejected: Not enough stock to complete this.", {}},
      {"sale.refund", QStringLiteral("rejected:invalid_pin"), std::nullopt,
       "Refund rejected: The PIN is incorrect. Please try again.", {}},
      {"sale.void", QStringLiteral("rejected:invalid_pin"), std::nullopt,
       "Void rejected: The PIN is incorrect. Please try again.", {}},
      {"sale.exchange", QStringLiteral("rejected:invalid_pin"), std::nullopt,
       "Sale rejected: The PIN is incorrect. Please try again.", {}},
      {"customer.create", QStringLiteral("rejected:zz_odd_code"), QStringLiteral("phone taken elsewhere"),
       "Couldn't sync change: Something went wrong. Please try again.",
       QStringLiteral("phone taken elsewhere")},
      {"stock_movements", QStringLiteral("zz_odd_code"), std::nullopt,
       "Sale rejected: Something went wrong. Please try again.", QStringLiteral("zz_odd_code")},
      {"customer.update", QStringLiteral("rejected:no_open_shift"), std::nullopt,
       "Sale rejected: no shift is open. Open a shift before ringing sales.", {}},
  };
  ChromeRig rig;
  rig.openScreen();
  QWidget *banner = rig.find(QStringLiteral("pos-rejected-banner"));
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isVisible());
  // All cases run on one screen without a dismissal between them, so each rejection has to replace
  // the text and the raw line of the one before. A raw line left over from an earlier case would
  // fail the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    rig.reject(RejectedRecord{QString::fromLatin1(c.kind), c.reason, c.message});
    ASSERT_TRUE(rig.settleUntil([&] { return rig.labelText("pos-rejected-text") == QString::fromUtf8(c.text); }))
        << rig.labelText("pos-rejected-text").toStdString();
    EXPECT_TRUE(banner->isVisible());
    auto *raw = rig.find<PosElidedLabel>(QStringLiteral("pos-rejected-raw"));
    ASSERT_NE(raw, nullptr);
    // The raw label stays in the banner and is hidden when unused. Its visibility decides, because
    // the label may still hold old text.
    EXPECT_EQ(raw->isVisible() ? raw->fullText() : QString(), c.raw);
  }
  QTest::mouseClick(rig.find<QToolButton>(QStringLiteral("pos-rejected-dismiss")), Qt::LeftButton);
  rig.settle();
  EXPECT_FALSE(banner->isVisible());
  // Dismissing has to clear the stored rejection as well as hide the widget; a value left behind
  // could bring the banner up again.
  EXPECT_FALSE(rig.container->read(lastRejectionProvider).has_value());
}

// The banner speaks for its refused row: it goes once that row is sent again (put right) or discarded,
// and stays while the row is still refused.
TEST(PosChromeRejected, TheBannerGoesWhenItsRowIsPutRightOrDiscarded) {
  ChromeRig rig;
  rig.openScreen();
  QWidget *banner = rig.find(QStringLiteral("pos-rejected-banner"));
  ASSERT_NE(banner, nullptr);
  const QString refused = QStringLiteral("rejected:invalid_pin");
  // The cases change the row with plain SQL, which by itself gives the screen no signal. Raising
  // this counter is what makes the banner look at its row again.
  const auto bump = [&] { rig.container->update(syncHealthBumpProvider, [](qint64 value) { return value + 1; }); };
  struct Case {
    const char *what;
    const char *change;  // SQL on the row, ?1 its local id; empty: nothing changes
    // The first case changes nothing and must keep the banner. Without it, a banner that went at
    // every bump would pass the other three.
    bool stays;
  } cases[] = {
      {"still refused", "", true},
      {"sent again with the right PIN", "UPDATE outbox SET status = 'pending', last_error = NULL WHERE local_id = ?", false},
      {"sent and accepted", "UPDATE outbox SET status = 'sent', last_error = NULL WHERE local_id = ?", false},
      {"discarded", "DELETE FROM outbox WHERE local_id = ?", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const QString localId = rig.queueRow(QStringLiteral("sale.refund"), 2, 1, refused);
    // The row is marked failed before the rejection is published with its local id, so the banner
    // finds a refused row when it first appears.
    rig.db().execute(QStringLiteral("UPDATE outbox SET status = 'failed' WHERE local_id = ?"), localId);
    rig.reject(RejectedRecord{QStringLiteral("sale.refund"), refused, std::nullopt, localId});
    ASSERT_TRUE(rig.settleUntil([&] { return banner->isVisible(); }));
    // An empty string starts with the terminating zero, so the "still refused" case runs no SQL
    // and goes straight to the bump.
    if (*c.change) rig.db().execute(QString::fromLatin1(c.change), localId);
    bump();
    rig.settle();
    EXPECT_EQ(banner->isVisible(), c.stays);
    EXPECT_EQ(rig.container->read(lastRejectionProvider).has_value(), c.stays);
    // The rig is shared by the cases. Both the row and the stored rejection are cleared, since
    // after the first case the banner is still up and the next wait for it would succeed on the
    // old one.
    rig.db().execute(QStringLiteral("DELETE FROM outbox"));
    dismissLastRejection(*rig.container);
  }
}

TEST(PosChromeRejected, OpenShiftDismissesTheBannerOnlyOnceAShiftIsOpen) {
  ChromeRig rig;
  auto &http = rig.server.http();
  const Json shift{{"id", "shf_1"}, {"branch_id", "br-1"}, {"opened_at", 1735689600}, {"status", "open"}};
  http.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"),
             test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", shift}}));
  // This route goes on answering that no shift is open, even after one has been opened. The
  // banner's going at the end therefore cannot come from this answer.
  http.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"),
             test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"shift", nullptr}}}}));
  rig.signInAs(QStringLiteral("cashier"));
  rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("Branch 1"));
  rig.openScreen();
  // The rejection carries no local id, so the banner has no outbox row to follow and it is the
  // shift action that must clear it.
  rig.reject(RejectedRecord{QStringLiteral("sales"), QStringLiteral("rejected:no_open_shift"), std::nullopt});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("pos-rejected-open-shift"); }));

  rig.clickWidget(rig.find(QStringLiteral("pos-rejected-open-shift")));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("pos-open-shift-prompt"); }));
  rig.clickWidget(rig.find(QStringLiteral("pos-open-shift-cancel")));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shown("pos-open-shift-prompt"); }));
  // No shift is opened after the prompt went.
  EXPECT_FALSE(rig.settleUntil([&] {
    // Either sign of a shift having been opened would end this wait early. It is expected to run
    // out.
    return !rig.shown("pos-rejected-banner") || http.requestCount(QStringLiteral("POST"), QStringLiteral("/api/shifts/open")) > 0;
  }, 200)) << "the cancelled prompt opened a shift";
  EXPECT_TRUE(rig.shown("pos-rejected-banner")) << "a cancelled prompt keeps the banner";
  EXPECT_EQ(http.requestCount(QStringLiteral("POST"), QStringLiteral("/api/shifts/open")), 0);

  rig.clickWidget(rig.find(QStringLiteral("pos-rejected-open-shift")));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("pos-open-shift-prompt"); }));
  // A prompt that was cancelled may still sit in the widget tree under the same object names, so
  // the submit button is picked by being visible and not by being the first found.
  for (QPushButton *submit : rig.window()->findChildren<QPushButton *>(QStringLiteral("pos-open-shift-submit"))) {
    if (submit->isVisible()) rig.clickWidget(submit);
  }
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shown("pos-rejected-banner"); }));
  // One request in the whole test: the cancelled prompt sent none and the submitted one did not
  // send twice.
  EXPECT_EQ(http.requestCount(QStringLiteral("POST"), QStringLiteral("/api/shifts/open")), 1);
  EXPECT_FALSE(rig.container->read(lastRejectionProvider).has_value());
}

TEST(PosChromeAppBar, TitleKeepsTheBranchChipAndAddsBadgeAndNameByWidth) {
  // The widths stand in pairs on either side of a step: the badge comes at 88 pixels and the name
  // at 284. The branch chip has to be there in every case, so it has no column.
  struct Case {
    int width;
    bool badge;
    bool brand;
  } cases[] = {{87, false, false}, {88, true, false}, {283, true, false}, {284, true, true}};
  ChromeRig rig;
  rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("Dhanmondi Branch"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    QWidget host;
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    auto *title = new PosAppBarTitle(*rig.container, &host);
    // The host has no layout, so the title gets its width by hand. Fixing it also keeps the
    // title's own size hint from changing the width under test.
    title->setFixedWidth(c.width);
    title->resize(c.width, 40);
    host.resize(c.width, 40);
    host.show();
    // The result of the wait is not used. The three checks after it repeat the conditions one by
    // one, so a failure tells which part was wrong.
    rig.settleUntil([&] {
      return title->findChild<QWidget *>(QStringLiteral("pos-app-bar-badge"))->isVisible() == c.badge &&
             title->findChild<QWidget *>(QStringLiteral("pos-app-bar-brand"))->isVisible() == c.brand &&
             title->findChild<QWidget *>(QStringLiteral("pos-branch-name-chip"))->isVisible();
    });
    EXPECT_EQ(title->findChild<QWidget *>(QStringLiteral("pos-app-bar-badge"))->isVisible(), c.badge);
    EXPECT_EQ(title->findChild<QWidget *>(QStringLiteral("pos-app-bar-brand"))->isVisible(), c.brand);
    EXPECT_TRUE(title->findChild<QWidget *>(QStringLiteral("pos-branch-name-chip"))->isVisible());
  }
}

// The counter's header names the shop, as the sidebar's card does; the program's own name only for a shop
// that has none.
TEST(PosChromeAppBar, TheHeaderNamesTheShop) {
  ChromeRig rig;
  QWidget host;
  applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  auto *title = new PosAppBarTitle(*rig.container, &host);
  // The full text is read and not the drawn one, because the label may shorten what it draws to
  // fit its width.
  const auto shown = [title] { return title->findChild<PosElidedLabel *>(QStringLiteral("pos-app-bar-brand"))->fullText(); };
  // The name is set with spaces around it and has to come out trimmed.
  rig.container->set(pos_sell_test::rigWorkspaceProvider,
                     std::optional<Workspace>(Workspace{QStringLiteral("shanti"), QString(), QStringLiteral("  Shanti Pharmacy ")}));
  rig.settle();
  EXPECT_EQ(shown(), QStringLiteral("Shanti Pharmacy"));
  // This workspace has a slug and no name. The header must then fall back to the program's name
  // and not show the slug.
  rig.container->set(pos_sell_test::rigWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("nameless")}));
  rig.settle();
  EXPECT_EQ(shown(), rig.container->read(brandNameProvider));
}

TEST(PosChromeAppBar, PharmacistChipOnlyOnThePharmacyVertical) {
  for (const BusinessVertical vertical :
       {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget, BusinessVertical::motors}) {
    // The vertical is given to the rig when it is built, so each one needs a rig of its own. The
    // chip exists in all four and its visibility is what differs.
    ChromeRig rig(vertical);
    rig.openScreen();
    QWidget *chip = rig.find(QStringLiteral("pos-pharmacist-chip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->isVisible(), vertical == BusinessVertical::virarozi) << int(vertical);
  }
}

TEST(PosChromeAppBar, OnlyOwnersAndAdminsOfTwoOrMoreBranchesSwitch) {
  // Role and branch count must both allow it: a supervisor with three branches cannot switch, nor
  // can an owner with one. Two branches are enough for an owner or an admin.
  struct Case {
    const char *role;
    int branches;
    bool switchable;
  } cases[] = {{"cashier", 2, false}, {"supervisor", 3, false}, {"owner", 1, false}, {"owner", 2, true}, {"admin", 2, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.role) + " " + std::to_string(c.branches));
    ChromeRig rig;
    rig.serveBranches(c.branches);
    rig.signInAs(QString::fromLatin1(c.role));
    rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("Branch 1"));
    rig.openScreen();
    // The branch list comes from the server after the screen opens, so the mark appears late where
    // it is due.
    if (c.switchable) rig.settleUntil([&] { return rig.find(QStringLiteral("pos-branch-switch-mark"))->isVisible(); });
    // Else the mark never comes, whatever the list brings.
    if (!c.switchable) {
      EXPECT_FALSE(rig.settleUntil([&] { return rig.find(QStringLiteral("pos-branch-switch-mark"))->isVisible(); }, 200)) << "the mark came";
    }
    EXPECT_EQ(rig.find(QStringLiteral("pos-branch-switch-mark"))->isVisible(), c.switchable);
    // The same click is made in every case: it opens the switcher where the mark stands and must
    // do nothing where it does not.
    rig.clickWidget(rig.find(QStringLiteral("pos-branch-name-chip")));
    EXPECT_EQ(rig.shown("pos-branch-switcher"), c.switchable);
    if (!c.switchable) continue;
    EXPECT_NE(rig.find(QStringLiteral("pos-branch-option-br-2")), nullptr);
    rig.clickWidget(rig.find(QStringLiteral("pos-branch-option-br-1")));
    EXPECT_TRUE(rig.shown("pos-branch-switcher")) << "the current branch has no action";
    EXPECT_EQ(rig.container->read(branchContextProvider)->branchId, QStringLiteral("br-1"));
  }
}

TEST(PosChromeAppBar, AFailedBranchListLeavesTheChipUnswitchable) {
  ChromeRig rig;
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/branches"), test::LoopbackHttpResponse::json(500, "{}"));
  rig.signInAs(QStringLiteral("owner"));
  rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("Branch 1"));
  rig.openScreen();
  // The request must have gone out first. Without this wait the checks for an absent mark would
  // pass simply because nothing had been asked yet.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.http().requestCount(QStringLiteral("GET"), QStringLiteral("/api/branches")) >= 1; }));
  // The refusal that follows leaves the chip as it was.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.find(QStringLiteral("pos-branch-switch-mark"))->isVisible(); }, 200)) << "the mark came";
  EXPECT_FALSE(rig.find(QStringLiteral("pos-branch-switch-mark"))->isVisible());
  rig.clickWidget(rig.find(QStringLiteral("pos-branch-name-chip")));
  EXPECT_FALSE(rig.shown("pos-branch-switcher"));
}

TEST(PosChromeAppBar, SwitchKeepsTheShopIdentityAndPullsTheCatalogOnce) {
  ChromeRig rig;
  rig.serveBranches(2);
  rig.signInAs(QStringLiteral("owner"));
  BranchContext current;
  // Every field gets a value that can be told from an unset one, so the checks after the switch
  // can show which were kept and which were dropped.
  current.branchId = QStringLiteral("br-1");
  current.branchName = QStringLiteral("Branch 1");
  current.businessName = QStringLiteral("Shanti Pharmacy");
  current.bin = QStringLiteral("000123456-0101");
  current.tin = QStringLiteral("123456789012");
  current.address = QStringLiteral("House 5, Road 2, Dhanmondi");
  current.headerTitle = QStringLiteral("SHANTI PHARMACY");
  current.footerText = QStringLiteral("Thank you for shopping");
  current.licenseGrade = LicenseGrade::a;
  rig.container->set(branchContextProvider, current);
  rig.openScreen();
  // The pulls made when the screen opens have to be over before the count is taken, or one of them
  // would be mistaken for the pull the switch forces.
  rig.settle(200);
  const qsizetype pullsBefore = rig.firstPageRequests();
  rig.clickWidget(rig.find(QStringLiteral("pos-branch-name-chip")));
  rig.clickWidget(rig.find(QStringLiteral("pos-branch-option-br-2")));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.firstPageRequests() > pullsBefore; }));
  // Reaching the first new pull says nothing about a second one close behind it, so the test waits
  // on for one more and expects the wait to run out.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.firstPageRequests() > pullsBefore + 1; }, 300)) << "a second forced pull";
  EXPECT_EQ(rig.firstPageRequests(), pullsBefore + 1) << "one forced pull";
  const BranchContext after = *rig.container->read(branchContextProvider);
  EXPECT_EQ(after.branchId, QStringLiteral("br-2"));
  EXPECT_EQ(after.branchName, QStringLiteral("Branch 2"));
  EXPECT_EQ(after.businessName, current.businessName);
  EXPECT_EQ(after.bin, current.bin);
  EXPECT_EQ(after.tin, current.tin);
  EXPECT_EQ(after.headerTitle, current.headerTitle);
  // The footer and the licence grade go with the branch and not with the shop: the old footer is
  // cleared and the grade moves from a to c.
  EXPECT_EQ(after.footerText, std::nullopt);
  EXPECT_EQ(after.address, current.address) << "branch 2 has no address of its own";
  EXPECT_EQ(after.licenseGrade, LicenseGrade::c);
  EXPECT_FALSE(rig.shown("pos-branch-switcher"));
}

TEST(PosChromeAppBar, SwitchIsRefusedWhileTheTillHoldsASale) {
  // A cart line or a payment blocks the switch on its own. The second case takes a payment with no
  // goods in the cart, so a check of the cart alone would let it through.
  for (const bool withLine : {true, false}) {
    SCOPED_TRACE(withLine ? "a cart line" : "a payment");
    ChromeRig rig;
    rig.serveBranches(2);
    rig.signInAs(QStringLiteral("owner"));
    rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("Branch 1"));
    rig.openScreen();
    rig.settle(200);
    if (withLine) {
      rig.addCartLine(QStringLiteral("p-0"), 1);
    } else {
      rig.container->notifier(posPaymentsProvider).add(Payment{PaymentKind::cash, Money(5000), std::nullopt, std::nullopt});
    }
    rig.clickWidget(rig.find(QStringLiteral("pos-branch-name-chip")));
    // The refusal comes at the chip, before the list of branches is shown, and the notice tells
    // the cashier what to do.
    EXPECT_FALSE(rig.shown("pos-branch-switcher"));
    EXPECT_EQ(rig.noticeKey(), QStringLiteral("pos-branch-switch-refused"));
    EXPECT_EQ(rig.snackText(), QStringLiteral("Finish, hold or abandon the sale in the till before switching branch."));
    Branch other;
    other.id = QStringLiteral("br-2");
    other.name = QStringLiteral("Branch 2");
    // Called directly, past the chip, the switch must still refuse. The rule is kept in the
    // function that does the switch as well as at the click that leads to it.
    EXPECT_FALSE(switchPosBranch(rig.screen, *rig.container, other));
    EXPECT_EQ(rig.container->read(branchContextProvider)->branchId, QStringLiteral("br-1"));
  }
}

TEST(PosChromeHeld, ChipCountsHeldCartsAndTilesNameThem) {
  struct Case {
    bool bengali;
    int lines;
    // A label is trimmed before use, and one of blanks alone counts as none, so the tile falls
    // back to the number of lines.
    std::optional<QString> label;
    const char *title;
    const char *time;
  } cases[] = {
      {false, 1, std::nullopt, "1 item", "09:05"},
      {false, 3, std::nullopt, "3 items", "09:05"},
      {true, 3, std::nullopt, "৩ টি আইটেম", "০৯:০৫"},
      {false, 2, QStringLiteral("   "), "2 items", "09:05"},
      {false, 2, QStringLiteral("  Mr. Karim  "), "Mr. Karim", "09:05"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    ChromeRig rig;
    rig.clock.setNow(QDateTime(QDate(2026, 3, 11), QTime(3, 5, 30), Qt::UTC));  // 09:05 in Dhaka
    rig.openScreen({1200, 760}, c.bengali);
    EXPECT_FALSE(rig.find(QStringLiteral("pos-held-carts-bar"))->isVisible());
    for (int i = 0; i < c.lines; ++i) rig.addCartLine(QStringLiteral("p-%1").arg(i), 1);
    // The id returned here is part of the tile's object names, which is how the test finds the
    // tile of this very cart.
    const qint64 id = rig.holdTill(c.label);
    auto *chip = rig.find<QToolButton>(QStringLiteral("pos-held-carts-chip"));
    ASSERT_TRUE(rig.settleUntil([&] { return chip->isVisible(); }));
    EXPECT_EQ(chip->text(), c.bengali ? QStringLiteral("রাখা কার্ট (১)") : QStringLiteral("Held carts (1)"));
    rig.clickWidget(chip);
    const QString tile = QStringLiteral("pos-held-cart-%1").arg(id);
    ASSERT_NE(rig.find(tile), nullptr);
    EXPECT_EQ(rig.labelText(tile + QStringLiteral("-title")), QString::fromUtf8(c.title));
    const QString meta = rig.labelText(tile + QStringLiteral("-meta"));
    EXPECT_TRUE(meta.endsWith(QStringLiteral(" · ") + QString::fromUtf8(c.time))) << meta.toStdString();
    // Each line is one unit at 1200 minor units, so three lines must begin with the amount for
    // 3600. Start and end are checked apart, which leaves the middle of the meta line free.
    EXPECT_TRUE(meta.startsWith(posMoney(qint64(c.lines) * 1200, c.bengali))) << meta.toStdString();
  }
}

TEST(PosChromeHeld, RestoreSwapsWithTheTillAndRemovingTheLastEmptiesTheSheet) {
  ChromeRig rig;
  rig.openScreen();
  rig.addCartLine(QStringLiteral("p-0"), 1);
  const qint64 parked = rig.holdTill();
  // The till now holds two lines against the one that is parked. The line counts alone then tell
  // which cart is where after the swap.
  rig.addCartLine(QStringLiteral("p-1"), 1);
  rig.addCartLine(QStringLiteral("p-2"), 1);
  rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
  rig.clickWidget(rig.find(QStringLiteral("pos-held-restore-%1").arg(parked)));
  EXPECT_FALSE(rig.shown("pos-held-carts-sheet")) << "restore closes the sheet";
  ASSERT_EQ(rig.cart().lines.size(), 1);
  EXPECT_EQ(rig.cart().lines.at(0).product.id, QStringLiteral("p-0"));
  // Restoring puts the till's sale in the place of the one taken out: one held cart before and one
  // after, now with two lines.
  const QList<HeldCartSummary> held = rig.container->read(heldCartsProvider);
  ASSERT_EQ(held.size(), 1) << "the same number of held carts";
  EXPECT_EQ(held.at(0).lineCount, 2) << "the former till sale is on top";

  rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
  // The id is read from the list, because the cart held now is the former till sale and not the
  // one first parked.
  rig.clickWidget(rig.find(QStringLiteral("pos-held-remove-%1").arg(held.at(0).heldId)));
  EXPECT_TRUE(rig.shown("pos-held-carts-sheet")) << "remove keeps the sheet open";
  EXPECT_EQ(rig.labelText("pos-held-carts-none"), QStringLiteral("No held carts"));
  EXPECT_FALSE(rig.find(QStringLiteral("pos-held-carts-bar"))->isVisible());
  EXPECT_EQ(rig.cart().lines.size(), 1) << "the till is untouched";
}

TEST(PosChromeStale, BannerShowsWhatTheBatchesNoLongerHold) {
  struct Case {
    bool bengali;
    // The cart asks for 10. A stock of 4 falls short and brings the line; a stock of exactly 10 is
    // enough and must bring no banner.
    qint64 stockAfter;
    const char *line;  // "" no banner
  } cases[] = {
      {false, 4, "Product 0 — need 10, have 4"},
      {true, 4, "Product 0 — লাগবে ১০, আছে ৪"},
      {false, 10, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ChromeRig rig;
    rig.openScreen({1200, 760}, c.bengali);
    rig.addCartLine(QStringLiteral("p-0"), 10);
    const qint64 parked = rig.holdTill();
    // The stock changes while the cart is parked, which makes the restore the moment at which the
    // shortage is found.
    rig.setBatchStock(QStringLiteral("b-0"), c.stockAfter);
    rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
    rig.clickWidget(rig.find(QStringLiteral("pos-held-restore-%1").arg(parked)));
    QWidget *banner = rig.find(QStringLiteral("pos-stale-stock-banner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->isVisible(), *c.line != '\0');
    if (!*c.line) continue;
    EXPECT_EQ(rig.labelText("pos-stale-stock-item-b-0-text"), QString::fromUtf8(c.line));
    // The cart is compared as a whole, so lowering the quantity to the 4 in stock would be caught.
    // The cashier is told and the line stays at 10.
    const Cart before = rig.cart();
    rig.clickWidget(rig.find(QStringLiteral("pos-stale-stock-dismiss")));
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(rig.cart(), before) << "the banner never changes the cart";
  }
}

TEST(PosChromeStale, GoodsThatCouldNotComeBackAreListed) {
  ChromeRig rig;
  rig.openScreen();
  rig.addCartLine(QStringLiteral("p-0"), 2);
  rig.addCartLine(QStringLiteral("p-1"), 1);
  const qint64 parked = rig.holdTill();
  // Deleting the batch differs from lowering its stock: the line has nothing to stand on and is
  // dropped, while a line that is merely short comes back in full.
  rig.db().execute(QStringLiteral("DELETE FROM batches WHERE id = ?"), QStringLiteral("b-1"));
  rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
  rig.clickWidget(rig.find(QStringLiteral("pos-held-restore-%1").arg(parked)));
  ASSERT_EQ(rig.cart().lines.size(), 1);
  EXPECT_TRUE(rig.find(QStringLiteral("pos-stale-stock-banner"))->isVisible());
  EXPECT_EQ(rig.labelText("pos-stale-stock-title"), QStringLiteral("Held cart — stock has changed"));
  EXPECT_EQ(rig.labelText("pos-stale-stock-dropped-0-text"),
            QStringLiteral("Product 1 ×1 — not brought back: batch B-b-1 is no longer in stock"));
  rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
  // The two texts are compared with each other, so the sheet and the banner cannot drift into
  // different wordings for the same dropped line.
  EXPECT_EQ(rig.labelText("pos-held-shortfall-dropped-0-text"), rig.labelText("pos-stale-stock-dropped-0-text"))
      << "the held-carts sheet lists them too";
}

// Holding or voiding the till ends the restored cart the banner speaks of: the stock it lacks and the goods
// that could not come back go with it.
TEST(PosChromeStale, HoldingOrVoidingTheTillTakesTheWholeBannerAway) {
  const struct {
    const char *name;
    // The way the till is ended is the one thing that differs between the cases; the restored cart
    // and its banner are built alike for both.
    std::function<void(ChromeRig &)> end;
  } cases[] = {
      {"F4 holds", [](ChromeRig &rig) { QTest::keyClick(rig.search(), Qt::Key_F4); }},
      {"F8 voids",
       [](ChromeRig &rig) {
         // Voiding asks first, so the cart is cleared after the confirmation and not by the key
         // alone.
         QTest::keyClick(rig.search(), Qt::Key_F8);
         ASSERT_TRUE(rig.settleUntil([&] { return rig.shown("pos-void-confirm-ok"); }));
         rig.clickWidget(rig.visible(QStringLiteral("pos-void-confirm-ok")));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ChromeRig rig;
    rig.openScreen();
    rig.addCartLine(QStringLiteral("p-0"), 10);
    rig.addCartLine(QStringLiteral("p-1"), 1);
    const qint64 parked = rig.holdTill();
    // Both kinds of loss are set up together: p-0 is short, with 4 of 10, and p-1 is dropped with
    // its batch. Clearing one part of the banner and leaving the other would keep it visible and
    // fail.
    rig.setBatchStock(QStringLiteral("b-0"), 4);
    rig.db().execute(QStringLiteral("DELETE FROM batches WHERE id = ?"), QStringLiteral("b-1"));
    rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
    rig.clickWidget(rig.find(QStringLiteral("pos-held-restore-%1").arg(parked)));
    QWidget *banner = rig.find(QStringLiteral("pos-stale-stock-banner"));
    ASSERT_TRUE(banner && banner->isVisible());
    ASSERT_FALSE(rig.labelText("pos-stale-stock-dropped-0-text").isEmpty());
    // The clicks on the sheet may have moved the focus, so it is put back in the search field
    // before the key is sent there.
    rig.search()->setFocus();
    c.end(rig);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.cart().lines.isEmpty(); }));
    EXPECT_TRUE(rig.settleUntil([&] { return !banner->isVisible(); })) << "the banner still speaks of the cart that is gone";
  }
}

TEST(PosChromeStale, ARestoredCartKeepsItsScaleLabelsPriceAndSaysItsDiscountWasNotKept) {
  ChromeRig rig(BusinessVertical::supermarket);
  Json rice = productItem(QStringLiteral("p-rice"), QStringLiteral("Miniket rice"), 0);
  // Sold by weight at 12000 minor units a kilogram, so a line's price normally follows from its
  // weight. This is what lets the test tell a kept label price from a recomputed one.
  rice["sold_by"] = "weight";
  rice["weight_uom"] = "kg";
  rice["price_per_uom_minor"] = 12000;
  rig.addProduct(rice);
  // 50 kg on the shelf: a weighed product's stock is kept in grams.
  rig.addBatches({batchItem(QStringLiteral("b-rice"), QStringLiteral("p-rice"), 50000)});
  rig.openScreen();
  rig.addCartLine(QStringLiteral("p-0"), 10);
  // A label of Tk 12.34 reads as 0.103 kg, which is Tk 12.36 at the rate: the label's price is the price.
  const Product product = *rig.container->read(productRepositoryProvider)->findById(QStringLiteral("p-rice"));
  const Batch batch = *rig.container->read(counterLookupsProvider)->pickDefaultBatch(product.id);
  // At the rate, 103 grams come to 12000 × 103 / 1000 = 1236. The label's 1234 is handed over
  // beside the weight, so a restore that works the price out again would be off by 2.
  rig.container->notifier(posCartProvider).addWeightLine(product, batch, 103, 1234);
  CartDiscount discount;
  discount.kind = CartDiscountKind::fixed;
  // Counted in minor units: 2000 is the "Tk 20" that the banner names at the end.
  discount.value = 2000;
  discount.appliedBy = QStringLiteral("u1");
  // Approved by a manager, as a discount past the cashier's cap is.
  discount.overrideLogged = true;
  discount.managerPinHash = QStringLiteral("pin-hash");
  discount.managerUserId = QStringLiteral("m1");
  rig.container->notifier(cartDiscountProvider).setDiscount(discount);
  rig.settleUntil([&] { return rig.cart().discountAmount().minor() == 2000; });
  // The discount has to be in force before the cart is held. If it were not, the zero found after
  // the restore would prove nothing.
  ASSERT_EQ(rig.cart().discountAmount().minor(), 2000);
  ASSERT_EQ(rig.cart().lines.at(1).lineTotal().minor(), 1234);

  const qint64 parked = rig.holdTill();
  // Ten units at 1200 make 12000, and the label adds 1234, giving 13234. The discount of 2000 is
  // not taken off, which agrees with its not being kept.
  EXPECT_EQ(rig.container->read(heldCartsProvider).at(0).totalMinor, 12000 + 1234) << "the held list counts the label's price";
  rig.clickWidget(rig.find(QStringLiteral("pos-held-carts-chip")));
  rig.clickWidget(rig.find(QStringLiteral("pos-held-restore-%1").arg(parked)));
  ASSERT_EQ(rig.cart().lines.size(), 2);
  EXPECT_EQ(rig.cart().lines.at(1).lineTotal().minor(), 1234);
  // The weight comes back along with the price, so the two still belong together on the restored
  // line.
  EXPECT_EQ(rig.cart().lines.at(1).qtyMilli, std::optional<qint64>(103));
  EXPECT_EQ(rig.cart().discountAmount().minor(), 0) << "a cart discount is given again, not carried over";
  EXPECT_TRUE(rig.find(QStringLiteral("pos-stale-stock-banner"))->isVisible());
  // No goods are short or dropped here. The lost discount alone is enough to bring up the banner,
  // with a title of its own.
  EXPECT_EQ(rig.labelText("pos-stale-stock-title"), QStringLiteral("Held cart — its discount was not kept"));
  EXPECT_EQ(rig.labelText("pos-stale-stock-dropped-discount-text"),
            QStringLiteral("The cart discount of Tk 20 was not kept when the cart was held. Give it again if it still applies."));
}

TEST(PosChromeStale, DraftLinesThatCouldNotComeBackAreListed) {
  // Declared before both rigs, so the folder outlives them and the second opens the same database
  // file that the first one wrote.
  QTemporaryDir keep;
  const QString file = keep.path() + QStringLiteral("/pos.sqlite3");
  {
    // The inner scope ends the first rig before the second one starts, as closing and reopening
    // the program would.
    ChromeRig rig(BusinessVertical::virarozi, file);
    rig.openScreen();
    rig.addCartLine(QStringLiteral("p-0"), 1);
    rig.addCartLine(QStringLiteral("p-1"), 3);
    // The draft is written through the repository under the rig's slug, so the test need not wait
    // for the screen to save it.
    DraftsRepository(rig.database(), QString::fromLatin1(PosSellRig::kSlug), rig.clock).save(rig.cart());
  }
  ChromeRig rig(BusinessVertical::virarozi, file);
  // The place of this line matters. Building the rig seeds the batches anew, so a deletion made
  // earlier would be undone; opening the screen brings the draft back, so a later one would come
  // after the recovery.
  rig.db().execute(QStringLiteral("DELETE FROM batches WHERE id = ?"), QStringLiteral("b-1"));
  rig.openScreen();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.cart().lines.size() == 1; })) << rig.cart().lines.size() << " "
      << rig.container->read(posRestoreShortfallProvider).droppedLines.size();
  EXPECT_TRUE(rig.find(QStringLiteral("pos-stale-stock-banner"))->isVisible());
  // The same banner serves held carts and recovered drafts, and the title tells the cashier which
  // of the two has come back.
  EXPECT_EQ(rig.labelText("pos-stale-stock-title"), QStringLiteral("Recovered sale — some goods could not come back"));
  EXPECT_EQ(rig.labelText("pos-stale-stock-dropped-0-text"),
            QStringLiteral("Product 1 ×3 — not brought back: batch B-b-1 is no longer in stock"));
}

// Three rigs run one after another on one file: the first leaves a draft, the second finds that
// none of it can return and says so, and the third must stay silent.
TEST(PosChromeStale, ADraftWhoseGoodsAllFailedToComeBackIsShownOnce) {
  QTemporaryDir keep;
  const QString file = keep.path() + QStringLiteral("/pos.sqlite3");
  {
    ChromeRig rig(BusinessVertical::virarozi, file);
    rig.openScreen();
    rig.addCartLine(QStringLiteral("p-1"), 3);
    DraftsRepository(rig.database(), QString::fromLatin1(PosSellRig::kSlug), rig.clock).save(rig.cart());
  }
  {
    ChromeRig rig(BusinessVertical::virarozi, file);
    rig.db().execute(QStringLiteral("DELETE FROM batches WHERE id = ?"), QStringLiteral("b-1"));
    rig.openScreen();
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.container->read(posRestoreShortfallProvider).droppedLines.isEmpty(); }));
    EXPECT_TRUE(rig.find(QStringLiteral("pos-stale-stock-banner"))->isVisible());
    // The whole draft was one line, so the cart stays empty and the banner is the sole trace of
    // the lost sale. It must not depend on the cart having lines.
    EXPECT_TRUE(rig.cart().lines.isEmpty());
  }
  ChromeRig rig(BusinessVertical::virarozi, file);
  // With the batch back in place an unspent draft would simply be restored. Deleting it again
  // gives the third start the same conditions as the second, so silence here means that the draft
  // itself is gone.
  rig.db().execute(QStringLiteral("DELETE FROM batches WHERE id = ?"), QStringLiteral("b-1"));  // the rig seeds it anew
  rig.openScreen();
  // This wait is meant to run out. It ends early if either a shortfall or a restored line turns
  // up, since both would mean that the old draft was read again.
  EXPECT_FALSE(rig.settleUntil([&] {
    return !rig.container->read(posRestoreShortfallProvider).droppedLines.isEmpty() || !rig.cart().lines.isEmpty();
  }, 100)) << "the shortfall was told again";
  EXPECT_TRUE(rig.container->read(posRestoreShortfallProvider).droppedLines.isEmpty()) << "told once already";
  EXPECT_TRUE(rig.cart().lines.isEmpty());
  // With nothing to tell, the banner may be absent or merely hidden, and both are accepted.
  EXPECT_FALSE(rig.find(QStringLiteral("pos-stale-stock-banner")) && rig.find(QStringLiteral("pos-stale-stock-banner"))->isVisible());
}

}  // namespace tavro::pos_chrome_test
