// The financing settings page against a loopback server: what may be saved when, what a save sends under
// the manager PIN, the failures, and that a reload after saving leaves the page's values.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QRawFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_financing_test {

// The read and the save share this path, GET for one and PATCH for the other, so requests are
// counted by method.
const QString kTenant = QStringLiteral("/api/tenants/me");

// Finds the widgets by name on every call and keeps no pointer, so a page that rebuilds them can't
// leave a stale one here. A lookup can give null, so tests wait for shown() before they use the
// others. The rig is held by reference and must outlive this.
struct FinancingPage {
  VehicleRig &rig;
  QCheckBox *toggle() const { return rig.visible<QCheckBox>(QStringLiteral("vehicle-financing-settings-toggle")); }
  QLineEdit *banks() const { return rig.visible<QLineEdit>(QStringLiteral("vehicle-financing-settings-banks")); }
  QPushButton *save() const { return rig.visible<QPushButton>(QStringLiteral("vehicle-financing-settings-save")); }
  // The switch appears with the settings, so seeing it means that the read has succeeded; a failed
  // read shows an error with a retry.
  bool shown() const { return rig.settleUntil([this] { return toggle() != nullptr; }); }
  // Saves with the PIN and the reason typed into the dialog.
  bool saveWith(const QString &pin, const QString &reason) {
    // True means that the dialog came up and was submitted, not that the save went through;
    // callers wait for the snack or count the requests. An empty reason leaves its field
    // untouched.
    rig.click(QStringLiteral("vehicle-financing-settings-save"));
    if (!rig.settleUntil([this] { return rig.visible<QLineEdit>(QStringLiteral("financing-pin")) != nullptr; })) return false;
    rig.type(QStringLiteral("financing-pin"), pin);
    if (!reason.isEmpty()) rig.type(QStringLiteral("financing-reason"), reason);
    rig.click(QStringLiteral("financing-pin-submit"));
    return true;
  }
};

TEST(VehicleFinancing, WithFinancingOffThereIsNothingToSaveUntilItIsSwitchedOn) {
  VehicleRig rig;
  // The spaces around the bank's name are cut off when it is shown. With the offer off both on the
  // server and on the page, the button and the banks field are disabled; one press on the switch
  // enables both.
  rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", false}, {"financing_banks_text", "  City Bank "}}));
  rig.showFinancing();
  FinancingPage page{rig};
  ASSERT_TRUE(page.shown());
  EXPECT_FALSE(page.toggle()->isChecked());
  EXPECT_FALSE(page.save()->isEnabled());
  EXPECT_FALSE(page.banks()->isEnabled());
  EXPECT_EQ(page.banks()->text(), QStringLiteral("City Bank"));
  QTest::mouseClick(page.toggle(), Qt::LeftButton);
  EXPECT_TRUE(page.save()->isEnabled());
  EXPECT_TRUE(page.banks()->isEnabled());
  EXPECT_EQ(page.banks()->maxLength(), 500);
  // The verification card's mark is in the accent colour of the page's theme.
  auto *mark = rig.visible<QLabel>(QStringLiteral("vehicle-financing-verification-icon"));
  ASSERT_TRUE(mark);
  EXPECT_TRUE(pictureDrawnIn(mark, ColorToken::accent));
}

// The program bundles its fonts and no other: a character they hold no glyph for shows as an empty box. The
// badge's bank symbol is drawn as a pill instead.
TEST(VehicleFinancing, EveryTextOnThePageIsOneTheBundledFontsDraw) {
  // Registered before the fonts are asked for: Qt answers for an unknown family with some other
  // font, and the test would then check the wrong glyphs.
  registerBundledFonts();
  const QRawFont latin = QRawFont::fromFont(QFont(QString::fromLatin1(kPrimaryFontFamily)));
  const QRawFont bengali = QRawFont::fromFont(QFont(QString::fromLatin1(kBengaliFontFamily)));
  ASSERT_TRUE(latin.isValid() && bengali.isValid());
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "Bengali" : "English");
    VehicleRig rig;
    rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", true}, {"financing_banks_text", "BRAC Bank"}}));
    rig.showFinancing(bn);
    FinancingPage page{rig};
    ASSERT_TRUE(page.shown());
    auto *badge = rig.visible<TokenPill>(QStringLiteral("vehicle-financing-emi-badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->shownText(), QStringLiteral("EMI"));
    EXPECT_FALSE(badge->look().icon.isEmpty());
    int texts = 0;
    for (QLabel *label : rig.window()->findChildren<QLabel *>()) {
      if (!label->isVisibleTo(rig.window()) || label->text().isEmpty()) continue;
      ++texts;
      // Going by code points keeps a character beyond 16 bits whole; in the QString it is two
      // surrogates, which stand for no character by themselves.
      for (const char32_t c : label->text().toUcs4()) {
        if (QChar::isSpace(c)) continue;
        EXPECT_TRUE(latin.supportsCharacter(c) || bengali.supportsCharacter(c))
            << "U+" << QString::number(uint(c), 16).toUpper().toStdString() << " in " << label->text().toStdString();
      }
    }
    // Guards against a loop that found nothing to check: without labels the glyph checks above
    // would pass unrun.
    EXPECT_GT(texts, 5);
  }
}

TEST(VehicleFinancing, SwitchingAnOfferOffSavesTheFlagTheBanksAndTheAttestation) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", true}, {"financing_banks_text", "BRAC Bank"}}));
  rig.server.route(QStringLiteral("PATCH"), kTenant, dataAnswer(Json{{"financing_available", false}}));
  rig.showFinancing();
  FinancingPage page{rig};
  ASSERT_TRUE(page.shown());
  ASSERT_TRUE(page.toggle()->isChecked());
  QTest::mouseClick(page.toggle(), Qt::LeftButton);
  EXPECT_TRUE(page.save()->isEnabled());  // an enabled offer switched off can be saved
  ASSERT_TRUE(page.saveWith(QStringLiteral("2468"), QStringLiteral("  late ")));
  // The save button is off while the save is in flight too: the save has ended once its snack shows.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Financing settings saved"); }));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PATCH"), kTenant), 1);
  EXPECT_FALSE(page.save()->isEnabled());
  // The PIN itself is not sent, only the hash of the user's id, a colon and the PIN. The whole
  // body is compared, so an extra key fails too. The banks go along even though the offer is off,
  // and the reason loses its spaces.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("PATCH"), kTenant).bodyJson(),
            (Json{{"financing_available", false},
                  {"financing_banks_text", "BRAC Bank"},
                  {"manager_pin_hash", sha256Hex(QStringLiteral("usr_owner:2468")).toStdString()},
                  {"manager_user_id", "usr_owner"},
                  {"reason", "late"}}));
  // The settings are read again after the save; the page keeps what it shows.
  rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", true}, {"financing_banks_text", "Other"}}));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kTenant) >= 2; }));
  // This wait is meant to run out: it gives a late answer time to change the page before the
  // values are checked.
  EXPECT_FALSE(rig.settleUntil([&] { return page.toggle()->isChecked() || page.banks()->text() != QStringLiteral("BRAC Bank"); }, 200))
      << "the settings read again replaced what the page shows";
  EXPECT_FALSE(page.toggle()->isChecked());
  EXPECT_EQ(page.banks()->text(), QStringLiteral("BRAC Bank"));

  // Switched on again with only spaces for banks and no reason: empty banks, no reason key.
  QTest::mouseClick(page.toggle(), Qt::LeftButton);
  page.banks()->setText(QStringLiteral("   "));
  ASSERT_TRUE(page.saveWith(QStringLiteral("2468"), QString()));
  // The number of requests is waited for here, because the first save's snack may still be showing
  // and could be taken for the second's.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PATCH"), kTenant) == 2; }));
  const Json second = rig.lastRequest(QStringLiteral("PATCH"), kTenant).bodyJson();
  EXPECT_EQ(second["financing_available"], true);
  EXPECT_EQ(second["financing_banks_text"], "");
  EXPECT_FALSE(second.contains("reason"));
}

TEST(VehicleFinancing, AFailedSaveSaysWhyAndKeepsTheEditedValues) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    QString snack;
  };
  // With the connection reset no answer comes back, and the page uses its own offline text; a
  // refusal from the server is shown in the server's own words.
  const QList<Case> cases = {
      {"no answer", LoopbackHttpResponse::connectionReset(),
       QStringLiteral("You're offline — changing settings needs a connection. The change was NOT queued.")},
      {"refused", refusedAnswer(422, "invalid_manager_pin", "The manager PIN is not right"), QStringLiteral("The manager PIN is not right")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VehicleRig rig;
    rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", false}}));
    rig.server.route(QStringLiteral("PATCH"), kTenant, c.answer);
    rig.showFinancing();
    FinancingPage page{rig};
    ASSERT_TRUE(page.shown());
    QTest::mouseClick(page.toggle(), Qt::LeftButton);
    page.banks()->setText(QStringLiteral("Dutch-Bangla Bank"));
    ASSERT_TRUE(page.saveWith(QStringLiteral("2468"), QString()));
    ASSERT_TRUE(rig.settleAdvancing([&] { return rig.snackText() == c.snack; }));
    EXPECT_TRUE(page.toggle()->isChecked());
    EXPECT_EQ(page.banks()->text(), QStringLiteral("Dutch-Bangla Bank"));
    EXPECT_TRUE(page.save()->isEnabled());
  }
}

TEST(VehicleFinancing, SignedOutNoPinIsAskedFor) {
  VehicleRigOptions options;
  // A null user id means that nobody is signed in. The attestation is made from the user's id and
  // the PIN, so without an id a PIN would be of no use.
  options.userId = QString();
  VehicleRig rig(options);
  // The offer is on, so the save button can be pressed without touching the page first.
  rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", true}}));
  rig.showFinancing();
  FinancingPage page{rig};
  ASSERT_TRUE(page.shown());
  rig.click(QStringLiteral("vehicle-financing-settings-save"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Sign in required to change settings"));
  // A wait for something that must not happen: it gives the dialog or a request time to turn up,
  // and the checks below then look once more.
  EXPECT_FALSE(rig.settleUntil([&] {
    return rig.visible(QStringLiteral("financing-pin")) || rig.requestsTo(QStringLiteral("PATCH"), kTenant) > 0;
  }, 200)) << "signed out, a PIN was asked for or the settings sent";
  EXPECT_FALSE(rig.visible(QStringLiteral("financing-pin")));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PATCH"), kTenant), 0);
}

TEST(VehicleFinancing, AFailedReadOffersRetry) {
  VehicleRig rig;
  // The queued answer is used up by the first read; the standing route then answers the retry.
  rig.server.enqueue(QStringLiteral("GET"), kTenant, refusedAnswer(500, "server_error", "Boom"));
  rig.server.route(QStringLiteral("GET"), kTenant, dataAnswer(Json{{"financing_available", true}, {"financing_banks_text", "City Bank"}}));
  rig.showFinancing();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-financing-error")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("vehicle-financing-error"))->findChild<EmptyState *>()->setup().title, QStringLiteral("Could not load"));
  rig.click(QStringLiteral("vehicle-financing-retry"));
  FinancingPage page{rig};
  ASSERT_TRUE(page.shown());
  EXPECT_TRUE(page.toggle()->isChecked());
  EXPECT_EQ(page.banks()->text(), QStringLiteral("City Bank"));
}

}  // namespace vehicle_financing_test
}  // namespace tavro::vehicles_test
