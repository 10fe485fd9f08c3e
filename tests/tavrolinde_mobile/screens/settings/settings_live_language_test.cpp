// The settings pages a route opens follow a language switched while they are open: after the switch to
// Bengali no text the page shows in English and not in Bengali is left.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// What one visit to a route showed. Both members stay empty when the route opened no page, which
// the test catches by asserting that the English texts are not empty.
struct SettingsRouteTexts {
  QSet<QString> texts;
  QString pageName;
};

// Visits the route in a fresh fixture. bengali sets the window's language before the page opens,
// while switchToBengali changes the app's language with the page already open and returns the
// texts found afterwards.
SettingsRouteTexts settingsRouteTexts(const char *path, bool bengali, bool switchToBengali) {
  SettingsSetup setup;
  setup.vertical = BusinessVertical::gadget;
  setup.bengali = bengali;
  setup.size = {1280, 900};
  SettingsFixture f(setup);
  f.router().go(QString::fromLatin1(path));
  f.settle(60);
  QWidget *page = f.app->routerView()->currentPage();
  if (!page) return {};
  SettingsRouteTexts out{test::settledTextsIn(page), page->objectName()};
  if (!switchToBengali) return out;
  setAppLocale(localeOf(AppLanguage::bn));
  f.settle(60);
  // Fetched again because the switch may have rebuilt the page, which would leave the earlier
  // pointer stale.
  page = f.app->routerView()->currentPage();
  out.texts = test::settledTextsIn(page);
  // Goes back to English while the window still exists, so the next visit does not start in
  // Bengali.
  setAppLocale(localeOf(AppLanguage::en));
  f.settle(30);
  return out;
}

TEST(SettingsLiveLanguage, EveryRoutedSettingsPageTurnsBengaliWhileOpen) {
  struct RestoreLocale {
    // Runs on every way out of the test, including a failed ASSERT, so later tests get the locale
    // that was the default at the start.
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const char *path : {"/home/settings/printers", "/home/settings/courier", "/home/settings/emi", "/home/settings/payments-qr",
                           "/home/settings/business-identity", "/home/settings/sales-defaults", "/home/settings/warranty-terms",
                           "/home/settings/payment-gateways", "/home/settings/storefront-contact", "/home/settings/notifications",
                           "/home/settings/alerts", "/home/settings/domains", "/home/settings/connected-apps", "/home/settings/sms-templates",
                           "/home/settings/sms-credit", "/home/settings/facebook", "/home/settings/data-export",
                           "/home/settings/delete-account", "/home/settings/diagnostics", "/home/settings/counter-options",
                           "/home/settings/quick-discounts", "/home/settings/loyalty", "/home/settings/delivery"}) {
    SCOPED_TRACE(path);
    // Three visits per path. The Bengali one tells which texts are alike in both languages and so
    // may stay: if English shows "Save" and "SMS" and Bengali also shows "SMS", only "Save" counts
    // as left over after the switch.
    const SettingsRouteTexts english = settingsRouteTexts(path, false, false);
    const SettingsRouteTexts bengali = settingsRouteTexts(path, true, false);
    const SettingsRouteTexts switched = settingsRouteTexts(path, false, true);
    // Ends the whole test, not just this path, while the EXPECT checks below let the remaining
    // paths run.
    ASSERT_FALSE(english.texts.isEmpty());
    // The page has English texts to lose: a table entry that says nothing in either language proves nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(english.texts, bengali.texts, english.texts).isEmpty()) << english.pageName.toStdString();
    const QStringList left = test::englishLeftAfterSwitch(english.texts, bengali.texts, switched.texts);
    EXPECT_TRUE(left.isEmpty()) << english.pageName.toStdString() << " still shows " << left.size() << ":\n"
                                << left.join(QStringLiteral("\n")).toStdString();
  }
}

}  // namespace
}  // namespace tavro::settings_test
