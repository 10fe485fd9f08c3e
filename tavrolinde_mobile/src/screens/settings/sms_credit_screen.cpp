/*
 * Shows the SMS credit balance, lets owners and admins buy top-up packs and sends a test message.
 * The screen watches the signed-in user for the role and, once a role is allowed, the summary
 * provider; showValue turns what arrives into a spinner, an error panel or a body, or updates the
 * body in place. The body keeps its state in fields and draws them through showBalance, showPicker
 * and showFeedback, so a changed field shows only after the matching call. Its coroutines hold a
 * busy flag while they wait and check afterwards that the body still exists.
 */
#include "tavrolinde_mobile/src/screens/settings/sms_credit_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "platform/url_launcher.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/sms_credit.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_tone.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace sms_credit_screen_detail {

// An empty name leaves the label without an object name.
QLabel *line(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken color, QWidget *parent, const QString &name = {}) {
  QLabel *label = settingsLabel(text, style, weight, color, parent, true);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

// Hands back two things: the panel as the result and its layout through `column`. The layout
// belongs to the panel, so callers reach the panel again with column->parentWidget().
QWidget *card(const QString &name, QWidget *parent, QVBoxLayout *&column) {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  panel->setObjectName(name);
  column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(10);
  return panel;
}

// A box in a tone's subtle colour with one line in the tone's strong colour.
QWidget *toneBox(const QString &name, ColorToken fill, ColorToken text, QWidget *parent, QLabel *&label) {
  // The label starts empty and is handed back through `label`, so the caller can fill it once or
  // on each redraw. Its object name derives from the box's: "sms-credit-low-box" gives
  // "sms-credit-low-box-text".
  auto *box = new TonePanel(fill, std::nullopt, 10, parent);
  box->setObjectName(name);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 8, 12, 8);
  label = settingsLabel(QString(), kitTextTheme().bodyMedium, QFont::DemiBold, text, box, true);
  label->setObjectName(name + QStringLiteral("-text"));
  row->addWidget(label);
  return box;
}

// One pack to choose: a radio mark, its credits and its price; a tap selects it.
class PackRow final : public TonePanel {
 public:
  PackRow(const SmsTopupPack &pack, const QString &credits, const QString &price, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), id_(pack.id) {
    // A screen reader hears a button named by the credits and the price, that chooses the pack as a tap does.
    announceAsButton(this, [this] {
      // Looked up at the moment of the press, because onTap is assigned only after the constructor
      // has run.
      if (onTap) onTap();
    });
    setObjectName(QStringLiteral("sms-credit-pack-") + pack.id);
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    mark_ = new QLabel(this);
    row->addWidget(mark_);
    row->addWidget(settingsLabel(credits, kitTextTheme().bodyMedium, QFont::DemiBold, ColorToken::fg, this), 1);
    row->addWidget(settingsLabel(price, kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, this));
    // Gives the mark its first icon; until this call the label is blank.
    setSelected(false);
  }
  const QString &id() const { return id_; }
  // May stay empty, in which case a tap does nothing; both callers test it first.
  std::function<void()> onTap;
  // Changes only the look. The choice itself lives in the body's selectedPack_, and the body must
  // keep the rows in step with it.
  void setSelected(bool selected) {
    setTones(selected ? ColorToken::accentSubtle : ColorToken::surface, selected ? ColorToken::accent : ColorToken::border);
    mark_->setPixmap(themedIcon(selected ? QStringLiteral("check-circle-fill") : QStringLiteral("circle"),
                                selected ? ColorToken::accent : ColorToken::fgMuted, this)
                         .pixmap(18, 18));
    update();
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Acts on release, and only inside the row, so a press that is dragged off the row before
    // letting go chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
  }

 private:
  QString id_;
  QLabel *mark_ = nullptr;
};

}  // namespace sms_credit_screen_detail

namespace scsd = sms_credit_screen_detail;

// The language and the right to buy are fixed for the life of a body, since the words and the
// cards are made here once. The screen therefore makes a new body when either changes, while a new
// summary only goes through setSummary.
SmsCreditBody::SmsCreditBody(ProviderContainer &container, const SmsSummary &summary, bool bn, bool canBuy, QWidget *parent)
    : QWidget(parent), container_(container), summary_(summary), bn_(bn), canBuy_(canBuy) {
  setObjectName(QStringLiteral("sms-credit-body"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 16);
  auto *content = new QWidget(this);
  content->setObjectName(QStringLiteral("sms-credit-content"));
  outer->addWidget(content);
  outer->addStretch(1);
  auto *cards = new QVBoxLayout(content);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(12);
  const TextTheme &type = kitTextTheme();

  // The balance card.
  QVBoxLayout *column = nullptr;
  // The call sets `column` to the new card's layout. The same variable is reused for the buy and
  // test cards below, so lines that add to a card must stay between its own call and the next.
  cards->addWidget(scsd::card(QStringLiteral("sms-credit-balance-card"), content, column));
  QWidget *balanceCard = column->parentWidget();
  auto *header = new QHBoxLayout;
  header->setSpacing(8);
  auto *icon = new QLabel(balanceCard);
  icon->setPixmap(themedIcon(QStringLiteral("chat-dots"), ColorToken::accent, balanceCard).pixmap(20, 20));
  header->addWidget(icon);
  header->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("SMS credit"), QStringLiteral("এসএমএস ক্রেডিট")), type.titleSmall, QFont::Bold, ColorToken::fg, balanceCard), 1);
  statusBadge_ = new QLabel(balanceCard);
  statusBadge_->setObjectName(QStringLiteral("sms-credit-status-badge"));
  statusBadge_->setTextFormat(Qt::PlainText);
  statusBadge_->setFont(kitFont(type.labelSmall, QFont::DemiBold));
  header->addWidget(statusBadge_, 0, Qt::AlignVCenter);
  column->addLayout(header);
  auto *figures = new QHBoxLayout;
  figures->setSpacing(8);
  balance_ = new QLabel(balanceCard);
  balance_->setObjectName(QStringLiteral("sms-credit-balance"));
  balance_->setTextFormat(Qt::PlainText);
  QFont big = kitFont(type.headlineMedium, QFont::Bold);
  big.setPointSizeF(30);
  balance_->setFont(big);
  bindTextColor(balance_, ColorToken::fg);
  figures->addWidget(balance_, 0, Qt::AlignBottom);
  figures->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("credits"), QStringLiteral("ক্রেডিট")), type.bodyMedium, std::nullopt, ColorToken::fgMuted, balanceCard), 0,
                     Qt::AlignBottom);
  figures->addStretch(1);
  auto *month = new QVBoxLayout;
  month->setSpacing(0);
  sentMonth_ = settingsLabel(QString(), type.titleSmall, QFont::DemiBold, ColorToken::fg, balanceCard);
  sentMonth_->setObjectName(QStringLiteral("sms-credit-sent-month"));
  sentMonth_->setAlignment(Qt::AlignRight);
  month->addWidget(sentMonth_);
  QLabel *monthWords = settingsLabel(trEnBn(bn_, QStringLiteral("sent this month"), QStringLiteral("এই মাসে পাঠানো")), type.bodySmall, std::nullopt, ColorToken::fgMuted, balanceCard);
  monthWords->setAlignment(Qt::AlignRight);
  month->addWidget(monthWords);
  figures->addLayout(month);
  column->addLayout(figures);
  QLabel *emptyText = nullptr;
  // This text never changes, so a local pointer to the label is enough. The low box names the
  // balance, and so keeps its label in lowText_ for showBalance to rewrite.
  emptyBox_ = scsd::toneBox(QStringLiteral("sms-credit-empty-box"), ColorToken::dangerSubtle, ColorToken::danger, balanceCard, emptyText);
  emptyText->setText(trEnBn(bn_, QStringLiteral("No SMS credits left — sends will fail."), QStringLiteral("কোনো এসএমএস ক্রেডিট নেই — এসএমএস পাঠানো যাবে না।")));
  column->addWidget(emptyBox_);
  lowBox_ = scsd::toneBox(QStringLiteral("sms-credit-low-box"), ColorToken::warningSubtle, ColorToken::warningStrong, balanceCard, lowText_);
  column->addWidget(lowBox_);
  allowance_ = scsd::line(QString(), type.bodySmall, std::nullopt, ColorToken::fgMuted, balanceCard, QStringLiteral("sms-credit-allowance"));
  column->addWidget(allowance_);
  trial_ = scsd::line(QString(), type.bodySmall, std::nullopt, ColorToken::fgMuted, balanceCard, QStringLiteral("sms-credit-trial"));
  column->addWidget(trial_);

  // The buy card, for those who may pay.
  if (canBuy_) {
    // toggle_, picker_, pickerColumn_ and packMessageLabel_ are made only in this branch. Code
    // that touches them must first know that canBuy_ is true, as showPicker and openPicker check.
    cards->addWidget(scsd::card(QStringLiteral("sms-credit-buy-card"), content, column));
    QWidget *buyCard = column->parentWidget();
    auto *title = new QHBoxLayout;
    title->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Buy credits"), QStringLiteral("ক্রেডিট কিনুন")), type.titleSmall, QFont::DemiBold, ColorToken::fg, buyCard), 1);
    toggle_ = new QPushButton(trEnBn(bn_, QStringLiteral("Top up"), QStringLiteral("টপ-আপ")), buyCard);
    toggle_->setObjectName(QStringLiteral("sms-credit-topup-toggle"));
    toggle_->setProperty("variant", QStringLiteral("outlined"));
    toggle_->setMinimumHeight(44);
    toggle_->setCursor(Qt::PointingHandCursor);
    title->addWidget(toggle_);
    column->addLayout(title);
    connect(toggle_, &QPushButton::clicked, this, [this] { togglePicker(); });
    picker_ = new QWidget(buyCard);
    picker_->setObjectName(QStringLiteral("sms-credit-picker"));
    pickerColumn_ = new QVBoxLayout(picker_);
    pickerColumn_->setContentsMargins(0, 0, 0, 0);
    pickerColumn_->setSpacing(8);
    column->addWidget(picker_);
    packMessageLabel_ = scsd::line(QString(), type.bodySmall, std::nullopt, ColorToken::danger, buyCard, QStringLiteral("sms-credit-pack-message"));
    column->addWidget(packMessageLabel_);
  }

  // The test card, for every role that may open the page.
  cards->addWidget(scsd::card(QStringLiteral("sms-credit-test-card"), content, column));
  QWidget *testCard = column->parentWidget();
  column->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Send a test SMS"), QStringLiteral("টেস্ট এসএমএস পাঠান")), type.titleSmall, QFont::DemiBold, ColorToken::fg, testCard));
  auto *sendRow = new QHBoxLayout;
  sendRow->setSpacing(8);
  phone_ = new QLineEdit(testCard);
  phone_->setObjectName(QStringLiteral("sms-credit-test-phone"));
  phone_->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  phone_->setMinimumHeight(44);
  phone_->setAccessibleName(trEnBn(bn_, QStringLiteral("Send a test SMS"), QStringLiteral("টেস্ট এসএমএস পাঠান")));
  sendRow->addWidget(phone_, 1);
  send_ = new QPushButton(trEnBn(bn_, QStringLiteral("Send"), QStringLiteral("পাঠান")), testCard);
  send_->setObjectName(QStringLiteral("sms-credit-send-button"));
  send_->setProperty("variant", QStringLiteral("filled"));
  send_->setMinimumHeight(44);
  send_->setCursor(Qt::PointingHandCursor);
  send_->setIcon(themedIcon(QStringLiteral("send"), ColorToken::accentFg, testCard));
  // The spinner is a child of the button and waits hidden; showFeedback puts it in the icon's
  // place while a test is being sent.
  sendSpinner_ = new ButtonSpinner(16, std::nullopt, send_);
  sendSpinner_->hide();
  sendRow->addWidget(send_);
  column->addLayout(sendRow);
  feedback_ = scsd::line(QString(), type.bodySmall, QFont::DemiBold, ColorToken::success, testCard, QStringLiteral("sms-credit-send-feedback"));
  column->addWidget(feedback_);
  // The button and the Enter key in the phone field start the same coroutine, which itself turns
  // away a second start while one is running.
  connect(send_, &QPushButton::clicked, this, [this] { fireAndForget(sendTest(), QStringLiteral("sms-credit-send")); });
  connect(phone_, &QLineEdit::returnPressed, this, [this] { fireAndForget(sendTest(), QStringLiteral("sms-credit-send")); });

  // The first drawing comes last, because these three calls write to widgets made above.
  showBalance();
  showPicker();
  showFeedback();
}

QString SmsCreditBody::n(qint64 value) const { return n(value, bn_); }

// Static and told its language, so that the sendFeedback_ functions can format a number without
// holding a body. Bengali groups by lakh and English by thousand: 1234567 becomes 12,34,567 in
// Bengali digits, or 1,234,567.
QString SmsCreditBody::n(qint64 value, bool bn) {
  return bn ? IcuFormat::number(value, QStringLiteral("#,##,##0"), QStringLiteral("bn"), RoundingMode::halfAwayFromZero)
             : IcuFormat::number(value, QStringLiteral("#,##0"), QStringLiteral("en"), RoundingMode::halfAwayFromZero);
}

// Takes whole paisa, a hundred to the taka, so 15050 stands for 150.50 taka; the decimals are
// asked for explicitly.
QString SmsCreditBody::money(qint64 paisa) const {
  MoneyFormatOptions options;
  options.locale = bn_ ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  options.showSymbol = true;
  return Money(paisa).format(options);
}

void SmsCreditBody::setSummary(const SmsSummary &summary) {
  summary_ = summary;
  // The override holds the balance told by the last send. A fresh summary is newer, so the
  // override must go before the redraw or the old figure could stay in front of it.
  balanceOverride_.reset();
  showBalance();
}

void SmsCreditBody::showBalance() {
  // Simulated is tested first, so it wins even when a gateway is configured. The colour below uses
  // the same order; change both together or the word and its tone will disagree.
  statusBadge_->setText(summary_.simulated            ? trEnBn(bn_, QStringLiteral("Simulated"), QStringLiteral("সিমুলেটেড"))
                        : summary_.gatewayConfigured ? trEnBn(bn_, QStringLiteral("Live"), QStringLiteral("লাইভ"))
                                                     : trEnBn(bn_, QStringLiteral("Not configured"), QStringLiteral("কনফিগার করা হয়নি")));
  // The badge's colours follow the summary: binding again replaces the sheet made for the earlier one.
  bindStyleSheet(statusBadge_, [this](const ViraroziColors &colors) {
    // The function reads summary_ when it runs, not a copy taken when it was bound, so it relies
    // on the badge living no longer than this body, whose descendant it is.
    const ColorToken tone = summary_.simulated ? ColorToken::info : summary_.gatewayConfigured ? ColorToken::success : ColorToken::warning;
    QColor fill = colors.get(tone);
    fill.setAlphaF(0.12);
    return QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: 10px; padding: 2px 10px; }")
        .arg(readableTextColor(colors, tone).name())
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alphaF());
  });
  const qint64 balance = shownBalance();
  balance_->setText(n(balance));
  sentMonth_->setText(n(summary_.sentThisMonth));
  const bool empty = balance == 0;
  // Empty and low exclude each other, so at most one box shows. With a threshold of 50, a balance
  // of 0 shows the empty box, 50 still counts as low, and 51 shows neither.
  const bool low = !empty && balance <= summary_.lowCreditThreshold;
  emptyBox_->setVisible(empty);
  lowBox_->setVisible(low);
  if (low) {
    lowText_->setText(bn_ ? QStringLiteral("ক্রেডিট কম (") + n(balance) + QStringLiteral(") — এখনই কিনে নিন।")
                          : QStringLiteral("Balance is low (") + n(balance) + QStringLiteral(") — top up soon."));
  }
  // A summary without a monthly allowance hides the line instead of promising 0 credits; the trial
  // line below follows the same rule.
  allowance_->setVisible(summary_.monthlyAllowance > 0);
  allowance_->setText(bn_ ? QStringLiteral("প্রতি মাসে ") + n(summary_.monthlyAllowance) + QStringLiteral(" ক্রেডিট বরাদ্দ পান।")
                          : QStringLiteral("You get ") + n(summary_.monthlyAllowance) + QStringLiteral(" credits included every month."));
  trial_->setVisible(summary_.trialCredits > 0);
  trial_->setText(bn_ ? n(summary_.trialCredits) + QStringLiteral(" ট্রায়াল ক্রেডিট অন্তর্ভুক্ত।")
                      : QStringLiteral("Includes ") + n(summary_.trialCredits) + QStringLiteral(" trial credits."));
}

// Rebuilds the whole picker from the fields: nothing when closed, otherwise a spinner, a line
// saying there are no packs, or the rows with the pay button. Safe to call after any change of
// state, and without the buy card it does nothing.
void SmsCreditBody::showPicker() {
  if (!canBuy_) return;
  clearSettingsLayout(pickerColumn_);
  // These pointers refer to widgets of the layout just cleared, so they are forgotten before
  // anything can use them again.
  packRows_.clear();
  buy_ = nullptr;
  picker_->setVisible(pickerOpen_);
  if (pickerOpen_) {
    // Loading is tested before the list, since packs_ is still unset during the first load and
    // would otherwise read as no packs.
    if (loadingPacks_) {
      auto *spinner = new ButtonSpinner(20, ColorToken::accent, picker_);
      spinner->setObjectName(QStringLiteral("sms-credit-packs-loading"));
      pickerColumn_->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (!packs_ || packs_->isEmpty()) {
      pickerColumn_->addWidget(scsd::line(trEnBn(bn_, QStringLiteral("No top-up packs available."), QStringLiteral("কোনো প্যাক পাওয়া যায়নি।")), kitTextTheme().bodyMedium,
                                          std::nullopt, ColorToken::fgMuted, picker_, QStringLiteral("sms-credit-packs-empty")));
    } else {
      for (const SmsTopupPack &pack : std::as_const(*packs_)) {
        const QString credits = n(pack.credits) + trEnBn(bn_, QStringLiteral(" credits"), QStringLiteral(" ক্রেডিট"));
        auto *row = new scsd::PackRow(pack, credits, money(pack.priceMinor), picker_);
        // selectedPack_ is optional; while it is unset it equals no id, and no row is marked.
        row->setSelected(selectedPack_ == pack.id);
        // The handler needs its own copy of the id, because `pack` is a reference into packs_,
        // which may be reset while the handler exists.
        const QString id = pack.id;
        row->onTap = [this, id] {
          // The choice is locked while a payment link is being asked for, so that the marked row
          // stays the pack that was sent.
          if (buying_) return;
          selectedPack_ = id;
          // The rows are retinted in place instead of through showPicker, which would clear away
          // the very row whose handler is running.
          for (scsd::PackRow *other : std::as_const(packRows_)) other->setSelected(other->id() == id);
          // buy_ is set by the time a row can be tapped, since rows and button are built in the
          // same pass, but the button comes after the loop.
          buy_->setEnabled(selectedPack_.has_value() && !buying_);
        };
        pickerColumn_->addWidget(row);
        packRows_.append(row);
      }
      // The button's own words, so that a screen reader names it; while the payment link is asked for, a ring
      // stands before them where an icon would.
      buy_ = new QPushButton(trEnBn(bn_, QStringLiteral("Pay now"), QStringLiteral("পরিশোধ করুন")), picker_);
      buy_->setObjectName(QStringLiteral("sms-credit-buy-button"));
      buy_->setProperty("variant", QStringLiteral("filled"));
      buy_->setFixedHeight(44);
      buy_->setCursor(Qt::PointingHandCursor);
      buySpinner_ = new ButtonSpinner(16, std::nullopt, buy_);
      ButtonSpinner::showInIconPlace(buy_, buySpinner_, buying_, QIcon());
      // Paying needs a choice and no request under way; buyPack checks the same two conditions
      // again.
      buy_->setEnabled(selectedPack_.has_value() && !buying_);
      connect(buy_, &QPushButton::clicked, this, [this] { fireAndForget(buyPack(), QStringLiteral("sms-credit-topup")); });
      pickerColumn_->addWidget(buy_);
    }
  }
  // The message stands outside the picker's own column, so it is not cleared with the rows and can
  // show while the picker is closed.
  packMessageLabel_->setVisible(packMessage_.has_value());
  packMessageLabel_->setText(packMessage_.value_or(QString()));
}

// Locks the field and the button together during a send, so the number on screen stays the one
// being used.
void SmsCreditBody::showFeedback() {
  phone_->setEnabled(!sending_);
  send_->setEnabled(!sending_);
  // While the test goes the ring stands where the paper plane was, beside the word.
  ButtonSpinner::showInIconPlace(send_, sendSpinner_, sending_, themedIcon(QStringLiteral("send"), ColorToken::accentFg, send_));
  feedback_->setVisible(bool(sendFeedback_));
  // The outcome is kept as a function of the language, not as text, so that a body made in another
  // language can tell the same outcome in its own words.
  feedback_->setText(sendFeedback_ ? sendFeedback_(bn_) : QString());
  bindTextColor(feedback_, feedbackIsError_ ? ColorToken::danger : ColorToken::success);
}

QCoro::Task<void> SmsCreditBody::sendTest() {
  // The flag is set before the first wait and all of this runs on the widget's thread, so a second
  // click or Enter finds it set and leaves.
  if (sending_) co_return;
  const QString to = trimText(phone_->text());
  if (to.isEmpty()) {
    sendFeedback_ = [](bool bn) { return trEnBn(bn, QStringLiteral("Enter a phone number"), QStringLiteral("ফোন নম্বর দিন")); };
    feedbackIsError_ = true;
    showFeedback();
    co_return;
  }
  sending_ = true;
  // Clears the previous outcome, so that an old success or error does not stand beside the running
  // spinner.
  sendFeedback_ = nullptr;
  showFeedback();
  const QString brand = container_.read(brandNameProvider);
  const QString body = bn_ ? brand + QStringLiteral(" থেকে একটি টেস্ট এসএমএস।") : QStringLiteral("A test SMS from ") + brand + QStringLiteral(".");
  // The coroutine can outlive the body, for example when the screen swaps it during the send.
  // After the wait no member may be touched until this pointer has been tested.
  const QPointer<SmsCreditBody> self(this);
  const std::optional<SmsCreditResult<SmsSendResult>> sent = co_await sendTestSms(container_, to, body);
  if (!self) co_return;
  sending_ = false;
  // No result at all is neither success nor error: the controls are unlocked and, with
  // sendFeedback_ cleared above, no line is shown.
  if (!sent) {
    showFeedback();
    co_return;
  }
  const SmsCreditResult<SmsSendResult> &result = *sent;
  if (result.isOk()) {
    // Keeps the balance that came with the answer, so the card can follow the send without
    // reloading the summary; setSummary drops it again.
    balanceOverride_ = result.value().balance;
    feedbackIsError_ = false;
    const bool logOnly = result.value().status == QLatin1String("log_only");
    // Captures plain values and not `this`: the function runs on later redraws, after `sent` is
    // gone, and carryFrom may copy it into another body.
    sendFeedback_ = [logOnly, balance = result.value().balance](bool bn) {
      return logOnly ? trEnBn(bn, QStringLiteral("Logged only — no credit was charged."), QStringLiteral("লগ করা হয়েছে — কোনো ক্রেডিট কাটা হয়নি।"))
                     : trEnBn(bn, QStringLiteral("Sent. Balance: "), QStringLiteral("পাঠানো হয়েছে। ব্যালেন্স: ")) + n(balance, bn);
    };
    // Only a successful send empties the field. After an error the number stays, ready to be
    // corrected or sent again.
    phone_->clear();
    showBalance();
    showFeedback();
    co_return;
  }
  handleSendError(result.error());
  showFeedback();
}

// Only chooses the message and its side effects; sendTest calls showFeedback afterwards to put it
// on screen.
void SmsCreditBody::handleSendError(const SmsCreditError &error) {
  feedbackIsError_ = true;
  const bool validation = error.kind == SmsCreditErrorKind::validation;
  const std::optional<qint64> detail = validation ? error.detailBalance() : std::nullopt;
  // A validation error that carries a balance counts as being out of credit whatever its code is.
  // This test therefore comes before the one for invalid_recipient, and a detail of 0 also turns
  // the balance card to its empty state.
  if (validation && (error.code == QLatin1String("sms_no_credit") || detail)) {
    sendFeedback_ = [](bool bn) { return trEnBn(bn, QStringLiteral("No SMS credits left — buy a pack to continue."), QStringLiteral("কোনো এসএমএস ক্রেডিট নেই — একটি প্যাক কিনুন।")); };
    // The code sms_no_credit may come without a figure; the balance on screen is then left as it
    // is.
    if (detail) {
      balanceOverride_ = *detail;
      showBalance();
    }
    // Brings the packs up at once for those who may buy; for others openPicker returns without
    // effect.
    openPicker();
    return;
  }
  if (validation && error.code == QLatin1String("invalid_recipient")) {
    sendFeedback_ = [](bool bn) { return trEnBn(bn, QStringLiteral("Enter a valid Bangladeshi phone number."), QStringLiteral("সঠিক বাংলাদেশি ফোন নম্বর দিন।")); };
    return;
  }
  if (error.kind == SmsCreditErrorKind::network) {
    // No answer: the message may have gone. Sent again to this number it goes under the first key.
    sendFeedback_ = [](bool bn) {
      return trEnBn(bn, QStringLiteral("We could not confirm the send — it may have gone. Sending again to this number sends it only once."),
                    QStringLiteral("পাঠানো নিশ্চিত করা যায়নি — হয়তো চলে গেছে। এই নম্বরে আবার পাঠালে একবারই যাবে।"));
    };
    return;
  }
  sendFeedback_ = [](bool bn) { return trEnBn(bn, QStringLiteral("Could not send. Please try again."), QStringLiteral("পাঠানো যায়নি। আবার চেষ্টা করুন।")); };
}

// Takes over what the user would miss when the body is remade for a new language. packMessage_ is
// left behind, because it is finished text in the old language, while sendFeedback_ can be told
// again in the new one.
void SmsCreditBody::carryFrom(const SmsCreditBody &before) {
  packs_ = before.packs_;
  selectedPack_ = before.selectedPack_;
  // An open picker means nothing in a body without the buy card, so the flag is kept false there.
  pickerOpen_ = before.pickerOpen_ && canBuy_;
  balanceOverride_ = before.balanceOverride_;
  sendFeedback_ = before.sendFeedback_;
  feedbackIsError_ = before.feedbackIsError_;
  showBalance();
  showPicker();
  showFeedback();
  // Packs still on their way to the body made before are asked for again here.
  if (pickerOpen_ && before.loadingPacks_) fireAndForget(loadPacksIfNeeded(), QStringLiteral("sms-credit-packs"));
}

void SmsCreditBody::openPicker() {
  if (!canBuy_) return;  // a page without the buy card has no picker to open
  // The picker is drawn open first, and loadPacksIfNeeded then redraws it with a spinner if the
  // list has to be fetched.
  pickerOpen_ = true;
  showPicker();
  fireAndForget(loadPacksIfNeeded(), QStringLiteral("sms-credit-packs"));
}

void SmsCreditBody::togglePicker() {
  // Closing keeps packs_ and selectedPack_, so opening again shows the same list and choice
  // without another request.
  pickerOpen_ = !pickerOpen_;
  showPicker();
  if (pickerOpen_) fireAndForget(loadPacksIfNeeded(), QStringLiteral("sms-credit-packs"));
}

QCoro::Task<void> SmsCreditBody::loadPacksIfNeeded() {
  // A loaded list is used again, even an empty one. A failed load leaves packs_ unset, so the next
  // opening of the picker tries again.
  if (packs_ || loadingPacks_) co_return;
  loadingPacks_ = true;
  packMessage_.reset();
  showPicker();
  const QPointer<SmsCreditBody> self(this);
  const std::optional<SmsCreditResult<QList<SmsTopupPack>>> read = co_await readSmsTopupPacks(container_);
  if (!self) co_return;
  // Cleared before any of the paths below, since each ends in showPicker, which would otherwise
  // draw the spinner again.
  loadingPacks_ = false;
  if (!read) {
    showPicker();
    co_return;
  }
  const SmsCreditResult<QList<SmsTopupPack>> &result = *read;
  if (result.isOk()) {
    packs_ = result.value();
    // The first pack is chosen for the user only when nothing is chosen yet; a choice carried over
    // from an earlier body stands.
    if (!selectedPack_ && !packs_->isEmpty()) selectedPack_ = packs_->first().id;
  } else {
    packMessage_ = trEnBn(bn_, QStringLiteral("Could not load top-up packs"), QStringLiteral("প্যাক তালিকা লোড করা যায়নি"));
  }
  showPicker();
}

// Asks for a payment link for the chosen pack and opens it in the browser. Every way out after the
// wait clears buying_ and redraws, except when the body is gone; a new early return must do the
// same or the button stays locked.
QCoro::Task<void> SmsCreditBody::buyPack() {
  if (buying_ || !selectedPack_) co_return;
  buying_ = true;
  packMessage_.reset();
  showPicker();
  const QPointer<SmsCreditBody> self(this);
  const std::optional<SmsCreditResult<QString>> started = co_await startSmsTopup(container_, *selectedPack_);
  if (!self) co_return;
  // Without a result there is nothing to report, so the button is freed and no message appears.
  if (!started) {
    buying_ = false;
    showPicker();
    co_return;
  }
  const SmsCreditResult<QString> &result = *started;
  if (result.isErr()) {
    buying_ = false;
    handleTopupError(result.error());
    showPicker();
    co_return;
  }
  // Strict mode refuses a malformed address, where QUrl's default tolerant mode would try to
  // repair it.
  const QUrl address(result.value(), QUrl::StrictMode);
  // Checked before the launcher is asked, so an address that fails either test never reaches the
  // system browser.
  if (!address.isValid() || !isLaunchableUrl(address)) {
    buying_ = false;
    showPicker();
    snack(trEnBn(bn_, QStringLiteral("Invalid payment link"), QStringLiteral("পেমেন্ট লিঙ্ক ভুল")), true);
    co_return;
  }
  // The payment page opens in the system browser: the program has no web view of its own.
  bool launched = false;
  try {
    const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
    // A missing launcher counts as a failed launch. That case, a launcher that returns false and a
    // thrown exception are all reported under the same name, and all end in the snack saying the
    // page could not be opened.
    launched = launcher && launcher->launch(address);
    if (!launched) reportError(QStringLiteral("launchUrl returned false"), QString(), QStringLiteral("launch_url_failed:sms_topup"));
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("launch_url_failed:sms_topup"));
  }
  if (!self) co_return;
  // The button is freed once the browser has been asked to open; the code does not wait for the
  // payment, and the new balance comes with a later refresh.
  buying_ = false;
  showPicker();
  if (launched) {
    snack(trEnBn(bn_, QStringLiteral("Complete the payment in your browser, then pull to refresh."), QStringLiteral("ব্রাউজারে পেমেন্ট সম্পন্ন করুন, তারপর টেনে রিফ্রেশ করুন।")), false);
  } else {
    snack(trEnBn(bn_, QStringLiteral("Could not open the payment page"), QStringLiteral("পেমেন্ট পেজ খোলা যায়নি")), true);
  }
}

// Only sets the message and, for an unknown pack, drops the list; buyPack redraws the picker
// afterwards.
void SmsCreditBody::handleTopupError(const SmsCreditError &error) {
  const bool validation = error.kind == SmsCreditErrorKind::validation;
  if (validation && (error.code == QLatin1String("sslcommerz_not_configured") || error.code == QLatin1String("billing_pay_unavailable"))) {
    packMessage_ = trEnBn(bn_, QStringLiteral("Online payment is not enabled yet."), QStringLiteral("অনলাইন পেমেন্ট এখনো চালু হয়নি।"));
  } else if (validation && error.code == QLatin1String("unknown_pack")) {
    packMessage_ = trEnBn(bn_, QStringLiteral("The pack list changed — please try again."), QStringLiteral("প্যাক তালিকা পরিবর্তিত হয়েছে — আবার চেষ্টা করুন।"));
    // Both go together, because the chosen id came from the outdated list. With packs_ unset, the
    // next opening of the picker fetches the list anew.
    packs_.reset();
    selectedPack_.reset();
  } else {
    packMessage_ = trEnBn(bn_, QStringLiteral("Could not start payment. Please try again."), QStringLiteral("পেমেন্ট শুরু করা যায়নি। আবার চেষ্টা করুন।"));
  }
}

void SmsCreditBody::snack(const QString &text, bool isError) {
  // A coroutine may finish after the user has moved to another page; a body that is no longer
  // visible then raises no snack over it.
  if (!isVisible() || !window()) return;
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window());
  if (isError) {
    showAppSnackBarDangerVia(messenger, ViraroziColors::of(this), text);
  } else {
    showAppSnackBarVia(messenger, ViraroziColors::of(this), text);
  }
}

SmsCreditScreen::SmsCreditScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("sms-credit-page"));
  setFocusPolicy(Qt::StrongFocus);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  router_ = router;
  header_ = makeHeader();
  outer->addWidget(header_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("sms-credit-scroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_, 1);
  // The gate and the scroll area share one place: applyAccess shows exactly one of them.
  gate_ = makeGate();
  outer->addWidget(gate_, 1);
  // A language switched while the page is open: its header, gate and body are made again in it, from the
  // figures already loaded and with what was typed kept.
  watchLocale(this, [this] {
    // Skips the rebuild when the notice did not change between Bengali and another language, so
    // the page is not remade for nothing.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    // Must be read before makeHeader, which points refreshButton_ at the new button. isVisibleTo
    // gives the button's own state even while the page itself is hidden.
    const bool shown = refreshButton_->isVisibleTo(this);
    QWidget *header = makeHeader();
    // replaceWidget returns the old layout item, which the caller then owns. Deleting that item
    // does not delete the widget in it, so the old header is deleted separately on the next line.
    delete layout()->replaceWidget(header_, header);
    delete header_;
    header_ = header;
    refreshButton_->setVisible(shown);
    QWidget *gate = makeGate();
    gate->setVisible(gate_->isVisibleTo(this));
    delete layout()->replaceWidget(gate_, gate);
    delete gate_;
    gate_ = gate;
    // With no value received yet there is no body to remake; the first one will be built in the
    // new language.
    if (!last_) return;
    // Collected while the old body is still in the scroll area, since showValue below may replace
    // it.
    const SettingsTypedFields typed = settingsTypedFieldsOf(scroll_->widget());
    const QPointer<SmsCreditBody> before = body_;
    // With body_ still set, showValue would only hand the summary to the old body, in the old
    // language. Clearing it makes showValue build a new one, while `before` keeps hold of the old.
    body_.clear();
    showValue(*last_);
    // The pack picker, its choice and the last send's outcome stay as they were, told in the new language.
    if (before && body_ && before != body_) body_->carryFrom(*before);
    restoreSettingsTypedFields(scroll_->widget(), typed);
  });
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    applyAccess(user ? std::optional<QString>(user->role) : std::nullopt);
  });
}

QWidget *SmsCreditScreen::makeHeader() {
  auto *refresh = new QToolButton(this);
  refresh->setObjectName(QStringLiteral("sms-credit-refresh"));
  refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  refresh->setAutoRaise(true);
  refresh->setToolTip(trEnBn(bn_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  connect(refresh, &QToolButton::clicked, this, [this] { fireAndForget(this->refresh(), QStringLiteral("sms-credit-refresh")); });
  // Making a header also moves refreshButton_ to its new button, so later visibility changes reach
  // the one on screen.
  refreshButton_ = refresh;
  QToolButton *back = settingsBackButton(router_, QStringLiteral("sms-credit-back"), this);
  return new BusinessPageHeader(trEnBn(bn_, QStringLiteral("SMS credit"), QStringLiteral("এসএমএস ক্রেডিট")), QString(), {refresh}, back, this);
}

QWidget *SmsCreditScreen::makeGate() {
  EmptyState::Setup locked;
  locked.icon = QStringLiteral("lock");
  locked.title = trEnBn(bn_, QStringLiteral("Not allowed"), QStringLiteral("অনুমতি নেই"));
  locked.message = trEnBn(bn_, QStringLiteral("Ask an owner or admin for access."), QStringLiteral("মালিক বা অ্যাডমিনকে অনুমতির জন্য বলুন।"));
  locked.tone = EmptyTone::info;
  auto *gate = new EmptyState(locked, this);
  gate->setObjectName(QStringLiteral("sms-credit-not-allowed"));
  return gate;
}

// Owners, admins and pharmacists may open the page, but only the first two may buy. No user, or
// any other role, gets the gate.
void SmsCreditScreen::applyAccess(const std::optional<QString> &role) {
  allowed_ = role && (*role == QLatin1String("owner") || *role == QLatin1String("admin") || *role == QLatin1String("pharmacist"));
  const bool canBuy = role && (*role == QLatin1String("owner") || *role == QLatin1String("admin"));
  scroll_->setVisible(allowed_);
  refreshButton_->setVisible(allowed_);
  gate_->setVisible(!allowed_);
  // Leaves before the summary is watched, so a user who was never allowed does not cause it to be
  // loaded.
  if (!allowed_) return;
  if (canBuy != canBuy_) {
    canBuy_ = canBuy;
    // The buy card comes and goes with the role: the body is made again for the new one.
    if (body_ && last_) showValue(*last_);
  }
  // The role can change many times, but the summary must be watched only once, or each new value
  // would reach showValue more than once.
  if (!watching_) {
    watching_ = true;
    watch(this, container_, smsCreditSummaryProvider(), [this](const AsyncValue<SmsSummary> &value) { showValue(value); });
  }
}

void SmsCreditScreen::showValue(const AsyncValue<SmsSummary> &value) {
  // Stored before anything else, loading and errors included, so that a change of role or language
  // can draw the same state again without asking the provider.
  last_ = value;
  if (value.isLoading()) {
    // While a refresh runs the figures on screen stay.
    if (body_) return;
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("sms-credit-loading"));
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(0, 160, 0, 0);
    column->addWidget(new ButtonSpinner(28, ColorToken::accent, loading), 0, Qt::AlignHCenter);
    column->addStretch(1);
    setBody(loading);
    return;
  }
  if (value.hasError()) {
    SmsCreditError error;
    // The provider hands over an exception pointer, so it is rethrown here to learn its type.
    // Anything other than an SmsCreditFailure is treated as a server error and shows as "Could not
    // load".
    try {
      std::rethrow_exception(value.error());
    } catch (const SmsCreditFailure &failure) {
      error = failure.error();
    } catch (...) {
      error = SmsCreditError{SmsCreditErrorKind::server, QString()};
    }
    setBody(errorView(error));
    return;
  }
  // Updating in place keeps the typed number, the open picker and any send under way. A body made
  // for the other right to buy has the wrong cards, so a new one is built instead.
  if (body_ && body_->canBuy() == canBuy_) {
    body_->setSummary(value.value());
    return;
  }
  auto *body = new SmsCreditBody(container_, value.value(), bn_, canBuy_);
  setBody(body);
  // Set only after setBody, which clears body_ whenever it is given a different widget.
  body_ = body;
}

QWidget *SmsCreditScreen::errorView(const SmsCreditError &error) {
  EmptyState::Setup setup;
  // This message is the default for the kinds of error below; only forbidden replaces it, while
  // the others set just a title or an icon.
  const QString message = trEnBn(bn_, QStringLiteral("This is an online-only feature. Check your connection and try again."),
                                 QStringLiteral("এটি একটি অনলাইন ফিচার। ইন্টারনেট সংযোগ আছে কিনা দেখে আবার চেষ্টা করুন।"));
  setup.tone = EmptyTone::danger;
  setup.message = message;
  setup.icon = QStringLiteral("exclamation-octagon");
  switch (error.kind) {
    case SmsCreditErrorKind::forbidden:
      setup.icon = QStringLiteral("lock");
      setup.title = trEnBn(bn_, QStringLiteral("Not allowed"), QStringLiteral("অনুমতি নেই"));
      setup.message = trEnBn(bn_, QStringLiteral("You do not have permission to view SMS credit."), QStringLiteral("এসএমএস ক্রেডিট দেখার অনুমতি আপনার নেই।"));
      setup.tone = EmptyTone::info;
      break;
    case SmsCreditErrorKind::unauthorized:
      setup.icon = QStringLiteral("lock");
      setup.title = trEnBn(bn_, QStringLiteral("Session expired"), QStringLiteral("সেশন শেষ হয়েছে"));
      break;
    case SmsCreditErrorKind::network:
      setup.title = trEnBn(bn_, QStringLiteral("You are offline"), QStringLiteral("অফলাইন"));
      break;
    default:
      setup.title = trEnBn(bn_, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
      break;
  }
  // Trying again does not help a user without permission, so that panel has no button, and the
  // lookup of the action button below allows for none.
  if (error.kind != SmsCreditErrorKind::forbidden) {
    setup.actionLabel = trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    // The guarded pointer makes the action harmless if it is run after the screen has gone.
    setup.action = [self = QPointer<SmsCreditScreen>(this)] {
      if (self) fireAndForget(self->refresh(), QStringLiteral("sms-credit-refresh"));
    };
  }
  auto *wrap = new QWidget;
  wrap->setObjectName(QStringLiteral("sms-credit-error"));
  auto *column = new QVBoxLayout(wrap);
  column->setContentsMargins(16, 32, 16, 16);
  auto *panel = new EmptyState(setup, wrap);
  panel->setObjectName(QStringLiteral("sms-credit-error-panel"));
  if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("sms-credit-retry"));
  column->addWidget(panel);
  column->addStretch(1);
  return wrap;
}

// Puts any of the three views into a fresh sheet with the page's background and swaps it for the
// one before. It takes over `body`, which must not have another owner.
void SmsCreditScreen::setBody(QWidget *body) {
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  auto *column = new QVBoxLayout(sheet);
  column->setContentsMargins(0, 0, 0, 0);
  body->setParent(sheet);
  column->addWidget(body);
  // takeWidget gives the old sheet back to the caller; setWidget would otherwise delete it on the
  // spot.
  if (QWidget *old = scroll_->takeWidget()) {
    old->hide();
    // Deletion waits for the event loop, so the replaced body can still be read for a moment. The
    // language switch depends on this when it calls carryFrom with the old body.
    old->deleteLater();
  }
  scroll_->setWidget(sheet);
  current_ = body;
  // Keeps body_ set only while an SmsCreditBody is on screen. After a spinner or an error panel it
  // is empty, so the next good value builds a new body.
  if (body != body_) body_.clear();
}

QCoro::Task<void> SmsCreditScreen::refresh() {
  // F5 reaches this even while the gate is shown, so access is checked here and not only by hiding
  // the button.
  if (!allowed_) co_return;
  container_.invalidate(smsCreditSummaryProvider());
  try {
    // The result is not used: new values and errors arrive through the watch set in applyAccess.
    // No member is touched after the wait, so no guarded pointer is needed here.
    co_await readFuture(container_, smsCreditSummaryProvider());
  } catch (...) {
    // The provider's error shows through the error body.
  }
}

void SmsCreditScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("sms-credit-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
