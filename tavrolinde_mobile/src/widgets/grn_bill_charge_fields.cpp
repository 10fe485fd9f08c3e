/*
 * Shows the VAT and discount of a goods receipt, each either as an input or as a read-only sum
 * when its amount comes from the lines. Both variants are built once in the constructor and
 * stacked in one column; refresh shows one of them and rewrites the texts that depend on the
 * inputs. The owner passes a fresh GrnBillChargeInputs to setInputs, and refresh derives the
 * display from that stored copy without touching what was typed. A button offers a percentage of
 * the goods total and writes it into the discount input, and a language switch rewrites the fixed
 * captions before calling refresh.
 */
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Serves the wording only. grnPercentAmountMinor holds the same rate as its divisor 50 and its
// rounding limit 25, so a new rate has to change all three.
constexpr qint64 kBillPercent = 2;

// Whole taka, a point and two digits of paisa, ASCII and ungrouped ("1234.50").
QString billChargeTakaText(qint64 minor) {
  // The magnitude is taken in unsigned arithmetic because negating the smallest qint64 would
  // overflow. For -5 it is 5, which splits into 0 and a padded "05" and gives "-0.05".
  const QString sign = minor < 0 ? QStringLiteral("-") : QString();
  const quint64 magnitude = minor < 0 ? quint64(0) - quint64(minor) : quint64(minor);
  return sign + QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// For the example sentence and the button's label. The text written into the discount input comes
// from billChargeTakaText instead, which does not depend on the language.
QString billChargeMoney(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// A read-only box showing a sum, with its caption and the help under it.
QWidget *billChargeSumBox(const QString &key, const QString &caption, const QString &help, QLabel **value,
                          QWidget *parent) {
  // The object names built from `key` are part of the contract: the language switch finds the
  // labels by their "-caption" and "-help" endings and uses them without a null test. The label
  // for the sum is handed back through `value`, so refresh can set it directly.
  auto *box = new QWidget(parent);
  box->setObjectName(key);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(entryText(caption, kitTextTheme().labelMedium, ColorToken::fgMuted, key + QStringLiteral("-caption"), box));
  auto *frame = new QWidget(box);
  frame->setObjectName(key + QStringLiteral("-frame"));
  frame->setAttribute(Qt::WA_StyledBackground);
  // The selector names the frame, so the border and background do not spread to the label inside
  // it.
  bindStyleSheet(frame, [name = frame->objectName()](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
        .arg(name, cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
  });
  auto *inner = new QVBoxLayout(frame);
  inner->setContentsMargins(12, 10, 12, 10);
  *value = entryText({}, kitTextTheme().bodyLarge, ColorToken::fg, key + QStringLiteral("-value"), frame);
  inner->addWidget(*value);
  layout->addWidget(frame);
  layout->addWidget(entryText(help, kitTextTheme().bodySmall, ColorToken::fgMuted, key + QStringLiteral("-help"), box));
  return box;
}

QLineEdit *billChargeInput(const QString &key, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  // The hint merely suggests an on-screen keyboard; limiting what is typed is left to the filter
  // installed below.
  input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(input, priceInputRule());
  setEntryPrefix(input, sessionCurrencySymbol() + QLatin1Char(' '));
  return input;
}

}  // namespace

// Gives 0 for a total that is zero or negative, which the callers take as nothing to offer. For
// 1225 the quotient is 24 and the remainder 25, so the result is 25; for 1224 the remainder 24
// leaves it at 24. Dividing without multiplying by 2 first also avoids an overflow on large
// amounts.
qint64 grnPercentAmountMinor(qint64 amountMinor) {
  if (amountMinor <= 0) return 0;
  // amount × 2 ÷ 100 = amount ÷ 50, halves rounded up (away from zero for a positive amount).
  return amountMinor / 50 + (amountMinor % 50 >= 25 ? 1 : 0);
}

QString grnBillShareText(bool vatFromLines, bool discountFromLines, bool bengali) {
  // The case of both has to be tested first, because each test below looks at one flag and would
  // also match it. With neither flag set, the last text applies to VAT and discount alike.
  if (vatFromLines && discountFromLines) {
    return trEnBn(bengali,
                  QStringLiteral("VAT and discount both come from the lines — each batch is costed on its own figure, "
                                 "not a share of a bill total."),
                  QStringLiteral("ভ্যাট ও ডিসকাউন্ট দুটোই লাইন থেকে আসছে — প্রতিটি ব্যাচ তার নিজের অঙ্কেই খরচ পাচ্ছে, "
                                 "বিলের মোট থেকে ভাগ করা অংশে নয়।"));
  }
  if (vatFromLines) {
    return trEnBn(bengali,
                  QStringLiteral("VAT comes from the lines. The discount applies to the whole bill — when you finalize "
                                 "it is shared across the lines by value."),
                  QStringLiteral("ভ্যাট লাইন থেকে আসছে। ডিসকাউন্ট পুরো বিলের উপর প্রযোজ্য — চূড়ান্ত করার সময় তা মূল্য "
                                 "অনুপাতে প্রতিটি লাইনে ভাগ হয়ে যায়।"));
  }
  if (discountFromLines) {
    return trEnBn(bengali,
                  QStringLiteral("The discount comes from the lines. VAT applies to the whole bill — when you finalize "
                                 "it is shared across the lines by value."),
                  QStringLiteral("ডিসকাউন্ট লাইন থেকে আসছে। ভ্যাট পুরো বিলের উপর প্রযোজ্য — চূড়ান্ত করার সময় তা মূল্য "
                                 "অনুপাতে প্রতিটি লাইনে ভাগ হয়ে যায়।"));
  }
  return trEnBn(bengali,
                QStringLiteral("VAT and discount apply to the whole bill. When you finalize they are shared across the "
                               "lines by value, so each batch's cost includes its share."),
                QStringLiteral("ভ্যাট ও ডিসকাউন্ট পুরো বিলের উপর প্রযোজ্য। চূড়ান্ত করার সময় এগুলো মূল্য অনুপাতে প্রতিটি "
                               "লাইনে ভাগ হয়ে যায়, তাই প্রতিটি ব্যাচের খরচে তার অংশ যুক্ত থাকে।"));
}

GrnBillChargeFields::GrnBillChargeFields(const GrnBillChargeInputs &inputs, QWidget *parent)
    : QWidget(parent), inputs_(inputs) {
  setObjectName(QStringLiteral("grn-bill-charges"));
  const bool bn = isBengaliContext(this);
  const QString summed = trEnBn(bn, QStringLiteral("Summed from the lines"), QStringLiteral("লাইনগুলো থেকে যোগ করা"));

  vat_ = billChargeInput(QStringLiteral("grn-new-vat"), this);
  vatEditable_ = entryCaptioned(trEnBn(bn, QStringLiteral("VAT (optional)"), QStringLiteral("ভ্যাট (ঐচ্ছিক)")), vat_, this);
  vatFromLines_ = billChargeSumBox(QStringLiteral("grn-new-vat-from-lines"), trEnBn(bn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")),
                                   summed, &vatSum_, this);

  discount_ = billChargeInput(QStringLiteral("grn-new-discount"), this);
  // Holds the captioned input with its error and hint, so hiding this one widget hides them all
  // when the discount comes from the lines.
  discountEditable_ = new QWidget(this);
  auto *discountColumn = new QVBoxLayout(discountEditable_);
  discountColumn->setContentsMargins(0, 0, 0, 0);
  discountColumn->setSpacing(4);
  discountColumn->addWidget(
      entryCaptioned(trEnBn(bn, QStringLiteral("Discount (optional)"), QStringLiteral("ডিসকাউন্ট (ঐচ্ছিক)")), discount_,
                     discountEditable_));
  discountError_ = entryText(trEnBn(bn, QStringLiteral("Discount cannot exceed the receipt total"),
                                    QStringLiteral("ডিসকাউন্ট মোট অঙ্কের চেয়ে বেশি হতে পারে না")),
                             kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("grn-new-discount-error"),
                             discountEditable_);
  discountColumn->addWidget(discountError_);
  discountHint_ = entryText(trEnBn(bn, QStringLiteral("Enter the Taka amount, not the percent."),
                                   QStringLiteral("শতাংশ নয়, টাকার অঙ্ক লিখুন।")),
                            kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("grn-new-discount-hint"),
                            discountEditable_);
  discountColumn->addWidget(discountHint_);
  discountFromLines_ = billChargeSumBox(QStringLiteral("grn-new-discount-from-lines"),
                                        trEnBn(bn, QStringLiteral("Discount"), QStringLiteral("ডিসকাউন্ট")), summed,
                                        &discountSum_, this);

  // Example, button and share hint start without text; the refresh call further down fills them
  // from the inputs.
  example_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted,
                       QStringLiteral("grn-new-discount-percent-example"), this);
  apply_ = new QPushButton(this);
  apply_->setObjectName(QStringLiteral("grn-new-discount-percent-apply"));
  apply_->setProperty(kVariantProperty, QStringLiteral("outlined"));
  setEntryButtonHeight(apply_, 48);
  connect(apply_, &QPushButton::clicked, this, [this] {
    // Worked out again from the current inputs, not read from the label, so it follows the latest
    // goods total.
    const qint64 amount = grnPercentAmountMinor(inputs_.goodsTotalMinor);
    // Replaces whatever was typed. setText emits textChanged but not textEdited, so a listener has
    // to use textChanged to learn of this amount.
    if (amount > 0 && !inputs_.discountFromLinesMinor) discount_->setText(billChargeTakaText(amount));
  });
  share_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("grn-new-bill-share-hint"), this);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto *pair = new QHBoxLayout;
  pair->setSpacing(12);
  auto *vatColumn = new QVBoxLayout;
  vatColumn->addWidget(vatEditable_);
  vatColumn->addWidget(vatFromLines_);
  // The stretch keeps the fields at the top when the other column is taller, as the discount side
  // is with its hint.
  vatColumn->addStretch(1);
  auto *discountSide = new QVBoxLayout;
  discountSide->addWidget(discountEditable_);
  discountSide->addWidget(discountFromLines_);
  discountSide->addStretch(1);
  pair->addLayout(vatColumn, 1);
  pair->addLayout(discountSide, 1);
  layout->addLayout(pair);
  layout->addWidget(example_);
  layout->addWidget(apply_, 0, Qt::AlignLeft);
  layout->addWidget(share_);
  // Needed here because setInputs returns early on equal inputs and so would not draw the ones
  // given to the constructor.
  refresh();
  // A language switched while the fields show: their words turn to it with the amounts as typed.
  watchLocale(this, [this] {
    const bool now = isBengaliContext(this);
    const QString lines = trEnBn(now, QStringLiteral("Summed from the lines"), QStringLiteral("লাইনগুলো থেকে যোগ করা"));
    const auto recaption = [](QWidget *captioned, const QString &caption) {
      // Relies on how entryCaptioned builds its widget: the caption is a direct QLabel child and
      // the input is the second layout item. Neither lookup is tested for null, so a change there
      // has to be matched here.
      captioned->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->setText(caption);
      captioned->layout()->itemAt(1)->widget()->setAccessibleName(caption);
    };
    recaption(vatEditable_, trEnBn(now, QStringLiteral("VAT (optional)"), QStringLiteral("ভ্যাট (ঐচ্ছিক)")));
    // The input's parent is the captioned widget itself. discountEditable_ would be the wrong one
    // to pass, as its direct labels are the error and the hint.
    recaption(discount_->parentWidget(), trEnBn(now, QStringLiteral("Discount (optional)"), QStringLiteral("ডিসকাউন্ট (ঐচ্ছিক)")));
    for (QWidget *box : {vatFromLines_, discountFromLines_}) {
      const bool vat = box == vatFromLines_;
      box->findChild<QLabel *>(box->objectName() + QStringLiteral("-caption"))
          ->setText(vat ? trEnBn(now, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")) : trEnBn(now, QStringLiteral("Discount"), QStringLiteral("ডিসকাউন্ট")));
      box->findChild<QLabel *>(box->objectName() + QStringLiteral("-help"))->setText(lines);
    }
    discountError_->setText(trEnBn(now, QStringLiteral("Discount cannot exceed the receipt total"), QStringLiteral("ডিসকাউন্ট মোট অঙ্কের চেয়ে বেশি হতে পারে না")));
    discountHint_->setText(trEnBn(now, QStringLiteral("Enter the Taka amount, not the percent."), QStringLiteral("শতাংশ নয়, টাকার অঙ্ক লিখুন।")));
    // Covers the remaining words: the example, the button and the share hint, which are composed
    // from the inputs and the language.
    refresh();
  });
}

void GrnBillChargeFields::setInputs(const GrnBillChargeInputs &inputs) {
  // Equal inputs skip the restyling and text building below, so an owner can call this freely.
  if (inputs == inputs_) return;
  inputs_ = inputs;
  refresh();
}

void GrnBillChargeFields::refresh() {
  const bool bn = isBengaliContext(this);
  // Presence decides, not the amount: a sum of 0 from the lines still replaces the input and shows
  // as "0.00" after the currency symbol.
  const bool vatLines = inputs_.vatFromLinesMinor.has_value();
  const bool discountLines = inputs_.discountFromLinesMinor.has_value();
  const QString symbol = sessionCurrencySymbol() + QLatin1Char(' ');

  // Hiding an input does not clear it, so an amount typed earlier is there again when the box goes
  // away.
  vatEditable_->setVisible(!vatLines);
  vatFromLines_->setVisible(vatLines);
  if (vatLines) vatSum_->setText(symbol + billChargeTakaText(*inputs_.vatFromLinesMinor));
  vat_->setEnabled(inputs_.enabled);

  discountEditable_->setVisible(!discountLines);
  discountFromLines_->setVisible(discountLines);
  if (discountLines) discountSum_->setText(symbol + billChargeTakaText(*inputs_.discountFromLinesMinor));
  discount_->setEnabled(inputs_.enabled);
  // The comparison with the total is the owner's; this widget shows the flag as it is given.
  discountError_->setVisible(inputs_.discountExceedsTotal);
  discount_->setProperty(kErrorProperty, inputs_.discountExceedsTotal);
  // A style sheet rule that depends on a dynamic property is not evaluated again when the property
  // changes, so the style is removed and applied anew.
  discount_->style()->unpolish(discount_);
  discount_->style()->polish(discount_);

  const qint64 amount = grnPercentAmountMinor(inputs_.goodsTotalMinor);
  // A goods total of 24 paisa rounds to 0 and hides the offer, while 25 rounds to 1 and shows it.
  // A discount from the lines hides it too, as there is no input to fill.
  const bool offer = amount > 0 && !discountLines;
  example_->setVisible(offer);
  apply_->setVisible(offer);
  // A disabled form still shows the offer but does not let it be applied.
  apply_->setEnabled(inputs_.enabled);
  if (offer) {
    const QString percent = localizedInt(kBillPercent, bn);
    const QString goods = billChargeMoney(inputs_.goodsTotalMinor, bn);
    const QString share = billChargeMoney(amount, bn);
    // arg with several strings fills the places in one pass, so nothing inside an inserted amount
    // is taken for a place marker. A goods total of 50000 minor units gives a share of 1000, that
    // is 10 taka out of 500.
    example_->setText(bn ? QStringLiteral("চালানের %1% মানে %2-এর %3।").arg(percent, goods, share)
                         : QStringLiteral("The challan's %1% of %2 is %3.").arg(percent, goods, share));
    apply_->setText(QStringLiteral("%1% → %2").arg(percent, share));
  }
  // Stays visible in all four combinations, since each has a text of its own.
  share_->setText(grnBillShareText(vatLines, discountLines, bn));
}

}  // namespace tavro
