// The counter worked with the keyboard and a wedge scanner alone: the function keys' discount and a held
// sale, typed text against scanner bursts, a reopened counter, moving through the matches by arrow keys, a
// scan wherever the focus is on the page (and none inside the payment sheet), the cart's lines by keys, where the focus lands on arrival, and
// Enter on a focused button with the focus ring that shows where the focus is.
// Every step is a key sent to the widget that has the focus, as a cashier at a desktop works.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_cart_list_p.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/focus_ring_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {
namespace pos_keys_test {

constexpr const char *kNapaCode = "8941000012346";
constexpr const char *kAceCode = "8941000054322";

class KeysCounter : public CheckoutRig {
 public:
  // Napa 500 at `priceMinor`, two more Napas and Ace beside it, each with stock.
  explicit KeysCounter(qint64 priceMinor = 955) {
    Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), priceMinor);
    napa["barcode"] = kNapaCode;
    Json ace = productItem(QStringLiteral("p-ace"), QStringLiteral("Ace Plus"), 800);
    ace["barcode"] = kAceCode;
    addProducts({napa, productItem(QStringLiteral("p-napa-extra"), QStringLiteral("Napa Extra"), 1500),
                 productItem(QStringLiteral("p-napa-rapid"), QStringLiteral("Napa Rapid"), 1800), ace});
    addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 50),
                batchItem(QStringLiteral("b-napa-extra"), QStringLiteral("p-napa-extra"), 50),
                batchItem(QStringLiteral("b-napa-rapid"), QStringLiteral("p-napa-rapid"), 50),
                batchItem(QStringLiteral("b-ace"), QStringLiteral("p-ace"), 50)});
  }

  qint64 count(const char *sql) { return db().queryOne(QString::fromLatin1(sql))->at(0).asInt(); }
  QWidget *focused() const { return QApplication::focusWidget(); }
  // One key to whatever has the focus now.
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *to = focused();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, Qt::Key(key), modifiers);
    settle();
  }
  void typeIntoFocus(const QString &text) {
    for (const QChar c : text) {
      timers.advance(std::chrono::milliseconds(150));
      QTest::keyClick(focused(), c.toLatin1());
    }
    settle();
  }
  // A wedge scanner's burst into whatever has the focus: the characters `msPerKey` apart, then Enter.
  void burstIntoFocus(const QString &code, int msPerKey = 15) {
    for (const QChar c : code) {
      timers.advance(std::chrono::milliseconds(msPerKey));
      QTest::keyClick(focused(), c.toLatin1());
    }
    timers.advance(std::chrono::milliseconds(msPerKey));
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
  }
  void focusOn(const QString &name) {
    QWidget *widget = find<QWidget>(name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), widget) << name.toStdString();
  }
  // Tab from the search box until `name` has the focus; false when a lap of the page never reaches it.
  bool tabTo(const QString &name) {
    for (int i = 0; i < 60; ++i) {
      if (focused() && focused()->objectName() == name) return true;
      QTest::keyClick(focused(), Qt::Key_Tab);
      settle(10);
    }
    return focused() && focused()->objectName() == name;
  }
  // A key pressed by a person: the pause after it lets a key the page held back (it might have been a
  // scanner's) reach its control.
  void humanKey(int key) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), Qt::Key(key), Qt::NoModifier);
    timers.advance(std::chrono::milliseconds(150));
    settle(20);
  }
  void humanChar(char c) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), c);
    timers.advance(std::chrono::milliseconds(150));
    settle(20);
  }
  bool lineMarked(qsizetype index) const {
    const QWidget *row = find<QWidget>(QStringLiteral("pos-cart-line-") + QString::number(index));
    return row && row->property("selected").toBool();
  }
  // Moves the focus to `name` the way Tab would reach it, then presses Space there.
  void pressButton(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    settle();
  }
  // Gives the typed term time to reach the product list.
  void letSearchSettle() {
    timers.advance(std::chrono::milliseconds(300));
    settle();
  }
};

TEST(PosKeysDiscount, F2PercentIsBookedInWholeTakaAndAHeldSaleComesBackWithIt) {
  struct Case {
    qint64 price;
    const char *percent;
    const char *discountAmount;
    const char *total;
  } cases[] = {
      // 5 % of Tk 9.55 is 48 paisa: a percentage is booked in whole taka, so nothing comes off.
      {955, "5", "- Tk 0.00", "Tk 9.55"},
      // 5 % of Tk 120.50 is Tk 6.025: Tk 6 comes off.
      {12050, "5", "- Tk 6.00", "Tk 114.50"},
  };
  for (const Case &c : cases) {
    KeysCounter rig(c.price);
    rig.openScreen();
    rig.scan(QString::fromLatin1(kNapaCode));
    ASSERT_EQ(rig.cart().lineCount(), 1) << c.price;
    rig.search()->setFocus();
    rig.key(Qt::Key_F2);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-discount-value"))) << c.price;
    ASSERT_EQ(rig.focused(), rig.find<QWidget>(QStringLiteral("pos-discount-value"))) << "the value field takes the focus";
    rig.typeIntoFocus(QString::fromLatin1(c.percent));
    rig.key(Qt::Key_Return);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-discount-value")) == nullptr; })) << c.price;

    EXPECT_EQ(rig.find<QAbstractButton>(QStringLiteral("pos-cart-discount-btn"))->text(), QStringLiteral("Discount: 5.00%"));
    EXPECT_EQ(rig.text(QStringLiteral("pos-totals-discount-amount")), QString::fromUtf8(c.discountAmount)) << c.price;
    EXPECT_EQ(rig.text(QStringLiteral("pos-totals-total-amount")), QString::fromUtf8(c.total)) << c.price;
    EXPECT_EQ(rig.cart().total().minor(), c.price - rig.cart().discountAmount().minor()) << "the cart and the row agree";

    // F4 holds the sale; the held list shows the lines' value, and restoring brings the lines back with the
    // discount they were held with.
    rig.search()->setFocus();
    rig.key(Qt::Key_F4);
    ASSERT_TRUE(rig.cart().lines.isEmpty()) << c.price;
    EXPECT_FALSE(rig.container->read(cartDiscountProvider).discount.has_value()) << "holding drops the discount in force";
    const QList<HeldCartSummary> held = rig.container->read(heldCartsProvider);
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first().totalMinor, c.price);
    rig.pressButton(QStringLiteral("pos-held-carts-chip"));
    const QString restore = QStringLiteral("pos-held-restore-") + QString::number(held.first().heldId);
    ASSERT_TRUE(rig.waitFor(restore));
    rig.pressButton(restore);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.cart().lineCount() == 1; })) << c.price;
    rig.settle();
    EXPECT_TRUE(rig.container->read(cartDiscountProvider).discount.has_value()) << c.price;
    EXPECT_EQ(rig.find<QAbstractButton>(QStringLiteral("pos-cart-discount-btn"))->text(), QStringLiteral("Discount: 5.00%"));
    EXPECT_EQ(rig.text(QStringLiteral("pos-totals-discount-amount")), QString::fromUtf8(c.discountAmount)) << c.price;
    EXPECT_EQ(rig.text(QStringLiteral("pos-totals-total-amount")), QString::fromUtf8(c.total)) << c.price;
  }
}

// Words typed fast, as a practised cashier or a pasted name arrives, are a search: Enter adds the top match
// or does nothing, and never opens the sheet that stores a code as a product's barcode.
TEST(PosKeysScanOrType, WordsTypedAtScannerSpeedAreASearch) {
  struct Case {
    const char *typed;
    const char *added;  // product id, or "" for none
  } cases[] = {
      {"Napa 500", "p-napa"},
      {"ace plus", "p-ace"},
      {"Ace", "p-ace"},
      {"zzzz", ""},
      // Letters at scanner speed that are exactly a known code are that code.
      {"SKU-p-ace", "p-ace"},
  };
  for (const Case &c : cases) {
    KeysCounter rig;
    rig.openScreen();
    const QString typed = QString::fromLatin1(c.typed);
    rig.scan(typed, 15);
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("learn-barcode-search")), nullptr) << c.typed;
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM products WHERE barcode IS NOT NULL AND barcode NOT IN ('8941000012346', '8941000054322')"), 0)
        << c.typed;
    if (*c.added) {
      ASSERT_EQ(rig.cart().lineCount(), 1) << c.typed;
      EXPECT_EQ(rig.cart().lines.first().product.id, QString::fromLatin1(c.added)) << c.typed;
      EXPECT_TRUE(rig.search()->text().isEmpty()) << c.typed;
    } else {
      EXPECT_TRUE(rig.cart().lines.isEmpty()) << c.typed;
      EXPECT_EQ(rig.search()->text(), typed) << "nothing the cashier typed is lost";
    }
  }
}

// A digit code at scanner speed that names nothing asks which product it belongs to; picking one by keys
// only selects it, and the code is stored once the cashier confirms the question Save asks.
TEST(PosKeysScanOrType, AnUnknownCodeIsStoredOnlyOnceConfirmed) {
  for (const bool confirm : {false, true}) {
    KeysCounter rig;
    rig.openScreen();
    rig.scan(QStringLiteral("8941999000017"), 15);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("learn-barcode-search"))) << confirm;
    rig.typeIntoFocus(QStringLiteral("Ace"));
    auto *row = rig.find<QAbstractButton>(QStringLiteral("learn-barcode-result-p-ace"));
    ASSERT_NE(row, nullptr);
    row->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(rig.focused(), row) << "the keyboard reaches the rows";
    rig.key(Qt::Key_Return);
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM products WHERE barcode = '8941999000017'"), 0) << "a pick alone stores nothing";
    EXPECT_TRUE(rig.cart().lines.isEmpty());
    auto *save = rig.find<QAbstractButton>(QStringLiteral("learn-barcode-save"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled()) << "the pick selected the row";
    save->setFocus(Qt::TabFocusReason);
    rig.key(Qt::Key_Space);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("learn-barcode-confirm-dialog")));
    EXPECT_TRUE(rig.text(QStringLiteral("learn-barcode-confirm-message")).contains(QStringLiteral("Ace Plus")));
    auto *answer = rig.find<QAbstractButton>(confirm ? QStringLiteral("learn-barcode-confirm-save")
                                                     : QStringLiteral("learn-barcode-confirm-cancel"));
    ASSERT_NE(answer, nullptr);
    answer->setFocus(Qt::TabFocusReason);
    rig.key(Qt::Key_Space);
    if (confirm) {
      ASSERT_TRUE(rig.settleUntil([&] { return rig.cart().lineCount() == 1; }));
      EXPECT_EQ(rig.count("SELECT COUNT(*) FROM products WHERE barcode = '8941999000017'"), 1);
      EXPECT_EQ(rig.cart().lines.first().product.id, QStringLiteral("p-ace"));
    } else {
      EXPECT_FALSE(rig.settleUntil([&] {
        return rig.find<QWidget>(QStringLiteral("learn-barcode-search")) == nullptr ||
               rig.count("SELECT COUNT(*) FROM products WHERE barcode = '8941999000017'") > 0;
      }, 100)) << "a no closed the sheet or learnt the code";
      EXPECT_NE(rig.find<QWidget>(QStringLiteral("learn-barcode-search")), nullptr) << "a no leaves the sheet open";
      EXPECT_EQ(rig.count("SELECT COUNT(*) FROM products WHERE barcode = '8941999000017'"), 0);
      EXPECT_TRUE(rig.cart().lines.isEmpty());
    }
  }
}

TEST(PosKeysReopen, AReopenedCounterListsNoEarlierMatches) {
  KeysCounter rig;
  rig.openScreen();
  rig.search()->setFocus();
  rig.typeIntoFocus(QStringLiteral("napa"));
  rig.letSearchSettle();
  ASSERT_NE(rig.find<QWidget>(QStringLiteral("pos-product-tile-p-napa")), nullptr);
  ASSERT_EQ(rig.find<QWidget>(QStringLiteral("pos-product-tile-p-ace")), nullptr) << "the search narrows the list";

  // Reopened, the empty box lists what an empty search lists: the whole catalogue, Ace among it.
  rig.openScreen();
  rig.settle();
  EXPECT_TRUE(rig.search()->text().isEmpty());
  EXPECT_TRUE(rig.container->read(productSearchTermProvider).isEmpty());
  for (const char *id : {"p-napa", "p-napa-extra", "p-napa-rapid", "p-ace"}) {
    EXPECT_NE(rig.find<QWidget>(QStringLiteral("pos-product-tile-") + QString::fromLatin1(id)), nullptr) << id;
  }
  // Enter on the empty field adds nothing left over from before.
  rig.search()->setFocus();
  rig.key(Qt::Key_Return);
  EXPECT_TRUE(rig.cart().lines.isEmpty());
}

TEST(PosKeysResults, ArrowsMoveThroughTheMatchesAndEnterAddsTheSelectedOne) {
  KeysCounter rig;
  rig.openScreen();
  rig.search()->setFocus();
  rig.typeIntoFocus(QStringLiteral("napa"));
  rig.letSearchSettle();
  const QList<Product> matches = rig.container->read(productSearchResultsProvider);
  ASSERT_EQ(matches.size(), 3);
  const auto selected = [&]() -> QString {
    QString id;
    for (const Product &product : matches) {
      QWidget *tile = rig.find<QWidget>(QStringLiteral("pos-product-tile-") + product.id);
      if (tile && tile->property("selected").toBool()) id += product.id;
    }
    return id;
  };
  EXPECT_EQ(selected(), QString()) << "nothing is selected before an arrow key";

  struct Step {
    int key;
    qsizetype index;  // -1: none selected
  } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2},
               {Qt::Key_Up, 1},   {Qt::Key_Up, 0},   {Qt::Key_Up, -1},  {Qt::Key_Down, 0}, {Qt::Key_Down, 1}};
  for (const Step &step : steps) {
    rig.key(step.key);
    EXPECT_EQ(rig.focused(), rig.search()) << "the search field keeps the focus";
    EXPECT_EQ(selected(), step.index < 0 ? QString() : matches.at(step.index).id) << step.index;
  }
  rig.key(Qt::Key_Return);
  ASSERT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().product.id, matches.at(1).id) << "Enter adds the selected match, not the top one";
  EXPECT_TRUE(rig.search()->text().isEmpty());

  // An edit drops the selection: Enter adds the top match of what is typed now.
  rig.typeIntoFocus(QStringLiteral("nap"));
  rig.letSearchSettle();
  rig.key(Qt::Key_Down);
  rig.key(Qt::Key_Down);
  rig.typeIntoFocus(QStringLiteral("a"));
  rig.letSearchSettle();
  EXPECT_EQ(selected(), QString());
  rig.key(Qt::Key_Return);
  ASSERT_EQ(rig.cart().lineCount(), 2);
  EXPECT_EQ(rig.cart().lines.last().product.id, matches.first().id);
}

// A scan lands wherever the focus is on the counter page, not only in the search box: on "Hold", on a chip,
// on a line's control, on a control of the shell beside the page. The code's keys and its Enter never reach
// that control (Enter on "Hold" would park the sale).
TEST(PosKeysWedge, AScanAnywhereOnThePageAddsTheProduct) {
  for (const char *focus : {"pos-hold-cart", "pos-filter-in-stock", "pos-line-price-chip-0", "pos-line-plus-0",
                            "shell-sidebar-stand-in"}) {
    KeysCounter rig;
    rig.openScreen();
    // A control of the shell beside the page, in the page's window.
    auto *sidebar = new QToolButton(rig.window());
    sidebar->setObjectName(QStringLiteral("shell-sidebar-stand-in"));
    sidebar->setGeometry(0, 0, 40, 40);
    sidebar->show();
    rig.scan(QString::fromLatin1(kNapaCode));
    ASSERT_EQ(rig.cart().lineCount(), 1) << focus;
    rig.focusOn(QString::fromLatin1(focus));

    rig.burstIntoFocus(QString::fromLatin1(kAceCode));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.cart().lineCount() == 2; })) << focus;
    EXPECT_EQ(rig.cart().lines.at(1).product.id, QStringLiteral("p-ace")) << focus;
    EXPECT_EQ(rig.cart().lines.at(0).qty, 1) << focus << ": no digit of the code reached the line";
    EXPECT_TRUE(rig.container->read(heldCartsProvider).isEmpty()) << focus << ": the Enter pressed nothing";
    EXPECT_EQ(rig.focused(), rig.search()) << focus << ": the search box takes the focus back";

    // The same code again is one more of that line, as in the box.
    rig.focusOn(QStringLiteral("pos-hold-cart"));
    rig.burstIntoFocus(QString::fromLatin1(kAceCode));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.cart().lineCount() == 2 && rig.cart().lines.at(1).qty == 2; }))
        << focus;
  }
}

// A code nobody knows asks which product it belongs to, as in the search box, wherever the focus was.
TEST(PosKeysWedge, AnUnknownCodeOffPageAsksLikeTheSearchBox) {
  KeysCounter rig;
  rig.openScreen();
  rig.scan(QString::fromLatin1(kNapaCode));
  rig.focusOn(QStringLiteral("pos-hold-cart"));
  rig.burstIntoFocus(QStringLiteral("8941999000017"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("learn-barcode-search")));
  EXPECT_EQ(rig.cart().lineCount(), 1);
  EXPECT_TRUE(rig.container->read(heldCartsProvider).isEmpty());
}

// A burst into a text field other than the search box is what that field was given: the customer sheet's
// search, the discount's value. Nothing is added.
TEST(PosKeysWedge, ABurstIntoAnotherTextFieldStaysItsText) {
  for (const bool sheet : {false, true}) {
    KeysCounter rig;
    rig.openScreen();
    rig.scan(QString::fromLatin1(kNapaCode));
    rig.search()->setFocus();
    rig.key(sheet ? Qt::Key_F3 : Qt::Key_F2);
    const QString field = sheet ? QStringLiteral("pos-customer-attach-search") : QStringLiteral("pos-discount-value");
    ASSERT_TRUE(rig.waitFor(field)) << sheet;
    rig.focusOn(field);
    rig.burstIntoFocus(QString::fromLatin1(kAceCode));
    rig.settle(200);
    auto *edit = rig.find<QLineEdit>(field);
    ASSERT_NE(edit, nullptr) << sheet;
    EXPECT_EQ(edit->text(), QString::fromLatin1(kAceCode).left(edit->maxLength())) << sheet << ": what the field takes of it";
    EXPECT_EQ(rig.cart().lineCount(), 1) << sheet;
    EXPECT_EQ(rig.cart().lines.first().product.id, QStringLiteral("p-napa")) << sheet;
  }
}

// The cart worked from the keyboard: Tab reaches the list, the arrows choose a line, + and − and typed digits
// change its quantity within the stock, Enter opens its quantity entry, Delete removes it, and Tab goes on to
// the chosen line's own buttons ("Custom price" among them).
TEST(PosKeysCart, TheSelectedLineTakesQuantityKeysWithinItsStock) {
  KeysCounter rig;
  rig.openScreen();
  rig.scan(QString::fromLatin1(kNapaCode));
  rig.scan(QString::fromLatin1(kAceCode));
  ASSERT_EQ(rig.cart().lineCount(), 2);
  rig.search()->setFocus();
  ASSERT_TRUE(rig.tabTo(QStringLiteral("pos-cart-list"))) << "Tab reaches the cart";
  EXPECT_TRUE(rig.lineMarked(0));
  EXPECT_FALSE(rig.lineMarked(1));

  const auto qty = [&](qsizetype line) { return rig.cart().lines.at(line).qty; };
  rig.humanKey(Qt::Key_Down);
  EXPECT_TRUE(rig.lineMarked(1));
  EXPECT_FALSE(rig.lineMarked(0));
  rig.humanKey(Qt::Key_Down);  // stays on the last line
  EXPECT_TRUE(rig.lineMarked(1));
  rig.humanKey(Qt::Key_Up);
  EXPECT_TRUE(rig.lineMarked(0));

  struct Step {
    const char *typed;
    qint64 napa;  // quantity of line 0 after it
  } steps[] = {
      {"+", 2}, {"+", 3}, {"-", 2},
      {"7", 7},
      {"12", 12},   // digits a moment apart are one number
      {"99", 50},   // no more than the batch holds
      {"0", 50},    // a lone 0 removes nothing
  };
  for (const Step &step : steps) {
    rig.timers.advance(std::chrono::milliseconds(PosCartList::kTypedQtyPauseMs + 100));
    for (const char *c = step.typed; *c; ++c) rig.humanChar(*c);
    EXPECT_EQ(qty(0), step.napa) << step.typed;
    EXPECT_EQ(qty(1), 1) << step.typed << ": the other line is untouched";
    EXPECT_EQ(rig.focused(), rig.find<QWidget>(QStringLiteral("pos-cart-list"))) << step.typed << ": the list keeps the focus";
    EXPECT_TRUE(rig.lineMarked(0)) << step.typed;
  }

  // Enter opens the line's quantity entry; what is typed there is the quantity.
  rig.humanKey(Qt::Key_Return);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-line-qty-field")));
  EXPECT_EQ(rig.focused(), rig.find<QWidget>(QStringLiteral("pos-line-qty-field")));
  rig.typeIntoFocus(QStringLiteral("4"));
  rig.key(Qt::Key_Return);
  ASSERT_TRUE(rig.settleUntil([&] { return qty(0) == 4; }));
  EXPECT_EQ(rig.focused(), rig.find<QWidget>(QStringLiteral("pos-cart-list"))) << "the focus comes back to the list";

  // Tab goes on into the chosen line's buttons, "Custom price" among them; Space opens it.
  rig.humanKey(Qt::Key_Down);
  bool reached = false;
  for (int i = 0; i < 8 && !reached; ++i) {
    rig.humanKey(Qt::Key_Tab);
    reached = rig.focused() && rig.focused()->objectName() == QStringLiteral("pos-line-price-chip-1");
    EXPECT_TRUE(rig.focused() && !rig.focused()->objectName().endsWith(QStringLiteral("-0"))) << "only line 1's buttons";
  }
  ASSERT_TRUE(reached) << "Tab reaches Custom price of the chosen line";
  rig.key(Qt::Key_Space);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-line-price-field")));
  rig.key(Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-line-price-field")) == nullptr; }));

  // Delete removes the chosen line and only that one.
  rig.find<QWidget>(QStringLiteral("pos-cart-list"))->setFocus(Qt::TabFocusReason);
  rig.humanKey(Qt::Key_Down);
  rig.humanKey(Qt::Key_Delete);
  ASSERT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().product.id, QStringLiteral("p-napa"));
  EXPECT_EQ(qty(0), 4);
}

// A serialized unit always sells one: its line takes no quantity keys, but Delete still removes it.
TEST(PosKeysCart, ASerializedUnitLineTakesNoQuantityKeys) {
  CheckoutRig rig(BusinessVertical::gadget);
  Json phone = productItem(QStringLiteral("p-phone"), QStringLiteral("Phone X"), 3'000'000);
  phone["inventory_mode"] = "serialized";
  rig.addProduct(phone);
  rig.addUnits({unitItem(QStringLiteral("u-in"), QStringLiteral("p-phone"), QStringLiteral("SN-IN"),
                         QStringLiteral("356938035643809"))});
  rig.openScreen();
  rig.scan(QStringLiteral("356938035643809"));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  ASSERT_TRUE(rig.cart().lines.first().unitId.has_value());
  auto *list = rig.find<QWidget>(QStringLiteral("pos-cart-list"));
  list->setFocus(Qt::TabFocusReason);
  for (const int key : {int(Qt::Key_Plus), int(Qt::Key_Minus), int(Qt::Key_5)}) {
    QTest::keyClick(list, Qt::Key(key));
    rig.timers.advance(std::chrono::milliseconds(150));
    EXPECT_FALSE(rig.settleUntil([&] { return rig.cart().lineCount() != 1 || rig.cart().lines.first().qty != 1; }, 20)) << key;
    ASSERT_EQ(rig.cart().lineCount(), 1) << key;
    EXPECT_EQ(rig.cart().lines.first().qty, 1) << key;
  }
  QTest::keyClick(list, Qt::Key_Delete);
  rig.settle();
  EXPECT_TRUE(rig.cart().lines.isEmpty());
}

// The pay sheet opens with the cursor in the first tender's cash given: F5, and the amount is typed at once.
TEST(PosKeysArrival, ThePaySheetOpensOnTheCashGiven) {
  KeysCounter rig(12050);
  rig.openScreen();
  rig.scan(QString::fromLatin1(kNapaCode));
  rig.search()->setFocus();
  rig.key(Qt::Key_F5);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-payment-confirm")));
  rig.settle();
  ASSERT_NE(rig.focused(), nullptr);
  EXPECT_TRUE(rig.focused()->objectName().startsWith(QStringLiteral("tender-tendered-"))) << rig.focused()->objectName().toStdString();
  rig.typeIntoFocus(QStringLiteral("200"));
  auto *given = qobject_cast<QLineEdit *>(rig.focused());
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->text(), QStringLiteral("200"));
  const QString id = given->objectName().mid(QStringLiteral("tender-tendered-").size());
  EXPECT_EQ(rig.text(QStringLiteral("tender-change-") + id), QStringLiteral("Tk 79.50"));
}

// Enter presses the focused button as Space does, without taking Enter from the search box or the pay
// dialog's own confirm; every control the keyboard reaches shows the theme's focus ring, light and dark.
using pos_pay_test::Opened;
using pos_pay_test::payOpen;
using pos_pay_test::payWait;

// The keys counter under the program's own style, as the theme installs it at start: Enter on a focused
// button comes from there.
class FocusCounter : public KeysCounter {
 public:
  FocusCounter() { installThemeStyle(); }

  // The counter open with Napa scanned into the cart through the search box.
  void openWithNapa(Brightness brightness = Brightness::light) {
    openScreen({1200, 760}, false, brightness);
    search()->setFocus();
    scan(QString::fromLatin1(kNapaCode));
  }
  // Gives `widget` the focus the way Tab reaches it.
  void tabTo(QWidget *widget) {
    widget->setFocus(Qt::TabFocusReason);
    settle();
  }
  QColor ring() const { return ViraroziColors::of(window()).get(ColorToken::focusRing); }
  Opened<PosPaymentResult> openPay() {
    Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(window(), *container));
    payWait(*this, QStringLiteral("pos-payment-confirm"));
    // The sheet puts the cursor in the cash given once it is shown: let that happen before a key moves it.
    settle();
    return sheet;
  }
  // The first shown control whose name starts so (the pay dialog names its rows' controls by their ids).
  template <class W>
  W *shownNamed(const char *prefix) {
    for (W *widget : window()->findChildren<W *>()) {
      if (widget->isVisible() && widget->objectName().startsWith(QString::fromLatin1(prefix))) return widget;
    }
    return nullptr;
  }
  QAbstractButton *quickCashChip() { return shownNamed<QAbstractButton>("cash-quick-amount-"); }
};

TEST(PosFocusKeys, EnterOnTheFocusedHoldButtonHoldsTheSaleWhileTheSearchKeepsItsEnter) {
  FocusCounter rig;
  rig.openWithNapa();
  ASSERT_EQ(rig.cart().lineCount(), 1) << "Enter in the search box still adds the scanned code";

  auto *hold = rig.find<QAbstractButton>(QStringLiteral("pos-hold-cart"));
  ASSERT_NE(hold, nullptr);
  rig.tabTo(hold);
  ASSERT_TRUE(hold->hasFocus());
  rig.key(Qt::Key_Return);
  EXPECT_TRUE(rig.cart().lines.isEmpty()) << "Enter pressed Hold";
  EXPECT_EQ(rig.container->read(heldCartsProvider).size(), 1);
}

TEST(PosFocusKeys, EnterOnAQuickCashChipGivesThatCashAndEnterInTheFieldStillConfirms) {
  FocusCounter rig;
  rig.openWithNapa();
  pos_pay_test::signInAs(rig, QStringLiteral("cashier"));
  Opened<PosPaymentResult> sheet = rig.openPay();
  QAbstractButton *chip = rig.quickCashChip();
  ASSERT_NE(chip, nullptr);
  const QString taka = chip->objectName().section(QLatin1Char('-'), -1);
  rig.tabTo(chip);
  rig.key(Qt::Key_Return);
  EXPECT_FALSE(sheet.done()) << "the chip was pressed, not the sale confirmed";
  auto *given = rig.shownNamed<QLineEdit>("tender-tendered-");
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->text(), taka);

  rig.tabTo(given);
  rig.key(Qt::Key_Return);
  ASSERT_TRUE(rig.settleUntil([&] { return sheet.done(); }));
  ASSERT_TRUE(sheet.answer().has_value());
  ASSERT_EQ(sheet.answer()->payments.size(), 1);
  EXPECT_EQ(sheet.answer()->payments[0].tendered, Money(taka.toLongLong() * 100));
}

// The next customer's item scanned while the payment sheet is still open: whichever control of the sheet has
// the focus (the cash given it opens on, the amount, a button, the confirm itself), the code is no money
// and its Enter confirms nothing; the sheet says so. The sale is then finished with what the cashier types.
TEST(PosKeysWedge, AScanInsideThePaymentSheetTypesNoMoneyAndStoresNoSale) {
  const struct {
    const char *what;
    bool bengali;
    const char *focus;  // the first shown control whose name starts so; none: where the sheet puts it
    Brightness brightness = Brightness::light;
    bool shoot = false;  // the sheet with its word, for the gallery
  } cases[] = {
      {"cash given, as the sheet opens", false, nullptr, Brightness::light, true},
      {"the tender's amount", false, "tender-amount-"},
      {"the add-customer button", false, "pos-pay-add-customer"},
      {"the confirm button", false, "pos-payment-confirm"},
      {"cash given, in Bengali", true, nullptr, Brightness::light, true},
      {"cash given, dark", false, nullptr, Brightness::dark, true},
      {"cash given, in Bengali, dark", true, nullptr, Brightness::dark, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FocusCounter rig;
    rig.openScreen({1200, 760}, c.bengali, c.brightness);
    rig.search()->setFocus();
    rig.scan(QString::fromLatin1(kNapaCode));
    ASSERT_EQ(rig.cart().lineCount(), 1);
    rig.key(Qt::Key_F5);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-payment-confirm")));
    rig.settle();
    auto *given = rig.shownNamed<QLineEdit>("tender-tendered-");
    auto *amount = rig.shownNamed<QLineEdit>("tender-amount-");
    ASSERT_TRUE(given && amount);
    ASSERT_EQ(rig.focused(), given) << "the sheet opens on the cash given";
    if (c.focus) {
      QWidget *target = rig.shownNamed<QWidget>(c.focus);
      ASSERT_NE(target, nullptr);
      target->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(rig.focused(), target);
    }
    const QString givenBefore = given->text();
    const QString amountBefore = amount->text();

    rig.burstIntoFocus(QStringLiteral("96385074"));
    EXPECT_TRUE(rig.find<QWidget>(QStringLiteral("pos-payment-confirm"))) << "the sheet stays open";
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'"), 0) << "no sale stored";
    EXPECT_EQ(given->text(), givenBefore) << "no digit of the code is cash given";
    EXPECT_EQ(amount->text(), amountBefore) << "no digit of the code is the amount";
    EXPECT_EQ(rig.noticeKey(), QStringLiteral("pos-payment-scan-refused"));
    EXPECT_EQ(rig.snackText(), c.bengali ? QStringLiteral("আগে এই বিক্রিটি শেষ করুন") : QStringLiteral("Finish this sale first"));
    EXPECT_EQ(rig.cart().lineCount(), 1) << "the code reached no cart either";
    if (c.shoot) {
      EXPECT_TRUE(rig.shoot(QStringLiteral("pos-payment-sheet-scan-refused"), c.bengali, c.brightness));
    }

    // Typed at a person's pace, the cash given and its Enter do what they always did.
    rig.tabTo(given);
    rig.typeIntoFocus(QStringLiteral("500"));
    rig.timers.advance(std::chrono::milliseconds(150));
    rig.key(Qt::Key_Return);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'"), 1);
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox WHERE kind = 'payments'"), 1);
    EXPECT_TRUE(rig.cart().lines.isEmpty());
  }
}

TEST(PosFocusKeys, EveryControlTheKeyboardReachesShowsTheFocusRingInBothThemes) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    const char *theme = brightness == Brightness::dark ? "dark" : "light";
    FocusCounter rig;
    rig.openWithNapa(brightness);
    const QColor ring = rig.ring();
    // The cart's buttons and the list's filter chip.
    for (const char *name : {"pos-hold-cart", "pos-abandon-cart", "pos-attach-customer", "pos-filter-in-stock"}) {
      QWidget *control = rig.find<QWidget>(QString::fromLatin1(name));
      ASSERT_NE(control, nullptr) << name;
      rig.search()->setFocus();
      rig.settle();
      const test::RingShots shots = test::shootRing(control, ring, [&] { rig.tabTo(control); });
      EXPECT_TRUE(control->hasFocus()) << name;
      EXPECT_TRUE(test::ringAppeared(shots)) << name << " " << theme << ": " << shots.without << " then " << shots.with
                                             << " ring pixels at the edge of " << shots.outline;
    }
    // A product card takes no focus: the one the arrow keys point at shows the ring while the search keeps it.
    rig.search()->setFocus();
    rig.typeIntoFocus(QStringLiteral("napa"));
    rig.letSearchSettle();
    QWidget *card = rig.find<QWidget>(QStringLiteral("pos-product-tile-p-napa"));
    ASSERT_NE(card, nullptr) << theme;
    const test::RingShots cardShots = test::shootRing(card, ring, [&] {
      QTest::keyClick(rig.search(), Qt::Key_Down);
      rig.settle();
    });
    EXPECT_TRUE(card->property("selected").toBool()) << theme;
    EXPECT_TRUE(test::ringAppeared(cardShots)) << "card " << theme << ": " << cardShots.without << " then " << cardShots.with;

    // The pay dialog's quick-cash chip.
    pos_pay_test::signInAs(rig, QStringLiteral("cashier"));
    Opened<PosPaymentResult> sheet = rig.openPay();
    QAbstractButton *chip = rig.quickCashChip();
    ASSERT_NE(chip, nullptr) << theme;
    const test::RingShots chipShots = test::shootRing(chip, ring, [&] { rig.tabTo(chip); });
    EXPECT_TRUE(test::ringAppeared(chipShots)) << "chip " << theme << ": " << chipShots.without << " then " << chipShots.with;
  }
}

}  // namespace pos_keys_test
}  // namespace tavro::pos_checkout_test
