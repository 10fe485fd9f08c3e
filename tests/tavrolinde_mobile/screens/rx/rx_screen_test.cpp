// The counter's prescription log driven by its keys on a real database file: the two sections, the card
// options, the delete question, the edit dialog, the outbox counter, the attach dialog's reload, and a write
// that fails.
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/rx.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::rx_test {
namespace rx_screen_test {

// Writes the row straight into the table, so nothing is queued in the outbox and the app isn't
// told of it. A log that is already open shows the row only after it reads its list again. A
// larger minutesAgo means an older prescription: 10 puts it 600 seconds before the rig's clock.
void seed(RxRig &rig, const char *localId, const char *status, int minutesAgo, const char *doctor = "Dr. Farhana Rahman") {
  // Taken from the rig's clock and not the system's, so ages stay right when the rig's time
  // differs from real time.
  const QString created = rig.clock.nowUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODateWithMs);
  rig.db().execute(QStringLiteral("INSERT INTO prescriptions (workspace_id, local_id, image_path, doctor_name, doctor_reg_no,"
                                  " created_at, status) VALUES ('shop', ?, ?, ?, 'A-12345', ?, ?)"),
                   QString::fromLatin1(localId), QStringLiteral("/scans/") + QString::fromLatin1(localId) + QStringLiteral(".jpg"),
                   QString::fromUtf8(doctor), created, QString::fromLatin1(status));
}

// The row must exist, since the result is dereferenced unchecked. That holds after a delete too,
// because deleting only changes the status.
QString statusOf(RxRig &rig, const char *localId) {
  return rig.db().queryOne(QStringLiteral("SELECT status FROM prescriptions WHERE local_id = ?"), QString::fromLatin1(localId))->at(0).asText();
}

// Counts rows and not records: two queued changes to one prescription are 2 here and can be 1 in
// pendingRecords.
qint64 pendingRows(RxRig &rig) {
  return rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'"))->at(0).asInt();
}
// The records those rows make (a prescription's edit and its dispense are one), as the sync row counts them.
qint64 pendingRecords(RxRig &rig) {
  // Rows that share a record_key count once, and a row without a key counts under its own
  // local_id. Two rows keyed alike plus one without a key make 2.
  return rig.db()
      .queryOne(QStringLiteral("SELECT COUNT(DISTINCT COALESCE(record_key, local_id)) FROM outbox WHERE status = 'pending'"))
      ->at(0)
      .asInt();
}

QStringList kindsQueued(RxRig &rig) {
  QStringList kinds;
  // Read in the order of queueing and whatever their status, so an empty list means that nothing
  // was ever written, not merely that nothing is waiting.
  for (const SqlRow &row : rig.db().query(QStringLiteral("SELECT kind FROM outbox ORDER BY id"))) kinds << row.at(0).asText();
  return kinds;
}

bool shownCard(RxRig &rig, const char *localId) {
  // A card dropped with deleteLater stays in the widget tree until its deletion event runs.
  // Running those events first keeps a card that is already on its way out from counting as shown.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return rig.visible(QStringLiteral("rx-card-") + QString::fromLatin1(localId)) != nullptr;
}

TEST(RxScreenTest, TheSectionsCountTheirCardsAndDispensedComesFirstWhenAlone) {
  RxRig rig;
  seed(rig, "rx-a", "attached", 10);
  seed(rig, "rx-b", "attached", 20);
  seed(rig, "rx-d", "dispensed", 5);
  // The deleted row is the newest of the four, so it would stand out in the list if it weren't
  // filtered.
  seed(rig, "rx-x", "deleted", 1);
  rig.openLog();
  ASSERT_TRUE(rig.settleUntil([&] { return shownCard(rig, "rx-d"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-section-awaiting")), QStringLiteral("Awaiting dispense (2)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-section-dispensed")), QStringLiteral("Dispensed (1)"));
  EXPECT_FALSE(shownCard(rig, "rx-x"));
  // The prefix goes on to "rx-" so that the cards' menu buttons, named rx-card-menu-, stay out of
  // the list.
  const QList<QWidget *> cards = rig.visibleNamed<QWidget>(QStringLiteral("rx-card-rx-"));
  QStringList order;
  for (QWidget *card : cards) order << card->objectName();
  // rx-d is the newest at 5 minutes and still comes last, so the section outranks the time. Within
  // the awaiting section, 10 minutes ago comes before 20.
  EXPECT_EQ(order, (QStringList{"rx-card-rx-a", "rx-card-rx-b", "rx-card-rx-d"})) << "awaiting newest first, then dispensed";
  QWidget *card = rig.visible(QStringLiteral("rx-card-rx-a"));
  // The cards expose their texts as Qt properties, so these checks read those and look for no
  // labels.
  EXPECT_EQ(card->property("chip").toString(), QStringLiteral("Awaiting"));
  EXPECT_EQ(card->property("reg").toString(), QStringLiteral("Reg A-12345"));
  EXPECT_EQ(card->property("footerPath").toString(), QStringLiteral("/scans/rx-a.jpg"));
  EXPECT_EQ(rig.visible(QStringLiteral("rx-card-rx-d"))->property("chip").toString(), QStringLiteral("Dispensed"));
  EXPECT_NE(rig.visible(QStringLiteral("rx-upload-fab")), nullptr);

  // With nothing awaiting, that heading has to be absent altogether, not shown with a count of 0.
  RxRig alone;
  seed(alone, "rx-d", "dispensed", 5);
  alone.openLog();
  ASSERT_TRUE(alone.settleUntil([&] { return shownCard(alone, "rx-d"); }));
  EXPECT_EQ(alone.visible(QStringLiteral("rx-section-awaiting")), nullptr);
  EXPECT_EQ(alone.textOf(QStringLiteral("rx-section-dispensed")), QStringLiteral("Dispensed (1)"));

  RxRig empty;
  empty.db();
  empty.openLog();
  ASSERT_TRUE(empty.settleUntil([&] { return empty.emptyState(QStringLiteral("rx-empty")) != nullptr; }));
  EXPECT_EQ(empty.emptyState(QStringLiteral("rx-empty"))->setup().title, QStringLiteral("No prescriptions yet"));
}

// The language switched while the log is open: its title, buttons, sections and cards turn Bengali at once.
TEST(RxScreenTest, ALiveLanguageSwitchTurnsTheLogBengali) {
  // The locale is shared by the whole process, so it is put back even when an ASSERT leaves the
  // test early.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  RxRig rig;
  seed(rig, "rx-a", "attached", 10);
  seed(rig, "rx-d", "dispensed", 5);
  rig.openLog();
  ASSERT_TRUE(rig.settleUntil([&] { return shownCard(rig, "rx-d"); }));
  // Proves the log began in English; without that, the Bengali texts below would not show that a
  // switch happened.
  ASSERT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("Prescriptions"));

  setAppLocale(localeOf(AppLanguage::bn));
  // The result is dropped on purpose. If the wait runs out, the separate checks below name the
  // text that did not turn.
  rig.settleUntil([&] {
    return rig.textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("প্রেসক্রিপশন") &&
           rig.textOf(QStringLiteral("rx-section-awaiting")) == QStringLiteral("বিতরণের অপেক্ষায় (১)") && shownCard(rig, "rx-a") &&
           rig.visible(QStringLiteral("rx-card-rx-a"))->property("chip").toString() == QStringLiteral("অপেক্ষমাণ");
  });
  EXPECT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("প্রেসক্রিপশন"));
  EXPECT_EQ(rig.visible<QAbstractButton>(QStringLiteral("rx-queue-button"))->toolTip(), QStringLiteral("পর্যালোচনার সারি"));
  EXPECT_EQ(rig.visible<QAbstractButton>(QStringLiteral("rx-upload-fab"))->text(), QStringLiteral("প্রেসক্রিপশন আপলোড"));
  // The count is translated along with the words: 1 becomes the Bengali digit ১.
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-section-awaiting")), QStringLiteral("বিতরণের অপেক্ষায় (১)"));
  // Stops here if the card is missing, because the next line dereferences it.
  ASSERT_TRUE(shownCard(rig, "rx-a"));
  EXPECT_EQ(rig.visible(QStringLiteral("rx-card-rx-a"))->property("chip").toString(), QStringLiteral("অপেক্ষমাণ"));
}

TEST(RxScreenTest, ADispensedCardOffersEverythingButMarkDispensed) {
  RxRig rig;
  seed(rig, "rx-a", "attached", 10);
  seed(rig, "rx-d", "dispensed", 5);
  rig.openLog();
  const struct {
    const char *card;
    bool dispense;
  } cases[] = {{"rx-a", true}, {"rx-d", false}};
  // Both cards are tried on one open log, so each round has to close its menu before the next one
  // opens another.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.card);
    rig.clickWhenShown(QStringLiteral("rx-card-menu-") + QString::fromLatin1(c.card));
    // Waits for the edit entry because both cards offer it; the dispense entry would never come
    // for rx-d.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.menuAction(QStringLiteral("rx-menu-edit")) != nullptr; }));
    QStringList keys;
    for (QAction *action : rig.openMenu()->actions()) keys << action->objectName();
    const QStringList expected = c.dispense ? QStringList{"rx-menu-read-ai", "rx-menu-edit", "rx-menu-dispense", "rx-menu-delete"}
                                            : QStringList{"rx-menu-read-ai", "rx-menu-edit", "rx-menu-delete"};
    // Compares the whole list in order, so an extra or misplaced entry fails as well as a missing
    // one.
    EXPECT_EQ(keys, expected);
    rig.openMenu()->close();
    // Gives the closed menu time to go, so that the next round finds the new menu and not this
    // one.
    rig.settle(30);
  }
}

TEST(RxScreenTest, DeletingAsksAndOnlyDeleteChangesAnything) {
  RxRig rig;
  seed(rig, "rx-a", "attached", 10);
  rig.openLog();
  // Read after the log is open and before any answer is given, as the base for the count at the
  // end.
  const qint64 before = rig.container->read(outboxCounterProvider);
  // Cancel, then a dismissal by Escape.
  rig.pickMenu(QStringLiteral("rx-a"), QStringLiteral("rx-menu-delete"));
  rig.clickWhenShown(QStringLiteral("rx-delete-dialog-cancel"));
  rig.pickMenu(QStringLiteral("rx-a"), QStringLiteral("rx-menu-delete"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-delete-dialog")) != nullptr; }));
  // The key goes to the confirm button, which has no use for Escape and passes it up to the
  // dialog. That makes it a dismissal with the focus on the most dangerous button.
  QTest::keyClick(rig.visible(QStringLiteral("rx-delete-dialog-confirm")), Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-delete-dialog")) == nullptr; }));
  // The wait is meant to run out. It gives a mistaken delete time to reach the database, where a
  // check made at once could pass too early.
  EXPECT_FALSE(rig.settleUntil([&] { return statusOf(rig, "rx-a") != QStringLiteral("attached") || !kindsQueued(rig).isEmpty(); }, 60)) << "cancel and a dismissal deleted";
  EXPECT_EQ(statusOf(rig, "rx-a"), QStringLiteral("attached"));
  EXPECT_TRUE(kindsQueued(rig).isEmpty());
  EXPECT_TRUE(shownCard(rig, "rx-a"));

  rig.pickMenu(QStringLiteral("rx-a"), QStringLiteral("rx-menu-delete"));
  rig.clickWhenShown(QStringLiteral("rx-delete-dialog-confirm"));
  // The card goes only when the list is read again, so this wait also covers the write that comes
  // before it.
  ASSERT_TRUE(rig.settleUntil([&] { return !shownCard(rig, "rx-a"); })) << "the list reads again";
  // A delete keeps the row and marks it, and a single outbox entry carries it to the server.
  EXPECT_EQ(statusOf(rig, "rx-a"), QStringLiteral("deleted"));
  EXPECT_EQ(kindsQueued(rig), QStringList{"prescription_delete"});
  EXPECT_EQ(rig.container->read(outboxCounterProvider), before + 1) << "the counter is refreshed after a delete";
}

// Takes one prescription through a refused edit, a saved edit and a dispense, and compares the
// counter with the outbox after each write.
TEST(RxScreenTest, TheOutboxCounterFollowsAnEditAndADispense) {
  RxRig rig;
  seed(rig, "rx-a", "attached", 10);
  rig.openLog();
  const qint64 before = rig.container->read(outboxCounterProvider);

  rig.pickMenu(QStringLiteral("rx-a"), QStringLiteral("rx-menu-edit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-edit-dialog")) != nullptr; }));
  auto *doctor = rig.visible<QLineEdit>(QStringLiteral("rx-edit-doctor"));
  EXPECT_EQ(doctor->text(), QStringLiteral("Dr. Farhana Rahman"));
  doctor->setText(QStringLiteral("   "));
  rig.click(QStringLiteral("rx-edit-save"));
  // The dialog stays open, so the doctor pointer is still valid and is used again below.
  EXPECT_NE(rig.visible(QStringLiteral("rx-edit-dialog")), nullptr) << "a doctor's name of spaces keeps the dialog open";
  EXPECT_TRUE(kindsQueued(rig).isEmpty()) << "and writes nothing";
  // The spaces around the name and the notes are there to be trimmed; the row read back must hold
  // "Dr. Kamal Hossain" and "Twice daily" without them.
  doctor->setText(QStringLiteral("  Dr. Kamal Hossain "));
  rig.visible<QLineEdit>(QStringLiteral("rx-edit-patient"))->setText(QString::fromUtf8("রহিম উদ্দিন"));
  rig.visible<QPlainTextEdit>(QStringLiteral("rx-edit-notes"))->setPlainText(QStringLiteral("  Twice daily  "));
  rig.click(QStringLiteral("rx-edit-save"));
  // The card was visible before the edit, so its presence alone proves nothing. Its new accessible
  // name shows that the write is done and the list has been read again.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-card-rx-a")) &&
                                           rig.visible(QStringLiteral("rx-card-rx-a"))->accessibleName() == QStringLiteral("Dr. Kamal Hossain"); }));
  const SqlRow row = *rig.db().queryOne(QStringLiteral("SELECT doctor_name, patient_name, notes FROM prescriptions WHERE local_id = 'rx-a'"));
  EXPECT_EQ(row.at(0).asText(), QStringLiteral("Dr. Kamal Hossain"));
  EXPECT_EQ(row.at(1).asText(), QString::fromUtf8("রহিম উদ্দিন"));
  EXPECT_EQ(row.at(2).asText(), QStringLiteral("Twice daily"));
  EXPECT_EQ(rig.visible(QStringLiteral("rx-card-rx-a"))->property("patient").toString(), QString::fromUtf8("Patient: রহিম উদ্দিন"));
  EXPECT_EQ(pendingRows(rig), before + 1);
  // The counter is held against records and not rows, the same measure as after the dispense
  // below.
  EXPECT_EQ(rig.container->read(outboxCounterProvider), pendingRecords(rig)) << "an edit is counted as waiting";

  rig.pickMenu(QStringLiteral("rx-a"), QStringLiteral("rx-menu-dispense"));
  // No card was dispensed until now, so this heading appears only once the dispense is stored and
  // the list reloaded.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-section-dispensed")) != nullptr; }));
  EXPECT_EQ(statusOf(rig, "rx-a"), QStringLiteral("dispensed"));
  // The edit and the dispense leave two rows but make one record, so the counter is expected to
  // stay at 1. A comparison with pendingRows would ask for 2.
  EXPECT_EQ(rig.container->read(outboxCounterProvider), pendingRecords(rig)) << "a dispense refreshes it";
  // A dispense is queued under the same kind as an edit; there is no kind of its own for it.
  EXPECT_EQ(kindsQueued(rig), (QStringList{"prescription_update", "prescription_update"}));
}

TEST(RxScreenTest, ClosingTheAttachDialogWithoutAttachingStillReloads) {
  RxRig rig;
  rig.db();
  rig.openLog();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("rx-empty")) != nullptr; }));
  rig.click(QStringLiteral("rx-upload-fab"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("pos-rx-cancel")) != nullptr; }));
  // Captured meanwhile at another counter screen of this device.
  seed(rig, "rx-new", "attached", 0);
  // The list was read while the table was empty, and the new row went in behind the app's back.
  // Its card can appear only if closing the dialog reads the list again, even though nothing was
  // attached.
  rig.click(QStringLiteral("pos-rx-cancel"));
  EXPECT_TRUE(rig.settleUntil([&] { return shownCard(rig, "rx-new"); }));
}

TEST(RxScreenTest, AWriteThatFailsIsReportedAndChangesNothing) {
  RxRig rig;
  seed(rig, "rx-a", "attached", 10);
  // The trigger refuses only the outbox insert; an update of the prescription itself would still
  // succeed. The status left at attached therefore shows that both writes stand or fall together.
  // It is created after the seeding and before the log opens.
  rig.db().exec(QStringLiteral("CREATE TRIGGER outbox_refuses BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  QList<ErrorReport> reports;
  // The sink is shared by the whole process and writes into a local list, so the earlier one is
  // kept to be put back.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.append(report); });
  rig.openLog();
  // A reload would raise this number, so reading it before the dispense lets the end of the test
  // tell that none was asked for.
  const int listReads = rig.container->read(rxListBumpProvider);
  rig.pickMenu(QStringLiteral("rx-a"), QStringLiteral("rx-menu-dispense"));
  rig.settle(100);
  // Put back before the first ASSERT. A failure that returned earlier would leave a sink pointing
  // at a list that no longer exists.
  setErrorReportSink(previous);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].text.contains(QStringLiteral("disk full")));
  EXPECT_EQ(statusOf(rig, "rx-a"), QStringLiteral("attached"));
  EXPECT_EQ(rig.container->read(rxListBumpProvider), listReads) << "no reload";
  // The failure goes to the error sink alone, so the snack bar has to stay empty.
  EXPECT_EQ(rig.snackText(), QString()) << "no message";
  EXPECT_TRUE(shownCard(rig, "rx-a"));
}

}  // namespace rx_screen_test
}  // namespace tavro::rx_test
