/*
 * Builds the three entry groups of a receipt line from shared file-local helpers, so that they
 * look and behave alike. Control runs in a loop through the owner: an edit or a chip click calls
 * onChanged_, the owner reads input() and judges the text, and its call of update() redraws chips,
 * error and hint. No field refreshes itself after an edit, so without that call the hint stays on
 * the old figure. Each update() keeps its arguments in members, from which chip clicks and a
 * language switch work later. It never writes into the input nor calls onChanged_, so the owner
 * can call it from inside the callback.
 */
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/purchase_discount.h"
#include "tavrolinde_shared/src/utils/purchase_vat.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace {

constexpr int kChipGap = 8;

// For labels only: the result follows the locale's format, so it must not be put into a field.
// Text meant for an input comes from takaTextOfPaisa.
QString chargeMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// The 12-point line under a field; its colour changes with what it says.
QLabel *chargeLine(const QString &key, QWidget *parent) {
  QLabel *label = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, key, parent);
  QFont font = label->font();
  font.setPixelSize(12);  // 12 logical pixels, as the kit sizes its text
  label->setFont(font);
  return label;
}

// Without a text the label is hidden and gives up its room in the column; the old words stay in it
// unseen. With a text, the tone is set again on each call, because one hint label moves between
// muted, warning and danger.
void showChargeLine(QLabel *label, const std::optional<QString> &text, ColorToken tone = ColorToken::danger) {
  label->setVisible(text.has_value());
  if (!text) return;
  label->setText(*text);
  setEntryTone(label, tone);
}

QPushButton *chargeChip(const QString &key, QWidget *parent) {
  auto *chip = new QPushButton(parent);
  chip->setObjectName(key);
  chip->setProperty("variant", QStringLiteral("outlined"));
  // Inside a dialog an auto-default button is pressed by Enter in a line edit, which would
  // overwrite the amount just typed.
  chip->setAutoDefault(false);
  chip->setCursor(Qt::PointingHandCursor);
  return chip;
}

// Fills the field as if typed and tells the owner once.
void chargeFill(QLineEdit *input, const QString &text, const std::function<void()> &onChanged) {
  // setText does not emit textEdited, so the connection made in chargeInput stays silent here and
  // the owner is told by the explicit call below. Listening to textChanged instead would tell it
  // twice.
  input->setText(text);
  if (onChanged) onChanged();
}

// Digits and the point, at most 12 characters, after the currency symbol and a blank.
QLineEdit *chargeInput(const QString &key, const QString &label, const std::function<void()> &onChanged,
                       QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setAccessibleName(label);
  // The hint only asks for a numeric on-screen keyboard and restricts nothing; the filter
  // installed next is what limits the characters.
  input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(input, priceInputRule());
  setEntryPrefix(input, sessionCurrencySymbol() + QLatin1Char(' '));
  // textEdited fires for the user's typing but not for setText, so an owner that loads a saved
  // amount is not called back and has to call update itself. The lambda holds its own copy of the
  // callback.
  QObject::connect(input, &QLineEdit::textEdited, input, [onChanged] {
    if (onChanged) onChanged();
  });
  return input;
}

// The theme outlines a field in the danger colour while it holds a refused text.
void markChargeError(QLineEdit *input, bool error) {
  // A property that was never set reads as false, so a fresh field needs no work. The early return
  // also spares a restyle on each keystroke while the verdict stays the same.
  if (input->property("error").toBool() == error) return;
  input->setProperty("error", error);
  // A style sheet does not look at a changed property by itself; taking the style off and putting
  // it on again makes the new value show.
  input->style()->unpolish(input);
  input->style()->polish(input);
}

// The rate an amount works out to, in percent with one decimal and ASCII digits ("17.4").
QString chargeRateText(qint64 amountMinor, qint64 goodsMinor) {
  // The rate comes in hundredths of a percent, so 1740 gives "17.4". The discount hints use it
  // too, as it is only an amount's share of the goods value.
  return QString::number(double(effectiveVatRateBps(amountMinor, goodsMinor)) / 100.0, 'f', 1);
}

// Formatted like chargeRateText, so that the typed and the usual rate can be compared within one
// sentence.
QString standardVatRateText() { return QString::number(double(kUsualPurchaseVatBps) / 100.0, 'f', 1); }

// The layout installs itself on the owner, which must not have a layout yet. Without margins, a
// column nested in another lines up with it.
QVBoxLayout *chargeColumn(QWidget *owner) {
  auto *column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  return column;
}

// The chips become children of the row, so hiding the row hides them together. The stretch keeps
// them at the left; a row nested in another goes without it, so that only the outer row takes up
// the spare width.
QWidget *chipRow(QWidget *parent, std::initializer_list<QWidget *> chips, bool stretch = true) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kChipGap);
  for (QWidget *chip : chips) {
    chip->setParent(row);
    layout->addWidget(chip);
  }
  if (stretch) layout->addStretch(1);
  return row;
}

}  // namespace

QString takaTextOfPaisa(qint64 paisa) {
  // The sign is split off first because integer division drops it for small amounts: -5 / 100 is
  // 0, yet the text has to be "-0.05". The remainder is padded to two digits, so 1205 gives
  // "12.05" and not "12.5".
  const qint64 magnitude = std::abs(paisa);
  return (paisa < 0 ? QStringLiteral("-") : QString()) +
         QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QChar(u'0'));
}

std::optional<qint64> grnLooseTypedMinor(const QString &text) {
  const QString trimmed = text.trimmed();
  // Blank is kept apart from zero: a blank VAT field has nothing stated, while "0" marks the line
  // as VAT-free.
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  if (!ok || !std::isfinite(value) || std::abs(value) > 1e15) return std::nullopt;
  // Rounded, not cut off: 1.15 * 100 is 114.99999999999999 in a double, which has to become 115
  // paisa and not 114.
  return qint64(std::llround(value * 100.0));
}

// --- VAT -------------------------------------------------------------------------------------------------

GrnLineVatField::GrnLineVatField(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  const bool bn = isBengaliContext(parent ? parent : this);
  QVBoxLayout *column = chargeColumn(this);
  const QString label = trEnBn(bn, QStringLiteral("VAT on this line (from challan, optional)"),
                               QStringLiteral("এই লাইনের ভ্যাট (চালান থেকে, ঐচ্ছিক)"));
  QLabel *caption = entryText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, {}, this);
  column->addWidget(caption);
  input_ = chargeInput(QStringLiteral("grn-line-vat"), label, onChanged_, this);
  column->addWidget(input_);
  error_ = chargeLine(QStringLiteral("grn-line-vat-error"), this);
  column->addWidget(error_);
  suggested_ = chargeChip(QStringLiteral("grn-line-vat-apply"), this);
  free_ = chargeChip(QStringLiteral("grn-line-vat-exempt"), this);
  free_->setText(trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাট নেই")));
  // The amount is worked out at the click from the goods value of the last update, the same figure
  // and text that the chip shows.
  connect(suggested_, &QPushButton::clicked, this, [this] {
    chargeFill(input_, takaTextOfPaisa(suggestedPurchaseVatMinor(goodsMinor_)), onChanged_);
  });
  // Enters a real "0" instead of clearing the field, since blank leads to a different hint in
  // update.
  connect(free_, &QPushButton::clicked, this, [this] { chargeFill(input_, QStringLiteral("0"), onChanged_); });
  column->addWidget(chipRow(this, {suggested_, free_}));
  hint_ = chargeLine(QStringLiteral("grn-line-vat-hint"), this);
  column->addWidget(hint_);
  // Has to follow the creation of every child, as update uses the input, both labels and the
  // suggestion chip, and these pointers have no value before. It also gives the chip and the hint
  // their first text.
  update(0, false);
  // A language switched while it shows: every word turns to it, the chips and hints told again from the owner's
  // last figures (an owner that does not update on the switch would leave them in the old language).
  watchLocale(this, [this, caption] {
    const bool now = isBengaliContext(this);
    caption->setText(trEnBn(now, QStringLiteral("VAT on this line (from challan, optional)"), QStringLiteral("এই লাইনের ভ্যাট (চালান থেকে, ঐচ্ছিক)")));
    input_->setAccessibleName(caption->text());
    free_->setText(trEnBn(now, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাট নেই")));
    update(goodsMinor_, invalid_);
  });
}

// This overload hides QWidget::update() within the class, so a plain repaint request has to be
// written with the QWidget:: prefix.
void GrnLineVatField::update(qint64 lineGoodsMinor, bool invalid) {
  goodsMinor_ = lineGoodsMinor;
  invalid_ = invalid;
  const bool bn = isBengaliContext(this);
  const qint64 suggestion = suggestedPurchaseVatMinor(lineGoodsMinor);
  // A suggestion of 0 or less is not offered, for instance while the goods value is too low to
  // yield one.
  suggested_->setVisible(suggestion > 0);
  const QString amount = takaTextOfPaisa(suggestion);
  suggested_->setText(bn ? amount + QStringLiteral(" টাকা বসান")
                         : QStringLiteral("Use ") + sessionCurrencySymbol() + QLatin1Char(' ') + amount);
  markChargeError(input_, invalid);
  showChargeLine(error_, invalid ? std::optional<QString>(trEnBn(bn, QStringLiteral("Enter a valid amount or leave blank"),
                                                                 QStringLiteral("সঠিক অঙ্ক দিন বা খালি রাখুন")))
                                 : std::nullopt);
  const std::optional<qint64> typed = grnLooseTypedMinor(input_->text());
  const QString standard = standardVatRateText();
  // The verdict comes first because a refused text may still parse, or may parse to nothing and
  // look like a blank field. After it come an unusual rate, an exact zero and, for what is left,
  // the general hint.
  if (invalid) {
    showChargeLine(hint_, trEnBn(bn, QStringLiteral("Enter a valid amount, or leave blank if the challan does not show VAT for this line."),
                                 QStringLiteral("সঠিক অঙ্ক লিখুন, অথবা চালানে এই লাইনের ভ্যাট না থাকলে খালি রাখুন।")),
                   ColorToken::danger);
  } else if (typed && *typed >= 1 && isVatRateUnusual(*typed, lineGoodsMinor)) {
    // Meant for a rate typed as an amount: "17.4" on goods of 1,000.00 taka is read as 1740 paisa,
    // about 1.7 % of the line. This is only a warning; the field is not marked as an error.
    const QString rate = chargeRateText(*typed, lineGoodsMinor);
    showChargeLine(hint_,
                   bn ? QStringLiteral("এটি লাইনের ") + rate + QStringLiteral("% — বাংলাদেশে চালানে ") + standard +
                            QStringLiteral("% ধরা হয়। হার নয়, টাকার অঙ্ক লিখেছেন কি না দেখুন।")
                      : QStringLiteral("That is ") + rate + QStringLiteral("% of the line — BD challans bill ") + standard +
                            QStringLiteral("%. Check you typed the amount, not the rate."),
                   ColorToken::warningStrong);
  } else if (typed && *typed == 0) {
    showChargeLine(hint_, trEnBn(bn, QStringLiteral("Marked VAT-free — this batch costs its trade price only."),
                                 QStringLiteral("ভ্যাটমুক্ত চিহ্নিত — এই ব্যাচের দাম শুধু ট্রেড প্রাইস।")),
                   ColorToken::fgMuted);
  } else {
    showChargeLine(hint_,
                   bn ? QStringLiteral("চালানে এই লাইনের পাশে যে অঙ্কটি ছাপা আছে — সাধারণত ") + standard + QStringLiteral("%।")
                      : QStringLiteral("The amount printed beside this line on the challan — usually ") + standard +
                            QStringLiteral("%."),
                   ColorToken::fgMuted);
  }
}

// --- Discount --------------------------------------------------------------------------------------------

GrnLineDiscountField::GrnLineDiscountField(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  const bool bn = isBengaliContext(parent ? parent : this);
  QVBoxLayout *column = chargeColumn(this);
  const QString label = trEnBn(bn, QStringLiteral("Discount on this line (from challan, optional)"),
                               QStringLiteral("এই লাইনের ডিসকাউন্ট (চালান থেকে, ঐচ্ছিক)"));
  QLabel *caption = entryText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, {}, this);
  column->addWidget(caption);
  input_ = chargeInput(QStringLiteral("grn-line-discount"), label, onChanged_, this);
  column->addWidget(input_);
  error_ = chargeLine(QStringLiteral("grn-line-discount-error"), this);
  column->addWidget(error_);
  five_ = chargeChip(QStringLiteral("grn-line-discount-pct-5"), this);
  ten_ = chargeChip(QStringLiteral("grn-line-discount-pct-10"), this);
  for (const auto &[chip, percent] : {std::pair{five_, 5}, std::pair{ten_, 10}}) {
    // Each chip's handler keeps its own copy of the percent but reads goodsMinor_ at the click, so
    // it follows the latest goods value.
    connect(chip, &QPushButton::clicked, this, [this, percent = percent] {
      chargeFill(input_, takaTextOfPaisa(purchaseDiscountFromPercent(goodsMinor_, percent)), onChanged_);
    });
  }
  // A row of its own, so that update can hide both percent chips at once and leave "No discount"
  // in place. With the same gap and no stretch, the three chips read as one row.
  percentChips_ = chipRow(this, {five_, ten_}, false);
  QPushButton *none = chargeChip(QStringLiteral("grn-line-discount-none"), this);
  none->setText(trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ডিসকাউন্ট নেই")));
  // "0" is a statement of its own here as well: update answers it with the no-discount hint, while
  // blank gets the explanation of the field.
  connect(none, &QPushButton::clicked, this, [this] { chargeFill(input_, QStringLiteral("0"), onChanged_); });
  column->addWidget(chipRow(this, {percentChips_, none}));
  hint_ = chargeLine(QStringLiteral("grn-line-discount-hint"), this);
  column->addWidget(hint_);
  // Runs only after all the children exist, since update writes to the chips, both labels and the
  // input's error state.
  update(0, std::nullopt, false, false);
  // A language switched while it shows: every word turns to it, the chips and hints from the owner's last figures.
  watchLocale(this, [this, caption, none] {
    const bool now = isBengaliContext(this);
    caption->setText(trEnBn(now, QStringLiteral("Discount on this line (from challan, optional)"),
                            QStringLiteral("এই লাইনের ডিসকাউন্ট (চালান থেকে, ঐচ্ছিক)")));
    input_->setAccessibleName(caption->text());
    none->setText(trEnBn(now, QStringLiteral("No discount"), QStringLiteral("ডিসকাউন্ট নেই")));
    update(goodsMinor_, vatMinor_, invalid_, overCeiling_);
  });
}

// Only 5 is tested, so any other number returns the ten percent chip.
QPushButton *GrnLineDiscountField::percentChip(int percent) const { return percent == 5 ? five_ : ten_; }

void GrnLineDiscountField::update(qint64 lineGoodsMinor, std::optional<qint64> lineVatMinor, bool invalid,
                                  bool overCeiling) {
  goodsMinor_ = lineGoodsMinor;
  vatMinor_ = lineVatMinor;
  invalid_ = invalid;
  overCeiling_ = overCeiling;
  const bool bn = isBengaliContext(this);
  // A percentage of an unknown or zero goods value would offer nothing useful, so the chips wait
  // for a positive one.
  percentChips_->setVisible(lineGoodsMinor > 0);
  for (const auto &[chip, percent] : {std::pair{five_, 5}, std::pair{ten_, 10}}) {
    // The label shows the money in the user's format, while a click enters the same amount as
    // plain digits through takaTextOfPaisa.
    chip->setText(toBengaliDigits(QString::number(percent), bn) + QStringLiteral("% → ") +
                  chargeMoney(purchaseDiscountFromPercent(lineGoodsMinor, percent), bn));
  }
  // A missing, zero or negative VAT adds nothing to the ceiling.
  const qint64 vatPart = lineVatMinor && *lineVatMinor >= 1 ? *lineVatMinor : 0;
  // Goods of 100000 paisa with VAT of 15000 give 115000, shown as the most that can be discounted;
  // without VAT it is 100000. The figure serves the messages only and is not compared with the
  // typed amount here: overCeiling is the owner's verdict, so the owner has to reckon the limit
  // the same way or the text will contradict it.
  const qint64 ceiling = lineGoodsMinor > 0 ? vatPart + lineGoodsMinor : vatPart;
  const QString ceilingText = chargeMoney(ceiling, bn);
  markChargeError(input_, invalid || overCeiling);
  std::optional<QString> error;
  // If both verdicts are set, the refused text wins, here and in the hint below, so the two lines
  // agree.
  if (invalid) {
    error = trEnBn(bn, QStringLiteral("Enter a valid amount or leave blank"), QStringLiteral("সঠিক অঙ্ক দিন বা খালি রাখুন"));
  } else if (overCeiling) {
    error = bn ? QStringLiteral("সর্বোচ্চ ") + ceilingText + QStringLiteral(" — লাইনের চেয়ে বেশি ডিসকাউন্ট হয় না")
               : QStringLiteral("At most ") + ceilingText + QStringLiteral(" — a discount cannot exceed the line");
  }
  showChargeLine(error_, error);
  const QString trimmed = input_->text().trimmed();
  // Read by the money validator, not by the loose reader that the VAT field uses. A text without a
  // paisa value counts as nothing typed in the branches below.
  const std::optional<qint64> typed = trimmed.isEmpty() ? std::nullopt : validateMoneyTaka(trimmed).paisa;
  if (invalid) {
    showChargeLine(hint_, trEnBn(bn, QStringLiteral("Enter a valid amount, or leave blank if the challan shows no discount for this line."),
                                 QStringLiteral("সঠিক অঙ্ক লিখুন, অথবা চালানে এই লাইনে ডিসকাউন্ট না থাকলে খালি রাখুন।")),
                   ColorToken::danger);
  } else if (overCeiling) {
    showChargeLine(hint_,
                   bn ? QStringLiteral("ডিসকাউন্ট এই লাইনের নিজের মূল্য ও ভ্যাটের যোগফলের (") + ceilingText +
                            QStringLiteral(") বেশি হতে পারে না — এতে খরচ ঋণাত্মক হয়ে যেত। চালানের অঙ্কটি আবার দেখুন।")
                      : QStringLiteral("A discount cannot exceed this line's own goods plus its own VAT (") + ceilingText +
                            QStringLiteral(") — the cost would go negative. Check the figure on the challan."),
                   ColorToken::danger);
  } else if (lineGoodsMinor >= 1 && typed && isDiscountRateUnusual(*typed, lineGoodsMinor)) {
    // Tested only for goods of at least 1 paisa, since a share of nothing has no meaning. A high
    // share can be right when goods come free, so this warns without marking the field.
    const QString rate = chargeRateText(*typed, lineGoodsMinor);
    showChargeLine(hint_,
                   bn ? QStringLiteral("এটি লাইনের ") + rate +
                            QStringLiteral("% — মাপা চালানে সাধারণ ট্রেড ডিসকাউন্ট ১২% পর্যন্ত। ফ্রি পণ্য হলে ঠিক আছে; না হলে হার নয়, টাকার অঙ্ক লিখেছেন কি না দেখুন।")
                      : QStringLiteral("That is ") + rate +
                            QStringLiteral("% of the line — ordinary trade discount on the measured challans runs to ~12%. "
                                           "Fine for free goods; otherwise check you typed the amount, not the rate."),
                   ColorToken::warningStrong);
  } else if (typed && *typed == 0) {
    // Must stand before the next branch, whose test for less than 1 would also catch zero and give
    // it the hint for a blank field.
    showChargeLine(hint_, trEnBn(bn, QStringLiteral("Marked as no discount — this batch takes no share of the bill discount."),
                                 QStringLiteral("ডিসকাউন্ট নেই চিহ্নিত — এই ব্যাচে বিলের ডিসকাউন্টের ভাগ বসবে না।")),
                   ColorToken::fgMuted);
  } else if (!typed || *typed < 1) {
    showChargeLine(hint_, trEnBn(bn, QStringLiteral("The discount printed against this line on the challan. There is no standard rate — it varies by product and distributor."),
                                 QStringLiteral("চালানে এই লাইনের বিপরীতে যে ডিসকাউন্ট ছাপা আছে। কোনো নির্দিষ্ট হার নেই — পণ্য ও সরবরাহকারী অনুযায়ী বদলায়।")),
                   ColorToken::fgMuted);
  } else {
    // What remains is an amount of at least 1 paisa that drew no warning. Its share is still shown
    // for checking: 50.00 taka on goods of 1,000.00 reads as 5.0 %.
    const QString rate = chargeRateText(*typed, lineGoodsMinor);
    showChargeLine(hint_,
                   bn ? QStringLiteral("এটি লাইনের ") + rate + QStringLiteral("% — চালানে ছাপা অঙ্কের সাথে মিলিয়ে দেখুন।")
                      : QStringLiteral("That is ") + rate +
                            QStringLiteral("% of the line — check it against the figure printed on the challan."),
                   ColorToken::fgMuted);
  }
}

// --- MRP -------------------------------------------------------------------------------------------------

GrnLineMrpField::GrnLineMrpField(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  const bool bn = isBengaliContext(parent ? parent : this);
  QVBoxLayout *column = chargeColumn(this);
  reveal_ = new QPushButton(themedIcon(QStringLiteral("tag"), ColorToken::accent, this),
                            trEnBn(bn, QStringLiteral("Pack MRP differs?"), QStringLiteral("প্যাকের এমআরপি আলাদা?")), this);
  reveal_->setObjectName(QStringLiteral("grn-line-mrp-reveal"));
  reveal_->setProperty("variant", QStringLiteral("text"));
  reveal_->setAutoDefault(false);
  reveal_->setCursor(Qt::PointingHandCursor);
  connect(reveal_, &QPushButton::clicked, this, [this] {
    // The flag is set before update, which shows the box because of it, and the focus comes last,
    // as a hidden input cannot hold it. The owner's last verdict is passed on unchanged.
    revealed_ = true;
    update(invalid_);
    input_->setFocus(Qt::OtherFocusReason);
  });
  // The alignment keeps the button at its own width; otherwise the column would stretch it across
  // the field.
  column->addWidget(reveal_, 0, Qt::AlignLeft);
  // Caption, input, error and hint share this box, so that a single setVisible swaps them all for
  // the button.
  fieldBox_ = new QWidget(this);
  QVBoxLayout *field = chargeColumn(fieldBox_);
  const QString label = trEnBn(bn, QStringLiteral("MRP printed on the pack (optional)"), QStringLiteral("প্যাকে ছাপা এমআরপি (ঐচ্ছিক)"));
  QLabel *caption = entryText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, {}, fieldBox_);
  field->addWidget(caption);
  input_ = chargeInput(QStringLiteral("grn-line-mrp"), label, onChanged_, fieldBox_);
  field->addWidget(input_);
  error_ = chargeLine(QStringLiteral("grn-line-mrp-error"), fieldBox_);
  field->addWidget(error_);
  QLabel *hint = chargeLine(QStringLiteral("grn-line-mrp-hint"), fieldBox_);
  hint->setText(trEnBn(bn, QStringLiteral("Corrects the catalog's MRP for this pack. Informational only — it does not cap your selling price."),
                       QStringLiteral("এই প্যাকের জন্য ক্যাটালগের এমআরপি ঠিক করে দেয়। এটি শুধু তথ্য — আপনার বিক্রয়মূল্যে কোনো সীমা বসায় না।")));
  field->addWidget(hint);
  column->addWidget(fieldBox_);
  // With an empty input and nothing revealed yet, this first call hides the box and leaves only
  // the button.
  update(false);
  // A language switched while it shows: its words turn to it, the error told again from the owner's last verdict.
  watchLocale(this, [this, caption, hint] {
    const bool now = isBengaliContext(this);
    reveal_->setText(trEnBn(now, QStringLiteral("Pack MRP differs?"), QStringLiteral("প্যাকের এমআরপি আলাদা?")));
    caption->setText(trEnBn(now, QStringLiteral("MRP printed on the pack (optional)"), QStringLiteral("প্যাকে ছাপা এমআরপি (ঐচ্ছিক)")));
    input_->setAccessibleName(caption->text());
    hint->setText(trEnBn(now, QStringLiteral("Corrects the catalog's MRP for this pack. Informational only — it does not cap your selling price."),
                         QStringLiteral("এই প্যাকের জন্য ক্যাটালগের এমআরপি ঠিক করে দেয়। এটি শুধু তথ্য — আপনার বিক্রয়মূল্যে কোনো সীমা বসায় না।")));
    update(invalid_);
  });
}

void GrnLineMrpField::update(bool invalid) {
  invalid_ = invalid;
  const bool bn = isBengaliContext(this);
  // An owner that loads a saved MRP into the input has to call update afterwards, because setting
  // the text alone does not open the box. A text of blanks only does not count.
  const bool showField = revealed_ || !input_->text().trimmed().isEmpty();
  // Keeping the flag set stops the box from closing under the user: after "120" is loaded and then
  // deleted, the text is empty but the field stays open. Nothing in this class clears the flag
  // again.
  if (showField) revealed_ = true;  // a field once on screen stays there
  reveal_->setVisible(!showField);
  fieldBox_->setVisible(showField);
  markChargeError(input_, invalid);
  showChargeLine(error_, invalid ? std::optional<QString>(trEnBn(bn, QStringLiteral("Enter a valid MRP or leave blank"),
                                                                 QStringLiteral("সঠিক এমআরপি দিন বা খালি রাখুন")))
                                 : std::nullopt);
}

}  // namespace tavro
