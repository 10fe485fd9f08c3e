/*
 * Shows the wallet balance and loads money into it: a modal sheet picks an amount, the server
 * starts a top-up, and the payment page opens through the app's URL launcher. When the app returns
 * to the foreground, the card asks for that top-up's state at intervals until it is settled or the
 * time runs out, then has the wallet read again. pendingTopupId_ ties these steps together: it is
 * set before the page opens, and an answer for any other id is dropped. The sheet starts nothing
 * itself; it hands the chosen amount back through its callback. The coroutines can resume after
 * the card is gone, so they check a QPointer before touching it again.
 */
#include "tavrolinde_mobile/src/screens/imei_checker/imei_wallet_card_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/window_notice.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <optional>
#include <exception>

namespace tavro {

namespace imei_wallet_card_detail {

using namespace std::chrono_literals;
using namespace imei_checker_detail;

// With one question at once and one on each tick below the limit, a top-up is asked about at most
// 15 times: at 0 ms and on the 14 ticks from 2000 to 28000. The tick that reaches 30000 gives up
// instead of asking.
constexpr auto kPollEvery = 2000ms;
constexpr int kPollLimitMs = 30000;

QLabel *walletLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

}  // namespace imei_wallet_card_detail

namespace iwcd = imei_wallet_card_detail;
using imei_checker_detail::imeiMoney;
using imei_checker_detail::topupAmountMinor;

void imeiSnack(QWidget *context, const QString &message, bool danger) {
  showWindowNotice(context, message, danger);
}

// True only when the launcher took the address. A null launcher, a refusal and an exception are
// each reported under `context` and come back as false, so the caller has a single failure path
// and a coroutine calling this is not ended by a launcher that throws.
bool imeiLaunchPaymentPage(ProviderContainer &container, const QUrl &url, const QString &context) {
  try {
    const std::shared_ptr<UrlLauncher> launcher = container.read(urlLauncherProvider);
    if (launcher && launcher->launch(url)) return true;
    reportError(QStringLiteral("launchUrl returned false"), QString(), context);
  } catch (const std::exception &error) {
    reportError(QString::fromUtf8(error.what()), QString(), context);
  } catch (...) {
    reportError(QStringLiteral("unknown error"), QString(), context);
  }
  return false;
}

// --- the top-up sheet -----------------------------------------------------------------------------------

ImeiTopupSheet::ImeiTopupSheet(const ImeiWalletSummary &wallet, bool bn, std::function<void(qint64)> onSubmit, QWidget *parent)
    : QWidget(parent), wallet_(wallet), bengali_(bn), onSubmit_(std::move(onSubmit)), field_(new QLineEdit(this)),
      error_(nullptr), submit_(new QPushButton(this)) {
  setObjectName(QStringLiteral("imei-topup-sheet"));
  const TextTheme &theme = kitTextTheme();
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  // The labels start empty; retranslate() below gives them their words, both now and after a
  // language switch.
  QLabel *title = iwcd::walletLabel(QString(), theme.titleLarge, ColorToken::fg, this, QFont::Bold);
  column->addWidget(title);
  QLabel *gateway = iwcd::walletLabel(QString(), theme.bodyMedium, ColorToken::fgMuted, this);
  column->addWidget(gateway);
  auto *chips = new QHBoxLayout;
  chips->setSpacing(8);
  for (const qint64 preset : kPresets) {
    auto *chip = new FilterChip(QString(), false, [this, preset] {
      // The preset is stored before the field is cleared, because clearing typed text emits
      // textChanged and so runs refresh() at once, which must already see the new preset.
      preset_ = preset;
      field_->clear();  // a chip replaces what was typed
      // Still needed after clear(): a field that was already empty emits no textChanged, and the
      // chips and the button would keep showing the previous preset.
      refresh();
    }, this);
    chip->setObjectName(QStringLiteral("imei-topup-preset-") + QString::number(preset));
    chips->addWidget(chip);
    // Kept in pairs so that refresh() can mark the chosen chip and retranslate() can write each
    // amount again in the page's language.
    chips_.append(std::make_pair(preset, chip));
  }
  chips->addStretch(1);
  column->addLayout(chips);

  QLabel *amountLabel = iwcd::walletLabel(QString(), theme.labelMedium, ColorToken::fgMuted, this);
  column->addWidget(amountLabel);
  field_->setObjectName(QStringLiteral("imei-topup-custom"));
  field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  field_->setMinimumHeight(44);
  column->addWidget(field_);
  // Made before textChanged is connected and before retranslate() runs, since both lead to
  // refresh(), which writes to this label without a null check.
  error_ = iwcd::walletLabel(QString(), theme.bodySmall, ColorToken::danger, this);
  error_->setObjectName(QStringLiteral("imei-topup-error"));
  column->addWidget(error_);

  submit_->setObjectName(QStringLiteral("imei-topup-submit"));
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setIcon(themedIcon(QStringLiteral("lightning-charge-fill"), ColorToken::accentFg, this));
  submit_->setFixedHeight(52);
  submit_->setCursor(Qt::PointingHandCursor);
  column->addWidget(submit_);
  connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
  // Enter goes through the button, and click() does nothing on a disabled button, so an amount out
  // of range cannot be submitted from the keyboard either.
  connect(field_, &QLineEdit::returnPressed, submit_, &QPushButton::click);
  connect(submit_, &QPushButton::clicked, this, [this] {
    // Amount and limits are worked out again from the field at the click, so the callback gets
    // what the sheet holds now rather than a number remembered from the last refresh.
    if (const std::optional<qint64> amount = amountMinor(); amount && valid() && onSubmit_) onSubmit_(*amount);
  });
  // The sheet's words and amounts follow a language switched while it is open; what was typed stays.
  const auto retranslate = [this, title, gateway, amountLabel] {
    const bool bn = bengali_;
    title->setText(trEnBn(bn, QStringLiteral("Load wallet balance"), QStringLiteral("ওয়ালেটে টাকা লোড করুন")));
    gateway->setText(trEnBn(bn, QStringLiteral("Pay once via SSLCommerz — the balance is added instantly after payment."),
                            QStringLiteral("SSLCommerz দিয়ে একবার পেমেন্ট করুন — সাথে সাথেই ব্যালেন্স যোগ হবে।")));
    for (const auto &[preset, chip] : chips_) chip->setText(imeiMoney(preset, bn));
    amountLabel->setText(trEnBn(bn, QStringLiteral("Or enter an amount (Tk)"), QStringLiteral("অথবা পরিমাণ লিখুন (টাকা)")));
    field_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. 300"), QStringLiteral("যেমন ৩০০")));
    // The error line and the button's text contain amounts and words too; refresh() writes them in
    // the new language.
    refresh();
  };
  retranslate();
  watchLocale(this, [this, retranslate] {
    bengali_ = isBengaliContext(this);
    retranslate();
  });
}

// Nothing is cached: each call works from the current text and the current preset, so refresh(),
// valid() and the submit handler cannot disagree about the amount.
std::optional<qint64> ImeiTopupSheet::amountMinor() const { return topupAmountMinor(field_->text(), preset_); }

// Both limits are themselves allowed, and no amount at all counts as invalid. Limits and amount
// are all in minor units, so they compare directly.
bool ImeiTopupSheet::valid() const {
  const std::optional<qint64> amount = amountMinor();
  return amount && *amount >= wallet_.minTopupMinor && *amount <= wallet_.maxTopupMinor;
}

// Brings the chips, the error line and the button in line with the field and the preset. It runs
// after every change to either, and after a language switch.
void ImeiTopupSheet::refresh() {
  const bool bn = bengali_;
  // Blanks alone do not count as typed: the preset's chip stays marked and no error appears on
  // their account.
  const bool typed = !trimText(field_->text()).isEmpty();
  for (const auto &[preset, chip] : chips_) chip->setSelectedChip(!typed && preset == preset_);
  const std::optional<qint64> amount = amountMinor();
  const bool ok = valid();
  // A preset outside the wallet's limits, with nothing typed, shows no error line; the disabled
  // button's text alone asks for a valid amount. The line appears once something unusable is
  // typed, or when there is no amount at all.
  const bool showError = !ok && (typed || !amount);
  error_->setText(showError ? trEnBn(bn, QStringLiteral("Enter an amount between ") + imeiMoney(wallet_.minTopupMinor, bn) +
                                             QStringLiteral(" and ") + imeiMoney(wallet_.maxTopupMinor, bn),
                                     imeiMoney(wallet_.minTopupMinor, bn) + QStringLiteral(" থেকে ") +
                                         imeiMoney(wallet_.maxTopupMinor, bn) + QStringLiteral(" এর মধ্যে একটি পরিমাণ দিন"))
                            : QString());
  error_->setVisible(showError);
  submit_->setEnabled(ok);
  // `amount` may be dereferenced here because valid() is true only when there is an amount; the
  // text has not changed between the two calls.
  submit_->setText(ok ? trEnBn(bn, QStringLiteral("Pay ") + imeiMoney(*amount, bn), imeiMoney(*amount, bn) + QStringLiteral(" পরিশোধ করুন"))
                      : trEnBn(bn, QStringLiteral("Enter a valid amount"), QStringLiteral("সঠিক পরিমাণ লিখুন")));
}

// --- the card -------------------------------------------------------------------------------------------

ImeiWalletCard::ImeiWalletCard(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bengali_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("imei-wallet-card-host"));
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 14, this);
  card->setObjectName(QStringLiteral("imei-wallet-card"));
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  auto *disc = new TonePanel(ColorToken::accentSubtle, std::nullopt, 22, card);
  disc->setFixedSize(44, 44);
  auto *discIcon = new QLabel(disc);
  discIcon->setPixmap(themedPixmap(QStringLiteral("wallet2"), ColorToken::accentStrong, 22, this));
  // Placed by hand, without a layout: a 22 wide icon in the 44 wide disc leaves (44 - 22) / 2 = 11
  // on each side.
  discIcon->setGeometry(11, 11, 22, 22);
  row->addWidget(disc, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *title = iwcd::walletLabel(trEnBn(bn, QStringLiteral("Wallet balance"), QStringLiteral("ওয়ালেট ব্যালেন্স")),
                                    theme.labelMedium, ColorToken::fgMuted, card);
  texts->addWidget(title);
  // Holds only what changes with the wallet's state. render() empties and refills it, while the
  // title, the buttons and the explanation around it stay as built.
  balanceHost_ = new QWidget(card);
  auto *balanceLayout = new QHBoxLayout(balanceHost_);
  balanceLayout->setContentsMargins(0, 0, 0, 0);
  balanceLayout->setSpacing(8);
  texts->addWidget(balanceHost_);
  row->addLayout(texts, 1);

  auto *history = new QToolButton(card);
  history->setObjectName(QStringLiteral("imei-wallet-history"));
  history->setAutoRaise(true);
  history->setIcon(themedIcon(QStringLiteral("receipt"), ColorToken::fg, this));
  history->setIconSize({20, 20});
  history->setMinimumSize(40, 40);
  history->setToolTip(trEnBn(bn, QStringLiteral("Wallet history"), QStringLiteral("ওয়ালেট ইতিহাস")));
  connect(history, &QToolButton::clicked, this, [this] {
    if (router_) router_->push(QStringLiteral("/home/imei-checker/wallet-history"));
  });
  row->addWidget(history, 0, Qt::AlignVCenter);
  load_ = new QPushButton(themedIcon(QStringLiteral("plus-circle"), ColorToken::accentFg, this),
                          trEnBn(bn, QStringLiteral("Load"), QStringLiteral("লোড করুন")), card);
  load_->setObjectName(QStringLiteral("imei-wallet-load"));
  load_->setProperty("variant", QStringLiteral("filled"));
  load_->setMinimumHeight(40);
  load_->setCursor(Qt::PointingHandCursor);
  // The click handler cannot await, so the sheet's coroutine is started detached, with a name to
  // identify it by.
  connect(load_, &QPushButton::clicked, this, [this] { fireAndForget(openTopupSheet(), QStringLiteral("imei.topup.sheet")); });
  row->addWidget(load_, 0, Qt::AlignVCenter);
  column->addLayout(row);
  const auto note = [](bool inBengali) {
    return trEnBn(inBengali,
                  QStringLiteral("Load money once, run checks without paying each time. If the balance doesn't cover a check, you only pay the difference."),
                  QStringLiteral("একবার টাকা লোড করুন, প্রতিবার পেমেন্ট ছাড়াই চেক চালান। ব্যালেন্সে না কুলালে শুধু বাকিটা দিলেই হবে।"));
  };
  QLabel *explained = iwcd::walletLabel(note(bn), theme.bodySmall, ColorToken::fgMuted, card);
  column->addWidget(explained);

  // The timer is created here but started only by startTopupPolling(). It exists before anything
  // that could lead to poll_ being used, as stopPolling() and startTopupPolling() do not check it
  // for null.
  poll_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::Repeating, [this] { tick(); });
  // Set up after balanceHost_ and load_ exist, because its callback ends in render(), which uses
  // both.
  watch(this, container_, imeiWalletProvider, [this](const AsyncValue<ImeiWalletSummary> &value) {
    wallet_ = value;
    // Only a real value replaces the last summary; loading or failing leaves it, so the top-up
    // limits stay known while the wallet is being read again.
    if (value.hasValue()) lastSummary_ = value.value();
    render();
  });
  // Coming back to the foreground is the only sign that the user may have finished paying in the
  // browser; resumed() decides whether a top-up is waiting for it.
  new ProviderWatch(this, container_.listen(appLifecycleProvider, [this](const auto &, const AppLifecycleState &state) {
    if (state == AppLifecycleState::resumed) resumed();
  }));
  render();
  // A language switched while the card shows: its words and the balance turn to it, nothing asked again.
  watchLocale(this, [this, title, history, explained, note] {
    bengali_ = isBengaliContext(this);
    title->setText(trEnBn(bengali_, QStringLiteral("Wallet balance"), QStringLiteral("ওয়ালেট ব্যালেন্স")));
    history->setToolTip(trEnBn(bengali_, QStringLiteral("Wallet history"), QStringLiteral("ওয়ালেট ইতিহাস")));
    load_->setText(trEnBn(bengali_, QStringLiteral("Load"), QStringLiteral("লোড করুন")));
    explained->setText(note(bengali_));
    render();
  });
}

// The timer's callback holds a plain pointer to this card, so the timer is let go first, while the
// members tick() uses still exist.
ImeiWalletCard::~ImeiWalletCard() { poll_.reset(); }

// Rebuilds the balance area from the card's state. A payment being confirmed comes before
// everything else, then a known balance, then an error, and the spinner is left for a wallet with
// none of these.
void ImeiWalletCard::render() {
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  auto *layout = static_cast<QHBoxLayout *>(balanceHost_->layout());
  // takeAt() hands over the layout item, and deleting that does not delete its widget, so the two
  // are disposed of separately. Without the widget's own deleteLater(), old labels would stay as
  // children of balanceHost_ after every render.
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  if (confirming_) {
    layout->addWidget(new ButtonSpinner(16, ColorToken::accent, balanceHost_));
    QLabel *label = iwcd::walletLabel(trEnBn(bn, QStringLiteral("Confirming payment…"), QStringLiteral("পেমেন্ট নিশ্চিত করা হচ্ছে…")),
                                      theme.bodyMedium, ColorToken::fg, balanceHost_);
    label->setObjectName(QStringLiteral("imei-wallet-confirming"));
    layout->addWidget(label, 1);
  } else if (wallet_.hasValue()) {
    QLabel *balance = iwcd::walletLabel(imeiMoney(wallet_.value().balanceMinor, bn), theme.headlineSmall,
                                        ColorToken::fg, balanceHost_, QFont::Bold);
    balance->setObjectName(QStringLiteral("imei-wallet-balance"));
    layout->addWidget(balance, 1);
  } else if (wallet_.hasError()) {
    QLabel *failed = iwcd::walletLabel(trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি")),
                                       theme.bodyMedium, ColorToken::danger, balanceHost_);
    failed->setObjectName(QStringLiteral("imei-wallet-failed"));
    layout->addWidget(failed, 1);
  } else {
    layout->addWidget(new ButtonSpinner(16, ColorToken::accent, balanceHost_));
    layout->addStretch(1);
  }
  // Depends on the last summary rather than on wallet_, so the button stays usable while the
  // wallet is read again or after a failed read; before the first value there are no limits to
  // give the sheet.
  load_->setEnabled(lastSummary_.has_value());
}

QCoro::Task<void> ImeiWalletCard::openTopupSheet() {
  if (!lastSummary_) co_return;
  // A copy, since lastSummary_ can be replaced while the sheet is open; the sheet keeps the limits
  // it was opened with.
  const ImeiWalletSummary summary = *lastSummary_;
  const bool bn = bengali_;
  QPointer<ImeiWalletCard> self(this);
  AppModalSheetOptions options;
  options.scrollableContent = true;
  ModalContentBuilder<qint64> content = [summary, bn](ModalRoute<qint64> &route) -> QWidget * {
    // Submitting closes the route with the amount, which becomes the result awaited below. `route`
    // is captured by reference, so the callback may be used only while the route exists.
    return new ImeiTopupSheet(summary, bn, [&route](qint64 chosen) { route.close(chosen); }, route.context());
  };
  const std::optional<qint64> amount = co_await showAppModalSheet<qint64>(this, std::move(content), options);
  // The sheet can stay open for any length of time, so the card may be gone by now; a sheet that
  // gives no amount starts nothing.
  if (!self || !amount) co_return;
  co_await startTopup(*amount);
}

// Asks the server for a top-up, checks its payment address and opens it. Each failure that has an
// answer ends in a notice, and only a page that really opened leaves the card waiting for the
// user's return.
QCoro::Task<void> ImeiWalletCard::startTopup(qint64 amountMinor) {
  const bool bn = bengali_;
  if (!canAskImeiChecker(container_)) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("No active workspace"), QStringLiteral("কর্মস্থল সক্রিয় নয়")), true);
    co_return;
  }
  QPointer<ImeiWalletCard> self(this);
  // A start whose answer was lost may have been made: the same amount asked again goes under the same key,
  // so the server starts it once.
  const std::optional<Result<ImeiWalletTopupStart, ImeiCheckerError>> asked = co_await startImeiWalletTopup(container_, amountMinor);
  // No result at all ends silently, unlike an error result, which is told to the user below.
  if (!self || !asked) co_return;
  const Result<ImeiWalletTopupStart, ImeiCheckerError> &started = *asked;
  if (started.isErr()) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("Could not start the top-up. Please try again."), QStringLiteral("টপ-আপ শুরু করা যায়নি। আবার চেষ্টা করুন।")),
              true);
    co_return;
  }
  const std::optional<QUrl> page = imei_checker_detail::paymentPageUrl(started.value().gatewayUrl);
  if (!page) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("Invalid payment link"), QStringLiteral("পেমেন্ট লিঙ্ক ভুল")), true);
    co_return;
  }
  // Stored before the launch and taken back if that fails. From here on it names the one top-up
  // whose answers count, and a newer top-up replaces an older one.
  pendingTopupId_ = started.value().topupId;
  const bool opened = imeiLaunchPaymentPage(container_, *page, QStringLiteral("launch_url_failed:imei_topup"));
  if (!self) co_return;
  if (opened) {
    // Set only once the page has opened, so that coming back to the foreground for other reasons
    // does not begin a confirmation.
    awaitingReturn_ = true;
    imeiSnack(this, trEnBn(bn, QStringLiteral("Complete the payment in your browser — the balance updates when you return."),
                           QStringLiteral("ব্রাউজারে পেমেন্ট সম্পন্ন করুন — অ্যাপে ফিরলে ব্যালেন্স আপডেট হবে।")));
  } else {
    pendingTopupId_.reset();
    awaitingReturn_ = false;
    imeiSnack(this, trEnBn(bn, QStringLiteral("Could not open the payment page"), QStringLiteral("পেমেন্ট পেজ খোলা যায়নি")), true);
  }
}

void ImeiWalletCard::resumed() {
  if (!awaitingReturn_ || !pendingTopupId_) return;
  // Cleared first, so one payment gives one round of polling: switching away and back during it
  // does not start the 30 seconds again.
  awaitingReturn_ = false;
  startTopupPolling(*pendingTopupId_);
}

void ImeiWalletCard::startTopupPolling(const QString &topupId) {
  // Stopping and zeroing give each round its full time, even if an earlier round was still
  // running.
  poll_->stop();
  pollElapsedMs_ = 0;
  confirming_ = true;
  render();
  // Asked at once, as the first tick comes only after 2000 ms and a payment made in the browser is
  // often settled by then.
  fireAndForget(pollTopupOnce(topupId), QStringLiteral("imei.topup.poll"));
  poll_->start(iwcd::kPollEvery);
}

void ImeiWalletCard::stopPolling() { poll_->stop(); }

// Time is counted in ticks, not by a clock, so the 2000 here has to stay equal to kPollEvery.
// Below the limit a tick may ask again; at the limit it ends the round, and the top-up may still
// be settled later on the server.
void ImeiWalletCard::tick() {
  pollElapsedMs_ += 2000;
  if (pollElapsedMs_ < iwcd::kPollLimitMs) {
    // A tick while the last answer is still awaited waits for that answer instead of asking again.
    if (pendingTopupId_ && pollingFor_ != pendingTopupId_) {
      fireAndForget(pollTopupOnce(*pendingTopupId_), QStringLiteral("imei.topup.poll"));
    }
    return;
  }
  stopPolling();
  // With the id cleared, an answer that arrives after the limit fails the comparison in
  // pollTopupOnce() and is dropped, so no second notice contradicts this one.
  pendingTopupId_.reset();
  confirming_ = false;
  render();
  imeiSnack(this, trEnBn(bengali_, QStringLiteral("Payment confirmation hasn't arrived yet — the balance updates once it does."),
                         QStringLiteral("পেমেন্ট নিশ্চিতকরণ এখনো আসেনি — এলেই ব্যালেন্স আপডেট হবে।")));
  // The wallet is read once more in case the money has arrived although its confirmation was not
  // seen.
  container_.invalidate(imeiWalletProvider);
}

// The id is taken by value because it must outlive the wait: callers pass the text held in
// pendingTopupId_, which may be reset or replaced before the answer comes.
QCoro::Task<void> ImeiWalletCard::pollTopupOnce(QString topupId) {
  if (!canAskImeiChecker(container_)) co_return;
  QPointer<ImeiWalletCard> self(this);
  pollingFor_ = topupId;
  const std::optional<Result<ImeiWalletTopupDetail, ImeiCheckerError>> asked = co_await readImeiWalletTopup(container_, topupId);
  if (!self) co_return;
  // Cleared before any of the early returns below, or a failed question would block all later
  // ticks for this id. The check keeps a late answer for one top-up from clearing the mark of a
  // newer one being asked about.
  if (pollingFor_ == topupId) pollingFor_.reset();
  if (!asked) co_return;
  const Result<ImeiWalletTopupDetail, ImeiCheckerError> &answer = *asked;
  // An error or an unsettled state is not shown; the card keeps confirming and a later tick asks
  // again until the limit.
  if (pendingTopupId_ != topupId || answer.isErr() || !answer.value().isSettled()) co_return;
  const bool bn = bengali_;
  // The round is closed before the wallet is invalidated, so the reading that follows is drawn as
  // a balance and not hidden behind the confirming line.
  stopPolling();
  pendingTopupId_.reset();
  confirming_ = false;
  render();
  container_.invalidate(imeiWalletProvider);
  const ImeiWalletTopupDetail &topup = answer.value();
  if (topup.status == ImeiPaymentStatus::paid) {
    const QString money = imei_checker_detail::imeiMoney(topup.amountMinor, bn);
    imeiSnack(this, trEnBn(bn, money + QStringLiteral(" added to your wallet"), QStringLiteral("আপনার ওয়ালেটে ") + money + QStringLiteral(" যোগ হয়েছে")));
  } else {
    imeiSnack(this, trEnBn(bn, QStringLiteral("The payment didn't complete — no money was taken."), QStringLiteral("পেমেন্ট সম্পন্ন হয়নি — কোনো টাকা কাটা হয়নি।")),
              true);
  }
}

}  // namespace tavro
