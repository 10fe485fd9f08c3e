// The licence document form driven as a pharmacist would: when Save may be pressed, the branch it starts
// on, the scan's size limit, the days sent, the edit's one fill and its failed load, the friendly errors,
// and the reload one save causes.
#include "tests/tavrolinde_mobile/screens/compliance/license_docs_test_support.h"

#include "tavrolinde_shared/src/state/provider_subscription.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/support/await_task.h"
#include "tests/support/multipart_parts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::license_docs_test {
namespace {

// Fills in, saves and fails the licence document form against a loopback server, then checks the
// widgets, the form object and the requests that the server recorded. A new form can save once a
// branch has been settled on and both title and number are filled, so tests wait for the branch
// before typing. An edit must first have loaded its stored document. A successful save raises the
// cache bump counter, and whatever is reading licence documents then loads again. The button is
// looked up afresh on each use, and the helpers below type text and pick days through the real
// widgets.
QPushButton *saveButton(LicenseDocsRig &rig) { return rig.visible<QPushButton>(QStringLiteral("license-form-save")); }

// The short settle lets the form take in both texts, so that a caller can read the Save button's
// state straight afterwards.
void fillTitleAndNumber(LicenseDocsRig &rig, const QString &title, const QString &number) {
  rig.type(QStringLiteral("license-field-title"), title);
  rig.type(QStringLiteral("license-field-doc-number"), number);
  rig.settle(20);
}

// Goes through the calendar popup as a user does: open it, select the day, confirm. Returning
// early on a failed ASSERT leaves the calling test running, so a missing field shows up there as
// well.
void pickDay(LicenseDocsRig &rig, const QString &field, QDate day) {
  rig.flush();
  auto *pick = rig.visible<PickField>(field);
  ASSERT_NE(pick, nullptr) << field.toStdString();
  // The click lands 20 pixels in from the left edge at half height, on the field's body. The field
  // can also hold a clear button as a child, and that must not be what is hit.
  QTest::mouseClick(pick, Qt::LeftButton, {}, QPoint(20, pick->height() / 2));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
  // Selecting a date in the calendar does not hand it to the form; the OK press does.
  rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"))->setSelectedDate(day);
  rig.press(QStringLiteral("date-filter-ok"));
  // The calendar has the same object name for every field, so it has to be gone before another
  // pick, or that pick would find the old one.
  rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) == nullptr; });
  rig.settle(40);
}

// Each rig isolates one condition. The first has title and number but no usable branch; the second
// has a branch and a number but at first a title of blanks.
TEST(LicenseDocForm, SaveNeedsATitleANumberAndAnActiveBranch) {
  LicenseDocsRig rig;
  // This replaces the rig's usual branch list with a single closed shop, which leaves the form
  // nothing to start on.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   items(Json::array({Json{{"id", "brn_old"}, {"name", "Closed shop"}, {"is_active", false}}})));
  LicenseDocFormScreen *form = rig.openForm(std::nullopt);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-field-branch")));
  fillTitleAndNumber(rig, QStringLiteral("Main branch drug license"), QStringLiteral("DL-12345"));
  EXPECT_FALSE(form->branchId()) << "an inactive branch is never offered";
  EXPECT_FALSE(saveButton(rig)->isEnabled());

  LicenseDocsRig other;
  LicenseDocFormScreen *fresh = other.openForm(std::nullopt);
  // The branch list comes from the server, so the starting branch is unset when the form opens and
  // has to be waited for.
  ASSERT_TRUE(other.settleUntil([&] { return fresh->branchId().has_value(); }));
  EXPECT_EQ(fresh->branchId(), QStringLiteral("brn_b")) << "the default branch, though it is second";
  EXPECT_EQ(other.visible<QComboBox>(QStringLiteral("license-field-branch"))->currentText(), QStringLiteral("মিরপুর শাখা"));
  fillTitleAndNumber(other, QStringLiteral("   "), QStringLiteral("DL-1"));
  EXPECT_FALSE(saveButton(other)->isEnabled()) << "a title of blanks";
  // setText replaces the blanks instead of adding to them. QLineEdit then emits textChanged but
  // not textEdited, so Save has to follow the former.
  other.visible<QLineEdit>(QStringLiteral("license-field-title"))->setText(QStringLiteral("Mirpur drug license"));
  EXPECT_TRUE(other.settleUntil([&] { return saveButton(other)->isEnabled(); }));
  EXPECT_TRUE(saveButton(other)->isEnabled());
}

// Follows one new document from the widgets to the multipart request, checking the names and order
// of the parts and then the values that are converted on the way.
TEST(LicenseDocForm, ANewDocumentIsSentWithItsDaysAsDhakaMidnightsAndItsScan) {
  LicenseDocsRig rig;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), okData(doc("d9", "ncd_permit", "NCD", 30)));
  LicenseDocFormScreen *form = rig.openForm(std::nullopt);
  ASSERT_TRUE(rig.settleUntil([&] { return form->branchId().has_value(); }));
  auto *type = rig.visible<QComboBox>(QStringLiteral("license-field-doc-type"));
  type->setCurrentIndex(2);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal is
  // sent by hand. Index 2 is the entry that arrives at the server as ncd_permit.
  emit type->activated(2);
  // The blanks around the title are there to be trimmed: the part sent further down is "NCD
  // permit" without them.
  fillTitleAndNumber(rig, QStringLiteral("  NCD permit  "), QStringLiteral("NCD-0781"));
  pickDay(rig, QStringLiteral("license-field-issued"), QDate(2026, 6, 1));
  // The expiry, 1 March, is deliberately earlier than the issue day, 1 June. The form neither
  // refuses nor reorders the two.
  pickDay(rig, QStringLiteral("license-field-expires"), QDate(2026, 3, 1));
  EXPECT_EQ(rig.visible<PickField>(QStringLiteral("license-field-expires"))->shownText(), QStringLiteral("Mar 1, 2026"));
  // Sets what the file dialog will hand back, so it has to come before the press that opens the
  // dialog.
  rig.offerFile(QStringLiteral("ncd scan.png"), pngBytes());
  rig.press(QStringLiteral("license-attach-pick"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("license-attach-name")) == QStringLiteral("ncd scan.png"); }));
  EXPECT_EQ(rig.dialogs->askedExtensions.last(), (QStringList{"jpg", "jpeg", "png", "webp", "avif", "pdf"}));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-name")), QStringLiteral("ncd scan.png"));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-hint")), QStringLiteral("Photo or PDF · max 8 MB"));
  rig.press(QStringLiteral("license-form-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/compliance"); }));
  // value(0) yields an empty request if none was recorded, so the checks below would fail instead
  // of reading past the end of the list.
  const LoopbackHttpRequest sent = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/license-docs")).value(0);
  const QList<test::FormPart> parts = test::formParts(sent);
  QStringList names;
  for (const test::FormPart &part : parts) names.append(part.name);
  // The list is compared whole, so order counts and so does absence: the note was left blank and
  // no part is sent for it.
  EXPECT_EQ(names, (QStringList{"doc_type", "branch_id", "title", "doc_number", "issued_at", "expires_at", "file"}));
  EXPECT_EQ(test::findPart(parts, QStringLiteral("doc_type"))->data, QByteArray("ncd_permit"));
  EXPECT_EQ(test::findPart(parts, QStringLiteral("title"))->data, QByteArray("NCD permit"));
  // The picked day travels as the instant at which it begins in Dhaka. For 1 June 2026 that is
  // 18:00 UTC on 31 May, whatever zone the machine is in.
  EXPECT_EQ(test::findPart(parts, QStringLiteral("issued_at"))->data, QByteArray::number(dhakaMidnight(QDate(2026, 6, 1))));
  EXPECT_EQ(test::findPart(parts, QStringLiteral("expires_at"))->data, QByteArray::number(dhakaMidnight(QDate(2026, 3, 1))))
      << "an expiry before the issue day is taken as it is";
  EXPECT_EQ(test::findPart(parts, QStringLiteral("file"))->contentType, QByteArray("image/png"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Document added"));
}

// One form goes through a file at the limit, one above it, a cancelled dialog and a cleared
// attachment, so each step also shows what the previous one left behind.
TEST(LicenseDocForm, AScanAboveEightMegabytesIsRefusedAndTheEarlierOneKept) {
  LicenseDocsRig rig;
  rig.openForm(std::nullopt);
  // 8 × 1024 × 1024 is 8,388,608 bytes, the largest size taken. The refused file below is a single
  // byte larger, which fixes the limit as inclusive.
  rig.offerFile(QStringLiteral("exact.pdf"), QByteArray(8'388'608, 'x'));
  rig.press(QStringLiteral("license-attach-pick"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("license-attach-name")) == QStringLiteral("exact.pdf"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-name")), QStringLiteral("exact.pdf")) << "exactly 8 MiB is taken";
  EXPECT_EQ(rig.visible(QStringLiteral("license-form-error")), nullptr);
  rig.offerFile(QStringLiteral("big.pdf"), QByteArray(8'388'609, 'x'));
  rig.press(QStringLiteral("license-attach-pick"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("license-form-error")) == QStringLiteral("File must be 8 MB or smaller"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-form-error")), QStringLiteral("File must be 8 MB or smaller"));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-name")), QStringLiteral("exact.pdf")) << "the earlier file stays";
  // The next dialog ends without a file. Opening it already clears the old error, while the
  // attachment from before remains.
  rig.dialogs->queueCancel();
  rig.press(QStringLiteral("license-attach-pick"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("license-form-error")) == nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("license-form-error")), nullptr) << "a new pick clears the error; cancelling keeps the file";
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-name")), QStringLiteral("exact.pdf"));
  rig.press(QStringLiteral("license-attach-clear"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("license-attach-name")) == QStringLiteral("Attach a scan (optional)"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-name")), QStringLiteral("Attach a scan (optional)"));
  // The clear button belongs to a chosen file and disappears with it.
  EXPECT_EQ(rig.visible(QStringLiteral("license-attach-clear")), nullptr);
}

// A stored document with every field that an edit has to carry through: a scan, a note, an issue
// day and a branch that the form's branch list does not offer.
Json storedForEdit() {
  Json stored = doc("d1", "trade_license", "Trade license 2025", 40, true);
  stored["branch_id"] = "brn_closed";
  stored["issued_at"] = dhakaMidnight(QDate(2025, 6, 24));
  stored["note"] = "Renew at DNCC";
  return stored;
}

// Covers the whole edit: the first fill, a reload while the user is typing, a cleared expiry, and
// a save that leaves untouched fields as they were stored.
TEST(LicenseDocForm, AnEditFillsOnceKeepsAClosedBranchAndSendsNoFileUnlessChosen) {
  LicenseDocsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), okData(storedForEdit()));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1"), okData(storedForEdit()));
  LicenseDocFormScreen *form = rig.openForm(QStringLiteral("d1"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-field-title")));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("license-field-title"))->text(), QStringLiteral("Trade license 2025"));
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("license-field-doc-type"))->currentText(), QStringLiteral("Trade license"));
  EXPECT_EQ(form->issuedDay(), QDate(2025, 6, 24)) << "a stored time is its Dhaka day";
  EXPECT_EQ(form->branchId(), QStringLiteral("brn_closed"));
  // The form keeps the stored branch id although the box has no entry for it. Reading the branch
  // from the box at save time would lose it.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("license-field-branch"))->currentIndex(), -1) << "the hint shows";
  // The stored document does have a scan, yet the field shows its empty text: it stands for a
  // newly chosen file, and none has been chosen.
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-name")), QStringLiteral("Attach a scan (optional)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-attach-hint")), QStringLiteral("Photo or PDF · max 8 MB"));

  auto *title = rig.visible<QLineEdit>(QStringLiteral("license-field-title"));
  title->setText(QStringLiteral("Trade license 2026"));
  // Forces a reload of the document while the title holds unsaved text. The second GET proves that
  // the reload really took place, as the first was the form's own load.
  bumpLicenseDocsCache(*rig.container);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("GET", QStringLiteral("/api/license-docs/d1")) == 2; }));
  // The reload's answer is in when the document is no longer loading.
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.container->read(licenseDocDetailProvider(QStringLiteral("d1"))).isLoading(); }));
  EXPECT_EQ(title->text(), QStringLiteral("Trade license 2026")) << "a reload never overwrites what was typed";

  rig.flush();
  rig.visible<PickField>(QStringLiteral("license-field-expires"))->findChild<QAbstractButton *>(QStringLiteral("pick-field-clear"))->click();
  EXPECT_TRUE(rig.settleUntil([&] { return !form->expiryDay(); }));
  EXPECT_FALSE(form->expiryDay());
  rig.press(QStringLiteral("license-form-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("PATCH", QStringLiteral("/api/license-docs/d1")) == 1; }));
  const LoopbackHttpRequest sent = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1")).front();
  EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json")) << "no file, no form";
  const Json body = sent.bodyJson();
  EXPECT_EQ(body.value("branch_id", std::string()), "brn_closed") << "the closed branch is sent unchanged";
  EXPECT_EQ(body.value("title", std::string()), "Trade license 2026");
  // at() needs the key to exist, so the expiry has to be sent as an explicit null. Leaving the key
  // out would not tell the server that the date was removed.
  EXPECT_TRUE(body.at("expires_at").is_null()) << "a cleared expiry sends none";
  EXPECT_EQ(body.at("issued_at"), Json(dhakaMidnight(QDate(2025, 6, 24))));
  EXPECT_EQ(body.value("note", std::string()), "Renew at DNCC");
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Document updated"); }));
}

// After a failed load the form is blank but still addresses the stored document, so neither the
// button nor a direct call to submit() may send it.
TEST(LicenseDocForm, AFailedEditLoadKeepsSaveOff) {
  LicenseDocsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), refusal(500, "boom"));
  LicenseDocFormScreen *form = rig.openForm(QStringLiteral("d1"), {760, 980}, true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-form-error")));
  EXPECT_EQ(form->errorText(), QStringLiteral("লোড করা যায়নি"));
  fillTitleAndNumber(rig, QStringLiteral("Typed over the blank form"), QStringLiteral("DL-1"));
  // With title, number and branch all present, a new form would allow Save here. That leaves the
  // failed load as the one thing holding it off.
  ASSERT_TRUE(form->branchId());
  EXPECT_FALSE(saveButton(rig)->isEnabled()) << "a blank form must not overwrite the stored document";
  // A save that is refused ends at once; one that went ahead would end only with its answer, counted then.
  test::awaitTask(form->submit());
  EXPECT_EQ(rig.requestsTo("PATCH", QStringLiteral("/api/license-docs/d1")), 0);
}

TEST(LicenseDocForm, AFailedSaveShowsItsFriendlyTextAndKeepsTheForm) {
  // The first three failures get texts of the app's own, the dropped connection included. The last
  // has a code without such a text, so the server's message is shown as it came.
  const struct {
    LoopbackHttpResponse answer;
    const char *text;
  } cases[] = {
      {refusal(404, "branch_not_found"), "Selected branch not found — pick again."},
      {refusal(403, "unauthenticated"), "Not authorised"},
      {LoopbackHttpResponse::connectionReset(), "Connection failed — try again."},
      {refusal(409, "doc_number_taken", "That number is already on file"), "That number is already on file"},
  };
  // One form serves all four rounds, so the text typed before the loop has to survive each failure
  // for the next save to be possible.
  LicenseDocsRig rig;
  LicenseDocFormScreen *form = rig.openForm(std::nullopt);
  ASSERT_TRUE(rig.settleUntil([&] { return form->branchId().has_value(); }));
  fillTitleAndNumber(rig, QStringLiteral("Main"), QStringLiteral("DL-1"));
  for (const auto &c : cases) {
    rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), c.answer);
    rig.press(QStringLiteral("license-form-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("license-form-error")) != nullptr; })) << c.text;
    // Two of the texts contain a long dash, so the literals are decoded as UTF-8.
    EXPECT_EQ(form->errorText(), QString::fromUtf8(c.text));
    EXPECT_TRUE(saveButton(rig)->isEnabled()) << c.text << ": Save is offered again";
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("license-field-title"))->text(), QStringLiteral("Main")) << "nothing typed is lost";
  }
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance/licenses/new"));
  // The counter stays at 0, as a save that failed gives nothing else a reason to reload.
  EXPECT_EQ(rig.container->read(licenseDocsCacheBumpProvider), 0);
}

// Two properties of one save: a second cannot start while the first is waiting, and its success
// reloads the list, the expiring feed and the document exactly once each.
TEST(LicenseDocForm, OneSaveRunsAtATimeAndReloadsListFeedAndDetailOnceEach) {
  LicenseDocsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), okData(storedForEdit()));
  auto gate = test::LoopbackHttpGate::create();
  // Holding the answer keeps the save in flight for as long as the checks below need, so the
  // second submit() certainly overlaps it.
  rig.server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1"), okData(storedForEdit()).heldBy(gate));
  const auto ignore = [](const auto &, const auto &) {};
  // The form page alone does not read the list or the feed. These subscriptions keep both in use,
  // so the cache bump has something to reload; they have to live until the end of the test.
  ProviderSubscription list = rig.container->listen(licenseDocsListProvider, ignore);
  ProviderSubscription feed = rig.container->listen(licenseExpiringProvider, ignore);
  LicenseDocFormScreen *form = rig.openForm(QStringLiteral("d1"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-field-title")));
  // The starting point of one read each. Requests are counted by exact path, since the paths of
  // the feed and the document both begin with that of the list.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) == 1 &&
                                           rig.requestsTo("GET", QStringLiteral("/api/license-docs/expiring")) == 1; }));
  rig.press(QStringLiteral("license-form-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("PATCH", QStringLiteral("/api/license-docs/d1")) == 1; }));
  EXPECT_FALSE(saveButton(rig)->isEnabled()) << "while it saves";
  // A save that is refused ends at once; one that went ahead would end only with its answer, counted then.
  test::awaitTask(form->submit());
  EXPECT_EQ(rig.requestsTo("PATCH", QStringLiteral("/api/license-docs/d1")), 1) << "a second save does not start";
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(licenseDocsCacheBumpProvider) == 1; }));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) == 2 &&
                                           rig.requestsTo("GET", QStringLiteral("/api/license-docs/expiring")) == 2 &&
                                           rig.requestsTo("GET", QStringLiteral("/api/license-docs/d1")) == 2; }));
  // The wait is meant to run out: a duplicate reload could arrive just after the counts reach 2,
  // and the checks above would already have passed.
  EXPECT_FALSE(rig.settleUntil([&] {
    return rig.requestsTo("GET", QStringLiteral("/api/license-docs")) > 2 || rig.requestsTo("GET", QStringLiteral("/api/license-docs/expiring")) > 2 ||
           rig.requestsTo("GET", QStringLiteral("/api/license-docs/d1")) > 2;
  }, 100)) << "a save reloaded twice";
  EXPECT_EQ(rig.requestsTo("GET", QStringLiteral("/api/license-docs")), 2);
  EXPECT_EQ(rig.requestsTo("GET", QStringLiteral("/api/license-docs/expiring")), 2);
  EXPECT_EQ(rig.requestsTo("GET", QStringLiteral("/api/license-docs/d1")), 2);
  EXPECT_EQ(rig.container->read(licenseDocsCacheBumpProvider), 1);
}

}  // namespace
}  // namespace tavro::license_docs_test
