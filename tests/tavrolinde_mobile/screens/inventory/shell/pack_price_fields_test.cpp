/*
 * Checks what a shop owner reads back while typing a pack such as 3x10 and a price per piece. The
 * first tests of each kind call free functions that turn text and props into an echo, a label or a
 * reference line. The widget tests then put the same fields on a GalleryHost page, drive them with
 * real clicks and keys, and expect the same sentences. Packs are parsed through PackEntry::read,
 * whose second argument is the entry to fall back on, so the order of readings matters. The last
 * test lays out typical states for rendering.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields_p.h"

#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_form_gallery_support.h"
#include "tests/support/find_named.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace pack_price_fields_test {

using product_form_gallery::GalleryHost;

// The result holds a value even for an empty string, so a product without a dosage form has to be
// written as std::nullopt, not as form("").
std::optional<QString> form(const char *text) { return QString::fromUtf8(text); }

// Reads against a default entry, so no factor from an earlier pack can leak into a case.
PackEntry packOf(const char *text) { return PackEntry::read(QString::fromUtf8(text), PackEntry()); }

TEST(PackFieldEcho, SaysBackWhatWasRead) {
  struct Case {
    const char *text;
    std::optional<QString> dosageForm;
    bool bengali;
    // Expected sentence in UTF-8; std::nullopt means that the field shows no echo at all, which is
    // different from an empty one.
    std::optional<const char *> echo;
    bool warning = false;
  };
  // The wording depends on the shape of the pack. 3x10 has two levels, so it reads box, strips and
  // 3 × 10 = 30; 1x10 drops the box; 30s has no strips, so the total stands alone. Without a
  // dosage form the noun is "pieces". An empty pack gets advice for tablets but nothing for syrup
  // or an unknown form, and blanks alone count as empty.
  const std::vector<Case> cases = {
      {"3x10", form("Tablet"), false, "1 box = 3 strips × 10 = 30 tablets"},
      {"3x10", form("Tablet"), true, "১ বক্স = ৩ পাতা × ১০ = ৩০ ট্যাবলেট"},
      {"1x10", form("Capsule"), false, "1 strip = 10 capsules"},
      {"30s", form("Tablet"), false, "30 tablets in one pack · no strip unit — type 3x10 if yours comes in strips"},
      {"30s", form("Tablet"), true, "এক প্যাকে ৩০ ট্যাবলেট · কোনো পাতা নেই — পাতায় এলে 3x10 লিখুন"},
      {"12", std::nullopt, false, "12 pieces in one pack"},
      {"12", form("Syrup"), true, "এক প্যাকে ১২ বোতল"},
      {"1 bottle", form("Syrup"), false, "Sold as one bottle"},
      {"1 bottle", form("Syrup"), true, "একটি বোতল হিসেবে বিক্রি হয়"},
      {"1", std::nullopt, false, "Sold as one unit"},
      {"", form("Tablet"), false,
       "No pack yet — this will sell as ONE tablet, and your website will offer single tablets. Tap a pack below, or "
       "type it as the invoice prints it."},
      {"  ", form("Syrup"), false, std::nullopt},
      {"", std::nullopt, false, std::nullopt},
  };
  for (const Case &c : cases) {
    const auto echo = packFieldEcho(QString::fromUtf8(c.text), packOf(c.text), c.dosageForm, c.bengali);
    // Stops the test on a mismatch, because the next step dereferences c.echo on the strength of
    // echo having a value.
    ASSERT_EQ(echo.has_value(), c.echo.has_value()) << c.text;
    if (echo) {
      EXPECT_EQ(echo->text, QString::fromUtf8(*c.echo)) << c.text;
      EXPECT_FALSE(echo->warning) << c.text;
    }
  }
}

// An unreadable text must not wipe out the last good count: the entry is marked invalid, yet its
// factor stays at the 30 that came from 3x10. Anything computed from the factor therefore keeps
// working while the user is mid-edit, and the echo carries the warning.
TEST(PackFieldEcho, UnreadablePackKeepsThePreviousOneAndWarns) {
  const PackEntry before = packOf("3x10");
  const PackEntry entry = PackEntry::read(QStringLiteral("2.5 bottles"), before);
  ASSERT_TRUE(entry.invalid());
  EXPECT_EQ(entry.factor(), 30);
  const auto echo = packFieldEcho(QStringLiteral("2.5 bottles"), entry, form("Tablet"), false);
  // A missing echo ends the test here, before the pointer-style access below.
  ASSERT_TRUE(echo);
  EXPECT_TRUE(echo->warning);
  EXPECT_EQ(echo->text, QStringLiteral("Type it the way the invoice prints it — 3x10, 30s, or 1 bottle"));
}

TEST(PackFieldQuickChips, LabelsCountStripsAndPieces) {
  EXPECT_EQ(packQuickChipLabel(QStringLiteral("3x10"), form("Tablet"), false), QStringLiteral("3 strips = 30 tablets"));
  EXPECT_EQ(packQuickChipLabel(QStringLiteral("1x10"), form("Tablet"), false), QStringLiteral("1 strip = 10 tablets"));
  EXPECT_EQ(packQuickChipLabel(QStringLiteral("10x10"), form("Capsule"), true), QStringLiteral("১০ পাতা = ১০০ ক্যাপসুল"));
  // With no number on either side of the x, both counts fall back to 1. The noun stays plural
  // here, as the form is unknown.
  EXPECT_EQ(packQuickChipLabel(QStringLiteral("x"), std::nullopt, false), QStringLiteral("1 strip = 1 pieces"));
}

// The owner of a pack field as a form holds it: the entry re-read after every edit.
struct PackOwner {
  // The callback captures this, so the owner must stay where it is while the field can still
  // report edits. The field's parent is the host page, which owns it; the owner merely points to
  // it.
  explicit PackOwner(GalleryHost &host, std::optional<QString> dosageForm, bool quickPacks = true) {
    PackFieldProps props;
    props.dosageForm = dosageForm;
    props.quickPacks = quickPacks;
    // Runs on each reported edit. The old entry is passed into the read, so an unreadable text
    // keeps the former factor, and the new entry is then pushed back into the field, which takes
    // its pack from its props.
    props.onChanged = [this](const QString &text) {
      changes.append(text);
      entry = PackEntry::read(text, entry);
      // Starting from the field's current props keeps the dosage form, the chips and this
      // callback; fresh props would drop them.
      PackFieldProps next = field->props();
      next.packEntry = entry;
      field->setProps(next);
    };
    field = new PackField(props, nullptr, &host.page);
    host.column->addWidget(field);
  }
  PackField *field;
  PackEntry entry;
  QStringList changes;
};

// Follows one field through a chip click, typing and an unreadable pack, checking after each that
// the lit chip and the echo agree with the text.
TEST(PackFieldWidget, QuickChipsWriteTheFieldAndLightTheMatch) {
  GalleryHost host({420, 300}, false, Brightness::light);
  PackOwner owner(host, form("Tablet"));
  host.show();
  auto *chip = test::findNamed<FilterChip>(&host.page, QStringLiteral("product-add-pack-quick-3x10"));
  ASSERT_TRUE(chip);
  EXPECT_TRUE(chip->isVisibleTo(&host.page));
  EXPECT_EQ(chip->text(), QStringLiteral("3 strips = 30 tablets"));
  EXPECT_EQ(owner.field->selectedQuickChip(), std::nullopt);
  EXPECT_TRUE(owner.field->echoText().startsWith(QStringLiteral("No pack yet")));

  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_EQ(owner.field->edit()->text(), QStringLiteral("3x10"));
  // One click must report exactly one change, so an owner that saves or re-reads on change does so
  // once.
  EXPECT_EQ(owner.changes, QStringList{QStringLiteral("3x10")});
  EXPECT_EQ(owner.field->selectedQuickChip(), QStringLiteral("3x10"));
  EXPECT_EQ(owner.field->echoText(), QStringLiteral("1 box = 3 strips × 10 = 30 tablets"));

  QLineEdit *edit = host.page.findChild<QLineEdit *>(QStringLiteral("product-add-pack"));
  ASSERT_EQ(edit, owner.field->edit());
  // Empties the field so that the next match comes from typing and not from the chip clicked
  // before.
  edit->clear();
  edit->setFocus();
  // The chip for 3x10 lights up despite the capital X and the outer blanks, so matching works on a
  // normalised form while the text itself stays as typed.
  QTest::keyClicks(edit, QStringLiteral(" 3X10 "));
  EXPECT_EQ(owner.field->selectedQuickChip(), QStringLiteral("3x10"));
  // The text " 3X10 " has six characters. Every keystroke sends props back into the field, and
  // rewriting the text there could move the cursor.
  EXPECT_EQ(edit->cursorPosition(), 6);  // the view's updates leave the cursor where typing put it

  // With everything selected, the first key replaces the old pack instead of adding to it.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("2.5 bottles"));
  EXPECT_TRUE(owner.field->echoIsWarning());
  EXPECT_TRUE(owner.entry.invalid());
  EXPECT_EQ(owner.field->selectedQuickChip(), std::nullopt);
}

TEST(PackFieldWidget, SyrupHasNeitherEchoNorChipsWhenEmpty) {
  GalleryHost host({420, 200}, false, Brightness::light);
  PackOwner owner(host, form("Syrup"));
  host.show();
  EXPECT_EQ(owner.field->echoText(), QString());
  auto *chip = test::findNamed<FilterChip>(&host.page, QStringLiteral("product-add-pack-quick-3x10"));
  // Accepts both ways of leaving out the chips: not created at all, or created and hidden.
  EXPECT_TRUE(!chip || !chip->isVisibleTo(&host.page));
}

// The reference is in minor units, so 250 stands for 2.50; leaving it out means there is no
// reference price to show.
OnePriceFieldProps priceProps(const char *pack, std::optional<QString> dosageForm, PackPriceFraming framing,
                              std::optional<qint64> reference = std::nullopt) {
  OnePriceFieldProps props;
  props.packEntry = packOf(pack);
  props.dosageForm = dosageForm;
  props.framing = framing;
  props.referenceMinor = reference;
  return props;
}

TEST(OnePriceFieldTexts, LabelEchoAndReference) {
  // The display currency is static state, and the Tk and ৳ texts below depend on it.
  Money::setDisplayCurrency(Currency::bdt);
  const OnePriceFieldProps tablets = priceProps("3x10", form("Tablet"), PackPriceFraming::mrp, 250);
  EXPECT_EQ(onePriceFieldLabel(tablets, false), QStringLiteral("MRP per tablet (Tk)"));
  EXPECT_EQ(onePriceFieldLabel(tablets, true), QStringLiteral("প্রতি ট্যাবলেট MRP (৳)"));
  // The price is for one piece, so the pack total is 2.50 × 30 = 75.00. With nothing typed there
  // is no total to show.
  EXPECT_EQ(onePriceFieldEcho(tablets, QStringLiteral("2.50"), false), QStringLiteral("= Tk 75.00 per pack of 30"));
  EXPECT_EQ(onePriceFieldEcho(tablets, QStringLiteral("2.50"), true), QStringLiteral("= 30 পিসের প্যাকে ৳৭৫.০০"));
  EXPECT_EQ(onePriceFieldEcho(tablets, QString(), false), std::nullopt);

  struct Reference {
    const char *typed;
    const char *expected;
  };
  // The line compares the typed price with 2.50: 3.00 is 0.50 above and 2 is 0.50 below. An equal
  // price, even when written 2.5, or an empty one leaves just the reference.
  for (const Reference &r : {Reference{"3.00", "Printed MRP: Tk 2.50 per tablet · you are Tk 0.50 above"},
                             Reference{"2", "Printed MRP: Tk 2.50 per tablet · Tk 0.50 below"},
                             Reference{"2.5", "Printed MRP: Tk 2.50 per tablet"},
                             Reference{"", "Printed MRP: Tk 2.50 per tablet"}}) {
    EXPECT_EQ(onePriceFieldReference(tablets, QString::fromLatin1(r.typed), false), QString::fromUtf8(r.expected))
        << r.typed;
  }
  EXPECT_EQ(onePriceFieldReference(tablets, QStringLiteral("3"), true),
            QStringLiteral("প্যাকে ছাপানো MRP: প্রতি ট্যাবলেট ৳২.৫০ · আপনি ৳০.৫০ বেশি নিচ্ছেন"));
  OnePriceFieldProps catalog = tablets;
  catalog.referenceKind = PackReferenceKind::catalog;
  EXPECT_EQ(onePriceFieldReference(catalog, QStringLiteral("2"), true),
            QStringLiteral("ক্যাটালগ দাম: প্রতি ট্যাবলেট ৳২.৫০ · ৳০.৫০ কম"));
  // A reference of zero is treated as no reference, so the line disappears instead of comparing
  // with a price of nothing.
  catalog.referenceMinor = 0;
  EXPECT_EQ(onePriceFieldReference(catalog, QStringLiteral("2"), false), std::nullopt);

  // With no pack and no form the label names no piece, and the echo is dropped since there is no
  // pack to multiply by.
  const OnePriceFieldProps single = priceProps("", std::nullopt, PackPriceFraming::plain);
  EXPECT_EQ(onePriceFieldLabel(single, false), QStringLiteral("Price (Tk)"));
  EXPECT_EQ(onePriceFieldLabel(single, true), QStringLiteral("দাম (৳)"));
  EXPECT_EQ(onePriceFieldEcho(single, QStringLiteral("2.50"), false), std::nullopt);
  OnePriceFieldProps singleMrp = single;
  singleMrp.framing = PackPriceFraming::mrp;
  EXPECT_EQ(onePriceFieldLabel(singleMrp, false), QStringLiteral("MRP — the price you charge (Tk)"));

  // Given pieces win over the pack's factor.
  OnePriceFieldProps given = priceProps("", form("Injection"), PackPriceFraming::plain);
  // The pack text is empty here, so the 5 can come from nowhere else. The grouping comma in 1,000
  // is accepted, giving 1,000 × 5 = 5,000.00.
  given.pieces = 5;
  EXPECT_EQ(onePriceFieldLabel(given, false), QStringLiteral("Price per vial (Tk)"));
  EXPECT_EQ(onePriceFieldEcho(given, QStringLiteral("1,000"), false), QStringLiteral("= Tk 5,000.00 per pack of 5"));
}

TEST(OnePriceFieldWidget, TypedPriceEchoesAndTheReferenceIsOneTap) {
  GalleryHost host({420, 260}, false, Brightness::light);
  OnePriceFieldProps props = priceProps("3x10", form("Tablet"), PackPriceFraming::mrp, 250);
  int changes = 0;
  // Stays empty until the callback runs, so a tap that reports nothing can't pass as a price.
  std::optional<qint64> used;
  props.onChanged = [&changes] { ++changes; };
  props.onUseReference = [&used](qint64 minor) { used = minor; };
  props.note = QStringLiteral("The MRP printed on the strip.");
  auto *field = new OnePriceField(props, nullptr, &host.page);
  host.column->addWidget(field);
  host.show();

  QLineEdit *edit = host.page.findChild<QLineEdit *>(QStringLiteral("product-add-price"));
  ASSERT_EQ(edit, field->edit());
  edit->setFocus();
  // Letters and the blank are filtered out while digits and the point stay, so "Tk 3.0a0" ends up
  // as 3.00.
  QTest::keyClicks(edit, QStringLiteral("Tk 3.0a0"));
  EXPECT_EQ(edit->text(), QStringLiteral("3.00"));
  EXPECT_GT(changes, 0);
  EXPECT_EQ(field->labelText(), QStringLiteral("MRP per tablet (Tk)"));
  EXPECT_EQ(field->echoText(), QStringLiteral("= Tk 90.00 per pack of 30"));
  QPushButton *reference = host.page.findChild<QPushButton *>(QStringLiteral("product-add-price-reference"));
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->text(), QStringLiteral("Printed MRP: Tk 2.50 per tablet · you are Tk 0.50 above"));
  // A screen reader hears what the button does, whereas its visible text gives the figures.
  EXPECT_EQ(reference->accessibleName(), QStringLiteral("Use the printed price"));
  EXPECT_GE(reference->minimumHeight(), 44);
  QTest::mouseClick(reference, Qt::LeftButton);
  // The tap hands the price to the owner in minor units and leaves the typed text alone: it still
  // reads 3.00 further down.
  EXPECT_EQ(used, 250);
  EXPECT_TRUE(host.page.findChild<QWidget *>(QStringLiteral("product-add-price-note"))->isVisibleTo(&host.page));

  OnePriceFieldProps without = field->props();
  // The old button pointer is used again after this update, so the field has to hide the button,
  // not delete it.
  without.referenceMinor.reset();
  field->setProps(without);
  EXPECT_FALSE(reference->isVisibleTo(&host.page));
  EXPECT_EQ(edit->text(), QStringLiteral("3.00"));  // updates keep the typed text
  EXPECT_TRUE(edit->hasFocus());
}

TEST(PackPriceFieldsGallery, RendersPackAndPriceStates) {
  // The lambda just builds the states, from top to bottom: empty, readable, unreadable, a price
  // above its reference and a large catalog price.
  product_form_gallery::render(QStringLiteral("product-pack-price-fields"), {460, 760}, [](GalleryHost &host) {
    PackFieldProps empty;
    empty.dosageForm = form("Tablet");
    empty.quickPacks = true;
    host.column->addWidget(new PackField(empty, nullptr, &host.page));

    auto *boxEdit = new QLineEdit(QStringLiteral("3x10"));
    PackFieldProps box = empty;
    box.keyPrefix = QStringLiteral("gallery-box");
    // The entry is given along with the text because no callback is set here to read one from the
    // other; the two must be kept in step by hand.
    box.packEntry = packOf("3x10");
    host.column->addWidget(new PackField(box, boxEdit, &host.page));

    auto *badEdit = new QLineEdit(QStringLiteral("2.5 bottles"));
    PackFieldProps bad = empty;
    // Chips are turned off and the prefix changed, so this field shows the warning alone and keeps
    // its names apart from its neighbours'.
    bad.keyPrefix = QStringLiteral("gallery-bad");
    bad.quickPacks = false;
    bad.packEntry = PackEntry::read(QStringLiteral("2.5 bottles"), packOf("3x10"));
    host.column->addWidget(new PackField(bad, badEdit, &host.page));

    auto *priceEdit = new QLineEdit(QStringLiteral("3.00"));
    OnePriceFieldProps price = priceProps("3x10", form("Tablet"), PackPriceFraming::mrp, 250);
    price.note = QStringLiteral("Per-tablet MRP, as printed on the strip.");
    host.column->addWidget(new OnePriceField(price, priceEdit, &host.page));

    auto *catalogEdit = new QLineEdit(QStringLiteral("1250000"));
    // The last group holds the two minor digits: the amount is 1,250,000.00, equal to the typed
    // text, so no difference should appear.
    OnePriceFieldProps catalog = priceProps("", std::nullopt, PackPriceFraming::plain, 1'250'000'00);
    catalog.keyPrefix = QStringLiteral("gallery-catalog");
    catalog.referenceKind = PackReferenceKind::catalog;
    host.column->addWidget(new OnePriceField(catalog, catalogEdit, &host.page));
  });
}

}  // namespace pack_price_fields_test
}  // namespace tavro
