// The dealer's financing settings, marketplace verification and bulk import opened in English and switched to
// Bengali while they show, over a loopback server as the cloud API: financing switched on with banks typed,
// and failed to load; verification rejected with a paper uploaded, refused a file too large, and under
// review; a stock file picked and imported.
// None of them may keep an English text the page has in Bengali, lose what the user changed, or ask the
// server again.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/bulk_import_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::vehicles_test {
namespace vehicles_pages_language_test {

const QString kTenant = QStringLiteral("/api/tenants/me");
const QString kStatus = QStringLiteral("/api/vehicles/verification");
const QString kUpload = QStringLiteral("/api/vehicles/verification/upload");
const QString kImport = QStringLiteral("/api/vehicles/bulk-import");

// Gives a header and then one line per row, each ended by a newline. product_id is left empty, and
// only the VIN differs between rows (VIN1, VIN2 and so on), so stockCsv(20) is 21 lines of text
// describing 20 distinct vehicles.
QByteArray stockCsv(int rows) {
  QByteArray text = "branch_id,product_id,make,model,trim,vehicle_class,vin_chassis,reg_status,year_mfg,condition_grade,price_paisa\n";
  for (int i = 1; i <= rows; ++i) text += "br_main,,Toyota,Axio,G,car,VIN" + QByteArray::number(i) + ",registered,2018,good,185000000\n";
  return text;
}

// One state of a page and how to reach it. open sets the server's answers and shows the page,
// shown is the object name waited for, and change does what the user does. change runs on the
// reference pages too, so that all of them are compared in the same state.
struct PageCase {
  const char *page;
  std::function<void(VehicleRig &rig, bool bengali)> open;
  // What shows once the page is ready.
  const char *shown;
  std::function<void(VehicleRig &rig)> change;
  // Runs only on the page that was switched, after the switch, so the texts it expects are Bengali
  // ones.
  std::function<void(VehicleRig &rig)> kept;
};

// The tenant answer is passed in, so the same helper serves both the loaded form and the failed
// load. The routes are set before the page is shown, because its first load must find them.
void openFinancing(VehicleRig &rig, bool bengali, const test::LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), kTenant, answer);
  rig.server.route(QStringLiteral("GET"), kStatus, dataAnswer(Json{{"status", "none"}}));
  rig.showFinancing(bengali);
}

// The upload route accepts whatever is sent. A case that counts no PUT therefore proves that the
// page held the file back, not that the server refused it.
void openVerification(VehicleRig &rig, bool bengali, const Json &status) {
  rig.server.route(QStringLiteral("GET"), kStatus, dataAnswer(status));
  rig.server.route(QStringLiteral("PUT"), kUpload, dataAnswer(Json{{"key", "k/trade"}}));
  rig.showVerification(bengali);
}

TEST(VehiclesPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatWasChanged) {
  struct RestoreLocale {
    // Takes the default locale before any page opens. The destructor hands it back however the
    // test body is left, so a later test in the same process does not start in Bengali.
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto nothing = [](VehicleRig &) {};
  const PageCase cases[] = {
      {"financing switched on with banks typed",
       [](VehicleRig &rig, bool bengali) {
         // The server keeps financing off and one bank. A page that loaded again on the switch
         // would fall back to these values, which the checks below would notice.
         openFinancing(rig, bengali, dataAnswer(Json{{"financing_available", false}, {"financing_banks_text", "City Bank"}}));
       },
       "vehicle-financing-settings-toggle",
       [](VehicleRig &rig) {
         QTest::mouseClick(rig.visible<QCheckBox>(QStringLiteral("vehicle-financing-settings-toggle")), Qt::LeftButton);
         rig.type(QStringLiteral("vehicle-financing-settings-banks"), QStringLiteral(", BRAC Bank"));
       },
       [](VehicleRig &rig) {
         EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("vehicle-financing-settings-toggle"))->isChecked());
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("vehicle-financing-settings-banks"))->text(), QStringLiteral("City Bank, BRAC Bank"));
         EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-financing-settings-save"))->isEnabled());
         // "City Bank" is 9 characters and the typed ", BRAC Bank" is 11, which makes the 20 of
         // the counter.
         EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-financing-settings-banks-counter")), QStringLiteral("20/500"));
       }},
      {"financing that failed to load",
       [](VehicleRig &rig, bool bengali) { openFinancing(rig, bengali, refusedAnswer(500, "server_error", "Boom")); },
       "vehicle-financing-error", nothing, nothing},
      {"verification rejected with a paper uploaded",
       [](VehicleRig &rig, bool bengali) { openVerification(rig, bengali, Json{{"status", "rejected"}}); },
       "vehicle-verification-submit",
       [](VehicleRig &rig) {
         rig.dialogs->queuePick(QStringLiteral("trade.jpg"), QByteArray("img"));
         rig.click(QStringLiteral("vehicle-verification-trade-license-upload"));
         // Two waits are needed: the server counts the PUT before the page has handled the answer.
         // Only when the upload button is gone is the paper shown as uploaded and the texts fit to
         // be collected.
         EXPECT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PUT"), kUpload) == 1; }));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-trade-license-upload")) == nullptr; }));
       },
       [](VehicleRig &rig) {
         EXPECT_EQ(rig.visible(QStringLiteral("vehicle-verification-trade-license-upload")), nullptr) << "the paper stays uploaded";
         // The other paper still offers its upload, so the check above cannot pass merely because
         // the page lost all its upload buttons.
         EXPECT_NE(rig.visible(QStringLiteral("vehicle-verification-owner-nid-upload")), nullptr);
       }},
      {"verification that refused a file too large",
       [](VehicleRig &rig, bool bengali) { openVerification(rig, bengali, Json{{"status", "none"}}); }, "vehicle-verification-submit",
       [](VehicleRig &rig) {
         // 8 * 1024 * 1024 + 1 is 8,388,609 bytes, a single byte over the limit, so the case sits
         // right at its edge.
         rig.dialogs->queuePick(QStringLiteral("huge.jpg"), QByteArray(8 * 1024 * 1024 + 1, 'x'));
         rig.click(QStringLiteral("vehicle-verification-owner-nid-upload"));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-error")) != nullptr; }));
       },
       [](VehicleRig &rig) {
         EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-error")).toStdString(), "ফাইল ৮ এমবি-র বেশি হতে পারবে না");
         EXPECT_EQ(rig.requestsTo(QStringLiteral("PUT"), kUpload), 0);
       }},
      {"bulk import of a stock file",
       [](VehicleRig &rig, bool bengali) {
         // The results count from index 0 to 19, one for each line of stockCsv(20). Index 1 is ok
         // but a duplicate, which gives 19 created and 1 duplicate, and it is the entry that row
         // 2's chip shows after the switch.
         Json results = Json::array({Json{{"index", 0}, {"ok", true}}, Json{{"index", 1}, {"ok", true}, {"duplicate", true}}});
         for (int i = 2; i < 20; ++i) results.push_back(Json{{"index", i}, {"ok", true}});
         rig.server.route(QStringLiteral("POST"), kImport, dataAnswer(Json{{"created", 19}, {"duplicates", 1}, {"failed", 0}, {"results", results}}));
         rig.show([&rig](QWidget *parent) { return new VehicleBulkImportScreen(*rig.container, rig.router.get(), parent); }, {1100, 860}, bengali);
       },
       "vehicle-bulk-import-pick",
       [](VehicleRig &rig) {
         rig.dialogs->queuePick(QStringLiteral("lot.csv"), stockCsv(20));
         rig.click(QStringLiteral("vehicle-bulk-import-pick"));
         // The file is read first and submitted second: the count must show before the submit
         // button is pressed.
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-count")) != nullptr; }));
         rig.click(QStringLiteral("vehicle-bulk-import-submit"));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-summary")) != nullptr; }));
       },
       [](VehicleRig &rig) {
         // Once a file is picked the button carries its name, which has to stay as it is in either
         // language.
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-pick"))->text(), QStringLiteral("lot.csv"));
         EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-bulk-import-row-15")));
         EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-bulk-import-row-2-chip-text")).toStdString(), "আগেই ছিল");
         EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-submit"))->isEnabled());
       }},
      {"verification under review",
       [](VehicleRig &rig, bool bengali) { openVerification(rig, bengali, Json{{"status", "pending"}}); }, "vehicle-verification-pending-text",
       nothing, nothing},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    // Brings a fresh rig to the state of the case and returns its texts. The checks in it are
    // EXPECT because a fatal ASSERT can't be used in a lambda that returns a value.
    const auto opened = [&](VehicleRig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    // Two reference pages reach the same state by the same steps, one in each language, so their
    // texts should differ by the language alone.
    VehicleRig english;
    const QSet<QString> englishTexts = opened(english, false);
    VehicleRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    VehicleRig rig;
    opened(rig, false);
    // Counted after the changes, so uploads and imports made by the user are already in the number
    // and only requests caused by the switch can raise it.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control for the check above: when the English texts are compared as if nothing had
    // switched, the helper must report some of them. Otherwise an empty result would prove
    // nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(rig);
    // English is put back before the next case opens its pages.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace vehicles_pages_language_test
}  // namespace tavro::vehicles_test
