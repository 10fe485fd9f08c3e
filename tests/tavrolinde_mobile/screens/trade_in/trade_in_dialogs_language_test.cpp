// The buyback form's questions and pickers in the page's language: the discard-draft question, the seller's
// date of birth picker and the existing-model picker. Each opened over an English page follows a switch to
// Bengali with what was typed kept, and each opened after the page was switched opens in Bengali.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::trade_in_test {
namespace trade_in_dialogs_language_test {

struct DialogCase {
  const char *dialog;
  // The panel's key, and a text it shows in Bengali.
  const char *panel;
  const char *bengaliText;
  // Shows the form, made ready for the dialog.
  std::function<void(TradeInRig &rig, bool bengali)> showPage;
  // Opens the dialog over the form and waits for it.
  std::function<void(TradeInRig &rig)> open;
  // What must still hold after the switch.
  std::function<void(TradeInRig &rig)> kept;
};

void showWithDraft(TradeInRig &rig, bool bengali) {
  rig.showForm(bengali);
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Pixel 7"));
  rig.advance(500);
}

void openDiscard(TradeInRig &rig) {
  rig.click(QStringLiteral("tradein-discard-draft-action"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-discard-confirm")) != nullptr; }));
}

void showFullCheck(TradeInRig &rig, bool bengali) {
  rig.showForm(bengali, Brightness::light, {900, 2000});
  rig.click(QStringLiteral("tradein-kycmode-true"));
}

void openDob(TradeInRig &rig) {
  rig.click(QStringLiteral("tradein-kyc-dob-field"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-kyc-dob-calendar")) != nullptr; }));
}

void showWithModels(TradeInRig &rig, bool bengali) {
  rig.openDatabase();
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Samsung Galaxy S21 Ultra (used)"), QStringLiteral("serialized"));
  rig.showForm(bengali, Brightness::light, {900, 700});
}

void openModels(TradeInRig &rig) {
  rig.click(QStringLiteral("tradein-pick-model-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-search-field")) != nullptr; }));
  rig.type(QStringLiteral("tradein-model-search-field"), QStringLiteral("nokia"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-empty")) != nullptr; }));
}

QSet<QString> panelTexts(TradeInRig &rig, const char *panel) {
  QWidget *shown = rig.visible(QString::fromLatin1(panel));
  EXPECT_NE(shown, nullptr) << panel;
  return shown ? test::settledTextsIn(shown) : QSet<QString>{};
}

TEST(TradeInDialogsLanguageTest, EachDialogFollowsTheLanguageOfItsPage) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const DialogCase cases[] = {
      {"the discard-draft question", "tradein-discard-confirm-dialog", "খসড়া মুছবেন?", showWithDraft, openDiscard,
       [](TradeInRig &rig) { EXPECT_EQ(rig.edit(QStringLiteral("tradein-model-field"))->text(), QStringLiteral("Pixel 7")); }},
      {"the date of birth picker", "tradein-kyc-dob-picker", "জন্ম তারিখ (১৮+)", showFullCheck, openDob,
       [](TradeInRig &rig) {
         auto *calendar = rig.visible<QCalendarWidget>(QStringLiteral("tradein-kyc-dob-calendar"));
         ASSERT_NE(calendar, nullptr);
         EXPECT_EQ(calendar->locale().language(), QLocale::Bengali) << "the month and weekday names too";
       }},
      {"the existing-model picker", "tradein-model-picker", "বিদ্যমান মডেল বাছুন", showWithModels, openModels,
       [](TradeInRig &rig) {
         EXPECT_EQ(rig.edit(QStringLiteral("tradein-model-search-field"))->text(), QStringLiteral("nokia"));
         EXPECT_TRUE(rig.visible(QStringLiteral("tradein-model-empty")));
       }},
  };
  for (const DialogCase &c : cases) {
    SCOPED_TRACE(c.dialog);
    QSet<QString> englishTexts;
    QSet<QString> bengaliTexts;
    {
      TradeInRig english;
      c.showPage(english, false);
      c.open(english);
      englishTexts = panelTexts(english, c.panel);
      EXPECT_TRUE(english.shoot(QStringLiteral("language-") + QString::fromLatin1(c.panel), false, Brightness::light));
    }
    {
      TradeInRig bengali;
      c.showPage(bengali, true);
      c.open(bengali);
      bengaliTexts = panelTexts(bengali, c.panel);
      EXPECT_TRUE(bengali.shoot(QStringLiteral("language-") + QString::fromLatin1(c.panel), true, Brightness::light));
    }
    EXPECT_TRUE(bengaliTexts.contains(QString::fromUtf8(c.bengaliText)));

    // Opened over an English page, then the language is switched.
    {
      TradeInRig rig;
      c.showPage(rig, false);
      c.open(rig);
      const qsizetype asked = rig.server.requests().size();
      setAppLocale(localeOf(AppLanguage::bn));
      const QSet<QString> switched = panelTexts(rig, c.panel);
      const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
      EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
      EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
      EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
      c.kept(rig);
      setAppLocale(localeOf(AppLanguage::en));
    }

    // The page switched first, then the dialog opened.
    {
      TradeInRig rig;
      c.showPage(rig, false);
      setAppLocale(localeOf(AppLanguage::bn));
      rig.settle(50);
      c.open(rig);
      EXPECT_EQ(panelTexts(rig, c.panel), bengaliTexts);
      setAppLocale(localeOf(AppLanguage::en));
    }
  }
}

}  // namespace trade_in_dialogs_language_test
}  // namespace tavro::trade_in_test
