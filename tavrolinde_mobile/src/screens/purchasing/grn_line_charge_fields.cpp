/*
 * Two entry fields whose typed text is the amount and whose chips and notes are worked out around
 * it. Typing or tapping a chip ends in the onChanged callback; the owner then parses the text and
 * calls update() with the line's goods total and its verdict on the text. update() keeps that
 * total for the next chip tap, marks the input and chooses the message below it. It neither
 * changes the typed text nor calls back, so the owner may call it from inside the callback.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_charge_fields.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/purchase_discount.h"
#include "tavrolinde_shared/src/utils/purchase_vat.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavro {

namespace {

QLabel *chargeText(const QString &text, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(label, tone);
  return label;
}

QPushButton *chargeChip(const QString &text, const QString &key, QWidget *parent) {
  auto *chip = new QPushButton(text, parent);
  chip->setObjectName(key);
  chip->setProperty("variant", QStringLiteral("outlined"));
  chip->setAutoDefault(false);
  chip->setCursor(Qt::PointingHandCursor);
  return chip;
}

// Fills the field as if typed and tells the owner.
void chargeFill(QLineEdit *input, const QString &text, const std::function<void()> &onChanged) {
  // setText() does not emit textEdited, the signal these fields listen to, so the callback has to
  // be called by hand after it.
  input->setText(text);
  if (onChanged) onChanged();
}

// Blank gives no value, which is not the same as a typed 0. A text that yields no amount gives no
// value either, so a caller who must tell blank from refused has to look at the text itself.
std::optional<qint64> chargeTypedPaisa(const QLineEdit *input) {
  const QString text = input->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return validateMoneyTaka(text).paisa;
}

// Basis points as a percentage with one decimal, cut and not rounded: 1745 gives 17 and 45 / 10 =
// 4, so "17.4", and 1799 gives "17.9".
QString chargeRateText(qint64 bps, bool bn) {
  return toBengaliDigits(QStringLiteral("%1.%2").arg(bps / 100).arg((bps % 100) / 10), bn);
}

QLineEdit *chargeInput(const QString &key, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Qt applies this limit to setText() as well as to typing. Fourteen characters hold amounts up
  // to 99999999999.99.
  input->setMaxLength(14);
  return input;
}

// The theme outlines a field in the danger colour while it holds a refused text.
void markChargeError(QLineEdit *input, bool error) {
  // The style looks at the property only when the widget is polished, hence the unpolish and
  // polish below. Leaving early when nothing changed spares that work on each keystroke; a
  // property not set yet reads as false.
  if (input->property("error").toBool() == error) return;
  input->setProperty("error", error);
  input->style()->unpolish(input);
  input->style()->polish(input);
}

}  // namespace

// The sign is taken off first because integer division would lose it for amounts under one taka:
// -50 gives 0 and 50, and the text is "-0.50". The paisa part is padded to two digits, so 1205
// does not turn into "12.5".
QString takaTextOfPaisa(qint64 paisa) {
  const qint64 magnitude = std::abs(paisa);
  return (paisa < 0 ? QStringLiteral("-") : QString()) +
         QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QChar(u'0'));
}

GrnLineVatField::GrnLineVatField(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(chargeText(trEnBn(bn, QStringLiteral("VAT on this line (from challan, optional)"),
                                      QStringLiteral("এই লাইনের ভ্যাট (চালান থেকে, ঐচ্ছিক)")),
                               ColorToken::fgMuted, this));
  input_ = chargeInput(QStringLiteral("grn-line-vat-input"), this);
  input_->setPlaceholderText(sessionCurrencySymbol(bn) + QStringLiteral(" 0.00"));
  column->addWidget(input_);
  auto *chips = new QHBoxLayout;
  chips->setSpacing(6);
  // Made without text, because its words carry an amount that update() works out.
  suggested_ = chargeChip(QString(), QStringLiteral("grn-line-vat-suggested"), this);
  free_ = chargeChip(trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাটমুক্ত")), QStringLiteral("grn-line-vat-free"), this);
  // goodsMinor_ is read when the chip is clicked, so the fill follows the total of the latest
  // update() and not the one at construction.
  connect(suggested_, &QPushButton::clicked, this, [this] {
    chargeFill(input_, takaTextOfPaisa(suggestedPurchaseVatMinor(goodsMinor_)), onChanged_);
  });
  // Writes a zero instead of clearing the field: blank means that no VAT was entered, 0 that there
  // is none.
  connect(free_, &QPushButton::clicked, this, [this] { chargeFill(input_, QStringLiteral("0"), onChanged_); });
  chips->addWidget(suggested_);
  chips->addWidget(free_);
  chips->addStretch(1);
  column->addLayout(chips);
  note_ = chargeText(QString(), ColorToken::warningStrong, this);
  note_->setObjectName(QStringLiteral("grn-line-vat-note"));
  note_->hide();
  column->addWidget(note_);
  // textEdited fires for the user's typing only. A setText() from the owner, such as filling in a
  // known amount, therefore stays silent and has to be followed by an update().
  connect(input_, &QLineEdit::textEdited, this, [this] {
    if (onChanged_) onChanged_();
  });
  // Has to come last: it uses the input, the chip and the note made above, and gives the chip its
  // first text.
  update(0, false);
}

// Call it again whenever the goods total or the typed text changes; the suggestion, the error mark
// and the note are all derived afresh.
void GrnLineVatField::update(qint64 goodsMinor, bool invalid) {
  goodsMinor_ = goodsMinor;
  const bool bn = isBengaliContext(this);
  const qint64 suggested = suggestedPurchaseVatMinor(goodsMinor);
  suggested_->setVisible(suggested > 0);
  suggested_->setText(trEnBn(bn, QStringLiteral("Suggested %1"), QStringLiteral("প্রস্তাবিত %1"))
                          .arg(Money(suggested).format({bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"), true, true})));
  markChargeError(input_, invalid);
  // A refused text counts as no amount, so the field shows the error mark without a note about a
  // rate.
  const std::optional<qint64> vat = invalid ? std::nullopt : chargeTypedPaisa(input_);
  // The rate is a share of the goods, so nothing is judged until the goods total is above zero. A
  // typed 0 is accepted without a note.
  if (vat && *vat > 0 && goodsMinor > 0 && isVatRateUnusual(*vat, goodsMinor)) {
    note_->setText(trEnBn(bn, QStringLiteral("This VAT is %1% of the goods — the usual rate is 17.4%. Check the challan."),
                          QStringLiteral("এই ভ্যাট পণ্যমূল্যের %1% — সাধারণ হার ১৭.৪%। চালান মিলিয়ে দেখুন।"))
                       .arg(chargeRateText(effectiveVatRateBps(*vat, goodsMinor), bn)));
    note_->show();
  } else {
    note_->hide();
  }
}

GrnLineDiscountField::GrnLineDiscountField(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(chargeText(trEnBn(bn, QStringLiteral("Discount on this line (from challan, optional)"),
                                      QStringLiteral("এই লাইনের ছাড় (চালান থেকে, ঐচ্ছিক)")),
                               ColorToken::fgMuted, this));
  input_ = chargeInput(QStringLiteral("grn-line-discount-input"), this);
  input_->setPlaceholderText(sessionCurrencySymbol(bn) + QStringLiteral(" 0.00"));
  column->addWidget(input_);
  auto *chips = new QHBoxLayout;
  chips->setSpacing(6);
  // The percentage chips sit in a widget of their own so that update() can hide them together
  // while there is no goods total to take a percentage of.
  percentChips_ = new QWidget(this);
  auto *percentRow = new QHBoxLayout(percentChips_);
  percentRow->setContentsMargins(0, 0, 0, 0);
  percentRow->setSpacing(6);
  for (int percent : {5, 10}) {
    QPushButton *chip = chargeChip(toBengaliDigits(QStringLiteral("%1%").arg(percent), bn),
                                   QStringLiteral("grn-line-discount-%1").arg(percent), percentChips_);
    // percent is captured by value, since the loop variable is gone by the time of a click.
    connect(chip, &QPushButton::clicked, this, [this, percent] {
      chargeFill(input_, takaTextOfPaisa(purchaseDiscountFromPercent(goodsMinor_, percent)), onChanged_);
    });
    percentRow->addWidget(chip);
  }
  chips->addWidget(percentChips_);
  QPushButton *none = chargeChip(trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ছাড় নেই")),
                                 QStringLiteral("grn-line-discount-none"), this);
  // As with VAT, an explicit 0 records that there is no discount, while blank leaves it open.
  connect(none, &QPushButton::clicked, this, [this] { chargeFill(input_, QStringLiteral("0"), onChanged_); });
  chips->addWidget(none);
  chips->addStretch(1);
  column->addLayout(chips);
  capError_ = chargeText(QString(), ColorToken::danger, this);
  capError_->setObjectName(QStringLiteral("grn-line-discount-cap-error"));
  capError_->hide();
  column->addWidget(capError_);
  note_ = chargeText(QString(), ColorToken::warningStrong, this);
  note_->setObjectName(QStringLiteral("grn-line-discount-note"));
  note_->hide();
  column->addWidget(note_);
  connect(input_, &QLineEdit::textEdited, this, [this] {
    if (onChanged_) onChanged_();
  });
  update(0, std::nullopt, false, false);
}

// invalid means that the text was refused, exceedsCap that a readable amount is too large. Both
// mark the input, but only the second has a message here.
void GrnLineDiscountField::update(qint64 goodsMinor, std::optional<qint64> vatMinor, bool invalid, bool exceedsCap) {
  goodsMinor_ = goodsMinor;
  const bool bn = isBengaliContext(this);
  percentChips_->setVisible(goodsMinor > 0);
  markChargeError(input_, invalid || exceedsCap);
  if (exceedsCap) {
    // The cap is goods plus VAT, with VAT counted from 1 paisa up: goods of 10000 and VAT of 1740
    // allow 11740, and without VAT 10000. GrnLineSheet::discountOverCeiling() uses the same sum;
    // change both together, or the message will name another limit than the one enforced.
    const qint64 cap = goodsMinor + (vatMinor && *vatMinor >= 1 ? *vatMinor : 0);
    const QString money = Money(cap).format({bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"), true, true});
    capError_->setText(trEnBn(bn, QStringLiteral("At most %1 — a discount cannot exceed the line"),
                              QStringLiteral("সর্বোচ্চ %1 — ছাড় লাইনের চেয়ে বেশি হতে পারে না"))
                           .arg(money));
    capError_->show();
  } else {
    capError_->hide();
  }
  const std::optional<qint64> discount = invalid ? std::nullopt : chargeTypedPaisa(input_);
  // The cap error takes precedence, so an excessive discount does not get two messages at once.
  if (!exceedsCap && discount && *discount > 0 && goodsMinor > 0 && isDiscountRateUnusual(*discount, goodsMinor)) {
    // The VAT rate helper serves here too, because all that is needed is an amount's share of the
    // goods.
    note_->setText(trEnBn(bn, QStringLiteral("This discount is %1% of the goods — check the challan."),
                          QStringLiteral("এই ছাড় পণ্যমূল্যের %1% — চালান মিলিয়ে দেখুন।"))
                       .arg(chargeRateText(effectiveVatRateBps(*discount, goodsMinor), bn)));
    note_->show();
  } else {
    note_->hide();
  }
}

}  // namespace tavro
