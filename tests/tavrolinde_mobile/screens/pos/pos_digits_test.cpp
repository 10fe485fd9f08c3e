// The counter in Bengali writes its numbers in Bengali digits: the tries of a row waiting in the outbox,
// and a device's battery health and warranty in the device picker. Its pickers left open while the
// language is switched turn to it, with their rows, what was typed and what was chosen kept.
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include "tests/support/live_language_check.h"

#include "tests/tavrolinde_mobile/screens/pos_chrome_test_support.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <string>

namespace tavro::pos_chrome_test {
namespace {

// Only the ASCII digits 0 to 9 count. Bengali digits have their own code points, so "১২" passes
// while a single "5" among them does not.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The pickers' tasks may carry different result types. Awaiting one here and dropping its result
// gives fireAndForget a Task<void> in each case, and because the task is taken by value, this
// coroutine owns it for as long as the picker is open.
template <class T>
QCoro::Task<void> opened(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// The texts of the labels and pills showing in the window.
QStringList shownTexts(QWidget *root) {
  QStringList texts;
  // Visibility is asked relative to the root, so a label inside a hidden page or sheet is left out
  // even though findChildren returns it.
  for (QLabel *label : root->findChildren<QLabel *>()) {
    if (label->isVisibleTo(root) && !label->text().isEmpty()) texts.append(label->text());
  }
  // Pills are gathered in a second pass, so the list runs labels first and then pills, not in
  // screen order. Callers should only ask whether a text is present.
  for (TokenPill *pill : root->findChildren<TokenPill *>()) {
    if (pill->isVisibleTo(root)) texts.append(pill->text());
  }
  return texts;
}

// Two rows of the same age differ only in their tries, 1 and 12, so both a single digit and a
// two-digit number are covered.
TEST(PosCounterDigits, TheOutboxSheetCountsTriesInBengaliDigits) {
  const struct {
    int attempts;
    QString meta;
  } cases[] = {
      {1, QStringLiteral("৫ মিনিট আগে · ১ বার চেষ্টা")},
      {12, QStringLiteral("৫ মিনিট আগে · ১২ বার চেষ্টা")},
  };
  ChromeRig rig;
  // The rows are queued before the screen opens, in the order of the cases. The loop below relies
  // on that order: row 0 must show 1 try and row 1 must show 12.
  for (const auto &c : cases) rig.queueRow(QStringLiteral("stock_movements"), 5, c.attempts);
  rig.openScreen({1200, 760}, true);
  rig.openOutboxSheet();
  ASSERT_EQ(rig.labelText("pos-outbox-title"), QStringLiteral("২টি সিঙ্কের অপেক্ষায়"));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const QString meta = rig.labelText(QStringLiteral("pos-outbox-row-%1-meta").arg(i));
    EXPECT_EQ(meta, cases[i].meta) << i;
    EXPECT_FALSE(hasLatinDigit(meta)) << meta.toStdString();
  }
}

// The same unit is shown once in each language. Its battery (94) and warranty (365) follow the
// language, while the IMEI keeps its Latin digits in both.
TEST(PosCounterDigits, TheDevicePickerWritesBatteryAndWarrantyInTheLanguagesDigits) {
  Product phone;
  phone.id = QStringLiteral("p-phone");
  phone.sku = QStringLiteral("A55");
  phone.name = QStringLiteral("Samsung Galaxy A55 5G");
  ProductUnit unit;
  unit.id = QStringLiteral("u-1");
  unit.productId = phone.id;
  unit.imei = QStringLiteral("356938035643809");
  unit.conditionGrade = QStringLiteral("like_new");
  unit.batteryHealthPct = 94;
  unit.warrantyDays = 365;
  unit.variantLabel = QStringLiteral("Iceblue");
  const struct {
    bool bengali;
    QString battery;
    QString warranty;
  } cases[] = {
      {true, QStringLiteral("ব্যাটারি ৯৪%"), QStringLiteral("৩৬৫ দিনের ওয়ারেন্টি")},
      {false, QStringLiteral("Battery 94%"), QStringLiteral("365-day warranty")},
  };
  for (const auto &c : cases) {
    ChromeRig rig(BusinessVertical::gadget);
    rig.openScreen({1200, 760}, c.bengali);
    // Nothing here makes a choice in the sheet, so its task is started and left running. The test
    // watches the window's texts instead of awaiting a result.
    fireAndForget(opened(showUnitPickerSheet(rig.screen, *rig.container, phone, {unit})), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return shownTexts(rig.window()).contains(QStringLiteral("356938035643809")); }))
        << "the IMEI stays as the device says it";
    const QStringList shown = shownTexts(rig.window());
    EXPECT_TRUE(shown.contains(c.battery)) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.contains(c.warranty)) << shown.join(QStringLiteral(" | ")).toStdString();
  }
}

// Name and price are the same for each product built here, so two of them differ only by id (which
// is also the SKU) and variant label.
Product galaxy(const char *id, const char *variant) {
  Product phone;
  phone.id = QString::fromLatin1(id);
  phone.sku = phone.id;
  phone.name = QStringLiteral("Samsung Galaxy A55 5G");
  phone.variantLabel = QString::fromLatin1(variant);
  phone.sellingPriceMinor = Money(4'899'900);
  return phone;
}

// The product id is fixed, so the product handed to the picker with these devices has to be
// "p-phone" as well.
ProductUnit device(const char *id, const char *imei) {
  ProductUnit unit;
  unit.id = QString::fromLatin1(id);
  unit.productId = QStringLiteral("p-phone");
  unit.imei = QString::fromLatin1(imei);
  unit.conditionGrade = QStringLiteral("grade_a");
  unit.batteryHealthPct = 88;
  unit.warrantyDays = 180;
  unit.sellingPriceMinor = 4'500'000;
  return unit;
}

// A capsule sold by the box, the strip or the capsule.
Product amoxicillin() {
  Product amox;
  amox.id = QStringLiteral("p-amox");
  amox.sku = amox.id;
  amox.name = QStringLiteral("Amoxicillin 500 mg Capsule (Moxacil)");
  amox.sellingPriceMinor = Money(125'050);
  amox.packSize = 10;
  // Each level is counted in the next smaller one: a box holds 10 strips and a strip 10 capsules,
  // so a box is 10 x 10 = 100 capsules. The capsule is the base unit and carries no factor.
  amox.uomHierarchyJson =
      QStringLiteral(R"({"base_uom":"capsule","levels":[{"name":"box","contains_uom":"strip","conversion_factor":10},)"
                     R"({"name":"strip","contains_uom":"capsule","conversion_factor":10},{"name":"capsule"}]})");
  return amox;
}

// The texts of the picker open over the counter (the overlay's), as a set.
QSet<QString> pickerTexts(ChromeRig &rig) {
  // The window settles first, so that widgets relabelled or rebuilt after a language switch are
  // read in their new state.
  rig.settle(60);
  // A closed overlay can still be a child of the window, so the first one that is not closed is
  // taken. With none open the result is an empty set.
  for (ModalOverlay *overlay : rig.window()->findChildren<ModalOverlay *>()) {
    if (!overlay->isClosed()) {
      QSet<QString> texts = test::shownTextsIn(overlay);
      for (TokenPill *pill : overlay->findChildren<TokenPill *>()) {
        if (pill->isVisibleTo(overlay)) texts.insert(pill->text());
      }
      return texts;
    }
  }
  return {};
}

// `open` returns false when the picker never reaches its state, which ends the test. `check` runs
// after the switch, on the same rig, and returns nothing because the ASSERT macros need a void
// function.
struct CounterPickerCase {
  const char *name;
  std::function<bool(ChromeRig &)> open;  // opens the picker over the counter and brings it to its state
  std::function<void(ChromeRig &)> check;
};

// Each picker is opened in three rigs: one in English and one in Bengali for reference, and one
// opened in English and then switched. Comparing the three sets of texts tells which English ones
// stayed behind.
TEST(PosCounterDigits, PickersOpenDuringASwitchTurnToTheNewLanguage) {
  const CounterPickerCase cases[] = {
      {"branch switcher",
       [](ChromeRig &rig) {
         rig.clickWidget(rig.find(QStringLiteral("pos-branch-name-chip")));
         return rig.settleUntil([&] { return rig.shown("pos-branch-option-br-2"); });
       },
       [](ChromeRig &rig) { EXPECT_TRUE(rig.shown("pos-branch-option-br-2")); }},
      {"device picker filtered",
       [](ChromeRig &rig) {
         fireAndForget(opened(showUnitPickerSheet(rig.screen, *rig.container, galaxy("p-phone", "Navy"),
                                                  {device("u-1", "356938035643809"), device("u-2", "356938035643817")})),
                       QStringLiteral("test"));
         if (!rig.settleUntil([&] { return rig.shown("pos-unit-filter"); })) return false;
         // The two IMEIs share their beginning and end in 3809 and 3817, so this filter keeps u-1
         // and hides u-2. The wait below makes sure the filter has taken effect before the
         // language changes.
         rig.find<QLineEdit>(QStringLiteral("pos-unit-filter"))->setText(QStringLiteral("3809"));
         return rig.settleUntil([&] { return !rig.shown("pos-unit-row-u-2"); });
       },
       [](ChromeRig &rig) {
         EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("pos-unit-filter"))->text(), QStringLiteral("3809"));
         EXPECT_TRUE(rig.shown("pos-unit-row-u-1"));
         EXPECT_FALSE(rig.shown("pos-unit-row-u-2")) << "the filter still holds";
       }},
      {"variant picker",
       [](ChromeRig &rig) {
         fireAndForget(opened(showVariantPickerSheet(rig.screen, *rig.container, {QStringLiteral("p-a")},
                                                     {galaxy("p-a", "8/256 Iceblue"), galaxy("p-b", "8/128 Navy")})),
                       QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.shown("pos-variant-row-p-b"); });
       },
       [](ChromeRig &rig) { EXPECT_TRUE(rig.shown("pos-variant-row-p-a")); }},
      {"unit-of-sale picker with the strip chosen",
       [](ChromeRig &rig) {
         fireAndForget(opened(showUomPickerSheet(rig.screen, amoxicillin(), QStringLiteral("strip"))), QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.shown("pos-uom-option-capsule"); });
       },
       [](ChromeRig &rig) {
         for (const char *level : {"box", "strip", "capsule"}) {
           EXPECT_TRUE(rig.shown((std::string("pos-uom-option-") + level).c_str())) << level;
         }
         // The chosen unit keeps its mark, in the new language's word.
         QWidget *strip = rig.find(QStringLiteral("pos-uom-option-strip"));
         // A failure here leaves only this lambda. The loop that called it goes on and still puts
         // the language back.
         ASSERT_NE(strip, nullptr);
         const QSet<QString> marked = test::shownTextsIn(strip);
         EXPECT_TRUE(std::any_of(marked.begin(), marked.end(), [](const QString &t) { return t.startsWith(QStringLiteral("✓ ")); }))
             << QStringList(marked.begin(), marked.end()).join(QStringLiteral(" | ")).toStdString();
       }},
  };
  for (const CounterPickerCase &c : cases) {
    SCOPED_TRACE(c.name);
    const auto openIn = [&](ChromeRig &rig, bool bengali) {
      // The setup is the same for each picker, though only the branch switcher needs a second
      // branch. The rigs have to differ by language alone, or their texts could not be compared.
      rig.serveBranches(2);
      rig.signInAs(QStringLiteral("owner"));
      rig.bindBranch(QStringLiteral("br-1"), QStringLiteral("Branch 1"));
      rig.openScreen({1200, 760}, bengali);
      rig.settleUntil([&] { return rig.find(QStringLiteral("pos-branch-switch-mark"))->isVisible(); });
      return c.open(rig);
    };
    ChromeRig english(BusinessVertical::gadget);
    ASSERT_TRUE(openIn(english, false));
    const QSet<QString> englishTexts = pickerTexts(english);
    ChromeRig bengali(BusinessVertical::gadget);
    ASSERT_TRUE(openIn(bengali, true));
    const QSet<QString> bengaliTexts = pickerTexts(bengali);
    ChromeRig rig(BusinessVertical::gadget);
    ASSERT_TRUE(openIn(rig, false));
    // Counted once the picker is open, so the requests made while opening it are not held against
    // the switch.
    const int asked = rig.server.http().requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = pickerTexts(rig);
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // This feeds the English texts in as if they were the switched ones. Leftovers must be
    // reported, otherwise the empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty()) << "the English picker differs";
    c.check(rig);
    EXPECT_EQ(rig.server.http().requestCount(), asked) << "nothing is asked again";
    // The language is set for the application and not for one rig, so it is put back before the
    // next picker.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::pos_chrome_test
