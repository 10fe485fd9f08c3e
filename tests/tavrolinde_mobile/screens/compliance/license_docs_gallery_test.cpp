// The licence vault as a pharmacist sees it, written to build/gallery: the list with its band in both tones,
// loading, empty and failed; a document with its picture, its PDF tile, without a scan and failed; the form new,
// filled for an edit, with a scan chosen and with its error box.
#include "tests/tavrolinde_mobile/screens/compliance/license_docs_test_support.h"

#include <gtest/gtest.h>

namespace tavro::license_docs_test {
namespace {

// Opens the licence pages with prepared answers and saves a picture of each state, in three
// combinations of language and brightness. Every picture follows the same path: set the answers,
// open the page with a Look, wait for the widget that marks the state, then shoot with the same
// Look. The wait decides what the picture shows, because a shot taken too early would catch the
// page still loading. Each page gets a rig of its own, so no state carries over between pictures,
// except where the form is shot twice in a row.
struct Look {
  bool bengali;
  Brightness brightness;
};
// English is taken in light only; Bengali is taken in both light and dark.
constexpr Look kLooks[] = {{false, Brightness::light}, {true, Brightness::light}, {true, Brightness::dark}};

// Five documents chosen to strain the row layout: very long titles in both scripts, one without
// title or expiry, and one with 400 days left. The flag moves d2 alone, from 12 days left to 3
// days past its expiry.
Json vault(bool withExpired) {
  Json drug = doc("d1", "drug_license", "ধানমন্ডি শাখার ড্রাগ লাইসেন্স (খুচরা ও পাইকারি বিক্রয়ের জন্য)", 45, true);
  Json trade = doc("d2", "trade_license", "Trade license 2025–26 — Dhaka North City Corporation, zone 5", withExpired ? -3 : 12, true);
  trade["doc_number"] = "TRAD/DNCC/051234/2019";
  Json ncd = doc("d3", "ncd_permit", "এনসিডি পারমিট — মিরপুর শাখা", 10);
  ncd["doc_number"] = "NCD-DHK-0781";
  Json tin = doc("d4", "tin", nullptr, std::nullopt);
  tin["doc_number"] = "123456789012";
  Json bin = doc("d5", "bin", "BIN certificate", 400);
  bin["doc_number"] = "000123456-0101";
  return Json::array({drug, trade, ncd, tin, bin});
}

TEST(LicenseDocsGallery, TheList) {
  for (const Look &look : kLooks) {
    // Both tones of the band: true gives a vault with an expired document, false one where
    // documents are merely close to expiry.
    for (const bool expired : {true, false}) {
      LicenseDocsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), items(vault(expired)));
      // The feed agrees with the vault. With d2 at -3 and d3 at 10 days, one has expired and one
      // is expiring; with d2 at 12, none has expired and two are expiring. The first document, at
      // 45 days, is not in it.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                       okData(Json{{"items", Json::array({doc("d2", "trade_license", "Trade", expired ? -3 : 12), doc("d3", "ncd_permit", "NCD", 10)})},
                                   {"expired_count", expired ? 1 : 0},
                                   {"expiring_count", expired ? 1 : 2}}));
      rig.openList({760, 900}, look.bengali, look.brightness);
      // The last row shows that the list has arrived. The band comes from a request of its own and
      // is waited for separately.
      ASSERT_TRUE(rig.waitFor(QStringLiteral("license-row-d5")));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("license-expiring-banner")));
      EXPECT_TRUE(rig.shoot(expired ? QStringLiteral("license-docs") : QStringLiteral("license-docs-warning"), look.bengali, look.brightness));
    }
    {
      // No answers are set here; the rig's own leave the list empty.
      LicenseDocsRig rig;
      rig.openList({760, 820}, look.bengali, look.brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("license-docs-empty")));
      EXPECT_TRUE(rig.shoot(QStringLiteral("license-docs-empty"), look.bengali, look.brightness));
    }
    {
      LicenseDocsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), refusal(500, "boom"));
      rig.openList({760, 820}, look.bengali, look.brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("license-docs-error")));
      EXPECT_TRUE(rig.shoot(QStringLiteral("license-docs-error"), look.bengali, look.brightness));
    }
  }
}

TEST(LicenseDocsGallery, TheDetail) {
  // The optional answer does two jobs: its presence marks the document as having a scan, and its
  // content decides which of the scan states appears. Without it the page says there is no file.
  const struct {
    const char *name;
    std::optional<LoopbackHttpResponse> file;
    const char *shows;
  } cases[] = {
      {"license-doc-detail-picture", LoopbackHttpResponse::text(200, pngBytes(640, 420), "image/png"), "license-file-image"},
      {"license-doc-detail-pdf", LoopbackHttpResponse::text(200, "%PDF-1.4", "application/pdf"), "license-file-pdf"},
      {"license-doc-detail", std::nullopt, "license-file-none"},
      {"license-doc-detail-scan-error", LoopbackHttpResponse::text(404, "gone"), "license-file-error"},
  };
  for (const Look &look : kLooks) {
    for (const auto &c : cases) {
      LicenseDocsRig rig;
      // The long Bengali title and the long note below show how the heading and the rows wrap.
      Json stored = doc("d1", "drug_license", "ধানমন্ডি শাখার ড্রাগ লাইসেন্স (খুচরা ও পাইকারি বিক্রয়ের জন্য)", 12, c.file.has_value());
      stored["issued_at"] = dhakaMidnight(QDate(2024, 6, 1));
      stored["note"] = "Renewal filed with DGDA Dhaka circle on 2 May; receipt no. 44812 kept in the drawer by the counter.";
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), okData(stored));
      if (c.file) rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1/file"), *c.file);
      rig.openDetail(QStringLiteral("d1"), true, {760, 1000}, look.bengali, look.brightness);
      // The scan is not fetched with the page, so the picture of a scan state needs the load
      // button pressed first.
      if (c.file) {
        ASSERT_TRUE(rig.waitFor(QStringLiteral("license-file-load")));
        rig.press(QStringLiteral("license-file-load"));
      }
      ASSERT_TRUE(rig.waitFor(QString::fromLatin1(c.shows))) << c.name;
      EXPECT_TRUE(rig.shoot(QString::fromLatin1(c.name), look.bengali, look.brightness));
    }
    // The failed document has no scan to vary, so it is taken once for each look, outside the loop
    // over the scan cases.
    LicenseDocsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/gone"), refusal(404, "not_found"));
    rig.openDetail(QStringLiteral("gone"), true, {760, 800}, look.bengali, look.brightness);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-error")));
    EXPECT_TRUE(rig.shoot(QStringLiteral("license-doc-detail-error"), look.bengali, look.brightness));
  }
}

// Two rigs for each look, and each is shot twice: the new form before and after a refused file,
// and the edit before and after a scan is chosen.
TEST(LicenseDocsGallery, TheForm) {
  for (const Look &look : kLooks) {
    {
      LicenseDocsRig rig;
      LicenseDocFormScreen *form = rig.openForm(std::nullopt, {760, 1000}, look.bengali, look.brightness);
      // The starting branch is filled in from the server; without this wait the picture could show
      // the branch field still empty.
      ASSERT_TRUE(rig.settleUntil([&] { return form->branchId().has_value(); }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("license-doc-form-new"), look.bengali, look.brightness));
      // A small file with a long Bengali name is attached first. The refusal below keeps it, so
      // the error picture shows the long name and the error box together.
      rig.offerFile(QStringLiteral("ধানমন্ডি শাখা ড্রাগ লাইসেন্স স্ক্যান ২০২৬ (সত্যায়িত কপি).pdf"), QByteArray(2048, 'x'));
      rig.press(QStringLiteral("license-attach-pick"));
      rig.settle(20);
      // One byte above the 8 MiB limit, 8 × 1024 × 1024 = 8,388,608, which is enough to bring up
      // the error box.
      rig.offerFile(QStringLiteral("huge.pdf"), QByteArray(8'388'609, 'x'));
      rig.press(QStringLiteral("license-attach-pick"));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("license-form-error")));
      EXPECT_TRUE(rig.shoot(QStringLiteral("license-doc-form-error"), look.bengali, look.brightness));
    }
    LicenseDocsRig rig;
    Json stored = doc("d1", "ncd_permit", "এনসিডি পারমিট — মিরপুর শাখা (নিয়ন্ত্রিত ওষুধ বিক্রয়ের অনুমতি)", 10, true);
    // This branch is one the rig offers, so the box shows its name; an id outside the list would
    // leave the box on its hint.
    stored["branch_id"] = "brn_b";
    stored["issued_at"] = dhakaMidnight(QDate(2025, 5, 24));
    stored["note"] = "DNC office, Tejgaon — renewal needs the pharmacist's registration copy.";
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), okData(stored));
    rig.openForm(QStringLiteral("d1"), {760, 1000}, look.bengali, look.brightness);
    // The fields appear once the stored document has loaded, so finding the title means that the
    // form is past its loading state.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("license-field-title")));
    EXPECT_TRUE(rig.shoot(QStringLiteral("license-doc-form-edit"), look.bengali, look.brightness));
    rig.offerFile(QStringLiteral("ncd-permit-2026.png"), pngBytes());
    rig.press(QStringLiteral("license-attach-pick"));
    rig.settle(20);
    EXPECT_TRUE(rig.shoot(QStringLiteral("license-doc-form-file"), look.bengali, look.brightness));
  }
}

// Each page's own read held unanswered: the list, the document, its scan after "load", the form for an edit and
// its branch list.
TEST(LicenseDocsGallery, TheLoadingStates) {
  // This array and the next are read by the same index: the path that is held, and the widget to
  // wait for. Entries 1 and 3 hold the same path but differ in the page opened, the document for 1
  // and its edit form for 3.
  const QString stalledPath[] = {QStringLiteral("/api/license-docs"), QStringLiteral("/api/license-docs/d1"),
                                 QStringLiteral("/api/license-docs/d1/file"), QStringLiteral("/api/license-docs/d1"),
                                 QStringLiteral("/api/branches")};
  // Each name is used twice, as the widget to wait for and as the name of the picture.
  const char *shown[] = {"license-docs-loading", "license-detail-loading", "license-file-loading", "license-form-loading",
                         "license-field-branch-loading"};
  for (const Look &look : kLooks) {
    for (int i = 0; i < 5; ++i) {
      LicenseDocsRig rig;
      // The document is answered first, so that the scan case can get as far as its load button;
      // the document also has to be marked as having a scan for that.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), okData(doc("d1", "drug_license", "ধানমন্ডি শাখার ড্রাগ লাইসেন্স", 45, true)));
      // Must come after the line above. For entries 1 and 3 the path is the same, and the later
      // route is the one that has to hold.
      rig.server.route(QStringLiteral("GET"), stalledPath[i], LoopbackHttpResponse::stalled());
      if (i == 0) rig.openList({760, 820}, look.bengali, look.brightness);
      if (i == 1 || i == 2) rig.openDetail(QStringLiteral("d1"), true, {760, 1000}, look.bengali, look.brightness);
      if (i == 2) {
        // The document itself is answered in this case, and only the scan's request hangs, so the
        // press is what leads to the loading state.
        ASSERT_TRUE(rig.waitFor(QStringLiteral("license-file-load")));
        rig.press(QStringLiteral("license-file-load"));
      }
      if (i == 3) rig.openForm(QStringLiteral("d1"), {760, 1000}, look.bengali, look.brightness);
      // A new form reads no document, which leaves the held branch list as the part that is still
      // loading.
      if (i == 4) rig.openForm(std::nullopt, {760, 1000}, look.bengali, look.brightness);
      ASSERT_TRUE(rig.waitFor(QString::fromLatin1(shown[i]))) << shown[i];
      EXPECT_TRUE(rig.shoot(QString::fromLatin1(shown[i]), look.bengali, look.brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::license_docs_test
