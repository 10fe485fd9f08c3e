// The compliance audits and the licence document form opened in English and switched to Bengali while they
// show, over a loopback server as the cloud API: the audits with their rows scrolled and a branch set, and
// failed; the new document form filled in, and refused on save; an edit loaded, and one whose load failed.
// None of them may keep an English text the page has in Bengali, lose what the user typed, picked or
// scrolled, or ask the server again.
#include "tests/tavrolinde_mobile/screens/compliance/compliance_test_support.h"
#include "tests/tavrolinde_mobile/screens/compliance/license_docs_test_support.h"

#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavro::compliance_pages_language_test {
namespace {

template <class Rig>
struct PageCase {
  const char *page;
  // Serves and opens the page.
  std::function<void(Rig &rig, bool bengali)> open;
  // What shows once the page is ready.
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(Rig &rig)> change;
  std::function<void(Rig &rig)> kept;
};

struct RestoreLocale {
  QLocale saved = QLocale();
  ~RestoreLocale() { setAppLocale(saved); }
};

template <class Rig>
void checkSwitches(const std::vector<PageCase<Rig>> &cases) {
  RestoreLocale restore;
  for (const PageCase<Rig> &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](Rig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    Rig english;
    const QSet<QString> englishTexts = opened(english, false);
    Rig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    Rig rig;
    opened(rig, false);
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty()) << "the page has English to lose";
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(rig);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

using compliance_test::ComplianceRig;
using license_docs_test::LicenseDocsRig;

void serveAudits(ComplianceRig &rig, const compliance_test::LoopbackHttpResponse &answer) {
  for (const char *path : {"/api/compliance/mrp-audit", "/api/compliance/expired-audit", "/api/compliance/license-grade-audit",
                           "/api/compliance/antibiotic-register"}) {
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(path), answer);
  }
}

// Fourteen sales above their MRP, in May 2026: more than the page shows at once.
compliance_test::Json mrpRows() {
  compliance_test::Json rows = compliance_test::Json::array();
  for (int i = 0; i < 14; ++i) {
    rows.push_back(compliance_test::Json{{"sale_item_id", "si-" + std::to_string(i)}, {"sale_no", "S-" + std::to_string(100 + i)},
                                         {"brand_name", "Napa Extra"}, {"qty", 2}, {"unit_price_minor", 300}, {"mrp_minor", 250},
                                         {"created_at", 1'778'000'000 + i * 86'400}});
  }
  return rows;
}

QScrollArea *mrpBody(ComplianceRig &rig) { return rig.visible<QScrollArea>(QStringLiteral("audit-body-mrp-audit")); }

TEST(CompliancePagesLanguageTest, TheAuditsTurnBengaliWithTheirRowsWindowAndBranch) {
  const auto nothing = [](ComplianceRig &) {};
  checkSwitches<ComplianceRig>({
      {"audits with rows, scrolled, a branch set",
       [](ComplianceRig &rig, bool bengali) {
         serveAudits(rig, compliance_test::items(compliance_test::Json::array()));
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"), compliance_test::items(mrpRows()));
         rig.container->notifier(complianceAuditFilterProvider).setBranch(QStringLiteral("brn_a"));
         rig.openAudits(ComplianceAuditTab::mrp, {900, 500}, bengali);
       },
       "audit-export-mrp-audit",
       [](ComplianceRig &rig) {
         QScrollArea *body = mrpBody(rig);
         ASSERT_NE(body, nullptr);
         ASSERT_GE(body->verticalScrollBar()->maximum(), 200);
         body->verticalScrollBar()->setValue(200);
       },
       [](ComplianceRig &rig) {
         EXPECT_EQ(mrpBody(rig)->verticalScrollBar()->value(), 200) << "where it was scrolled";
         EXPECT_EQ(rig.window()->findChildren<QWidget *>(QStringLiteral("audit-row")).size(), 14);
         EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("audit-branch-chip"))->text(), QStringLiteral("brn_a"));
         EXPECT_TRUE(rig.visible(QStringLiteral("audit-filter-reset"))) << "the branch is still set";
         EXPECT_EQ(rig.find<QTabBar>(QStringLiteral("audit-tabs"))->currentIndex(), 0);
         const QStringList subtitles = rig.textsOf(QStringLiteral("audit-row-subtitle"));
         ASSERT_FALSE(subtitles.isEmpty());
         EXPECT_TRUE(subtitles.front().contains(QStringLiteral("মে"))) << "the sale's date in Bengali: " << subtitles.front().toStdString();
       }},
      {"audits that failed",
       [](ComplianceRig &rig, bool bengali) {
         serveAudits(rig, compliance_test::items(compliance_test::Json::array({compliance_test::Json{{"brand_name", 5}}})));
         rig.openAudits(ComplianceAuditTab::mrp, {900, 500}, bengali);
       },
       "audit-retry", nothing, [](ComplianceRig &rig) { EXPECT_TRUE(rig.visible(QStringLiteral("audit-retry"))); }},
  });
}

TEST(CompliancePagesLanguageTest, TheDocumentFormTurnsBengaliWithWhatWasTyped) {
  const auto nothing = [](LicenseDocsRig &) {};
  const auto fill = [](LicenseDocsRig &rig) {
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QComboBox>(QStringLiteral("license-field-branch")) != nullptr; }));
    rig.type(QStringLiteral("license-field-title"), QStringLiteral("Main branch"));
    rig.type(QStringLiteral("license-field-doc-number"), QStringLiteral("DL-77"));
    rig.visible<QPlainTextEdit>(QStringLiteral("license-field-note"))->setPlainText(QStringLiteral("Renew in June"));
    auto *type = rig.visible<QComboBox>(QStringLiteral("license-field-doc-type"));
    type->setCurrentIndex(2);
    emit type->activated(2);
    rig.settle(20);
  };
  const auto filled = [](LicenseDocsRig &rig) {
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("license-field-title"))->text(), QStringLiteral("Main branch"));
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("license-field-doc-number"))->text(), QStringLiteral("DL-77"));
    EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("license-field-note"))->toPlainText(), QStringLiteral("Renew in June"));
    auto *type = rig.visible<QComboBox>(QStringLiteral("license-field-doc-type"));
    EXPECT_EQ(type->currentIndex(), 2);
    EXPECT_EQ(type->currentText(), licenseDocTypeLabel(LicenseDocType(type->currentData().toInt()), true));
    EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("license-form-save"))->isEnabled());
  };
  checkSwitches<LicenseDocsRig>({
      {"new document filled in",
       [](LicenseDocsRig &rig, bool bengali) { rig.openForm(std::nullopt, {760, 980}, bengali); }, "license-form-save", fill, filled},
      {"new document refused on save",
       [](LicenseDocsRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), license_docs_test::refusal(404, "branch_not_found"));
         rig.openForm(std::nullopt, {760, 980}, bengali);
       },
       "license-form-save",
       [fill](LicenseDocsRig &rig) {
         fill(rig);
         rig.press(QStringLiteral("license-form-save"));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("license-form-error")) != nullptr; }));
       },
       [filled](LicenseDocsRig &rig) {
         filled(rig);
         EXPECT_EQ(rig.visible<LicenseDocFormScreen>(QStringLiteral("license-doc-form-screen"))->errorText().toStdString(),
                   "নির্বাচিত শাখা পাওয়া যায়নি — আবার নির্বাচন করুন।");
       }},
      {"an edit loaded",
       [](LicenseDocsRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"),
                          license_docs_test::okData(license_docs_test::doc("d1", "drug_license", "Main", 30, true)));
         rig.openForm(QStringLiteral("d1"), {760, 980}, bengali);
       },
       "license-field-title",
       [](LicenseDocsRig &rig) { rig.type(QStringLiteral("license-field-title"), QStringLiteral(" shop")); },
       [](LicenseDocsRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("license-field-title"))->text(), QStringLiteral("Main shop"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("license-field-doc-number"))->text(), QStringLiteral("DL-DHK-2019-04512"));
       }},
      {"an edit whose load failed",
       [](LicenseDocsRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), license_docs_test::refusal(500, "boom"));
         rig.openForm(QStringLiteral("d1"), {760, 980}, bengali);
       },
       "license-form-error", nothing,
       [](LicenseDocsRig &rig) {
         EXPECT_EQ(rig.visible<LicenseDocFormScreen>(QStringLiteral("license-doc-form-screen"))->errorText().toStdString(), "লোড করা যায়নি");
         EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("license-form-save"))->isEnabled());
       }},
  });
}

}  // namespace
}  // namespace tavro::compliance_pages_language_test
