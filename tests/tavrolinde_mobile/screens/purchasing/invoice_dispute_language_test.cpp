// A supplier invoice's dispute question and its payments count in the page's language: the question opened
// on a Bengali page, and one opened in English that follows a switch to Bengali with its note kept.
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::invoice_dispute_language_test {

using namespace purchase_paper_test;

// A part-paid invoice: 400'000 of 1'250'000 minor units is paid, which leaves 850'000 open. The
// single entry in payments carries the same 400'000 as paid_minor, so the two stay in step. The
// payments header test expects a count of one, so a second entry here would change the text it
// looks for.
Json unpaidInvoiceAnswer() {
  return Json{{"id", "sinv_1"}, {"invoice_no", "SQ-2291"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
              {"status", "partial"}, {"is_overdue", false}, {"amount_minor", 1'250'000}, {"paid_minor", 400'000}, {"invoice_date", 1'796'000'000},
              {"due_date", 1'798'000'000},
              {"payments", Json::array({Json{{"payment_no", "PAY-000001"}, {"method", "bank_transfer"}, {"paid_at", 1'796'500'000},
                                             {"amount_minor", 400'000}}})}};
}

// The route is registered before the screen is built, so the invoice is there when the page asks
// for it. The dispute button showing is taken as the sign that the page has loaded. A failed
// ASSERT returns from this helper only, and the calling test carries on.
void openInvoicePage(PaperRig &rig, bool bengali) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(unpaidInvoiceAnswer()));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/invoices/sinv_1"));
  rig.show([&](QWidget *parent) { return new SupplierInvoiceDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sinv_1"), parent); },
           {1000, 700}, bengali);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-detail-dispute")) != nullptr; }));
}

// The question's texts, once it shows.
QSet<QString> openQuestion(PaperRig &rig) {
  rig.click(QStringLiteral("invoice-detail-dispute"));
  // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
  // Without a dialog the set comes back empty and the title checks in the test fail.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-dispute-note")) != nullptr; }));
  QWidget *dialog = rig.visible(QStringLiteral("invoice-dispute-dialog"));
  return dialog ? test::shownTextsIn(dialog) : QSet<QString>{};
}

TEST(InvoiceDisputeLanguageTest, ThePaymentsCountReadsInThePagesDigits) {
  for (const bool bengali : {false, true}) {
    PaperRig rig;
    openInvoicePage(rig, bengali);
    EXPECT_EQ(rig.textOf(QStringLiteral("invoice-detail-payments-header")), bengali ? QStringLiteral("পেমেন্ট (১)") : QStringLiteral("Payments (1)"));
  }
}

TEST(InvoiceDisputeLanguageTest, TheDisputeQuestionFollowsTheLanguageWithItsNoteKept) {
  // Declared ahead of every rig, so it is destroyed after them and puts the locale back even when
  // an ASSERT leaves the test early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  QSet<QString> englishTexts;
  QSet<QString> bengaliTexts;
  {
    PaperRig english;
    openInvoicePage(english, false);
    englishTexts = openQuestion(english);
    EXPECT_TRUE(english.shoot(QStringLiteral("invoice-dispute-dialog"), false, Brightness::light));
  }
  {
    PaperRig bengali;
    openInvoicePage(bengali, true);
    bengaliTexts = openQuestion(bengali);
    EXPECT_TRUE(bengali.shoot(QStringLiteral("invoice-dispute-dialog"), true, Brightness::light));
    EXPECT_TRUE(bengaliTexts.contains(QStringLiteral("চালান বিরোধপূর্ণ চিহ্নিত করবেন?"))) << QStringList(bengaliTexts.values()).join('|').toStdString();
  }
  // Left-over English is searched for by means of this set, so without the known title in it the
  // comparison below would prove little.
  ASSERT_TRUE(englishTexts.contains(QStringLiteral("Mark invoice disputed?")));

  PaperRig rig;
  openInvoicePage(rig, false);
  openQuestion(rig);
  rig.visible<QLineEdit>(QStringLiteral("invoice-dispute-note"))->setText(QStringLiteral("Two cartons short"));
  // Counted once the question is open, so the page's own loading is left out and only requests
  // caused by the switch would show.
  const qsizetype asked = rig.server.requests().size();
  setAppLocale(localeOf(AppLanguage::bn));
  // Looked up afresh after the switch, so the checks run on the dialog that shows now.
  QWidget *dialog = rig.visible(QStringLiteral("invoice-dispute-dialog"));
  ASSERT_NE(dialog, nullptr);
  const QSet<QString> switched = test::settledTextsIn(dialog);
  const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  // Stricter than the check above: a text that is missing or extra fails here too, while the list
  // above names the English ones.
  EXPECT_EQ(switched, bengaliTexts);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-dispute-note"))->text(), QStringLiteral("Two cartons short"));
  EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
  rig.click(QStringLiteral("invoice-dispute-cancel"));
  setAppLocale(localeOf(AppLanguage::en));
}

}  // namespace tavro::invoice_dispute_language_test
