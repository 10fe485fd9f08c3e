/*
 * Builds the page on which a shop's loyalty rules are loaded, edited and saved. The screen hands a
 * SettingsPageView its texts, the provider to watch and a factory, and the view turns a loaded
 * program into a ProgramEditor. The widgets hold the draft and base_ the program last loaded or
 * saved; current() reads the draft back, and the change check, the example sentence and the save
 * request all work from that one result. A successful save makes the returned program the new
 * base_ and asks the page to reload.
 */
#include "tavrolinde_mobile/src/screens/settings/loyalty_settings_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavro {

namespace loyalty_settings_text_detail {

// Hundredths as a number: whole without a fraction, else two decimals with one trailing zero dropped.
QString loyaltyHundredths(qint64 hundredths, bool bn) {
  // Expects zero or more, since the remainder of a negative number would bring its own minus sign
  // after the point. 5000 gives "50", 50 gives "0.5" and 5 gives "0.05".
  QString text = QString::number(hundredths / 100);
  const qint64 cents = hundredths % 100;
  if (cents != 0) {
    // The two-place padding keeps 5 hundredths as ".05"; without it they would read as ".5".
    text += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    // One chop is enough: cents is not 0 here, so at most the last digit is a zero.
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  }
  // Converted last, because the trailing-zero check looks for the Latin digit.
  return bn ? toBnDigits(text) : text;
}

}  // namespace loyalty_settings_text_detail

QString loyaltyExampleLine(qint64 earn, qint64 paisaPerPoint, qint64 minRedeem, const QString &symbol, bool bn) {
  // Earning is set per 100 spent, so the sale of 1,000 named in the sentences below earns ten
  // times the rate: 5 gives 50 points. The factor and the "1,000" in both texts have to change
  // together.
  const qint64 points = (earn < 0 ? 0 : earn) * 10;
  // A minimum of 0 is shown as 1 point, so the example never speaks of redeeming nothing.
  const qint64 least = minRedeem < 1 ? 1 : minRedeem;
  // With 100 points at 50 paisa this is 5000 paisa, printed as "50" after the currency symbol.
  const qint64 worthPaisa = least * (paisaPerPoint < 1 ? 1 : paisaPerPoint);
  using loyalty_settings_text_detail::loyaltyHundredths;
  // Points are whole numbers; times 100 they fit the formatter for hundredths and come out without
  // a fraction.
  const QString e = loyaltyHundredths(points * 100, bn);
  const QString m = loyaltyHundredths(least * 100, bn);
  const QString v = loyaltyHundredths(worthPaisa, bn);
  // Joined, not filled in with arg(): a placeholder followed by the digits of "1,000" would read as %11.
  if (bn) {
    return QStringLiteral("উদাহরণ: ") + symbol + QStringLiteral("১,০০০ বিক্রয়ে ") + e + QStringLiteral(" পয়েন্ট অর্জিত হয়; ") + m +
           QStringLiteral(" পয়েন্ট ") + symbol + v + QStringLiteral(" ছাড় হিসেবে ব্যবহার করা যায়।");
  }
  return QStringLiteral("Example: a ") + symbol + QStringLiteral("1,000 sale earns ") + e + QStringLiteral(" points; ") + m +
         QStringLiteral(" points redeem as a ") + symbol + v + QStringLiteral(" discount.");
}

// A network error leaves the switch and takes the last return, and so would a kind that has no
// case here.
QString loyaltySaveFailureText(const LoyaltyError &error, bool bn) {
  switch (error.kind) {
    case LoyaltyErrorKind::unauthorized:
      return trEnBn(bn, QStringLiteral("You don't have permission to change this, or please sign in again."),
                    QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই, অথবা আবার সাইন ইন করুন।"));
    case LoyaltyErrorKind::validation:
      // A refused permission can also arrive as a validation error, told apart by its code alone;
      // other codes share the general text.
      if (error.code == QLatin1String("forbidden")) {
        return trEnBn(bn, QStringLiteral("You don't have permission to change these settings. Ask the shop owner."),
                      QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই। দোকানের মালিকের সাথে যোগাযোগ করুন।"));
      }
      return trEnBn(bn, QStringLiteral("Could not save the loyalty program — please review the details and try again."),
                    QStringLiteral("লয়্যালটি প্রোগ্রাম সংরক্ষণ করা যায়নি — তথ্যগুলো দেখে আবার চেষ্টা করুন।"));
    case LoyaltyErrorKind::server:
      return trEnBn(bn, QStringLiteral("Something went wrong on our side. Please try again in a moment."),
                    QStringLiteral("আমাদের দিকে কিছু সমস্যা হয়েছে। একটু পরে আবার চেষ্টা করুন।"));
    case LoyaltyErrorKind::network:
      break;
  }
  return trEnBn(bn, QStringLiteral("No internet connection. Check your network and try again."),
                QStringLiteral("ইন্টারনেট সংযোগ নেই। নেটওয়ার্ক দেখে আবার চেষ্টা করুন।"));
}

namespace loyalty_settings_detail {

// Edits one program in place. The number fields are read on demand through current(), while the
// on/off state is mirrored in enabled_.
class ProgramEditor final : public SettingsEditorBase {
 public:
  ProgramEditor(SettingsPageView *page, const LoyaltyProgram &loaded)
      : SettingsEditorBase(page, QStringLiteral("loyalty-settings-save"), nullptr), base_(loaded), enabled_(loaded.enabled) {
    const bool b = bn();
    const QString symbol = sessionCurrencySymbol();
    fields()->addWidget(commerceNote(this, trEnBn(b, QStringLiteral("Reward customers with points on every sale, redeemable as a discount at the counter."),
                                                  QStringLiteral("প্রতিটি বিক্রয়ে গ্রাহককে পয়েন্ট দিন, যা কাউন্টারে ছাড় হিসেবে ব্যবহার করা যায়।"))));
    QWidget *card = commerceCard(fields(), QString(), this);
    switch_ = commerceSwitchRow(card, QStringLiteral("loyalty-settings-enabled-switch"),
                                trEnBn(b, QStringLiteral("Enable loyalty points"), QStringLiteral("লয়্যালটি পয়েন্ট চালু করুন")), QString());
    // Set before the signal is connected, so the starting value does not call refresh() while the
    // number fields are still null.
    switch_->setChecked(enabled_);
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
      enabled_ = on;
      refresh();
    });
    earn_ = numberField(card, "loyalty-settings-earn-field",
                        b ? QStringLiteral("প্রতি ") + symbol + QStringLiteral("১০০ খরচে অর্জিত পয়েন্ট") : QStringLiteral("Points earned per ") + symbol + QStringLiteral("100 spent"), QString());
    redeem_ = numberField(card, "loyalty-settings-redeem-field", trEnBn(b, QStringLiteral("Discount per point (paisa)"), QStringLiteral("প্রতি পয়েন্টে ছাড় (পয়সা)")),
                          b ? QStringLiteral("১০০ পয়সা = ") + symbol + QStringLiteral("১। ডিফল্ট ৫০ = প্রতি পয়েন্টে ") + symbol + QStringLiteral("০.৫০।")
                            : QStringLiteral("100 paisa = ") + symbol + QStringLiteral("1. Default 50 = ") + symbol + QStringLiteral("0.50 per point."));
    minRedeem_ = numberField(card, "loyalty-settings-min-redeem-field",
                             trEnBn(b, QStringLiteral("Minimum points per redemption"), QStringLiteral("প্রতি রিডেম্পশনে সর্বনিম্ন পয়েন্ট")), QString());
    example_ = commerceNote(card, QString());
    example_->setObjectName(QStringLiteral("loyalty-settings-example"));
    commerceCardColumn(card)->addWidget(example_);
    // Filling the fields fires textChanged and so refresh(), which is why the example label has to
    // exist first. A field not filled yet is empty and reads as its value in base_, so no
    // half-filled draft shows up in between.
    showNumbers();
    refresh();
  }

 protected:
  // Text that is empty or too large for 64 bits falls back to the saved value. Clearing a field
  // saved as 5 therefore still counts as 5: it is no change, and a save would send 5.
  static qint64 parse(const QLineEdit *field, qint64 saved) {
    bool ok = false;
    const qint64 value = field->text().trimmed().toLongLong(&ok);
    return ok ? value : saved;
  }
  LoyaltyProgram current() const {
    // Filled by position, so the order has to follow LoyaltyProgram.
    return LoyaltyProgram{enabled_, parse(earn_, base_.earnPointsPer100), parse(redeem_, base_.redeemPaisaPerPoint),
                          parse(minRedeem_, base_.minRedeemPoints)};
  }
  // Compares numbers and not text: "050" typed over a saved 50 is no change.
  bool dirty() const override { return current() != base_; }
  void updateInputs() override {
    switch_->setEnabled(!saving());
    // The numbers lock while the program is off, but the switch above stays usable so that it can
    // be turned on again.
    for (QLineEdit *field : {earn_, redeem_, minRedeem_}) field->setEnabled(enabled_ && !saving());
    example_->setVisible(enabled_);
    // The example follows the draft, so it shows what the typed rules would mean before they are
    // saved.
    const LoyaltyProgram now = current();
    example_->setText(loyaltyExampleLine(now.earnPointsPer100, now.redeemPaisaPerPoint, now.minRedeemPoints, sessionCurrencySymbol(), bn()));
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("loyalty-save")); }

 private:
  QLineEdit *numberField(QWidget *card, const char *key, const QString &label, const QString &help) {
    QLineEdit *field = commerceField(card, QString::fromLatin1(key), label, help, 2).edit;
    keepDigitsOnly(field);
    connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    return field;
  }
  void showNumbers() {
    earn_->setText(QString::number(base_.earnPointsPer100));
    redeem_->setText(QString::number(base_.redeemPaisaPerPoint));
    minRedeem_->setText(QString::number(base_.minRedeemPoints));
  }
  QCoro::Task<void> runSave() {
    // A second call during a running save, or one without changes, sends nothing.
    if (saving() || !dirty()) co_return;
    const bool b = bn();
    const QPointer<QWidget> host = snackHost();
    // Checked before the saving flag goes up, so this exit has nothing to undo.
    if (!canAskLoyalty(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    setSaving(true);
    // The editor can be destroyed during the wait; no member may be touched after it until self
    // has been tested.
    QPointer<ProgramEditor> self(this);
    const std::optional<Result<LoyaltyProgram, LoyaltyError>> saved = co_await saveLoyaltyProgram(page()->container(), current());
    if (!self) co_return;
    // No result at all is kept apart from an error result and is answered with the sign-in text.
    if (!saved) {
      setSaving(false);
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    const Result<LoyaltyProgram, LoyaltyError> &result = *saved;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("loyalty-save"), result.error().typeName());
      // base_ and the fields stay as they are, so the draft is still dirty and can be sent again.
      setSaving(false);
      tell(host, loyaltySaveFailureText(result.error(), b));
      co_return;
    }
    // The returned program, not the sent draft, becomes the base, so values changed on the way
    // show up in the fields.
    base_ = result.value();
    enabled_ = base_.enabled;
    {
      // enabled_ is already up to date; an unblocked toggle would call refresh() while the fields
      // still hold the old numbers.
      const QSignalBlocker quiet(switch_);
      switch_->setChecked(enabled_);
    }
    showNumbers();
    setSaving(false);
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Loyalty program saved"), QStringLiteral("লয়্যালটি প্রোগ্রাম সংরক্ষিত হয়েছে")));
  }

  LoyaltyProgram base_;
  // current() reads this and not the checkbox, so whatever sets the switch must keep the two
  // equal.
  bool enabled_;
  QCheckBox *switch_ = nullptr;
  QLineEdit *earn_ = nullptr;
  QLineEdit *redeem_ = nullptr;
  QLineEdit *minRedeem_ = nullptr;
  QLabel *example_ = nullptr;
};

}  // namespace loyalty_settings_detail

LoyaltySettingsScreen::LoyaltySettingsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("loyalty-settings-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("loyalty-settings"), QStringLiteral("Loyalty program"), QStringLiteral("লয়্যালটি প্রোগ্রাম"),
       QStringLiteral("Only an owner or admin can change the loyalty program."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন লয়্যালটি প্রোগ্রাম পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the loyalty program needs an internet connection. Retry before making changes."),
       QStringLiteral("লয়্যালটি প্রোগ্রাম আনতে ইন্টারনেট প্রয়োজন। পরিবর্তনের আগে আবার চেষ্টা করুন।"), {0, 260}},
      this);
  column->addWidget(view);
  // The key is the same text for any loaded program; its values play no part in it.
  view->watchSettings<LoyaltyProgram>(
      loyaltyProgramProvider, [](const LoyaltyProgram &) { return QStringLiteral("loyalty-settings-editor"); },
      [view](const LoyaltyProgram &loaded) -> QWidget * { return new loyalty_settings_detail::ProgramEditor(view, loaded); });
}

}  // namespace tavro
