// The vehicle intake wizard opened in English and switched to Bengali while it shows, over a loopback server
// as the cloud API: on its first step with the entry chosen, and on the seller's step with the details typed
// and with a code asked for.
// None may keep an English text the wizard has in Bengali, lose what was chosen or typed, or ask the
// server again.
#include "tests/tavrolinde_mobile/screens/vehicles/intake/vehicle_intake_drive.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::vehicles_test {
namespace intake_pages_language_test {

struct PageCase {
  const char *page;
  std::function<void(IntakeWizard &wizard)> change;
  std::function<void(IntakeWizard &wizard)> kept;
};

TEST(IntakePagesLanguageTest, ALanguageSwitchTurnsTheWizardBengaliWithWhatWasEntered) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const PageCase cases[] = {
      {"the entry chosen", [](IntakeWizard &wizard) { wizard.press(QStringLiteral("vehicle-intake-entry-seller")); },
       [](IntakeWizard &wizard) {
         EXPECT_TRUE(wizard.rig.visible<QRadioButton>(QStringLiteral("vehicle-intake-entry-seller"))->isChecked());
         EXPECT_EQ(wizard.progress()->maximum(), 7);
         EXPECT_TRUE(wizard.nextEnabled());
       }},
      {"the seller's details typed",
       [](IntakeWizard &wizard) {
         wizard.press(QStringLiteral("vehicle-intake-entry-seller"));
         wizard.next();
         wizard.next();
         ASSERT_EQ(wizard.step(), "kyc");
         wizard.fillKyc();
       },
       [](IntakeWizard &wizard) {
         EXPECT_EQ(wizard.step(), "kyc");
         EXPECT_EQ(wizard.rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-kyc-seller-name"))->text(), QStringLiteral("Rahim Uddin"));
         EXPECT_EQ(wizard.rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-kyc-seller-phone"))->text(), QStringLiteral("01712345678"));
         EXPECT_EQ(wizard.rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-kyc-id-number"))->text(), QStringLiteral("1990123456789"));
         EXPECT_TRUE(wizard.rig.visible<QCheckBox>(QStringLiteral("vehicle-intake-kyc-consent"))->isChecked());
         EXPECT_EQ(wizard.progress()->value(), 3);
       }},
      {"a code asked for the seller's phone",
       [](IntakeWizard &wizard) {
         wizard.press(QStringLiteral("vehicle-intake-entry-seller"));
         wizard.next();
         wizard.next();
         ASSERT_EQ(wizard.step(), "kyc");
         wizard.fillKyc();
         wizard.press(QStringLiteral("vehicle-intake-kyc-request-otp"));
         ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-kyc-otp-code")));
       },
       [](IntakeWizard &wizard) {
         // The answer is told again in Bengali (the check above), and the code can still be typed.
         EXPECT_TRUE(wizard.rig.visible(QStringLiteral("vehicle-intake-kyc-otp-code")));
         EXPECT_TRUE(wizard.screen->values().codeMessage.has_value());
       }},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](VehicleRig &rig, bool bengali) {
      IntakeWizard wizard{rig};
      wizard.show(bengali);
      EXPECT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-entry-seller")));
      c.change(wizard);
      return test::settledTextsIn(rig.window());
    };
    VehicleRig english;
    const QSet<QString> englishTexts = opened(english, false);
    VehicleRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    VehicleRig rig;
    IntakeWizard wizard{rig};
    wizard.show(false);
    EXPECT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-entry-seller")));
    c.change(wizard);
    test::settledTextsIn(rig.window());
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(wizard);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace intake_pages_language_test
}  // namespace tavro::vehicles_test
