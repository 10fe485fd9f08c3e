// The counter in Bengali writes its numbers in Bengali digits: the tries of a row waiting in the outbox,
// and a device's battery health and warranty in the device picker.
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include "tests/tavrolinde_mobile/screens/pos_chrome_test_support.h"

#include <QLabel>

#include <algorithm>

namespace tavro::pos_chrome_test {
namespace {

bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

template <class T>
QCoro::Task<void> opened(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// The texts of the labels and pills showing in the window.
QStringList shownTexts(QWidget *root) {
  QStringList texts;
  for (QLabel *label : root->findChildren<QLabel *>()) {
    if (label->isVisibleTo(root) && !label->text().isEmpty()) texts.append(label->text());
  }
  for (TokenPill *pill : root->findChildren<TokenPill *>()) {
    if (pill->isVisibleTo(root)) texts.append(pill->text());
  }
  return texts;
}

TEST(PosCounterDigits, TheOutboxSheetCountsTriesInBengaliDigits) {
  const struct {
    int attempts;
    QString meta;
  } cases[] = {
      {1, QStringLiteral("৫ মিনিট আগে · ১ বার চেষ্টা")},
      {12, QStringLiteral("৫ মিনিট আগে · ১২ বার চেষ্টা")},
  };
  ChromeRig rig;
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
    fireAndForget(opened(showUnitPickerSheet(rig.screen, *rig.container, phone, {unit})), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return shownTexts(rig.window()).contains(QStringLiteral("356938035643809")); }))
        << "the IMEI stays as the device says it";
    const QStringList shown = shownTexts(rig.window());
    EXPECT_TRUE(shown.contains(c.battery)) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.contains(c.warranty)) << shown.join(QStringLiteral(" | ")).toStdString();
  }
}

}  // namespace
}  // namespace tavro::pos_chrome_test
