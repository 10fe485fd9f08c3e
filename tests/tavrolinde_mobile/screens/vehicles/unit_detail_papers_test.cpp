// The unit page's papers checklist and paper dialog against a loopback server and a real mirror: which papers
// show now and which wait under the note, the expiry line, what Save queues (status, the expiry as Dhaka
// midnight), the date range, the scan upload and its refusals, and a fetch that must not undo a queued edit.
#include "tests/tavrolinde_mobile/screens/vehicles/unit_detail_rig.h"

#include "tests/support/multipart_parts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace unit_detail_papers_test {

// Papers are seeded in the mirror or served by the loopback server, then the page is driven
// through its widgets by object name, as a user would. Results are read in up to three places: the
// row on the page, the mirror, and the queue of changes waiting to be sent. The order matters:
// seed, open, wait for idle, open the dialog, act, then wait for the queue to fill before reading
// it. Expiries travel as instants but are shown as Dhaka dates, and several tests follow one date,
// 5 March 2025, through both forms.
const QString kUnit = QStringLiteral("veh_1");

// With no client the page can show only what the test has put in the mirror, and nothing queued
// can leave.
VehicleRigOptions offline() {
  VehicleRigOptions options;
  options.withoutApiClient = true;
  return options;
}

// An absent date or key is left out of the object and not written as null, so paper("fitness",
// "missing") has just two keys.
Json paper(const char *type, const char *status, std::optional<const char *> expires = std::nullopt, std::optional<const char *> key = std::nullopt) {
  Json document{{"doc_type", type}, {"status", status}};
  if (expires) document["expires_on"] = *expires;
  if (key) document["r2_key"] = *key;
  return document;
}

// Each case names all seven papers, so one that vanished or appeared twice would fail the
// comparison. The block after the loop checks how a deferred paper with an expired status looks
// once it has moved up.
TEST(VehicleUnitPapers, TheRegistrationDecidesWhichPapersShowNowAndWhatTheNoteSays) {
  struct Case {
    const char *regStatus;
    Json stored;
    QStringList order;  // "*" marks a deferred row
    QString noteTitle;
    QString noteBody;
  };
  const QString importBody = QStringLiteral("Only a reconditioned import has these.");
  const QString reconBody = QStringLiteral("This car has no Bangladeshi plate yet, so these papers do not exist until the BRTA registers it.");
  const QString newBody = QStringLiteral("A brand-new car carries no papers until the BRTA registers it.");
  // Registered units show five papers now and defer the two import ones; recon_unregistered is the
  // reverse, two now and five deferred. Brand-new units defer all seven, unless one already holds
  // something.
  const Case cases[] = {
      {"registered", Json::array(),
       {"registration", "tax_token", "fitness", "insurance", "transfer_papers", "auction_sheet*", "import_doc*"},
       QStringLiteral("Import papers"), importBody},
      {"recon_unregistered", Json::array(),
       {"auction_sheet", "import_doc", "registration*", "tax_token*", "fitness*", "insurance*", "transfer_papers*"},
       QStringLiteral("After BRTA registration"), reconBody},
      {"brand_new", Json::array(),
       {"registration*", "tax_token*", "fitness*", "insurance*", "auction_sheet*", "import_doc*", "transfer_papers*"},
       QStringLiteral("After BRTA registration"), newBody},
      // A deferred paper that holds something shows now, in the fixed order.
      {"brand_new", Json::array({paper("insurance", "missing", "2025-03-04T18:00:00.000Z")}),
       {"insurance", "registration*", "tax_token*", "fitness*", "auction_sheet*", "import_doc*", "transfer_papers*"},
       QStringLiteral("After BRTA registration"), newBody},
  };
  for (const Case &c : cases) {
    UnitDetailRig rig(offline());
    rig.storeUnit(kUnit, Json{{"reg_status", c.regStatus}});
    // In the last case the insurance status is still missing; its expiry date alone is enough to
    // lift it out of the deferred group.
    for (const Json &document : c.stored) rig.media()->upsertDocumentFromFetch(kUnit, VehicleUnitDocumentDto::fromJson(document));
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle()) << c.regStatus;
    EXPECT_EQ(rig.paperOrder(), c.order) << c.regStatus;
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-papers-deferred-title")), c.noteTitle) << c.regStatus;
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-papers-deferred-body")), c.noteBody) << c.regStatus;
    // QStringList::contains compares whole entries, so "import_doc*" does not match "import_doc".
    // A starred row therefore expects "Not needed yet" and a plain one "Missing".
    EXPECT_EQ(rig.paper(QStringLiteral("import_doc"))->badgeText(),
              c.order.contains(QStringLiteral("import_doc")) ? QStringLiteral("Missing") : QStringLiteral("Not needed yet"))
        << c.regStatus;
  }
  UnitDetailRig rig(offline());
  rig.storeUnit(kUnit, Json{{"reg_status", "brand_new"}});
  rig.media()->upsertDocumentFromFetch(kUnit, VehicleUnitDocumentDto::fromJson(paper("insurance", "expired", "2025-03-04T18:00:00.000Z")));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // 18:00 UTC on 4 March is 00:00 on 5 March in Dhaka, six hours ahead. A label formatted in UTC
  // would read Mar 4.
  EXPECT_EQ(rig.paper(QStringLiteral("insurance"))->findChild<QLabel *>(QStringLiteral("vehicle-unit-doc-expiry"))->text(),
            QStringLiteral("Expires: Mar 5, 2025"));
  EXPECT_EQ(rig.paper(QStringLiteral("insurance"))->badgeText(), QStringLiteral("Expired"));
}

// Adds the paper dialog's steps to the page rig. With default options it has a client and talks to
// the loopback server; offline() gives one without.
class PaperDialogRig : public UnitDetailRig {
 public:
  explicit PaperDialogRig(VehicleRigOptions options = {}) : UnitDetailRig(std::move(options)) {}
  // Call it once the page is idle, with a doc_type as the row's suffix. A visible Save button
  // counts as the dialog being open. A timeout is not reported here; it surfaces in the caller's
  // next check.
  void openPaper(const QString &type) {
    click(QStringLiteral("vehicle-unit-doc-") + type);
    settleUntil([this] { return visible(QStringLiteral("vehicle-unit-doc-edit-save")) != nullptr; });
  }
  QString scanLine() const { return labelText(QStringLiteral("vehicle-unit-doc-edit-scan-line")); }
  // Reads the item's data, not its label, so the result is the stored code, such as "present", in
  // any language. Empty when the dialog is not showing.
  QString chosenStatus() const {
    auto *box = visible<QComboBox>(QStringLiteral("vehicle-unit-doc-edit-status"));
    return box ? box->currentData().toString() : QString();
  }
};

// Save queues a change even when nothing was edited, so the values it sends must survive the trip
// through the dialog's widgets intact.
TEST(VehicleUnitPaperDialog, SavingUntouchedQueuesTheUnchangedStatusAndExpiry) {
  PaperDialogRig rig(offline());
  rig.storeUnit(kUnit, Json{{"reg_status", "registered"}});
  rig.media()->upsertDocumentFromFetch(kUnit, VehicleUnitDocumentDto::fromJson(paper("fitness", "expired", "2025-03-04T18:00:00.000Z")));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.openPaper(QStringLiteral("fitness"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-unit-doc-edit-expiry"))->text(), QStringLiteral("Mar 5, 2025"));
  rig.click(QStringLiteral("vehicle-unit-doc-edit-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.queued().isEmpty(); }));
  const auto rows = rig.queued();
  // Stops the test before rows[0] is read from an empty list, and rules out a second change from
  // one Save.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("vehicle_document.upsert"));
  // The expiry leaves as whole seconds since 1970: 1741111200 is 2025-03-04 18:00 UTC, the instant
  // that was stored as text. The whole object is compared, so an extra field would fail as well.
  EXPECT_EQ(rows[0].second["fields"], (Json{{"vehicle_unit_id", "veh_1"}, {"doc_type", "fitness"}, {"status", "expired"}, {"expires_on", 1741111200}}));
}

TEST(VehicleUnitPaperDialog, APickedDateIsItsDhakaMidnightWithinTenYearsEitherSide) {
  PaperDialogRig rig(offline());
  rig.storeUnit(kUnit, Json{{"reg_status", "registered"}});
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.openPaper(QStringLiteral("insurance"));
  // A paper without a date shows this prompt on the button in place of a date.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-unit-doc-edit-expiry"))->text(), QStringLiteral("Expiry date (optional)"));
  rig.click(QStringLiteral("vehicle-unit-doc-edit-expiry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("date-filter-calendar")) != nullptr; }));
  auto *calendar = rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"));
  // The rig's now is 2026-12-14 12:00 in Dhaka.
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 14));
  // The range is 3650 days each way, not ten calendar years. Going back crosses two leap days
  // (2020, 2024), so it stops at 16 December 2016; going forward crosses three (2028, 2032, 2036),
  // so it stops at 11 December 2036.
  EXPECT_EQ(calendar->minimumDate(), QDate(2016, 12, 16));
  EXPECT_EQ(calendar->maximumDate(), QDate(2036, 12, 11));
  calendar->setSelectedDate(QDate(2025, 3, 5));
  rig.click(QStringLiteral("date-filter-ok"));
  // The button text is read only after the calendar has closed, once the picked date has been
  // handed back.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("date-filter-calendar")) == nullptr; }));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-unit-doc-edit-expiry"))->text(), QStringLiteral("Mar 5, 2025"));
  rig.click(QStringLiteral("vehicle-unit-doc-edit-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.queued().isEmpty(); }));
  // Choosing a date leaves the status alone: it is still missing. The picked 5 March becomes the
  // same 1741111200 as in the untouched save.
  EXPECT_EQ(rig.queued()[0].second["fields"], (Json{{"vehicle_unit_id", "veh_1"}, {"doc_type", "insurance"}, {"status", "missing"}, {"expires_on", 1741111200}}));
  // Guards the dereference on the next line. The row must already show the new date from the local
  // edit, with no server involved.
  ASSERT_TRUE(rig.paper(QStringLiteral("insurance")));
  EXPECT_EQ(rig.paper(QStringLiteral("insurance"))->paper().expiresOn, QDateTime(QDate(2025, 3, 4), QTime(18, 0), Qt::UTC));
}

TEST(VehicleUnitPaperDialog, AnUploadedScanMarksThePaperPresentAndItsKeyOutlivesSave) {
  PaperDialogRig rig;
  rig.serveDetail(kUnit, Json{{"reg_status", "registered"}});
  // The upload route has to be in place before the scan is picked, since the upload starts from
  // the pick and not from Save.
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), dataAnswer(Json{{"key", "k/scan-1"}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.openPaper(QStringLiteral("tax_token"));
  EXPECT_EQ(rig.scanLine(), QStringLiteral("No scan attached"));
  // The picture is queued before the click because the button asks the dialogs for a file straight
  // away.
  rig.dialogs->queuePick(QStringLiteral("token.png"), pngBytes());
  rig.click(QStringLiteral("vehicle-unit-doc-edit-scan-gallery"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.scanLine().contains(QStringLiteral("Scan attached")); }));
  // The upload itself moves the status to present, before Save is pressed; the user has not
  // touched the box.
  EXPECT_EQ(rig.chosenStatus(), QStringLiteral("present"));
  QMap<QString, QByteArray> parts;
  // The form must say which paper the scan belongs to, so its parts are gathered by name and
  // checked for both the kind and the doc_type.
  for (const test::FormPart &part : test::formParts(rig.lastRequest(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)))) parts[part.name] = part.data;
  EXPECT_EQ(parts.value(QStringLiteral("kind")), QByteArray("document"));
  EXPECT_EQ(parts.value(QStringLiteral("doc_type")), QByteArray("tax_token"));
  rig.click(QStringLiteral("vehicle-unit-doc-edit-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.queued().isEmpty(); }));
  EXPECT_EQ(rig.queued()[0].second["fields"]["status"], "present");
  // Read after Save, so the row written by the edit must still carry the key that the upload
  // returned. A save that replaced the row without it would lose the scan.
  const QList<VehicleUnitDocumentRow> stored = rig.media()->documentsFor(kUnit);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.at(0).r2Key, QStringLiteral("k/scan-1"));
  EXPECT_EQ(rig.paper(QStringLiteral("tax_token"))->badgeText(), QStringLiteral("Present"));
}

TEST(VehicleUnitPaperDialog, AScanWithoutAConnectionOrRefusedSaysSoAndStoresNothing) {
  {
    PaperDialogRig rig(offline());
    rig.storeUnit(kUnit, Json{{"reg_status", "registered"}});
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle());
    rig.openPaper(QStringLiteral("registration"));
    rig.dialogs->queuePick(QStringLiteral("reg.png"), pngBytes());
    rig.click(QStringLiteral("vehicle-unit-doc-edit-scan-gallery"));
    // Checked right after the click, without waiting: the refusal has to come at once, not after a
    // failed request.
    EXPECT_EQ(rig.snackText(), QStringLiteral("A connection is needed to upload a scan."));
    // The picture is still queued, which proves that the connection is checked before the user is
    // asked to choose a file.
    EXPECT_EQ(rig.dialogs->pendingPicks(), 1);
  }
  PaperDialogRig rig;
  rig.serveDetail(kUnit, Json{{"reg_status", "registered"}});
  // Here the connection works and the server turns the file down, so the failure arrives only
  // after the upload has been tried.
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), refusedAnswer(413, "too_large", "Too large"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.openPaper(QStringLiteral("registration"));
  rig.dialogs->queuePick(QStringLiteral("reg.png"), pngBytes());
  rig.click(QStringLiteral("vehicle-unit-doc-edit-scan-gallery"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.snackText() == QStringLiteral("Scan upload failed."); }));
  // A refused upload must leave the dialog as it was: no scan line, the status not moved to
  // present, and no row in the mirror.
  EXPECT_EQ(rig.scanLine(), QStringLiteral("No scan attached"));
  EXPECT_EQ(rig.chosenStatus(), QStringLiteral("missing"));
  EXPECT_TRUE(rig.media()->documentsFor(kUnit).isEmpty());
}

TEST(VehicleUnitPaperDialog, AReloadDoesNotUndoAPaperEditStillWaitingToBeSent) {
  PaperDialogRig rig;
  // The served answer keeps saying missing for every fetch, so the reload below brings back a
  // value older than the local edit.
  rig.serveDetail(kUnit, Json{{"reg_status", "registered"}}, Json::array(), Json::array({paper("fitness", "missing")}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.openPaper(QStringLiteral("fitness"));
  auto *status = rig.visible<QComboBox>(QStringLiteral("vehicle-unit-doc-edit-status"));
  // Chosen by the stored code, not the label. findData gives -1 for an unknown code, which would
  // clear the box.
  status->setCurrentIndex(status->findData(QStringLiteral("present")));
  rig.click(QStringLiteral("vehicle-unit-doc-edit-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.queued().isEmpty(); }));
  rig.click(QStringLiteral("vehicle-unit-detail-refresh"));
  // The first request came from opening the page, the second from the refresh. Without this wait,
  // idle could be true before the reload had begun and the test would prove nothing.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)) == 2; }));
  ASSERT_TRUE(rig.idle());
  // The queued edit has to win in both places, on the page and in the mirror, since a later
  // opening reads the mirror.
  EXPECT_EQ(rig.paper(QStringLiteral("fitness"))->badgeText(), QStringLiteral("Present"));
  EXPECT_EQ(rig.media()->documentsFor(kUnit).at(0).status, QStringLiteral("present"));
}

}  // namespace unit_detail_papers_test
}  // namespace tavro::vehicles_test
