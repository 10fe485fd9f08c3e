// The pickers a form opens (a branch, a product, an expiry) follow a language switched while they are open:
// opened in English, in Bengali, and in English then switched, no English text is left that the Bengali
// picker does not show, what was found or picked stays, nothing is asked of the server again, and the
// expiry's years are written in the language's digits.
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace tavro::widgets_language_test {
namespace {

using receiving_test::ReceivingRig;
using Json = nlohmann::ordered_json;

// Turns a sheet's task into a Task<void> by dropping its result, so sheets with different result
// types can go to fireAndForget in the same way. The task is a by-value parameter and therefore
// lives in this coroutine's frame for as long as the sheet stays open.
template <class T>
QCoro::Task<void> opened(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// Looks for ASCII 0 to 9. Bengali digits are other code points, so "২০২৭" gives false and "2027"
// gives true. An empty text gives false.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

test::LoopbackHttpResponse okItems(const Json &items) {
  // has_more is false, so the reply presents its items as the last page and gives a picker no
  // reason to ask for another.
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}, {"has_more", false}}}});
}

// What a picker shows: its labels, buttons and hints, and the lines of its painted rows.
QSet<QString> pickerTexts(ReceivingRig &rig) {
  QSet<QString> texts = test::settledTextsIn(rig.window());
  // A painted row draws its own title and subtitle, so these are read from the row itself. They go
  // into a set: a text shown twice counts once, and the order on screen plays no part in the
  // comparisons.
  for (PickSheetRow *row : rig.visibleNamed<PickSheetRow>(QString())) {
    texts.insert(row->title());
    // A row may have no subtitle. simplified() folds line breaks and runs of spaces into single
    // spaces, so layout whitespace cannot make two equal texts differ.
    if (row->subtitle()) texts.insert(row->subtitle()->simplified());
  }
  return texts;
}

// One state of one picker. The callbacks take the rig as an argument because the test runs the
// same case on three rigs, one after the other.
struct PickerCase {
  const char *name;
  std::function<void(ReceivingRig &)> serve;
  std::function<bool(ReceivingRig &)> open;   // opens the picker and brings it to its state; false when it did not get there
  std::function<void(ReceivingRig &)> check;  // what must have stayed after the switch
};

// Opens every case three times: in English, in Bengali, and in English with a switch afterwards.
// The first two give the reference texts against which the third is judged.
TEST(PickersFollowALanguageSwitch, BranchProductAndExpiryPickers) {
  const auto branches = [](ReceivingRig &rig) {
    // Two branches are served: opening waits for the row of brn_a, and the check after the switch
    // looks for brn_b, so the list must survive beyond its first row.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     okItems(Json::array({Json{{"id", "brn_a"}, {"name", "Gulshan"}, {"is_default", true}, {"is_active", true}},
                                          Json{{"id", "brn_b"}, {"name", "Banani"}, {"is_default", false}, {"is_active", true}}})));
  };
  const auto products = [](ReceivingRig &rig) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                     okItems(Json::array({Json{{"id", "p1"}, {"name", "Napa 500"}, {"generic_name", "Paracetamol"}, {"mrp_minor", 1200},
                                               {"pack_size", 10}, {"dosage_form", "tablet"}}})));
  };
  const PickerCase cases[] = {
      {"branches listed", branches,
       [](ReceivingRig &rig) {
         // The task is started and not awaited, because the test needs the sheet open and not its
         // result. The visible row tells that the server's answer has arrived.
         fireAndForget(opened(showBranchPickSheet(rig.window(), *rig.container)), QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-pick-brn_a")) != nullptr; });
       },
       [](ReceivingRig &rig) { EXPECT_NE(rig.visible(QStringLiteral("branch-pick-brn_b")), nullptr); }},
      {"branches failed",
       [](ReceivingRig &rig) {
         // A 500 reply brings the sheet to its error state, recognised by the retry button. The
         // check then wants the error text still there after the switch.
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                          test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", Json{{"code", "internal"}, {"message", "down"}}}}));
       },
       [](ReceivingRig &rig) {
         fireAndForget(opened(showBranchPickSheet(rig.window(), *rig.container)), QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-pick-retry")) != nullptr; });
       },
       [](ReceivingRig &rig) { EXPECT_NE(rig.visible(QStringLiteral("branch-pick-error")), nullptr); }},
      {"products found", products,
       [](ReceivingRig &rig) {
         // The search text is passed in at opening, so the hit appears without typing. The check
         // reads "napa" back from the field to show that the switch did not clear it.
         fireAndForget(opened(showProductPickSheet(rig.window(), *rig.container, QStringLiteral("napa"))), QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-hit-p1")) != nullptr; });
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("product-pick-search"))->text(), QStringLiteral("napa"));
         EXPECT_NE(rig.visible(QStringLiteral("product-pick-hit-p1")), nullptr);
       }},
      {"products not searched yet", products,
       [](ReceivingRig &rig) {
         fireAndForget(opened(showProductPickSheet(rig.window(), *rig.container, QString())), QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-empty")) != nullptr; });
       },
       [](ReceivingRig &rig) { EXPECT_NE(rig.visible(QStringLiteral("product-pick-empty")), nullptr); }},
      {"expiry picked", [](ReceivingRig &) {},
       [](ReceivingRig &rig) {
         // No route is served for this case. The date is the last day of June 2027, the same value
         // monthEnd() has to return after the switch.
         fireAndForget(opened(showExpiryPickerSheet(rig.window(), *rig.container, QDate(2027, 6, 30))), QStringLiteral("test"));
         return rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-month-6")) != nullptr; });
       },
       [](ReceivingRig &rig) {
         auto *picker = dynamic_cast<ExpiryPickerContent *>(rig.visible(QStringLiteral("expiry-picker")));
         // ASSERT_NE leaves this lambda alone, not the whole test: a missing picker is not
         // dereferenced below, and the loop still goes on to its last steps.
         ASSERT_NE(picker, nullptr);
         EXPECT_EQ(picker->monthEnd(), QDate(2027, 6, 30)) << "the picked month stays";
         EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("expiry-picker-confirm"))->isEnabled());
       }},
  };
  for (const PickerCase &c : cases) {
    SCOPED_TRACE(c.name);
    const auto openIn = [&](ReceivingRig &rig, bool bengali) {
      // The routes must be in place before anything is opened, or the picker's first request would
      // find no answer.
      c.serve(rig);
      rig.show([](QWidget *parent) { return new QWidget(parent); }, {600, 900}, bengali);
      return c.open(rig);
    };
    ReceivingRig english;
    ASSERT_TRUE(openIn(english, false));
    // Texts are taken before the next rig opens, because the locale belongs to the application and
    // not to one window: opening the Bengali rig would otherwise change what is read here.
    const QSet<QString> englishTexts = pickerTexts(english);
    ReceivingRig bengali;
    ASSERT_TRUE(openIn(bengali, true));
    const QSet<QString> bengaliTexts = pickerTexts(bengali);
    ReceivingRig rig;
    ASSERT_TRUE(openIn(rig, false));
    // Counted after the picker has reached its state, so the requests of opening it are included
    // and a later difference comes from the switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = pickerTexts(rig);
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control for the check above: the English texts passed off as switched ones must be
    // reported. Without it, an empty result could also mean that the comparison finds nothing at
    // all.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty()) << "the English picker differs";
    // Stricter than finding no English left, since equality also catches a text that is missing or
    // extra after the switch.
    EXPECT_EQ(switched, bengaliTexts) << "the switched picker reads as one opened in Bengali";
    c.check(rig);
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // Puts the application-wide locale back, so that the next case does not start from Bengali.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(PickersFollowALanguageSwitch, TheExpiryYearsAreWrittenInTheLanguagesDigits) {
  for (const bool bengali : {true, false}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    ReceivingRig rig;
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {600, 900}, bengali);
    fireAndForget(opened(showExpiryPickerSheet(rig.window(), *rig.container, QDate(2027, 6, 30))), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-year-2027")) != nullptr; }));
    // The button's object name keeps the digits 2027 in both languages, so it can be found by one
    // name while its text changes.
    const QString year = rig.visible<QPushButton>(QStringLiteral("expiry-picker-year-2027"))->text();
    EXPECT_EQ(year, bengali ? QStringLiteral("২০২৭") : QStringLiteral("2027"));
    const QString preview = rig.visible<QLabel>(QStringLiteral("expiry-picker-preview"))->text();
    // One comparison covers both languages: Bengali must show no Latin digit at all, and English
    // must show at least one.
    EXPECT_EQ(hasLatinDigit(preview), !bengali) << preview.toStdString();
  }
}

}  // namespace
}  // namespace tavro::widgets_language_test
