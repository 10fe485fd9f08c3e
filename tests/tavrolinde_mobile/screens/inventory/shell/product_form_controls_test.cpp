/*
 * Drives the small controls of the product form on a page and checks what they promise the form
 * around them. Text fields report edits and survive new props without losing text or cursor, while
 * the category picker reports a choice and leaves it to the owner to pass the value back. Layout
 * and visibility changes may settle after the call, so those tests run the event loop until a
 * condition holds. The display currency is shared static state, which the sold-by test sets for
 * each case and puts back. The last test assembles the controls into one form for rendering.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections_p.h"

#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_form_gallery_support.h"
#include "tests/support/find_named.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace product_form_controls_test {

using product_form_gallery::GalleryHost;

// Three fields in a row show the Enter rule: the first has next set, the second doesn't, and the
// third is disabled.
TEST(LabelledFieldWidget, EnterMovesOnOnlyWithNextAndDisabledCannotFocus) {
  GalleryHost host({420, 300}, false, Brightness::light);
  QStringList changes;
  LabelledFieldProps nameProps;
  nameProps.label = QStringLiteral("Brand name");
  nameProps.key = QStringLiteral("product-add-name");
  nameProps.next = true;
  nameProps.onChanged = [&changes](const QString &text) { changes.append(text); };
  auto *name = new LabelledField(nameProps, std::nullopt, nullptr, &host.page);
  LabelledFieldProps bnProps;
  bnProps.label = QStringLiteral("Brand name (Bengali)");
  bnProps.key = QStringLiteral("product-add-name-bn");
  auto *bn = new LabelledField(bnProps, std::nullopt, nullptr, &host.page);
  LabelledFieldProps lockedProps;
  lockedProps.label = QStringLiteral("Generic name");
  lockedProps.key = QStringLiteral("product-add-generic");
  lockedProps.enabled = false;
  auto *locked = new LabelledField(lockedProps, std::nullopt, nullptr, &host.page);
  host.column->addWidget(name);
  host.column->addWidget(bn);
  host.column->addWidget(locked);
  host.show();
  // Qt gives keyboard focus to widgets of the active window, so without this the hasFocus checks
  // could fail.
  host.page.activateWindow();

  QLineEdit *nameEdit = host.page.findChild<QLineEdit *>(QStringLiteral("product-add-name"));
  ASSERT_EQ(nameEdit, name->edit());
  EXPECT_EQ(nameEdit->accessibleName(), QStringLiteral("Brand name"));
  nameEdit->setFocus();
  QTest::keyClicks(nameEdit, QStringLiteral("Napa"));
  // Typing may report a change for each key, so the check looks at the last one, which holds the
  // whole word.
  EXPECT_EQ(changes.last(), QStringLiteral("Napa"));
  QTest::keyClick(nameEdit, Qt::Key_Return);
  EXPECT_TRUE(bn->edit()->hasFocus());

  // Without next, Enter leaves the focus where it is; the disabled field is never reached.
  QTest::keyClick(bn->edit(), Qt::Key_Return);
  EXPECT_TRUE(bn->edit()->hasFocus());
  EXPECT_FALSE(locked->edit()->isEnabled());
  // Qt ignores setFocus on a disabled widget, so a direct request must fail as well, not just
  // Enter.
  locked->edit()->setFocus();
  EXPECT_FALSE(locked->edit()->hasFocus());

  // An update keeps the text, the cursor and the focus.
  nameEdit->setFocus();
  // Position 2 lies in the middle of Napa. Should setProps write the text again, QLineEdit would
  // move the cursor to the end, at 4, and the check below would catch it.
  nameEdit->setCursorPosition(2);
  nameProps.label = QStringLiteral("Product name");
  name->setProps(nameProps);
  EXPECT_EQ(nameEdit->text(), QStringLiteral("Napa"));
  EXPECT_EQ(nameEdit->cursorPosition(), 2);
  EXPECT_TRUE(nameEdit->hasFocus());
  EXPECT_EQ(name->label()->text(), QStringLiteral("Product name"));
}

// Pasting bypasses key-by-key typing, so the filter and the length limit have to act on the whole
// text at once.
TEST(ProductAddBarcodeFieldWidget, PasteKeepsOnlyWhatABarcodeHolds) {
  GalleryHost host({420, 160}, false, Brightness::light);
  QStringList changes;
  auto *field = new ProductAddBarcodeField(false, [&changes](const QString &text) { changes.append(text); }, nullptr,
                                           &host.page);
  host.column->addWidget(field);
  host.show();
  QLineEdit *edit = host.page.findChild<QLineEdit *>(QStringLiteral("product-add-barcode"));
  ASSERT_EQ(edit, field->edit());
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("e.g. 8941100351932"));
  // The blank and the slash are dropped while letters of both cases and digits stay, leaving seven
  // characters. The change callback gets the filtered text, not the pasted one.
  QApplication::clipboard()->setText(QStringLiteral("ABC 123/x"));
  edit->paste();
  EXPECT_EQ(edit->text(), QStringLiteral("ABC123x"));
  EXPECT_EQ(changes.last(), QStringLiteral("ABC123x"));
  edit->clear();
  // Forty digits are cut to the first 32 rather than refused as a whole.
  QApplication::clipboard()->setText(QString(40, u'5'));
  edit->paste();
  EXPECT_EQ(edit->text(), QString(32, u'5'));
  // Switching the language replaces the placeholder and must leave an entered barcode untouched.
  field->setBengali(true);
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("যেমন 8941100351932"));
  EXPECT_EQ(edit->text(), QString(32, u'5'));
}

// Tests both sides of the breakpoint: 599 pixels still stacks the fields and 600 puts them next to
// each other.
TEST(PremiumFieldPairWidget, SideBySideFrom600) {
  auto *first = new QLineEdit;
  auto *second = new QLineEdit;
  auto pair = std::make_unique<PremiumFieldPair>(first, second);
  pair->resize(599, 200);
  pair->show();
  // The layout is applied through events after resize, so the test waits for the final geometry.
  // The same conditions are checked again below, which shows the one that failed if the wait runs
  // out.
  test::processEventsUntil([&] { return !pair->isSideBySide() && first->width() == 599 && second->geometry().top() > first->geometry().bottom(); });
  EXPECT_FALSE(pair->isSideBySide());
  EXPECT_GT(second->geometry().top(), first->geometry().bottom());
  EXPECT_EQ(first->width(), 599);
  pair->resize(600, 200);
  test::processEventsUntil([&] { return pair->isSideBySide() && first->geometry().top() == second->geometry().top(); });
  EXPECT_TRUE(pair->isSideBySide());
  EXPECT_EQ(first->geometry().top(), second->geometry().top());
  // At 600 pixels with a gap of 8, each field gets (600 - 8) / 2 = 296; the tolerance of 1 allows
  // for rounding.
  EXPECT_NEAR(first->width(), second->width(), 1);
  // QRect::right() is the last pixel inside the rectangle, hence the extra 1. With the first field
  // on 0 to 295 and the second starting at 304, the gap is 304 - 295 - 1 = 8.
  EXPECT_EQ(second->geometry().left() - first->geometry().right() - 1, 8);
}

// Closing hides the children without rebuilding them, so a value typed under the details is still
// there when they open again.
TEST(PremiumDetailsDisclosureWidget, StartsClosedAndKeepsChildText) {
  GalleryHost host({420, 300}, false, Brightness::light);
  auto *reorder = new QLineEdit(QStringLiteral("12"));
  reorder->setObjectName(QStringLiteral("product-add-reorder-level"));
  auto *disclosure = new PremiumDetailsDisclosure({reorder}, false, &host.page);
  host.column->addWidget(disclosure);
  host.show();
  QPushButton *toggle = host.page.findChild<QPushButton *>(QStringLiteral("premium-details-toggle"));
  ASSERT_TRUE(toggle);
  EXPECT_EQ(toggle->text(), QStringLiteral("View details"));
  EXPECT_GE(toggle->minimumHeight(), 48);
  EXPECT_FALSE(reorder->isVisibleTo(&host.page));
  toggle->click();
  EXPECT_TRUE(disclosure->isExpanded());
  EXPECT_EQ(toggle->text(), QStringLiteral("Hide details"));
  // Being visible isn't enough, since the field could still have no height while the region opens;
  // the wait asks for both.
  EXPECT_TRUE(test::processEventsUntil([&] { return reorder->isVisibleTo(&host.page) && reorder->height() > 0; }));
  toggle->click();
  // Closing is checked on the region that wraps the children, and with a wait, as it may not
  // vanish within the click.
  EXPECT_TRUE(test::processEventsUntil([&] { return !disclosure->region()->isVisibleTo(&host.page); }));
  toggle->click();
  EXPECT_TRUE(test::processEventsUntil([&] { return reorder->isVisibleTo(&host.page); }));
  EXPECT_EQ(reorder->text(), QStringLiteral("12"));
}

// Answers at once with the first known category and shows no dialog. A missing or empty list gives
// std::nullopt, the result for nothing chosen. The parameters are taken by value, so they live in
// the coroutine's own frame.
QCoro::Task<std::optional<QString>> pickPhones(QWidget *, QString, std::optional<QStringList> known) {
  co_return known && !known->isEmpty() ? std::optional<QString>(known->first()) : std::nullopt;
}

// Covers the round trip between the field and its owner: pick, report, pass the value back, then
// clear.
TEST(ProductAddDeviceCategoryFieldWidget, PicksAndClears) {
  GalleryHost host({420, 160}, false, Brightness::light);
  QStringList chosen;
  ProductAddDeviceCategoryProps props;
  props.knownCategories = QStringList{QStringLiteral("Phones"), QStringLiteral("Chargers")};
  props.onChosen = [&chosen](const QString &text) { chosen.append(text); };
  props.picker = pickPhones;
  auto *field = new ProductAddDeviceCategoryField(props, &host.page);
  host.column->addWidget(field);
  host.show();
  PickField *pick = test::findNamed<PickField>(&host.page, QStringLiteral("product-add-device-category"));
  ASSERT_EQ(pick, field->pickField());
  EXPECT_FALSE(pick->hasValue());
  EXPECT_EQ(pick->shownText(), QStringLiteral("Choose a category"));
  EXPECT_FALSE(pick->showsClearButton());
  // Waits for the coroutine to finish, since onChosen is called from within it and the list is
  // checked right after.
  test::awaitTask(field->openPicker());
  EXPECT_EQ(chosen, QStringList{QStringLiteral("Phones")});

  // The test acts as the owner here: it puts the reported text into the props, and the clear
  // button is expected once the field has that value.
  props.text = QStringLiteral("Phones");
  field->setProps(props);
  EXPECT_TRUE(pick->showsClearButton());
  ASSERT_TRUE(pick->props().onClear);
  // Clearing goes through the same onChosen callback with an empty string, so an owner needs no
  // separate handler for it.
  pick->props().onClear();
  EXPECT_EQ(chosen.last(), QString());
}

// A screen reader should hear a new problem once, and not again each time the form sets the same
// message.
TEST(ProductAddInlineErrorWidget, AnnouncesEachNewMessage) {
  GalleryHost host({420, 120}, false, Brightness::light);
  auto *box = new ProductAddInlineError(QStringLiteral("Name is required."), &host.page);
  host.column->addWidget(box);
  host.show();
  // Attached after the box is built and shown, so the first message isn't part of the count.
  QSignalSpy announced(box, &ProductAddInlineError::announced);
  box->setMessage(QStringLiteral("Price must be a non-negative number."));
  box->setMessage(QStringLiteral("Price must be a non-negative number."));
  box->setMessage(QStringLiteral("Price is required."));
  EXPECT_EQ(box->message(), QStringLiteral("Price is required."));
  EXPECT_EQ(box->accessibleName(), QStringLiteral("Price is required."));
  // Three calls, two announcements: the repeated price message is skipped, while the different one
  // after it counts again.
  ASSERT_EQ(announced.count(), 2);
  EXPECT_EQ(announced.at(0).at(0).toString(), QStringLiteral("Price must be a non-negative number."));
}

TEST(AddSoldBySectionWidget, TheHintAndThePriceLabelNameTheShopsCurrency) {
  struct Case {
    Currency currency;
    bool bengali;
    // Just the part of the hint that carries the currency sign; it is searched for inside the
    // label texts, not compared as a whole.
    const char *hintHas;
    const char *label;  // of the price per unit, selling by weight
  };
  const QList<Case> cases{
      {Currency::bdt, false, "(e.g. rice ৳/kg, oil ৳/L)", "Price per kg (Tk)"},
      {Currency::bdt, true, "(যেমন চাল ৳/কেজি, তেল ৳/লিটার)", "প্রতি kg দাম (টাকা)"},
      {Currency::usd, false, "(e.g. rice $/kg, oil $/L)", "Price per kg ($)"},
      {Currency::inr, true, "(যেমন চাল ₹/কেজি, তেল ₹/লিটার)", "প্রতি kg দাম (টাকা)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    GalleryHost host({520, 400}, c.bengali, Brightness::light);
    // Set before the section is built, so that the texts it creates can pick up the currency of
    // this case.
    Money::setDisplayCurrency(c.currency);
    auto *perUnit = new QLineEdit(&host.page);
    auto *section = new AddSoldBySection(c.bengali, perUnit, {}, &host.page);
    host.column->addWidget(section);
    // Selling by weight in kg is what gives the price label its "per kg" wording.
    section->setValues({QStringLiteral("weight"), QStringLiteral("kg"), false});
    QStringList texts;
    // Gathers the text of every label below the section, so the hint is found wherever it sits;
    // the price label is then looked up by name.
    for (QLabel *label : section->findChildren<QLabel *>()) texts.append(label->text());
    EXPECT_TRUE(texts.join(u'\n').contains(QString::fromUtf8(c.hintHas))) << texts.join(u'\n').toStdString();
    EXPECT_EQ(section->findChild<QLabel *>(QStringLiteral("product-add-sold-by-price-label"))->text(), QString::fromUtf8(c.label));
  }
  // The setting outlives this test, and other tests in the same process expect Tk or ৳.
  Money::setDisplayCurrency(Currency::bdt);
}

TEST(ProductFormControlsGallery, RendersTheControls) {
  product_form_gallery::render(QStringLiteral("product-form-controls"), {640, 620}, [](GalleryHost &host) {
    // The language comes from the page that the renderer supplies, so the same lambda can fill a
    // Bengali or an English page.
    const bool bn = isBengaliContext(&host.page);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    LabelledFieldProps name;
    name.label = bn ? QStringLiteral("ব্র্যান্ড নাম") : QStringLiteral("Brand name");
    name.key = QStringLiteral("product-add-name");
    // Created without a parent: adding it to the layout hands it to the column, which then owns
    // it.
    layout->addWidget(new LabelledField(name, std::nullopt, new QLineEdit(QStringLiteral("নাপা এক্সট্রা 500"))));
    LabelledFieldProps manufacturer;
    manufacturer.label = bn ? QStringLiteral("প্রস্তুতকারক") : QStringLiteral("Manufacturer");
    manufacturer.key = QStringLiteral("product-add-manufacturer");
    manufacturer.enabled = false;
    LabelledFieldProps brand;
    brand.label = bn ? QStringLiteral("ব্র্যান্ড") : QStringLiteral("Brand");
    brand.key = QStringLiteral("product-add-brand");
    // The long manufacturer name sits in a disabled field next to an enabled one, so the picture
    // shows both looks side by side.
    layout->addWidget(new PremiumFieldPair(
        new LabelledField(manufacturer, std::nullopt, new QLineEdit(QStringLiteral("Beximco Pharmaceuticals Ltd."))),
        new LabelledField(brand, std::nullopt, new QLineEdit(QStringLiteral("Napa")))));
    layout->addWidget(new ProductAddBarcodeField(bn, {}, new QLineEdit(QStringLiteral("8941100351932"))));
    ProductAddDeviceCategoryProps category;
    category.bn = bn;
    layout->addWidget(new ProductAddDeviceCategoryField(category));
    LabelledFieldProps reorder;
    reorder.label = bn ? QStringLiteral("রিঅর্ডার লেভেল") : QStringLiteral("Reorder level");
    reorder.key = QStringLiteral("product-add-reorder-level");
    // The reorder level takes digitsInputRule as its input rule, where the fields above pass
    // std::nullopt for none.
    layout->addWidget(new PremiumDetailsDisclosure(
        {new LabelledField(reorder, digitsInputRule(9), new QLineEdit(QStringLiteral("20")))}, true));
    layout->addWidget(new ProductAddInlineError(bn ? QStringLiteral("দাম অঋণাত্মক সংখ্যা হতে হবে।")
                                                   : QStringLiteral("Price must be a non-negative number.")));
    AppSaveBarProps save;
    save.label = bn ? QStringLiteral("পণ্য তৈরি করুন") : QStringLiteral("Create product");
    save.buttonKey = QStringLiteral("product-add-save");
    // Joins the scrolling part and the save bar into one body, which takes the column built above.
    auto *body = new PremiumFormBody(column, new AppSaveBar(save), &host.page);
    // The margins go to zero so that the body and its save bar reach the edges of the page, and
    // the stretch below gives the body the spare height.
    host.column->setContentsMargins(0, 0, 0, 0);
    host.column->addWidget(body, 100);
  });
}

}  // namespace product_form_controls_test
}  // namespace tavro
