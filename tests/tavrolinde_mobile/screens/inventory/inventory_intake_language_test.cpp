// The serialized stock-in opened in English and switched to Bengali while it shows, over a real database file
// and a loopback server as the cloud API: with a model, prices, a grade, unit fields and serials typed (a
// mistyped IMEI and a suffixed number among them) and scrolled, empty in a narrow window, and in a shop
// without gadgets.
// None of them may keep an English text the page has in Bengali, lose what the user typed or chose, or ask the
// server again.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavro::inventory_intake_language_test {

using receiving_test::ReceivingRig;

template <class Rig, class Options>
struct PageCase {
  const char *page;
  // Serves and opens the page in the language asked for.
  std::function<void(Rig &rig, bool bengali)> open;
  // What shows once the page is drawn.
  const char *shown;
  // What the user does before the switch, and what must still hold after it.
  std::function<void(Rig &rig)> change;
  std::function<void(Rig &rig)> kept;
  Options options = {};
};

// Each page opened in English, in Bengali, and in English then switched to Bengali.
template <class Rig, class Options>
void checkSwitches(const std::vector<PageCase<Rig, Options>> &cases) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const PageCase<Rig, Options> &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](Rig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      if (c.change) c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    Rig english(c.options);
    const QSet<QString> englishTexts = opened(english, false);
    Rig bengali(c.options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    Rig rig(c.options);
    opened(rig, false);
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (c.kept) c.kept(rig);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// The scroll area that shows below the page named `screen` in `window`.
QScrollArea *scrollBelow(QWidget *window, const char *screen) {
  auto *page = window->findChild<QWidget *>(QString::fromLatin1(screen));
  if (!page) return nullptr;
  for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
    if (area->isVisibleTo(page)) return area;
  }
  return nullptr;
}

template <class Rig>
void scrollTo(Rig &rig, QScrollArea *area, int place) {
  ASSERT_NE(area, nullptr);
  rig.settleUntil([&] { return area->verticalScrollBar()->maximum() >= place; });
  ASSERT_GE(area->verticalScrollBar()->maximum(), place) << "the page scrolls";
  area->verticalScrollBar()->setValue(place);
}

// --- serialized stock-in ----------------------------------------------------------------------------------

receiving_test::RigOptions shopOf(BusinessVertical vertical) {
  receiving_test::RigOptions options;
  options.vertical = vertical;
  return options;
}

void openIntake(ReceivingRig &rig, bool bengali, const QString &modelId, QSize size) {
  rig.router->go(QStringLiteral("/home/inventory/serialized-intake"));
  rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), modelId, QString(), parent); }, size,
           bengali);
}

// A model with a unit in stock under "SN123456", so that "SN123456-2" is flagged as a suffixed number.
void openIntakeWithModel(ReceivingRig &rig, bool bengali) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Vivo mobile Y21"), {{"inventory_mode", "serialized"}, {"selling_price_minor", 50000}});
  rig.db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, serial_no, received_at, updated_at)"
                                  " VALUES ('shop', 'u1', 'p1', 'in_stock', 'SN123456', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z')"));
  openIntake(rig, bengali, QStringLiteral("p1"), {1200, 640});
}

void typeInto(ReceivingRig &rig, const QString &key, const QString &text) {
  auto *edit = rig.visible<QLineEdit>(key);
  ASSERT_NE(edit, nullptr) << key.toStdString();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

void press(ReceivingRig &rig, const QString &key) {
  auto *button = rig.visible<QAbstractButton>(key);
  ASSERT_NE(button, nullptr) << key.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  rig.settle(10);
}

AppSaveBar *saveBarIn(QWidget *window) {
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (auto *bar = dynamic_cast<AppSaveBar *>(widget); bar && bar->isVisibleTo(window)) return bar;
  }
  return nullptr;
}

const QString kIntakeSerials = QStringLiteral("356938035643809\n356938035643808\nSN123456-2");

TEST(InventoryIntakeLanguageTest, SerializedStockInTurnsBengaliWithWhatWasTypedAndChosen) {
  const std::vector<PageCase<ReceivingRig, receiving_test::RigOptions>> cases{
      {"a model with prices, a grade, unit fields and serials typed, scrolled", openIntakeWithModel, "serialized-intake-field-color",
       [](ReceivingRig &rig) {
         typeInto(rig, QStringLiteral("serialized-intake-sell-price"), QStringLiteral("455.50"));
         typeInto(rig, QStringLiteral("serialized-intake-cost"), QStringLiteral("400"));
         press(rig, QStringLiteral("serialized-intake-grade-grade_a"));
         typeInto(rig, QStringLiteral("serialized-intake-field-color"), QStringLiteral("Blue"));
         press(rig, QStringLiteral("serialized-intake-more-fields"));
         typeInto(rig, QStringLiteral("serialized-intake-field-battery_health_pct"), QStringLiteral("91"));
         typeInto(rig, QStringLiteral("serialized-intake-warranty"), QStringLiteral("365"));
         auto *serials = rig.visible<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"));
         serials->setFocus();
         serials->setPlainText(kIntakeSerials);
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialized-intake-suffix-warning-SN123456-2")) != nullptr; }));
         scrollTo(rig, scrollBelow(rig.window(), "serialized-intake-screen"), 120);
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-sell-price"))->text(), QStringLiteral("455.50"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-cost"))->text(), QStringLiteral("400"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-warranty"))->text(), QStringLiteral("365"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-field-color"))->text(), QStringLiteral("Blue"));
         ASSERT_NE(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-field-battery_health_pct")), nullptr) << "more fields stay open";
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("serialized-intake-field-battery_health_pct"))->text(), QStringLiteral("91"));
         EXPECT_TRUE(rig.visible<QAbstractButton>(QStringLiteral("serialized-intake-grade-grade_a"))->isChecked());
         EXPECT_FALSE(rig.visible<QAbstractButton>(QStringLiteral("serialized-intake-grade-brand_new"))->isChecked());
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"))->text(), QStringLiteral("Vivo mobile Y21"));
         auto *serials = rig.visible<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"));
         EXPECT_EQ(serials->toPlainText(), kIntakeSerials);
         EXPECT_TRUE(serials->hasFocus()) << "a scanner still types into the list";
         EXPECT_EQ(serials->placeholderText(), QStringLiteral("প্রতি লাইনে একটি সিরিয়াল / আইএমইআই স্ক্যান বা টাইপ করুন"));
         EXPECT_EQ(rig.textOf(QStringLiteral("serialized-intake-count")), QStringLiteral("৩টি ইউনিট প্রস্তুত"));
         EXPECT_EQ(rig.textOf(QStringLiteral("serialized-intake-imei-warning")), QStringLiteral("⚠ ১টি IMEI ভুল হতে পারে (চেকসাম মেলেনি)"));
         EXPECT_TRUE(rig.textOf(QStringLiteral("serialized-intake-suffix-warning-SN123456-2")).startsWith(QStringLiteral("SN123456-2 কি SN123456-এর")))
             << "the suffix warning is told again";
         EXPECT_EQ(saveBarIn(rig.window())->props().label, QStringLiteral("৩টি ইউনিট সারিবদ্ধ করুন"));
         EXPECT_EQ(scrollBelow(rig.window(), "serialized-intake-screen")->verticalScrollBar()->value(), 120) << "where it was scrolled";
         EXPECT_TRUE(rig.outbox(QStringLiteral("product_unit.new_receive")).isEmpty());
       },
       shopOf(BusinessVertical::gadget)},
      {"an empty stock-in in a narrow window",
       [](ReceivingRig &rig, bool bengali) { openIntake(rig, bengali, QString(), {800, 700}); }, "serialized-intake-chip-valid", nullptr,
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("serialized-intake-model-field"))->text(), QStringLiteral("একটি সিরিয়ালযুক্ত মডেল খুঁজুন"));
         EXPECT_EQ(saveBarIn(rig.window())->props().blockReason, QStringLiteral("প্রথমে একটি সিরিয়ালযুক্ত মডেল বাছুন।"));
         EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-queue-pane")), nullptr);
         // The scanner is listened to once, not again for the page told anew.
         EXPECT_TRUE(rig.container->read(posHardwareProvider)->scanStream().hasListeners());
       },
       shopOf(BusinessVertical::gadget)},
      {"a stock-in in a shop without gadgets",
       [](ReceivingRig &rig, bool bengali) { openIntake(rig, bengali, QStringLiteral("p1"), {900, 700}); }, "serialized-intake-not-gadget",
       nullptr, [](ReceivingRig &rig) { EXPECT_EQ(rig.visible(QStringLiteral("serialized-intake-serials")), nullptr); },
       shopOf(BusinessVertical::virarozi)},
  };
  checkSwitches(cases);
}

}  // namespace tavro::inventory_intake_language_test
