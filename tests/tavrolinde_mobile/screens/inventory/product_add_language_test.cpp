// The add-product page opened in English and switched to Bengali while it shows, over a real database file and
// a loopback server as the cloud API: a pharmacy's empty form, and one filled in with a price it refuses, a
// class chosen and the form scrolled down; a supermarket's product sold by weight without its price per unit;
// a gadget shop's catalogue search with a kind chosen, its own product with a device category, and a phone
// adopted with two of its three variants; a save the server refused.
// None of them may keep an English text the page has in Bengali, lose what was typed or chosen, or ask the
// server again.
#include "tests/tavrolinde_mobile/screens/product_add_gadget_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::product_add_language_test {
namespace {

using namespace product_add_test;

class ProductAddLanguageTest : public GadgetProductAddFixture {
 protected:
  // One row of the test. Its change step runs three times, once after each opening, so it must
  // reach the same state from a fresh page every time; its kept step runs once, on the page that
  // was switched.
  struct PageCase {
    const char *page;
    BusinessVertical vertical;
    // What the user does once the page shows (the server's answers served first), and what must still hold
    // after the switch.
    std::function<void()> change;
    std::function<void()> kept;
  };

  // Null when no form body is on the page, so only cases that show the form may use the result
  // directly.
  QScrollBar *formScroll() const {
    auto *body = firstOfType<PremiumFormBody>();
    return body ? body->scrollArea()->verticalScrollBar() : nullptr;
  }
  // A chip that is not shown reads as not selected, so a true answer also proves that it is there.
  bool chipSelected(const char *key) const {
    auto *chip = findShown<FilterChip>(QString::fromLatin1(key));
    return chip && chip->isSelectedChip();
  }
  // Adopts a phone with v1 and v2 out of three variants. The variants answer is queued before the
  // pick asks for it, and the price is typed before the sheet opens, because v2 and v3 come
  // without one. The sheet starts with all three chosen, so toggling v3 takes it out.
  void pickPhoneWithTwoVariants() {
    answerVariants("gadget", "three", Json::array({gadgetVariant("v1", "Black", "128GB", 150000), gadgetVariant("v2", "White", "128GB"),
                                                   gadgetVariant("v3", "Black", "256GB")}));
    // The typed price prices the variants the catalogue has none for.
    type(QStringLiteral("product-add-price"), QStringLiteral("1200"));
    FederatedCatalogItem item;
    item.id = QStringLiteral("three");
    item.source = FederatedCatalogSource::gadget;
    item.name = QStringLiteral("Orbit Watch");
    item.brandName = QStringLiteral("Orbit");
    // Started without waiting, because the clicks that answer the sheet come from the lines below.
    fireAndForget(screen->pickFederated(item), QStringLiteral("test"));
    ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("gadget-adopt-sheet")); }));
    click(QStringLiteral("gadget-adopt-toggle-v3"));
    click(QStringLiteral("gadget-adopt-submit"));
    // Waits both for the selections to arrive and for the sheet to go, so that no text of the
    // sheet is counted among the page's own.
    ASSERT_TRUE(settleUntil([&] { return screen->gadgetSelections().has_value() && !shown(QStringLiteral("gadget-adopt-sheet")); }));
    field(QStringLiteral("product-add-price"))->clear();
    // The case is ready only in group mode, where the save button counts variants.
    ASSERT_TRUE(settleUntil([&] { return screen->variantGroupMode(); }));
  }
  // Queues one refusal for each save, which suits a step that is repeated at every opening. The
  // name and price are valid, so the form lets the save through and the error shown comes from the
  // server's answer.
  void saveRefused() {
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), errorCode(400, "barcode_conflict", "Barcode in use"));
    type(QStringLiteral("product-add-name"), QStringLiteral("Helmet"));
    type(QStringLiteral("product-add-price"), QStringLiteral("1500"));
    click(QStringLiteral("product-add-save"));
    // Waits for the error and for the end of saving, since the texts and the save button are read
    // right afterwards.
    ASSERT_TRUE(runUntil([&] { return screen->submitError().has_value() && !screen->isSaving(); }));
  }
};

TEST_F(ProductAddLanguageTest, APageOpenInEnglishTurnsToBengaliKeepingWhatWasDone) {
  // The locale is global to the process, so it is put back by a destructor, which also runs when a
  // fatal assertion leaves the test early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto nothing = [] {};
  // The steps capture by reference and look up their widgets when they run, so each one works on
  // the page open at that moment.
  const PageCase cases[] = {
      {"a pharmacy's empty form", BusinessVertical::virarozi, nothing,
       [&] {
         EXPECT_EQ(screen->mode(), AddMode::dgda);
         EXPECT_TRUE(findShown<QPushButton>(QStringLiteral("product-add-mode-dgda"))->property("selectedPill").toBool());
         EXPECT_EQ(field(QStringLiteral("product-add-reorder-level"))->text(), QStringLiteral("10"));
       }},
      {"a pharmacy's form with a price it refuses, a class chosen and scrolled down", BusinessVertical::virarozi,
       [&] {
         type(QStringLiteral("product-add-name"), QStringLiteral("Napa Extra"));
         // Two decimal points make the price unreadable, so the page shows an error that has to
         // change language while the typed text stays as it is.
         type(QStringLiteral("product-add-price"), QStringLiteral("12.5.0"));
         click(QStringLiteral("product-add-ncd-b"));
         // Scrolled away from the top, so that a form rebuilt by the switch and sent back to 0
         // would be noticed.
         formScroll()->setValue(240);
       },
       [&] {
         EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Napa Extra"));
         EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("12.5.0"));
         EXPECT_TRUE(chipSelected("product-add-ncd-b"));
         EXPECT_EQ(formScroll()->value(), 240) << "where the form was scrolled";
       }},
      {"a supermarket's product sold by weight without its price per unit", BusinessVertical::supermarket,
       [&] {
         click(QStringLiteral("product-add-mode-custom"));
         type(QStringLiteral("product-add-name"), QStringLiteral("Miniket rice"));
         click(QStringLiteral("product-add-sold-by-weight"));
       },
       [&] {
         EXPECT_EQ(screen->mode(), AddMode::custom);
         EXPECT_TRUE(chipSelected("product-add-sold-by-weight"));
         // Selling by weight was chosen without a rate, so the note about it must still show after
         // the switch.
         EXPECT_TRUE(shown(QStringLiteral("product-add-sold-by-incomplete")));
         EXPECT_EQ(findShown<QComboBox>(QStringLiteral("product-add-sold-by-uom"))->currentText(), QStringLiteral("kg"));
       }},
      {"a gadget shop's catalogue search with a kind chosen", BusinessVertical::gadget,
       [&] {
         typeQuery(QStringLiteral("Ga"));
         click(QStringLiteral("product-add-gadget-kind-accessories"));
       },
       [&] {
         EXPECT_EQ(query()->text(), QStringLiteral("Ga"));
         // The kind is kept as an untranslated key, so it must read the same in both languages
         // while the chip's label changes.
         EXPECT_EQ(screen->federatedKind(), QStringLiteral("accessories"));
         EXPECT_TRUE(chipSelected("product-add-gadget-kind-accessories"));
       }},
      {"a gadget shop's own product", BusinessVertical::gadget,
       [&] {
         click(QStringLiteral("product-add-mode-custom"));
         type(QStringLiteral("product-add-name"), QStringLiteral("Power bank 20000"));
         click(QStringLiteral("product-add-serialized"));
       },
       [&] {
         EXPECT_EQ(screen->mode(), AddMode::custom);
         EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Power bank 20000"));
         EXPECT_TRUE(findShown<QCheckBox>(QStringLiteral("product-add-serialized"))->isChecked()) << "the switch as it was set";
         // The switch must also be remembered as set by the user, not only look checked.
         EXPECT_TRUE(screen->serializedTouched());
         EXPECT_TRUE(shown(QStringLiteral("product-add-define-variants")));
         EXPECT_FALSE(shown(QStringLiteral("product-add-manufacturer"))) << "a gadget shop is asked no manufacturer";
       }},
      {"a phone adopted with two of its three variants", BusinessVertical::gadget, [&] { pickPhoneWithTwoVariants(); },
       [&] {
         EXPECT_TRUE(screen->variantGroupMode());
         ASSERT_TRUE(screen->gadgetSelections().has_value());
         EXPECT_EQ(screen->gadgetSelections()->size(), 2);
         // The 2 is written with a Bengali digit, and it matches the two selections checked above.
         EXPECT_EQ(saveButton()->text().toStdString(), "২ টি ভ্যারিয়েন্ট তৈরি করুন");
       }},
      {"a save the server refused", BusinessVertical::motors, [&] { saveRefused(); },
       [&] {
         EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Helmet"));
         EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("1500"));
         // The button must be usable again, so that the refused save can be repeated after the
         // switch.
         EXPECT_TRUE(saveButton()->isEnabled());
       }},
  };
  // Each case is opened in English and in Bengali to collect the texts of both, then opened in
  // English once more and switched while it shows. That last page must match the one opened in
  // Bengali, and the case's own checks run on it at the end.
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    QString bengaliError;
    QString bengaliSave;
    // Closes the page before, opens a new one for the case's kind of shop, repeats the user's
    // steps and returns the texts once they have settled.
    const auto opened = [&](bool bengali) {
      closeWindow();
      setVertical(c.vertical);
      open({}, {960, 900}, bengali);
      c.change();
      return test::settledTextsIn(window());
    };
    const QSet<QString> englishTexts = opened(false);
    const QSet<QString> bengaliTexts = opened(true);
    // Read now, because the next opening closes the Bengali page they come from.
    bengaliError = errorText();
    bengaliSave = saveButton()->text();
    opened(false);
    // Counted after the page has settled, so that only requests caused by the switch can raise the
    // number.
    const auto asked = http().requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    // The Bengali page's texts are needed to tell real leftovers from texts that are alike in both
    // languages, such as a product name that was typed in.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Gives the check a page that did not change at all, which it must report; otherwise an empty
    // result above could just mean that it finds nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // Compared with the error of the page opened in Bengali; for a case without an error, both are
    // empty.
    EXPECT_EQ(errorText().toStdString(), bengaliError.toStdString()) << "the message shown is told again";
    EXPECT_EQ(saveButton()->text().toStdString(), bengaliSave.toStdString());
    EXPECT_EQ(http().requestCount(), asked) << "nothing is asked again";
    c.kept();
    // Back to English, so that the next case does not start under the Bengali locale.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::product_add_language_test
