// The counter's small sheets as a cashier reaches them by keys: the customer sheet of F3 before and after
// anything is typed, the pay sheet's summary rows, and the outbox sheet when everything is synced. Each
// check reads what the cashier would see: the text in the result area, a row's place inside its box, the
// margin of a text.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {
namespace pos_counter_sheets_test {

constexpr const char *kNapaCode = "8941000012346";

class SheetsCounter : public CheckoutRig {
 public:
  SheetsCounter() {
    Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), 955);
    napa["barcode"] = kNapaCode;
    addProducts({napa});
    addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 50)});
    // The shop has no customers yet.
    server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const test::LoopbackHttpRequest &) {
      return okData(Json{{"items", Json::array()}});
    });
  }
  void key(int key) {
    QWidget *to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, Qt::Key(key));
    settle();
  }
  void typeIntoFocus(const QString &text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    settle();
  }
  // The sheet's widget of that name once it shows.
  template <class W = QWidget>
  W *await(const char *name) {
    const QString key = QString::fromLatin1(name);
    return waitFor(key) ? find<W>(key) : nullptr;
  }
};

// Before anything is typed the sheet asks for a name or phone; "No matching customers." is the answer to a
// search that found no one.
TEST(PosCounterSheets, F3AsksForANameUntilSomethingIsTypedThenSaysNoOneMatches) {
  for (const bool bengali : {false, true}) {
    SheetsCounter rig;
    rig.openScreen({1200, 760}, bengali);
    rig.search()->setFocus();
    rig.key(Qt::Key_F3);
    auto *search = rig.await<QLineEdit>("pos-customer-attach-search");
    ASSERT_NE(search, nullptr) << bengali;
    EXPECT_EQ(QApplication::focusWidget(), search) << "the search takes the focus";
    search->setFocus();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-customer-attach-prompt")) != nullptr; }))
        << bengali;
    EXPECT_EQ(rig.text(QStringLiteral("pos-customer-attach-prompt")),
              trEnBn(bengali, QStringLiteral("Type a name or phone number to find a customer."),
                     QStringLiteral("গ্রাহক খুঁজতে নাম বা ফোন নম্বর লিখুন।")));
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-customer-attach-empty")), nullptr) << "nothing was searched yet";

    rig.typeIntoFocus(QStringLiteral("Rahim"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-customer-attach-empty")) != nullptr; }))
        << bengali;
    EXPECT_EQ(rig.text(QStringLiteral("pos-customer-attach-empty")),
              trEnBn(bengali, QStringLiteral("No matching customers."), QStringLiteral("কোনো গ্রাহক পাওয়া যায়নি।")));
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-customer-attach-prompt")), nullptr);

    // Emptied again, the field asks again.
    for (int i = 0; i < 5; ++i) rig.key(Qt::Key_Backspace);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-customer-attach-prompt")) != nullptr; }))
        << bengali;
    rig.key(Qt::Key_Escape);
  }
}

QString rectText(const QRect &r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A sale paid with its one cash row: each line of the summary, "Settled Tk 0" among them, is whole inside the
// summary's box, and the box is whole inside the part of the sheet that shows.
TEST(PosCounterSheets, ThePaySummaryShowsEveryLineWhole) {
  for (const bool bengali : {false, true}) {
    SheetsCounter rig;
    rig.openScreen({1200, 760}, bengali);
    rig.scan(QString::fromLatin1(kNapaCode));
    ASSERT_EQ(rig.cart().lineCount(), 1);
    rig.search()->setFocus();
    rig.key(Qt::Key_F5);
    auto *box = rig.await<QFrame>("pos-pay-summary");
    ASSERT_NE(box, nullptr) << bengali;
    rig.settle(200);
    auto *scroll = rig.find<QScrollArea>(QStringLiteral("pos-payment-scroll"));
    ASSERT_NE(scroll, nullptr);
    int lines = 0;
    for (const char *name : {"pos-pay-tender-total", "pos-pay-settled", "pos-pay-change-due"}) {
      auto *line = rig.find<QWidget>(QString::fromLatin1(name));
      ASSERT_NE(line, nullptr) << name;
      ++lines;
      EXPECT_TRUE(box->contentsRect().contains(line->geometry()))
          << name << " " << rectText(line->geometry()).toStdString() << " in " << rectText(box->contentsRect()).toStdString();
      EXPECT_GE(line->height(), line->sizeHint().height()) << name;
      const QRect shown(line->mapTo(scroll->viewport(), QPoint(0, 0)), line->size());
      EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
          << name << " " << rectText(shown).toStdString() << " in " << rectText(scroll->viewport()->rect()).toStdString();
    }
    EXPECT_EQ(rig.text(QStringLiteral("pos-pay-settled-amount")), bengali ? QStringLiteral("৳০") : QStringLiteral("Tk 0"));
    EXPECT_EQ(lines, 3);
    rig.key(Qt::Key_Escape);
  }
}

// With nothing waiting, the outbox sheet's text keeps the sheet's side padding, as its title does.
TEST(PosCounterSheets, TheAllSyncedSheetKeepsItsTextOffTheEdges) {
  for (const bool bengali : {false, true}) {
    SheetsCounter rig;
    rig.openScreen({1200, 760}, bengali);
    auto *indicator = rig.find<QAbstractButton>(QStringLiteral("pos-outbox-indicator"));
    ASSERT_NE(indicator, nullptr);
    indicator->setFocus(Qt::TabFocusReason);
    rig.key(Qt::Key_Space);
    auto *text = rig.await<QLabel>("pos-outbox-empty");
    ASSERT_NE(text, nullptr) << bengali;
    auto *title = rig.find<QLabel>(QStringLiteral("pos-outbox-title"));
    ASSERT_NE(title, nullptr);
    QWidget *sheet = text->parentWidget();
    const QRect textBox(text->mapTo(sheet, text->contentsRect().topLeft()), text->contentsRect().size());
    const int titleStart = title->parentWidget()->mapTo(sheet, QPoint(0, 0)).x() +
                           title->parentWidget()->layout()->contentsMargins().left();
    EXPECT_GE(textBox.left(), titleStart) << rectText(textBox).toStdString() << " in " << rectText(sheet->rect()).toStdString();
    EXPECT_LE(textBox.right(), sheet->width() - 1 - titleStart) << rectText(textBox).toStdString();
    EXPECT_GE(titleStart, 16);
    rig.key(Qt::Key_Escape);
  }
}

}  // namespace pos_counter_sheets_test
}  // namespace tavro::pos_checkout_test
