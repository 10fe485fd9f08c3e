/*
 * Lays out the prices, the cash paid out and the payout method, and shows the extra fields that
 * the chosen method needs. Two values steer it: method_, which decides the rows shown by
 * refresh(), and payoutTouched_, which decides whether the payout still copies the buyback cost.
 * Edits of the cost, the payout and the method update this state and then call onChanged_. Nothing
 * here refreshes by itself, so the owner has to call refresh() after a change of method, a
 * restore() or a language switch.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_payout_section_p.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

// The callback gets true when a payout method is picked and false when the buyback cost or the
// payout is typed.
IntakePayoutSection::IntakePayoutSection(IntakeFormTexts &texts, std::function<void(bool keep)> onChanged, QWidget *parent)
    : QWidget(parent), texts_(texts), onChanged_(std::move(onChanged)) {
  const QPointer<IntakePayoutSection> self(this);
  const auto words = &IntakeFormTexts::words;
  // A caption with the session's currency symbol, which is a word of the language too.
  const auto inMoney = [words](const char *en, const char *bn) -> IntakeFormTexts::Words {
    return [say = words(en, bn)](bool bengali) { return say(bengali) + sessionCurrencySymbol(bengali) + QLatin1Char(')'); };
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  fields_.sellPrice = tradeInField(QStringLiteral("tradein-sell-price-field"), this);
  fields_.buybackCost = tradeInField(QStringLiteral("tradein-buyback-cost-field"), this);
  auto *costColumn = new QWidget(this);
  auto *costLines = new QVBoxLayout(costColumn);
  costLines->setContentsMargins(0, 0, 0, 0);
  costLines->setSpacing(2);
  costLines->addWidget(texts_.captioned(inMoney("Buyback cost (", "বাইব্যাক খরচ ("), fields_.buybackCost, costColumn));
  costLines->addWidget(texts_.text(words("Cost basis (COGS)", "ক্রয়মূল্য (COGS)"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), costColumn));
  auto *sellColumn = new QWidget(this);
  auto *sellLines = new QVBoxLayout(sellColumn);
  sellLines->setContentsMargins(0, 0, 0, 0);
  sellLines->addWidget(texts_.captioned(inMoney("Sell price (", "বিক্রয় মূল্য ("), fields_.sellPrice, sellColumn));
  // The cost column has an extra line under its field. The stretch takes up that height here, so
  // the two fields stay level.
  sellLines->addStretch(1);
  column->addWidget(tradeInRow(this, {sellColumn, costColumn}));
  fields_.payout = tradeInField(QStringLiteral("tradein-payout-field"), this);
  column->addWidget(texts_.captioned(inMoney("Cash paid out now (", "এখন পরিশোধিত নগদ ("), fields_.payout, this));
  column->addWidget(texts_.text(words("Cash to the customer — defaults to buyback value", "গ্রাহককে নগদ — বাইব্যাক মূল্যের সমান ধরা হয়"),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));

  // The row reads the current choice through a function instead of keeping its own, so a method
  // set by restore() is seen as well.
  column->addWidget(texts_.pickerRow(
      words("Payout method", "পরিশোধ মাধ্যম"), trade_in::kPayoutMethods, QStringLiteral("tradein-payout"),
      [](const QString &o) { return o; }, [](const QString &o, bool bn) { return trade_in::payoutLabel(o, bn); }, [this] { return method_; },
      [self](const QString &o) {
        if (!self) return;
        // Stored before the callback, so a refresh made from it already shows the new method's
        // rows.
        self->method_ = o;
        self->onChanged_(true);
      },
      this));
  fields_.payoutMobile = tradeInField(QStringLiteral("tradein-payout-mobile-field"), this, true);
  // A hint to on-screen keyboards for digits and dialling signs; it does not check the text
  // itself.
  fields_.payoutMobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  fields_.payoutTxn = tradeInField(QStringLiteral("tradein-payout-txn-field"), this, true);
  // One set of rows serves both mobile methods, with a caption that changes between them. A number
  // typed for one is therefore still there after switching to the other.
  mobileRows_ = new QWidget(this);
  auto *mobileColumn = new QVBoxLayout(mobileRows_);
  mobileColumn->setContentsMargins(0, 0, 0, 0);
  mobileColumn->setSpacing(4);
  // Made empty, because its text depends on the method as well as the language; refresh() fills it
  // in.
  mobileCaption_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-payout-mobile-label"), mobileRows_);
  mobileColumn->addWidget(mobileCaption_);
  mobileColumn->addWidget(fields_.payoutMobile);
  mobileColumn->addWidget(texts_.captioned(words("Transaction ID (optional)", "ট্রানজেকশন আইডি (ঐচ্ছিক)"), fields_.payoutTxn, mobileRows_));
  column->addWidget(mobileRows_);
  bankRows_ = new QWidget(this);
  auto *bankColumn = new QVBoxLayout(bankRows_);
  bankColumn->setContentsMargins(0, 0, 0, 0);
  bankColumn->setSpacing(8);
  fields_.bankAccountNo = tradeInField(QStringLiteral("tradein-bank-account-no-field"), this);
  bankColumn->addWidget(texts_.captioned(words("Account number", "অ্যাকাউন্ট নম্বর"), fields_.bankAccountNo, bankRows_));
  fields_.bankAccountName = tradeInField(QStringLiteral("tradein-bank-account-name-field"), this);
  bankColumn->addWidget(texts_.captioned(words("Account name", "অ্যাকাউন্টের নাম"), fields_.bankAccountName, bankRows_));
  fields_.bankName = tradeInField(QStringLiteral("tradein-bank-name-field"), this);
  QWidget *bankNameBox = texts_.captioned(words("Bank name", "ব্যাংকের নাম"), fields_.bankName, bankRows_);
  fields_.bankBranch = tradeInField(QStringLiteral("tradein-bank-branch-field"), this);
  bankColumn->addWidget(tradeInRow(bankRows_, {bankNameBox, texts_.captioned(words("Branch (optional)", "শাখা (ঐচ্ছিক)"), fields_.bankBranch, bankRows_)}));
  column->addWidget(bankRows_);

  // The payout follows the buyback cost until it is typed over.
  connect(fields_.buybackCost, &QLineEdit::textEdited, this, [self](const QString &text) {
    if (!self) return;
    // setText() does not emit textEdited, so this copy does not count as typing over the payout.
    // Typing 5000 as the cost gives a payout of 5000; once 4500 is typed as the payout, changing
    // the cost to 6000 leaves it at 4500.
    if (!self->payoutTouched_) self->fields_.payout->setText(text);
    self->onChanged_(false);
  });
  connect(fields_.payout, &QLineEdit::textEdited, this, [self] {
    if (!self) return;
    // Emptying the payout by hand counts as typing too, so the cost does not fill it in again.
    self->payoutTouched_ = true;
    self->onChanged_(false);
  });
}

// Sets state only: the fields' texts are not touched, no callback is made, and the rows change at
// the next refresh(). Passing true for payoutTouched keeps a payout entered earlier from being
// overwritten by the next edit of the cost.
void IntakePayoutSection::restore(const QString &method, bool payoutTouched) {
  method_ = method;
  payoutTouched_ = payoutTouched;
}

// Hiding rows does not clear their fields, so details typed for one method come back when it is
// chosen again.
void IntakePayoutSection::refresh() {
  const bool bn = texts_.bengali();
  const bool mobileMethod = method_ == QLatin1String("bkash") || method_ == QLatin1String("nagad");
  mobileRows_->setVisible(mobileMethod);
  // Any method other than nagad gets the bKash caption, which shows only for bkash, since the rows
  // are hidden for the rest.
  mobileCaption_->setText(method_ == QLatin1String("nagad") ? trEnBn(bn, QStringLiteral("Nagad number"), QStringLiteral("নগদ নম্বর"))
                                                            : trEnBn(bn, QStringLiteral("bKash number"), QStringLiteral("বিকাশ নম্বর")));
  // The caption is a separate label, so its text is repeated as the field's accessible name for
  // screen readers, and renewed here whenever the method or language changes it.
  fields_.payoutMobile->setAccessibleName(mobileCaption_->text());
  bankRows_->setVisible(method_ == QLatin1String("bank_transfer"));
}

}  // namespace tavro
