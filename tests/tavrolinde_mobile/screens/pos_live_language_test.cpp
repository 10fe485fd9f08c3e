// The counter switched to Bengali while it is open, as the EN/বাং control does it: every text the cashier reads
// turns Bengali at once, without reopening the page, and the pay sheet then opened by F5 speaks Bengali too.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {
namespace pos_live_language_test {

constexpr const char *kNapaCode = "8941000012346";

// The program's language is the whole process's: it goes back to what it was whatever the test's outcome.
struct LanguageRestored {
  const QLocale saved;
  ~LanguageRestored() { setAppLocale(saved); }
};

// The text a label or a button of that name shows now.
QString shownText(const CheckoutRig &rig, const char *name) {
  const QString key = QString::fromLatin1(name);
  if (const auto *label = rig.find<QLabel>(key)) return label->text();
  if (const auto *button = rig.find<QAbstractButton>(key)) return button->text();
  return QStringLiteral("<%1 not shown>").arg(key);
}

// Every label text inside the row of that name, in order.
QStringList rowTexts(const CheckoutRig &rig, const char *name) {
  QStringList texts;
  if (const QWidget *row = rig.find<QWidget>(QString::fromLatin1(name))) {
    for (const QLabel *label : row->findChildren<QLabel *>()) texts.append(label->text());
  }
  return texts;
}

TEST(PosKeysLanguage, ALiveSwitchToBengaliTurnsTheOpenCounterAndItsPaySheetBengali) {
  const LanguageRestored restore;
  CheckoutRig rig;
  Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), 955);
  napa["barcode"] = kNapaCode;
  rig.addProducts({napa});
  rig.addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 50)});
  rig.openScreen();
  // The banner the sale before this one left stands over the empty cart, and follows the switch too; the next
  // cart's first line takes its place.
  LastCompletedSale previous;
  previous.localSaleId = QStringLiteral("sale-41");
  previous.no = QStringLiteral("S-0041");
  previous.languageCode = QStringLiteral("en");
  previous.recordedAt = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis(), Qt::UTC);
  previous.saleTime = previous.recordedAt;
  rig.container->set(lastCompletedSaleProvider, previous);
  rig.settle();
  ASSERT_TRUE(shownText(rig, "pos-reprint-headline").startsWith(QStringLiteral("Sale S-0041 completed")));
  setAppLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  rig.settle();
  EXPECT_EQ(shownText(rig, "pos-reprint-headline"), QStringLiteral("বিক্রয় S-0041 সম্পন্ন। প্রিন্ট ব্যর্থ হলে পুনরায় প্রিন্ট করুন।"));
  setAppLocale(QLocale(QLocale::English));
  rig.settle();
  rig.scan(QString::fromLatin1(kNapaCode));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  ASSERT_EQ(shownText(rig, "pos-pay-button"), QStringLiteral("Pay Tk 9.55"));
  ASSERT_EQ(shownText(rig, "pos-hold-cart"), QStringLiteral("Hold"));

  setAppLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  rig.settle();

  const struct {
    const char *name;
    const char *text;
  } shown[] = {
      {"pos-totals-subtotal-amount", "৳৯.৫৫"},
      {"pos-cart-discount-btn", "ছাড় যোগ করুন"},
      {"pos-totals-total-amount", "৳৯.৫৫"},
      {"pos-attach-customer", "গ্রাহক যুক্ত করুন"},
      {"pos-hold-cart", "রাখুন"},
      {"pos-abandon-cart", "বাতিল"},
      // The word on the pay button reads the same in both languages; the amount is Bengali.
      {"pos-pay-button", "Pay ৳৯.৫৫"},
      {"pos-pharmacist-chip-text", "সাইন ইন"},
  };
  for (const auto &s : shown) EXPECT_EQ(shownText(rig, s.name), QString::fromUtf8(s.text)) << s.name;
  EXPECT_EQ(rowTexts(rig, "pos-totals-subtotal"), (QStringList{QStringLiteral("উপ-মোট"), QStringLiteral("৳৯.৫৫")}));
  EXPECT_EQ(rowTexts(rig, "pos-totals-total"), (QStringList{QStringLiteral("মোট"), QStringLiteral("৳৯.৫৫")}));

  // The header's "সাইন ইন" is whole: its label is as wide as the text and lies inside the chip.
  const auto *signIn = rig.find<PosElidedLabel>(QStringLiteral("pos-pharmacist-chip-text"));
  ASSERT_NE(signIn, nullptr);
  const QFontMetrics metrics(signIn->font());
  const QRect place = signIn->geometry();
  const QRect chip = signIn->parentWidget()->rect();
  const auto where = [&] {
    return QStringLiteral("label (%1,%2 %3x%4) in chip %5x%6, text %7 wide")
        .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
        .arg(chip.width()).arg(chip.height())
        .arg(metrics.horizontalAdvance(signIn->fullText()))
        .toStdString();
  };
  EXPECT_GE(signIn->contentsRect().width(), metrics.horizontalAdvance(signIn->fullText())) << where();
  EXPECT_GE(signIn->contentsRect().height(), metrics.height()) << where();
  EXPECT_TRUE(chip.contains(place)) << where();

  // F5 from the search box opens the pay sheet in the language now in force.
  rig.search()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-payment-confirm")));
  const struct {
    const char *name;
    const char *text;
  } sheet[] = {
      {"pos-payment-total", "মোট ৳৯.৫৫"},
      {"pos-payment-confirm", "নিশ্চিত করুন ৳৯.৫৫"},
      {"pos-pay-tender-total-amount", "৳৯.৫৫"},
      {"pos-pay-settled-amount", "৳০"},
      {"pos-pay-change-due-amount", "৳০"},
      // The cash chips count in the page's digits like every other figure on it.
      {"cash-quick-amount-10", "৳১০"},
  };
  for (const auto &s : sheet) EXPECT_EQ(shownText(rig, s.name), QString::fromUtf8(s.text)) << s.name;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  rig.settle();
}

// A switch makes the cart's lines again in the new language, each once: no line of the page before is left
// showing beside its new one, there or back.
TEST(PosKeysLanguage, TheCartLinesAreMadeAgainOnceInTheNewLanguage) {
  const LanguageRestored restore;
  CheckoutRig rig;
  Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), 955);
  napa["barcode"] = kNapaCode;
  rig.addProducts({napa});
  rig.addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 50)});
  rig.openScreen();
  rig.scan(QString::fromLatin1(kNapaCode));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  const auto shownTips = [&rig] {
    QStringList tips;
    for (const QWidget *minus : rig.window()->findChildren<QWidget *>(QStringLiteral("pos-line-minus-0"))) {
      if (minus->isVisibleTo(rig.window())) tips.append(minus->toolTip());
    }
    return tips;
  };
  ASSERT_EQ(shownTips(), QStringList{QStringLiteral("Decrease quantity")});
  setAppLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  EXPECT_TRUE(rig.settleUntil([&] { return shownTips() == QStringList{QStringLiteral("পরিমাণ কমান")}; }));
  setAppLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(rig.settleUntil([&] { return shownTips() == QStringList{QStringLiteral("Decrease quantity")}; }));
}

// The empty cart follows the language both ways: to Bengali and back to English.
TEST(PosKeysLanguage, TheEmptyCartFollowsTheLanguageThereAndBack) {
  const LanguageRestored restore;
  CheckoutRig rig;
  rig.openScreen();
  const auto title = [&rig] {
    const auto *empty = rig.find<EmptyState>(QStringLiteral("pos-cart-empty"));
    return empty && empty->isVisibleTo(rig.window()) ? empty->setup().title : QStringLiteral("<not shown>");
  };
  ASSERT_TRUE(rig.settleUntil([&] { return title() == QStringLiteral("Empty cart"); })) << title().toStdString();
  setAppLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  EXPECT_TRUE(rig.settleUntil([&] { return title() == QStringLiteral("খালি কার্ট"); }));
  setAppLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(rig.settleUntil([&] { return title() == QStringLiteral("Empty cart"); }));
}

}  // namespace pos_live_language_test
}  // namespace tavro::pos_checkout_test
