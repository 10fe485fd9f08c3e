// The compliance screens as a pharmacist sees them, written to build/gallery: the home on each tab with a
// full summary and while its reads are held, inspector mode, a dispense's sheet, the NCD filter sheets, and
// the audits with rows, clean and failed.
#include "tests/tavrolinde_mobile/screens/compliance/compliance_test_support.h"

#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

namespace tavro::compliance_test {
namespace {

// One language and one brightness. Both are handed to the rig when a screen opens and again when
// the picture is taken, so the two calls must get the same look.
struct Look {
  bool bengali;
  Brightness brightness;
};
// The four pairings of English or Bengali with light or dark. A test that loops over them builds a
// new rig for each, so nothing opened for one look carries over into the next.
constexpr Look kLooks[] = {{false, Brightness::light}, {false, Brightness::dark}, {true, Brightness::light}, {true, Brightness::dark}};

// Sets the routes for a home with content on each tab. Call it before opening the screen; a test
// that needs one read held or failed then sets that route again, which replaces just that answer.
// Long Bengali names stand beside Latin ones so that the pictures show how both scripts wrap and
// share a row.
void serveFullHome(ComplianceRig &rig) {
  Json summary = summaryJson();
  summary["hard_blocks_today"] = 2;
  summary["recall_batch_count"] = 1;
  summary["pharmacist_on_duty"] = "ফার্মাসিস্ট সাবিনা ইয়াসমিন চৌধুরী";
  summary["license_alerts"] = Json::array({Json{{"id", "l1"}, {"doc_type", "Drug license"}, {"doc_no", "DL-DHK-2291/2019"},
                                                {"expires_on", QDateTime(QDate(2026, 6, 9), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()}},
                                           Json{{"id", "l2"}, {"doc_type", "এনসিডি পারমিট"}, {"doc_no", "NCD/7781"}, {"expires_on", 0}}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), okData(summary));
  // The recall list has a route of its own, apart from the summary, so it can be held back while
  // the figures are already there.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance"),
                   okData(Json{{"recalls", Json::array({Json{{"id", "r1"}, {"brand_name", "Ceevit 250"}, {"batch_no", "CV-2405"},
                                                             {"manufacturer", "Square Pharmaceuticals"},
                                                             {"reason", "Dissolution out of spec — DGDA market recall"},
                                                             {"issued_by", "DGDA"}, {"affected_qty", 240}}})}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                   okData(Json{{"items", Json::array({Json{{"id", "d1"}}, Json{{"id", "d2"}}})}, {"expired_count", 1}, {"expiring_count", 1}}));
  const qint64 at = QDateTime(QDate(2026, 5, 12), QTime(8, 45), Qt::UTC).toSecsSinceEpoch();
  Json dispenses = Json::array();
  // Even entries have a prescription with its customer and prescriber; odd ones have none and give
  // an override reason instead. Each entry is a day older than the one before.
  for (int i = 0; i < 6; ++i) {
    // The unit is JSON null for i = 2 and 5, so rows without a unit are in the picture too. Of the
    // others, 0 and 4 are tablets, 1 and 3 capsules.
    Json entry{{"id", "d" + std::to_string(i)}, {"qty", 10 + i}, {"uom", i % 3 == 2 ? Json() : Json(i % 2 ? "capsule" : "tablet")},
               {"has_rx", i % 2 == 0}, {"dispensed_at", at - i * 86'400},
               {"drug_brand", i % 2 ? "সেফ-৩ ২০০" : "Zimax 500"}, {"drug_generic", i % 2 ? "Cefixime" : "Azithromycin"},
               {"pharmacist_on_duty", "Rafiqul Islam"}};
    if (i % 2 == 0) {
      entry["customer_name"] = "মোছাম্মৎ ফারহানা আক্তার চৌধুরী";
      entry["prescriber_name"] = "Dr. Nasrin Sultana";
    } else {
      entry["override_reason"] = "Regular patient, course confirmed by telephone";
    }
    dispenses.push_back(entry);
  }
  // Both registers get the same entries, so their two tabs can be compared row by row.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"), items(dispenses));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/rx-register"), items(dispenses));
  Json ncd = Json::array();
  // The null stands for an entry without a class. With seven entries and i % 4 it is reached once,
  // at i = 3.
  const char *classes[] = {"A", "B", "C", nullptr};
  for (int i = 0; i < 7; ++i) {
    // The temporary string lives until the end of this full expression, so the pointer from
    // c_str() is valid for the whole call but must not be kept after it.
    ncd.push_back(ncdEntry(("n" + std::to_string(i)).c_str(), classes[i % 4], i % 2 ? "রিভোট্রিল ০.৫" : "Tramadol 50", at - i * 40'000));
    ncd.back()["uom"] = "tablet";
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), items(ncd));
}

TEST(ComplianceGallery, TheHomeOnEachTab) {
  for (const Look &look : {Look{false, Brightness::light}, Look{false, Brightness::dark}, Look{true, Brightness::light},
                           Look{true, Brightness::dark}}) {
    ComplianceRig rig;
    serveFullHome(rig);
    ComplianceScreen *screen = rig.openHome({900, 1000}, look.bengali, look.brightness);
    rig.waitLoaded();
    rig.settle(200);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-summary"), look.bengali, look.brightness));
    // The names are indexed by tab. The first is blank because the summary, tab 0, has just been
    // pictured, and the loop starts at 1.
    const char *names[] = {"", "compliance-ncd", "compliance-antibiotic", "compliance-rx"};
    for (int tab = 1; tab < 4; ++tab) {
      screen->selectTab(tab);
      rig.settle(100);
      EXPECT_TRUE(rig.shoot(QString::fromLatin1(names[tab]), look.bengali, look.brightness));
    }
  }
}

// One rig goes through the whole sequence for a look. Each sheet has to be closed before the next
// control is pressed, since it lies over the page.
TEST(ComplianceGallery, InspectorSheetsAndPickers) {
  for (const Look &look : kLooks) {
    ComplianceRig rig;
    serveFullHome(rig);
    ComplianceScreen *screen = rig.openHome({700, 900}, look.bengali, look.brightness);
    rig.waitLoaded();
    // The row and the two filter chips used below belong to the NCD register, so its tab is chosen
    // before the mode is turned on.
    screen->selectTab(1);
    rig.settle(100);
    rig.press(QStringLiteral("compliance-inspector-toggle"));
    rig.settle(100);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-inspector"), look.bengali, look.brightness));
    // A row still opens its sheet in inspector mode; the mode is left on for the rest of this
    // sequence.
    rig.click(QStringLiteral("ncd-register-row"));
    rig.settle(400);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-ncd-sheet"), look.bengali, look.brightness));
    if (rig.visible(QStringLiteral("compliance-detail-close"))) rig.click(QStringLiteral("compliance-detail-close"));
    rig.settle(300);
    rig.press(QStringLiteral("ncd-quarter-chip"));
    rig.settle(400);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-ncd-quarter-sheet"), look.bengali, look.brightness));
    // Escape goes to a tile inside the sheet and closes it without choosing a quarter, so the
    // register behind the next picture is not filtered. The branch sheet is left the same way.
    if (QWidget *tile = rig.visible(QStringLiteral("ncd-quarter-q2"))) QTest::keyClick(tile, Qt::Key_Escape);
    rig.settle(300);
    rig.press(QStringLiteral("ncd-branch-chip"));
    rig.settle(400);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-ncd-branch-sheet"), look.bengali, look.brightness));
    if (QWidget *tile = rig.visible(QStringLiteral("ncd-branch-all"))) QTest::keyClick(tile, Qt::Key_Escape);
    rig.settle(300);
    screen->selectTab(2);
    rig.settle(100);
    rig.click(QStringLiteral("antibiotic-register-row"));
    rig.settle(400);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-antibiotic-sheet"), look.bengali, look.brightness));
  }
}

// The exit of inspector mode in its host, after a password the server refused.
TEST(ComplianceGallery, TheInspectorExitAfterAWrongPassword) {
  for (const Look &look : kLooks) {
    AuthUser pharmacist;
    pharmacist.id = QStringLiteral("usr_pharm");
    pharmacist.email = QStringLiteral("sabina@shop.test");
    pharmacist.role = QStringLiteral("cashier");
    // The rig signs in this user, whose account the exit dialog checks the password for.
    ComplianceRig rig(true, pharmacist);
    serveFullHome(rig);
    // The sign-in route refuses whatever password is typed, so the dialog stays open with its
    // error for the picture.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), failure(401, "invalid_credentials"));
    rig.openHome({1280, 720}, look.bengali, look.brightness);
    rig.waitLoaded();
    // The first press turns the mode on without a question; the second asks for the password.
    rig.press(QStringLiteral("compliance-inspector-toggle"));
    rig.settle(100);
    rig.press(QStringLiteral("compliance-inspector-toggle"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password")) != nullptr; }));
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("inspector-exit-password")), QStringLiteral("guess-1234"));
    rig.press(QStringLiteral("inspector-exit-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inspector-exit-error")) != nullptr; }));
    rig.settle(300);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-inspector-exit"), look.bengali, look.brightness));
  }
}

// The home while its reads are held: the whole summary, then only its recall list, and a register's rows.
TEST(ComplianceGallery, TheHomeWhileItsReadsAreHeld) {
  for (const Look &look : kLooks) {
    {
      // This rig has a scope of its own, so it is gone before the one below is built with other
      // reads held.
      ComplianceRig rig;
      serveFullHome(rig);
      // This replaces the summary's answer with one that does not arrive. From here the test waits
      // for the placeholder by name, because waiting for the page to be loaded would not end well
      // while a read is held.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), LoopbackHttpResponse::stalled());
      rig.openHome({900, 760}, look.bengali, look.brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("compliance-summary-loading")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-summary-loading"), look.bengali, look.brightness));
    }
    ComplianceRig rig;
    serveFullHome(rig);
    // Here the summary answers and the recall list does not, so the figures stand above a
    // placeholder. The NCD read is held as well, for the second picture.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance"), LoopbackHttpResponse::stalled());
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), LoopbackHttpResponse::stalled());
    ComplianceScreen *screen = rig.openHome({900, 1000}, look.bengali, look.brightness);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("compliance-recalls-loading")) != nullptr; }));
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-summary-recalls-loading"), look.bengali, look.brightness));
    screen->selectTab(1);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("compliance-loading")) != nullptr; }));
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-ncd-loading"), look.bengali, look.brightness));
  }
}

TEST(ComplianceGallery, TheErrorAndEmptyRegisters) {
  for (const Look &look : kLooks) {
    ComplianceRig rig;
    // A failed read and an empty answer must look different: the summary gets an error panel, the
    // register an empty state.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/summary"), failure(500));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), items(Json::array()));
    ComplianceScreen *screen = rig.openHome({900, 760}, look.bengali, look.brightness);
    rig.waitLoaded();
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-summary-error"), look.bengali, look.brightness));
    screen->selectTab(1);
    rig.settle(100);
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-ncd-empty"), look.bengali, look.brightness));
  }
}

// The four tabs are set up to show four states: two rows, one recalled row, an empty list and a
// failed read.
TEST(ComplianceGallery, TheAudits) {
  for (const Look &look : kLooks) {
    ComplianceRig rig;
    const qint64 at = QDateTime(QDate(2026, 5, 12), QTime(8, 45), Qt::UTC).toSecsSinceEpoch();
    // The second row puts a long Bengali name beside a large overage: 1'234'500 - 11'500 =
    // 1'223'000 minor units.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"),
                     items(Json::array({Json{{"sale_item_id", "a"}, {"sale_no", "S-24117"}, {"brand_name", "Napa Extra"}, {"qty", 20},
                                             {"unit_price_minor", 300}, {"mrp_minor", 250}, {"created_at", at}},
                                        Json{{"sale_item_id", "b"}, {"sale_no", "S-24131"}, {"brand_name", "সেকলো ২০ ক্যাপসুল (১০ পিস)"},
                                             {"qty", 3}, {"unit_price_minor", 1'234'500}, {"mrp_minor", 11'500}, {"created_at", at}}})));
    // The batch expires 30 days after the sale, on 11 June, so it is in this audit for its recall
    // and not for its date.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/expired-audit"),
                     items(Json::array({Json{{"sale_item_id", "c"}, {"brand_name", "Ceevit 250"}, {"batch_no", "CV-2405"},
                                             {"expiry_date", at + 86'400 * 30}, {"is_recalled", true}, {"qty", 2}, {"created_at", at}}})));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/license-grade-audit"), items(Json::array()));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"), failure(500));
    rig.openAudits(ComplianceAuditTab::mrp, {900, 760}, look.bengali, look.brightness);
    rig.settle(400);
    auto *tabs = rig.find<QTabBar>(QStringLiteral("audit-tabs"));
    // The names must keep the order of the tabs, since one index picks both the tab and the
    // picture's name.
    const char *names[] = {"compliance-audit-mrp", "compliance-audit-expired", "compliance-audit-license-grade-empty",
                           "compliance-audit-antibiotic-error"};
    for (int i = 0; i < 4; ++i) {
      tabs->setCurrentIndex(i);
      rig.settle(150);
      EXPECT_TRUE(rig.shoot(QString::fromLatin1(names[i]), look.bengali, look.brightness));
    }
  }
}

// The branch filter the audits' branch chip asks for, over the audits at the size staff see it.
TEST(ComplianceGallery, TheAuditBranchPickOverTheAudits) {
  for (const Look &look : kLooks) {
    ComplianceRig rig;
    // Serving one audit is enough: the screen opens on that tab, and the picture is about the
    // dialog over it.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"), items(Json::array()));
    rig.openAudits(ComplianceAuditTab::mrp, {1280, 720}, look.bengali, look.brightness);
    rig.settle(150);
    rig.click(QStringLiteral("audit-branch-chip"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("audit-branch-field")) != nullptr; }));
    // The branch is typed but not applied, so the picture has the dialog open and the audits
    // behind it unfiltered.
    rig.type(QStringLiteral("audit-branch-field"), QStringLiteral("brn_dhanmondi_27"));
    EXPECT_TRUE(rig.shoot(QStringLiteral("compliance-audit-branch-open"), look.bengali, look.brightness));
  }
}

}  // namespace
}  // namespace tavro::compliance_test
