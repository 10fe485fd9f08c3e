/*
 * Turns the typed amounts of a receipt line into paisa or an error text, and builds the fields,
 * captions and warning boxes around them. Cost, MRP, VAT and discount texts go through
 * validateMoneyTaka(), and the discount is also held to the line's goods plus its VAT. The cost
 * and MRP widgets check again on each text change but keep no parsed amount, only the message
 * shown. The cost field's pack hint depends on setProduct() and the discount cap on
 * setGoodsMinor(); both keep the last values given and reuse them on later edits.
 */
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_money_fields_p.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Has three outcomes: blank text gives neither error nor amount, a valid text gives only the
// amount, and a refused one gives only the error. Callers must therefore not read a missing amount
// as a failure.
BatchReceiveEntry moneyReceiveEntry(const QString &text, const QString &label, bool isBn, qint64 maxPaisa,
                               bool requirePositive = false) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  MoneyTakaOptions options;
  options.isBn = isBn;
  options.requirePositive = requirePositive;
  options.maxPaisa = maxPaisa;
  const PaisaValidationResult result = validateMoneyTaka(trimmed, options);
  if (result.paisa && result.isValid()) return {std::nullopt, result.paisa};
  // The label goes in front because the message may be shown away from its field; the generic text
  // covers a refusal that carries no message of its own.
  return {label + QStringLiteral(": ") + result.error.value_or(trEnBn(isBn, QStringLiteral("Invalid number"), QStringLiteral("অবৈধ সংখ্যা"))),
          std::nullopt};
}

// Starts hidden, so the layout reserves no height for it until there is something to say.
QLabel *moneyFieldLine(ColorToken tone, const QString &key, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(label, tone);
  label->hide();
  return label;
}

QLineEdit *moneyTakaInput(const QString &key, bool bn, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The symbol stays inside the field while the amount is typed: a placeholder would leave with the first digit.
  setEntryPrefix(input, sessionCurrencySymbol(bn) + QStringLiteral(" "));
  takaReceiveFilter(input);
  return input;
}

void moneyFieldShowLine(QLabel *line, const std::optional<QString> &text) {
  line->setText(text.value_or(QString()));
  line->setVisible(text.has_value());
}

}  // namespace

BatchReceiveEntry batchReceiveCostEntry(const QString &text, bool isBn) {
  return moneyReceiveEntry(text, trEnBn(isBn, QStringLiteral("Cost price"), QStringLiteral("ক্রয়মূল্য")), isBn, kReceiveCostMaxPaisa);
}

// Unlike the other three amounts, an MRP must be positive once typed; leaving it blank is still
// accepted.
BatchReceiveEntry batchReceiveMrpEntry(const QString &text, bool isBn) {
  return moneyReceiveEntry(text, trEnBn(isBn, QStringLiteral("MRP"), QStringLiteral("এমআরপি")), isBn, kReceiveChargeMaxPaisa, true);
}

BatchReceiveEntry batchReceiveVatEntry(const QString &text, bool isBn) {
  return moneyReceiveEntry(text, trEnBn(isBn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")), isBn, kReceiveChargeMaxPaisa);
}

// Checks the discount by itself first, then against the line. With goods of 10000 paisa and VAT of
// 500 the cap is 10500: a discount of 10500 passes and 10501 is refused with the cap in the
// message.
BatchReceiveEntry batchReceiveDiscountEntry(const QString &text, bool isBn, qint64 goodsMinor, std::optional<qint64> vatMinor) {
  const BatchReceiveEntry entry =
      moneyReceiveEntry(text, trEnBn(isBn, QStringLiteral("Discount"), QStringLiteral("ছাড়")), isBn, kReceiveChargeMaxPaisa);
  // Without a goods value there is nothing to compare with, so the discount is then bounded only
  // by kReceiveChargeMaxPaisa.
  if (entry.error || !entry.paisa || goodsMinor <= 0) return entry;
  // Both terms are capped far below qint64's range (goods are a product of two capped amounts, checked by
  // the caller in 128 bits), so the sum is exact.
  const __int128 cap = __int128(goodsMinor) + (vatMinor && *vatMinor >= 1 ? *vatMinor : 0);
  if (__int128(*entry.paisa) <= cap) return entry;
  MoneyFormatOptions options;
  options.locale = isBn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  const QString capText = Money(qint64(cap)).format(options);
  return {trEnBn(isBn, QStringLiteral("Discount: at most %1 — it cannot exceed the line's own goods plus its own VAT"),
                 QStringLiteral("ছাড়: সর্বোচ্চ %1 — এটি লাইনের নিজের পণ্যমূল্য ও ভ্যাটের চেয়ে বেশি হতে পারে না"))
              .arg(capText),
          std::nullopt};
}

// Returns the validator's own result, so the message carries no "MRP" prefix and fits directly
// under the field. Blank text gets no special treatment here; the MRP field tests for it before
// calling.
PaisaValidationResult batchReceiveMrpPaisa(const QString &text, bool isBn) {
  MoneyTakaOptions options;
  options.isBn = isBn;
  options.requirePositive = true;
  options.maxPaisa = kReceiveChargeMaxPaisa;
  return validateMoneyTaka(text.trimmed(), options);
}

// Compares the cost of a whole pack with the MRP: 1200 paisa times 10 is 12000, which is above an
// MRP of 10000, so the hint shows; at 1000 the two are equal and it does not. A zero cost or MRP,
// or a pack below 2, turns it off. The product is taken in 128 bits so that it cannot overflow.
bool batchReceivePackHintShows(qint64 costPaisa, qint64 packSize, qint64 mrpPaisa) {
  return costPaisa >= 1 && packSize >= 2 && mrpPaisa >= 1 && __int128(costPaisa) * packSize > __int128(mrpPaisa);
}

// Keeps the first maxLength accepted characters and drops the rest. It listens to textEdited,
// which setText() does not emit, so text set by code is not filtered.
void filterReceiveInput(QLineEdit *input, const std::function<bool(QChar)> &keep, int maxLength) {
  QObject::connect(input, &QLineEdit::textEdited, input, [input, keep, maxLength](const QString &text) {
    QString kept;
    int cursor = input->cursorPosition();
    // The comparison needs the original position, since cursor moves during the loop. If "1a2" has
    // the cursor after the "a", dropping the "a" moves it from 2 to 1, still between the digits.
    const int before = cursor;
    for (int i = 0; i < text.size(); ++i) {
      if (keep(text[i]) && kept.size() < maxLength) {
        kept += text[i];
      } else if (i < before) {
        --cursor;
      }
    }
    // Also ends the recursion: the emit below enters this handler again, and the already filtered
    // text returns here. That holds only while keep gives the same answer for the same character.
    if (kept == text) return;
    // setText() moves the cursor to the end, so the position has to be restored after it.
    input->setText(kept);
    input->setCursorPosition(qBound(0, cursor, int(kept.size())));
    // The corrected text is what the owner reads.
    emit input->textEdited(kept);
  });
}

// Only ASCII digits and the point get through, up to 14 characters. A second point is not stopped
// here; the form of the number is left to validation.
void takaReceiveFilter(QLineEdit *input) {
  filterReceiveInput(input, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }, 14);
}

BatchReceiveCostField::BatchReceiveCostField(bool perUnit, QWidget *parent) : QWidget(parent) {
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  label_ = new QLabel(this);
  label_->setFont(kitFont(kitTextTheme().labelMedium));
  bindLabelColor(label_, ColorToken::fgMuted);
  column->addWidget(label_);
  // Writes into label_, so it can only run once the label exists.
  setPerUnit(perUnit);
  input_ = moneyTakaInput(QStringLiteral("batch-receive-line-cost"), bn, this);
  column->addWidget(input_);
  error_ = moneyFieldLine(ColorToken::danger, QStringLiteral("batch-receive-line-cost-error"), this);
  column->addWidget(error_);
  hint_ = moneyFieldLine(ColorToken::warningStrong, QStringLiteral("batch-receive-line-cost-pack-hint"), this);
  hint_->setText(trEnBn(bn,
                        QStringLiteral("This unit cost is above MRP — you may have entered the pack/box price. Enter the cost per single piece."),
                        QStringLiteral("এই একক মূল্য এমআরপির চেয়ে বেশি — হয়তো প্যাক/বক্সের দাম দিয়েছেন। একটি পিসের দাম দিন।")));
  column->addWidget(hint_);
  // textChanged also fires for setText(), so an amount filled in by code is checked like a typed
  // one.
  connect(input_, &QLineEdit::textChanged, this, [this] { refresh(); });
}

void BatchReceiveCostField::setPerUnit(bool perUnit) {
  const bool bn = isBengaliContext(this);
  label_->setText(perUnit ? trEnBn(bn, QStringLiteral("Cost per unit (optional)"), QStringLiteral("প্রতি এককের ক্রয়মূল্য (ঐচ্ছিক)"))
                          : trEnBn(bn, QStringLiteral("Cost (optional)"), QStringLiteral("ক্রয়মূল্য (ঐচ্ছিক)")));
}

// Refreshes at once, because the hint can change for an amount that is already typed.
void BatchReceiveCostField::setProduct(qint64 mrpPaisa, qint64 packSize) {
  mrpPaisa_ = mrpPaisa;
  packSize_ = packSize;
  refresh();
}

// Asks isHidden() rather than isVisible(), which would be false whenever a parent is not on
// screen, even with the hint switched on.
bool BatchReceiveCostField::packHintShown() const { return !hint_->isHidden(); }

void BatchReceiveCostField::refresh() {
  const bool bn = isBengaliContext(this);
  const QString text = input_->text().trimmed();
  std::optional<qint64> cost;
  std::optional<QString> error;
  // A blank field leaves both values empty, which clears the error and the hint together.
  if (!text.isEmpty()) {
    MoneyTakaOptions options;
    options.isBn = bn;
    options.maxPaisa = kReceiveCostMaxPaisa;
    const PaisaValidationResult result = validateMoneyTaka(text, options);
    cost = result.paisa;
    error = result.error;
  }
  moneyFieldShowLine(error_, error);
  hint_->setVisible(cost && batchReceivePackHintShows(*cost, packSize_, mrpPaisa_));
}

BatchReceiveMrpField::BatchReceiveMrpField(QWidget *parent) : QWidget(parent) {
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  auto *label = new QLabel(trEnBn(bn, QStringLiteral("MRP (from pack/invoice, optional)"), QStringLiteral("এমআরপি (প্যাক/ইনভয়েস থেকে, ঐচ্ছিক)")), this);
  label->setFont(kitFont(kitTextTheme().labelMedium));
  bindLabelColor(label, ColorToken::fgMuted);
  column->addWidget(label);
  input_ = moneyTakaInput(QStringLiteral("batch-receive-line-mrp"), bn, this);
  column->addWidget(input_);
  error_ = moneyFieldLine(ColorToken::danger, QStringLiteral("batch-receive-line-mrp-error"), this);
  column->addWidget(error_);
  connect(input_, &QLineEdit::textChanged, this, [this, bn] {
    const QString text = input_->text().trimmed();
    // The field is optional, so blank text clears the line instead of being validated as an
    // amount.
    moneyFieldShowLine(error_, text.isEmpty() ? std::nullopt : batchReceiveMrpPaisa(text, bn).error);
  });
}

BatchReceiveLineChargeFields::BatchReceiveLineChargeFields(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // Both fields share this callback, since an edit of the VAT also moves the discount's cap. The
  // fields are brought up to date before the caller is told.
  const auto changed = [this, onChanged = std::move(onChanged)] {
    setGoodsMinor(goodsMinor_);
    if (onChanged) onChanged();
  };
  // The fields keep their own input rule (digits and the point, at most 12 characters).
  vat_ = new GrnLineVatField(changed, this);
  discount_ = new GrnLineDiscountField(changed, this);
  column->addWidget(vat_);
  column->addWidget(discount_);
}

QLineEdit *BatchReceiveLineChargeFields::vatInput() const { return vat_->input(); }
QLineEdit *BatchReceiveLineChargeFields::discountInput() const { return discount_->input(); }

// Reads both texts again on each call. The VAT is parsed first because its amount raises the
// discount's cap; a VAT in error has no amount and adds nothing.
void BatchReceiveLineChargeFields::setGoodsMinor(qint64 goodsMinor) {
  goodsMinor_ = goodsMinor;
  const bool bn = isBengaliContext(this);
  const BatchReceiveEntry vat = batchReceiveVatEntry(vatInput()->text(), bn);
  const BatchReceiveEntry discount = batchReceiveDiscountEntry(discountInput()->text(), bn, goodsMinor, vat.paisa);
  bool exceedsCap = false;
  // The entry's error alone does not tell a malformed discount from one above the cap, so the text
  // is parsed again and compared. With goods of 10000, VAT of 500 and 10600 typed, the cap of
  // 10500 is exceeded; text that yields no amount becomes -1, which cannot exceed it.
  if (discount.error && goodsMinor >= 1) {
    const PaisaValidationResult plain = validateMoneyTaka(discountInput()->text().trimmed());
    const qint64 typed = plain.paisa.value_or(-1);
    exceedsCap = __int128(typed) > __int128(goodsMinor) + (vat.paisa && *vat.paisa >= 1 ? *vat.paisa : 0);
  }
  vat_->update(goodsMinor, vat.error.has_value());
  // The two flags are never both true, so the field gets one reason at a time.
  discount_->update(goodsMinor, vat.paisa, discount.error.has_value() && !exceedsCap, exceedsCap);
}

QLabel *receiveSheetText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindLabelColor(label, tone);
  return label;
}

QWidget *receiveSheetLabelled(const QString &label, QWidget *field, QWidget *parent, const std::optional<QString> &help) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  column->addWidget(receiveSheetText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, box));
  field->setParent(box);
  // The caption is a separate label, so its text is also given to the field for screen readers.
  field->setAccessibleName(label);
  column->addWidget(field);
  if (help) column->addWidget(receiveSheetText(*help, kitTextTheme().bodySmall, ColorToken::fgMuted, box));
  return box;
}

// The key is both object name and style selector, so the colours reach this label alone; renaming
// it later would lose the style. The box starts hidden and the caller shows it.
QLabel *receiveSheetToneBox(const QString &key, ColorToken tone, ColorToken background, QWidget *parent, const QString &text) {
  QLabel *box = receiveSheetText(text, kitTextTheme().bodyMedium, tone, parent);
  box->setObjectName(key);
  bindStyleSheet(box, [key, tone, background](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#%1 { color: %2; background: %3; border-radius: 8px; padding: 8px 10px; }")
        .arg(key, cssColor(colors, tone), cssColor(colors, background));
  });
  box->hide();
  return box;
}

QString receiveQuantityLabel(const QString &uom, bool bengali) {
  const QString label = trEnBn(bengali, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ"));
  const QString unit = uomWordLocalized(trimText(uom), bengali);
  // Without a unit word the caption stays bare, with no empty brackets.
  return unit.isEmpty() ? label : label + QStringLiteral(" (") + unit + QLatin1Char(')');
}

QString receiveExpiredWarningText(const QString &date, bool bengali) {
  return trEnBn(bengali, QStringLiteral("This batch expired on %1. It can be received, but it cannot be sold."),
                QStringLiteral("এই ব্যাচের মেয়াদ %1 তারিখে শেষ হয়েছে। এটি গ্রহণ করা যাবে, কিন্তু বিক্রি করা যাবে না।"))
      .arg(date);
}

// ISO dates sort as text in calendar order, which relies on dhakaTodayKey() having the same form.
// The comparison is strict, so an expiry equal to today has not passed, and neither has a missing
// one.
bool receiveExpiryPassed(const std::optional<QDate> &expiry, const Clock &clock) {
  return expiry && expiry->toString(Qt::ISODate) < dhakaTodayKey(clock);
}

}  // namespace tavro
