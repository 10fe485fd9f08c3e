/*
 * Draws the page where a gadget shop buys an IMEI check and follows its order to a result. Values
 * from the providers are copied into fields, and render() draws from those fields, so state is
 * changed first and drawn after. orderId_ decides the mode: empty shows the choice of checks, set
 * shows the order. checkout() sets it and polls at once, or waits for the app to be resumed after
 * a payment page; startNewCheck() empties it. The coroutines hold a QPointer to the page and test
 * it after a wait, before they touch a field.
 */
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_screen_p.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card_p.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_wallet_card_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_words.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <optional>

namespace tavro {

namespace imei_checker_screen_detail {

using namespace std::chrono_literals;
using namespace imei_checker_detail;

// Period of the poll timer. tick() adds the same span as a plain 2000, so the two have to change
// together.
constexpr auto kPollEvery = 2000ms;
// Reached at the fifteenth tick: 15 × 2000 is 30000, no longer below the limit, so that tick stops
// the timer without asking. With the read startPolling() makes at once, a round of polling asks at
// most fifteen times.
constexpr int kPollLimitMs = 30000;

// Word wrap is on for each label made here; those that must stay on one line, such as the price
// and the digit counter, turn it off again after the call.
QLabel *label(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  QLabel *made = plainTextLabel(text, style, tone, parent, weight);
  made->setWordWrap(true);
  return made;
}

// The texts are fixed when the state is built, so a language switch replaces the whole widget; the
// locale handler at the end of the constructor does that.
QWidget *notGadgetState(bool bn, QWidget *parent) {
  EmptyState::Setup only;
  only.icon = QStringLiteral("phone");
  only.title = trEnBn(bn, QStringLiteral("Gadget shops only"), QStringLiteral("শুধুমাত্র গ্যাজেট দোকানের জন্য"));
  only.message = trEnBn(bn, QStringLiteral("IMEI Checker is only available for gadget & electronics shops."),
                        QStringLiteral("আইএমইআই চেকার শুধুমাত্র গ্যাজেট ও ইলেকট্রনিক্স দোকানের জন্য।"));
  auto *state = new EmptyState(only, parent);
  state->setObjectName(QStringLiteral("imei-not-gadget"));
  return state;
}

// Shown only for a list that loaded and came back empty; a failed load gets its own panel in
// render().
QWidget *noServicesState(bool bn, QWidget *parent) {
  EmptyState::Setup none;
  none.icon = QStringLiteral("upc-scan");
  none.title = trEnBn(bn, QStringLiteral("No checks available"), QStringLiteral("কোনো চেক উপলব্ধ নেই"));
  none.message = trEnBn(bn, QStringLiteral("No IMEI check services are enabled right now."), QStringLiteral("এই মুহূর্তে কোনো আইএমইআই চেক সক্রিয় নেই।"));
  auto *state = new EmptyState(none, parent);
  state->setObjectName(QStringLiteral("imei-no-services"));
  return state;
}

// One purchasable check; a tap chooses it unless it is unavailable.
class ServiceCard final : public TonePanel {
 public:
  // Builds a finished card that is not updated later: a new choice, list or language makes
  // renderChoice() build new cards. `selected` changes only the looks, the accent border and the
  // tick.
  ServiceCard(const ImeiCheckService &service, bool selected, bool bn, std::function<void()> onTap, QWidget *parent)
      : TonePanel(ColorToken::surface, selected ? ColorToken::accent : ColorToken::border, 12, parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("imei-service-") + QString::number(service.serviceId));
    // A price below one minor unit means the check is not for sale: 0 gives the pill, while 1
    // already gives a price and a card that can be tapped.
    const bool available = service.tenantPriceMinor >= 1;
    const TextTheme &theme = kitTextTheme();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    QLabel *name = label(cleanServiceName(service.displayName), theme.titleSmall, ColorToken::fg, this, QFont::DemiBold);
    name->setObjectName(QStringLiteral("imei-service-name"));
    left->addWidget(name);
    if (!service.description.isEmpty()) {
      QLabel *description = label(service.description, theme.bodySmall, ColorToken::fgMuted, this);
      description->setObjectName(QStringLiteral("imei-service-description"));
      // Room for two lines and 2 pixels more: a line spacing of 16 gives 34. A longer description
      // is cut off there, so one card cannot push the others far down.
      description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
      left->addWidget(description);
    }
    // Staff choose a check by its name; the provider's number of it is kept out of sight, for a call to
    // the provider.
    if (const std::optional<QString> id = leadingServiceId(service.displayName)) {
      name->setToolTip(trEnBn(bn, QStringLiteral("ID "), QStringLiteral("আইডি ")) + toBengaliDigits(*id, bn));
    }
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    if (available) {
      QLabel *price = label(imeiMoney(service.tenantPriceMinor, bn), theme.titleMedium, ColorToken::fg, this, QFont::Bold);
      price->setObjectName(QStringLiteral("imei-service-price"));
      price->setWordWrap(false);
      price->setAlignment(Qt::AlignRight);
      right->addWidget(price, 0, Qt::AlignRight);
    } else {
      auto *pill = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, this);
      auto *pillRow = new QHBoxLayout(pill);
      pillRow->setContentsMargins(10, 3, 10, 3);
      QLabel *text = label(trEnBn(bn, QStringLiteral("Unavailable"), QStringLiteral("অনুপলব্ধ")), theme.labelSmall,
                           ColorToken::fgMuted, pill, QFont::DemiBold);
      text->setObjectName(QStringLiteral("imei-service-unavailable"));
      text->setWordWrap(false);
      pillRow->addWidget(text);
      right->addWidget(pill, 0, Qt::AlignRight);
      auto *dim = new QGraphicsOpacityEffect(this);
      dim->setOpacity(0.55);
      setGraphicsEffect(dim);
      // Emptying the callback is what makes the card inert: the block below then skips the hand
      // cursor and the button role, and mouseReleaseEvent() does nothing. The faded look alone
      // would still let a tap through.
      onTap_ = nullptr;
    }
    if (selected) {
      auto *tick = new QLabel(this);
      tick->setObjectName(QStringLiteral("imei-service-selected"));
      tick->setPixmap(themedPixmap(QStringLiteral("check-circle-fill"), ColorToken::accent, 20, this));
      right->addWidget(tick, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    row->addLayout(right);
    if (onTap_) {
      setCursor(Qt::PointingHandCursor);
      // A check that can be chosen is a button to a screen reader, named by the check, pressed as a tap chooses it.
      announceAsButton(this, [this] {
        // The timer holds its own copy of the callback and has the parent as its context, so the
        // call still runs if this card is deleted first, and is dropped if the parent goes.
        if (onTap_) QTimer::singleShot(0, parentWidget(), onTap_);
      });
      setAccessibleName(cleanServiceName(service.displayName));
    }
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // The release has to land inside the card: pressing, dragging off it and letting go chooses
    // nothing.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      // The tap rebuilds the list this card belongs to: run it after the event is done with the card.
      QTimer::singleShot(0, parentWidget(), onTap_);
    }
  }

 private:
  std::function<void()> onTap_;
};

// Empties a host layout before it is filled again. The widget is hidden and deleted later, not at
// once, because a redraw can start from a button inside the very widget being removed, such as a
// Retry panel; hiding keeps the old one from showing beside its replacement until then. Widgets
// inside a nested layout are not reached, so the hosts take widgets and spacing directly.
void clearLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace imei_checker_screen_detail

namespace icsd = imei_checker_screen_detail;

// Builds the widgets once, then subscribes to the providers, then draws. That order matters:
// render() and updateCheckoutControls() use the widgets without null checks, and the subscriptions
// call them. With `order` set the page opens on that order. `router` may be null, and the history
// button then does nothing.
ImeiCheckerScreen::ImeiCheckerScreen(ProviderContainer &container, Router *router, std::optional<QString> order, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bengali_(isBengaliContext(parent ? parent : this)), orderId_(std::move(order)) {
  setObjectName(QStringLiteral("imei-checker-screen"));
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  QToolButton *back = pageBackButton(QStringLiteral("imei-back"), trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")), router_,
                                     [&container] { return container.read(landingRouteProvider); }, this);
  QToolButton *reload = pageBarButton(QStringLiteral("imei-refresh"), QStringLiteral("arrow-clockwise"),
                                        trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")), this);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("imei.refresh")); });
  QToolButton *history = pageBarButton(QStringLiteral("imei-history"), QStringLiteral("clock-history"),
                                         trEnBn(bn, QStringLiteral("History"), QStringLiteral("ইতিহাস")), this);
  connect(history, &QToolButton::clicked, this, [this] {
    if (router_) router_->push(QStringLiteral("/home/imei-checker/history"));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("IMEI Checker"), QStringLiteral("আইএমইআই চেকার")), QString(),
                                        {reload, new HelpAction(QStringLiteral("imei"), this), history}, back, this);
  outer->addWidget(header);
  // The page's fixed words, set again when the language is switched.
  PageWords words;
  words.add(header->titleLabel(), QStringLiteral("IMEI Checker"), QStringLiteral("আইএমইআই চেকার"));
  words.add(back, QStringLiteral("Back"), QStringLiteral("ফিরে যান"), PageWords::Part::toolTip);
  words.add(reload, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ"), PageWords::Part::toolTip);
  words.add(history, QStringLiteral("History"), QStringLiteral("ইতিহাস"), PageWords::Part::toolTip);

  // Shares the space under the header with the scroll area below; render() shows exactly one of
  // the two.
  notGadget_ = icsd::notGadgetState(bn, this);
  outer->addWidget(notGadget_, 1);

  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("imei-checker-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_ = scroll;
  outer->addWidget(scroll, 1);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(14);
  scroll->setWidget(holder);
  // Holds the loading spinner or the load error, above content_. render() empties it on each pass
  // for a gadget shop, so nothing lasting belongs in it.
  stateHost_ = new QVBoxLayout;
  column->addLayout(stateHost_);

  content_ = new QWidget(holder);
  auto *contentColumn = new QVBoxLayout(content_);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  contentColumn->setSpacing(14);
  column->addWidget(content_);
  column->addStretch(1);

  auto *hero = new TonePanel(ColorToken::accentSubtle, std::nullopt, 14, content_);
  hero->setObjectName(QStringLiteral("imei-hero"));
  auto *heroRow = new QHBoxLayout(hero);
  heroRow->setContentsMargins(16, 14, 16, 14);
  heroRow->setSpacing(12);
  auto *heroIcon = new QLabel(hero);
  heroIcon->setPixmap(themedPixmap(QStringLiteral("shield-check"), ColorToken::accentStrong, 32, this));
  heroRow->addWidget(heroIcon, 0, Qt::AlignTop);
  auto *heroText = new QVBoxLayout;
  heroText->setSpacing(4);
  heroText->addWidget(words.add(icsd::label(QString(), theme.titleMedium, ColorToken::fg, hero, QFont::Bold),
                                QStringLiteral("Verify before you buy"), QStringLiteral("কেনার আগে যাচাই করুন")));
  heroText->addWidget(words.add(icsd::label(QString(), theme.bodyMedium, ColorToken::fgMuted, hero),
                                QStringLiteral("Check carrier lock, warranty, SIM-lock and iCloud status — a small fee per check."),
                                QStringLiteral("ক্যারিয়ার লক, ওয়ারেন্টি, সিম-লক ও আইক্লাউড স্ট্যাটাস যাচাই করুন — প্রতি চেকে সামান্য ফি।")));
  heroRow->addLayout(heroText, 1);
  contentColumn->addWidget(hero);
  contentColumn->addWidget(new ImeiWalletCard(container_, router_, content_));

  // Choosing a check.
  choice_ = new QWidget(content_);
  auto *choiceColumn = new QVBoxLayout(choice_);
  choiceColumn->setContentsMargins(0, 0, 0, 0);
  choiceColumn->setSpacing(10);
  servicesHost_ = new QVBoxLayout;
  servicesHost_->setSpacing(10);
  choiceColumn->addLayout(servicesHost_);
  servicesEmpty_ = icsd::noServicesState(bn, choice_);
  choiceColumn->addWidget(servicesEmpty_);

  imeiSection_ = new QWidget(choice_);
  auto *imeiColumn = new QVBoxLayout(imeiSection_);
  imeiColumn->setContentsMargins(0, 6, 0, 0);
  imeiColumn->setSpacing(6);
  imeiColumn->addWidget(words.add(icsd::label(QString(), theme.titleSmall, ColorToken::fg, imeiSection_, QFont::DemiBold),
                                  QStringLiteral("Enter the device IMEI"), QStringLiteral("ডিভাইসের আইএমইআই লিখুন")));
  imei_ = new QLineEdit(imeiSection_);
  imei_->setObjectName(QStringLiteral("imei-input"));
  imei_->setPlaceholderText(QStringLiteral("000000000000000"));
  // Only a hint to on-screen keyboards: letters can still be typed or pasted, and the change
  // handler below removes them.
  imei_->setInputMethodHints(Qt::ImhDigitsOnly);
  // No length cap on the field itself: it would cut a pasted "49 0154 2032 3751 8" before its spaces are
  // stripped. The change handler keeps the first fifteen digits.
  QFont digits(QStringLiteral("monospace"));
  // Where no family named monospace is installed, the hint steers Qt to another fixed-width one,
  // so the digits keep equal widths.
  digits.setStyleHint(QFont::Monospace);
  digits.setPointSizeF(kitFont(theme.titleLarge).pointSizeF());
  digits.setBold(true);
  digits.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  imei_->setFont(digits);
  imei_->setMinimumHeight(52);
  imeiColumn->addWidget(imei_);
  auto *underField = new QHBoxLayout;
  imeiError_ = icsd::label(QString(), theme.bodySmall, ColorToken::danger, imeiSection_);
  imeiError_->setObjectName(QStringLiteral("imei-input-error"));
  underField->addWidget(imeiError_, 1);
  imeiCounter_ = icsd::label(QStringLiteral("0/15"), theme.labelSmall, ColorToken::fgMuted, imeiSection_);
  imeiCounter_->setObjectName(QStringLiteral("imei-input-counter"));
  imeiCounter_->setWordWrap(false);
  underField->addWidget(imeiCounter_, 0, Qt::AlignTop | Qt::AlignRight);
  imeiColumn->addLayout(underField);
  imeiColumn->addWidget(words.add(icsd::label(QString(), theme.bodySmall, ColorToken::fgMuted, imeiSection_),
                                  QStringLiteral("Dial *#06# on the phone to find its IMEI."),
                                  QStringLiteral("ফোনের ডায়াল প্যাডে *#06# চেপে আইএমইআই বের করুন।")));
  pay_ = new QPushButton(imeiSection_);
  pay_->setObjectName(QStringLiteral("imei-pay-and-check"));
  pay_->setProperty("variant", QStringLiteral("filled"));
  pay_->setFixedHeight(52);
  pay_->setCursor(Qt::PointingHandCursor);
  imeiColumn->addSpacing(6);
  imeiColumn->addWidget(pay_);
  choiceColumn->addWidget(imeiSection_);
  contentColumn->addWidget(choice_);
  connect(imei_, &QLineEdit::textChanged, this, [this](const QString &text) {
    // What the field does not take is stripped, so a pasted "35 209900 176148 1" keeps its digits.
    const QString digitsOnly = normalizeImei(text).left(15);
    if (digitsOnly != text) {
      // setText() would emit textChanged and enter this handler again. With the signal held back,
      // the controls below are updated once, from the text already cut: seventeen digits end as
      // the first fifteen.
      const QSignalBlocker quiet(imei_);
      imei_->setText(digitsOnly);
    }
    updateCheckoutControls();
  });
  // click() does nothing on a disabled button, so Enter obeys the same conditions as a press: a
  // check chosen, a valid IMEI and no checkout running.
  connect(imei_, &QLineEdit::returnPressed, pay_, &QPushButton::click);
  connect(pay_, &QPushButton::clicked, this, [this] { fireAndForget(checkout(), QStringLiteral("imei.checkout")); });

  // Following an order.
  following_ = new QWidget(content_);
  auto *followColumn = new QVBoxLayout(following_);
  followColumn->setContentsMargins(0, 0, 0, 0);
  followColumn->setSpacing(12);
  orderHost_ = new QVBoxLayout;
  followColumn->addLayout(orderHost_);
  auto *again = words.add(new QPushButton(themedIcon(QStringLiteral("plus-circle"), ColorToken::accent, this), QString(), following_),
                          QStringLiteral("Run another check"), QStringLiteral("নতুন চেক করুন"));
  again->setObjectName(QStringLiteral("imei-new-check"));
  again->setProperty("variant", QStringLiteral("text"));
  again->setCursor(Qt::PointingHandCursor);
  connect(again, &QPushButton::clicked, this, [this] { startNewCheck(); });
  followColumn->addWidget(again, 0, Qt::AlignHCenter);
  contentColumn->addWidget(following_);

  // One timer serves every order followed on this page. It is created before the lifecycle
  // listener below, which can reach it through resumed() and startPolling().
  poll_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::Repeating, [this] { tick(); });
  watch(this, container_, isGadgetProvider, [this](bool gadget) {
    gadget_ = gadget;
    render();
  });
  watch(this, container_, imeiCheckerServicesProvider, [this](const AsyncValue<ImeiCheckServicesPage> &value) {
    services_ = value;
    render();
  });
  // The balance matters here only to the payment controls, so the cards are left in place instead
  // of being rebuilt.
  watch(this, container_, imeiWalletProvider, [this](const AsyncValue<ImeiWalletSummary> &value) {
    wallet_ = value;
    updateCheckoutControls();
  });
  new ProviderWatch(this, container_.listen(appLifecycleProvider, [this](const auto &, const AppLifecycleState &state) {
    if (state == AppLifecycleState::resumed) resumed();
  }));
  render();
  if (orderId_) {
    // The first read waits for the event loop, when the constructor is done. The order is tested
    // again there, because startNewCheck() may have emptied it in between.
    QTimer::singleShot(0, this, [this] {
      if (orderId_) startPolling();
    });
  }
  // A language switched while the page is open: its words, the checks offered and the result turn to it, an
  // IMEI as typed and the check chosen kept, nothing asked of the server again.
  watchLocale(this, [this, words] {
    bengali_ = isBengaliContext(this);
    words.apply(bengali_);
    QWidget *notGadget = icsd::notGadgetState(bengali_, this);
    // replaceWidget() hands back the layout item of the old widget, which the caller must delete.
    // The old widget itself stays alive and is deleted separately on the next line.
    delete layout()->replaceWidget(notGadget_, notGadget);
    notGadget_->deleteLater();
    notGadget_ = notGadget;
    QWidget *none = icsd::noServicesState(bengali_, choice_);
    delete choice_->layout()->replaceWidget(servicesEmpty_, none);
    servicesEmpty_->deleteLater();
    servicesEmpty_ = none;
    // Comes last: it sets the visibility of the two replacements, and it rebuilds the cards,
    // messages and result, which keep the texts they were built with.
    render();
  });
}

// The timer's callback uses this page, so the timer is let go before any other field is destroyed.
ImeiCheckerScreen::~ImeiCheckerScreen() { poll_.reset(); }

// F5 does what the refresh button does and goes no further; other keys take the usual way through
// QWidget.
void ImeiCheckerScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("imei.refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

// The field's text is the single copy of the IMEI: validity, the counter and the checkout are all
// worked out from it, so none of them can fall behind what is typed.
QString ImeiCheckerScreen::imeiDigits() const { return normalizeImei(imei_->text()); }

bool ImeiCheckerScreen::imeiValid() const { return isLikelyValidImei(imeiDigits()); }

// Picks one view from the fields, in this order: not a gadget shop, load failed, still loading,
// then the choice or the order. It starts no request itself, so it can be called after any change
// of state.
void ImeiCheckerScreen::render() {
  const bool bn = bengali_;
  notGadget_->setVisible(!gadget_);
  scroll_->setVisible(gadget_);
  if (!gadget_) return;
  icsd::clearLayout(stateHost_);
  // Loading outranks an older error: during a retry the page shows the spinner if it has no list
  // yet, or its content if it has one.
  const bool failed = services_.hasError() && !services_.isLoading();
  // Both modes wait for the list of services, an order opened from a link too: until the list is
  // there, the order may already be read but is not drawn.
  content_->setVisible(services_.hasValue() && !failed);
  if (failed) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wifi-off");
    setup.tone = EmptyTone::danger;
    setup.title = trEnBn(bn, QStringLiteral("Could not load IMEI Checker"), QStringLiteral("লোড করা যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("Check your connection and try again."),
                           QStringLiteral("ইন্টারনেট সংযোগ আছে কিনা দেখে আবার চেষ্টা করুন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    setup.action = [this] { fireAndForget(refresh(), QStringLiteral("imei.retry")); };
    auto *panel = new EmptyState(setup, this);
    panel->setObjectName(QStringLiteral("imei-load-error"));
    stateHost_->addWidget(panel);
    return;
  }
  if (!services_.hasValue()) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, this);
    spinner->setObjectName(QStringLiteral("imei-loading"));
    stateHost_->addSpacing(200);
    stateHost_->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  choice_->setVisible(!orderId_);
  following_->setVisible(orderId_.has_value());
  if (orderId_) {
    renderOrder();
  } else {
    renderChoice();
  }
}

// Rebuilds the heading and one card per service, then the payment controls, because the button's
// label depends on the choice. The IMEI section is only hidden for an empty list, so digits
// already typed are kept.
void ImeiCheckerScreen::renderChoice() {
  const bool bn = bengali_;
  icsd::clearLayout(servicesHost_);
  const QList<ImeiCheckService> &services = services_.value().services;
  servicesEmpty_->setVisible(services.isEmpty());
  imeiSection_->setVisible(!services.isEmpty());
  if (!services.isEmpty()) {
    servicesHost_->addWidget(icsd::label(trEnBn(bn, QStringLiteral("Choose a check"), QStringLiteral("একটি চেক বেছে নিন")),
                                         kitTextTheme().titleSmall, ColorToken::fg, choice_, QFont::DemiBold));
  }
  for (const ImeiCheckService &service : services) {
    // selected_ is a copy and not a pointer into the list, so the chosen card is found by its
    // serviceId, also after the list was loaded again.
    const bool selected = selected_ && selected_->serviceId == service.serviceId;
    // The callback takes its own copy of the service: `services` refers into services_, which a
    // reload may replace before the tap runs.
    servicesHost_->addWidget(new icsd::ServiceCard(service, selected, bn, [this, service] {
      selected_ = service;
      renderChoice();
    }, choice_));
  }
  updateCheckoutControls();
}

// Works out the counter, the field's error and the button's text, icon and enabled state. Whatever
// changes the IMEI, selected_, wallet_, checkingOut_ or the language has to lead here, or the
// button shows an old state. With five digits typed the counter reads 5/15, in Bengali digits on a
// Bengali page.
void ImeiCheckerScreen::updateCheckoutControls() {
  const bool bn = bengali_;
  const QString digits = imeiDigits();
  imeiCounter_->setText(localizedInt(digits.size(), bn) + QLatin1Char('/') + localizedInt(15, bn));
  const std::optional<QString> error = imei_checker_detail::imeiFieldError(digits, bn);
  imeiError_->setText(error.value_or(QString()));
  imeiError_->setVisible(error.has_value());
  // The balance counts only when it is loaded without an error. Otherwise the label is given
  // nullopt and not 0, so an unknown balance is not taken for an empty wallet.
  const std::optional<qint64> balance =
      wallet_.hasValue() && !wallet_.hasError() ? std::optional<qint64>(wallet_.value().balanceMinor) : std::nullopt;
  pay_->setText(imei_checker_detail::checkoutLabel(selected_, balance, bn));
  pay_->setIcon(checkingOut_ ? QIcon() : themedIcon(QStringLiteral("lightning-charge-fill"), ColorToken::accentFg, this));
  // checkout() tests the same three conditions again, so the disabled button is not the only thing
  // that holds back a second checkout.
  pay_->setEnabled(selected_ && imeiValid() && !checkingOut_);
}

// The first matching branch wins, and the first three need order_ to be empty. Once a detail has
// been read, a later read that is running or has failed leaves the card on screen.
void ImeiCheckerScreen::renderOrder() {
  const bool bn = bengali_;
  icsd::clearLayout(orderHost_);
  if (awaitingReturn_ && !order_ && !loadingOrder_) {
    auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, following_);
    box->setObjectName(QStringLiteral("imei-result-awaiting-return"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *icon = new QLabel(box);
    icon->setPixmap(themedPixmap(QStringLiteral("box-arrow-up-right"), ColorToken::fgMuted, 22, this));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(icsd::label(trEnBn(bn, QStringLiteral("Complete the payment in your browser — the result appears here when you return."),
                                      QStringLiteral("ব্রাউজারে পেমেন্ট সম্পন্ন করুন — অ্যাপে ফিরলে এখানে ফলাফল দেখানো হবে।")),
                               kitTextTheme().bodyMedium, ColorToken::fgMuted, box),
                   1);
    orderHost_->addWidget(box);
  } else if (loadingOrder_ && !order_) {
    auto *spinner = new ButtonSpinner(24, ColorToken::accent, following_);
    spinner->setObjectName(QStringLiteral("imei-order-loading"));
    orderHost_->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (orderError_ && !order_) {
    EmptyState::Setup failed;
    failed.icon = QStringLiteral("wifi-off");
    failed.tone = EmptyTone::danger;
    failed.title = trEnBn(bn, QStringLiteral("Could not load the check"), QStringLiteral("লোড করা যায়নি"));
    failed.message = *orderError_;
    failed.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    // Asks once more and leaves the poll timer and its elapsed time as they are.
    failed.action = [this] { startFetch(); };
    auto *panel = new EmptyState(failed, following_);
    panel->setObjectName(QStringLiteral("imei-order-error"));
    orderHost_->addWidget(panel);
  } else if (order_) {
    orderHost_->addWidget(new ImeiCheckResultCard(*order_, bn, following_));
  }
}

// Loads the services again, then the followed order if there is one. The invalidation comes first,
// so that the wait is for the new load and not for the value already held. The page may be closed
// during that wait, hence the test before orderId_ is read.
QCoro::Task<void> ImeiCheckerScreen::refresh() {
  QPointer<ImeiCheckerScreen> self(this);
  container_.invalidate(imeiCheckerServicesProvider);
  try {
    co_await container_.future(imeiCheckerServicesProvider);
  } catch (...) {
    // The failed view tells it.
  }
  if (!self) co_return;
  if (orderId_) co_await fetchOrder();
}

// Sends the chosen check and the IMEI, then turns the page to the order. The answer can lead to a
// payment page in the browser, with polling put off until the app is resumed, or to a payment from
// the wallet, with polling at once. Missing or invalid input and a second press during a running
// checkout return without a message.
QCoro::Task<void> ImeiCheckerScreen::checkout() {
  if (!selected_ || !imeiValid() || checkingOut_) co_return;
  const bool bn = bengali_;
  if (!canAskImeiChecker(container_)) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("No active workspace"), QStringLiteral("কর্মস্থল সক্রিয় নয়")), true);
    co_return;
  }
  QPointer<ImeiCheckerScreen> self(this);
  // Set before the first wait, so a second press meets the guard at the top. It is cleared before
  // the answer is looked at, so an error or an empty answer leaves the button usable again.
  checkingOut_ = true;
  updateCheckoutControls();
  // After a lost answer the same check asked again (from this page or another opening of it) goes under
  // its first key, so pressing again cannot charge the wallet twice; an answer ends it.
  const std::optional<Result<ImeiCheckoutResult, ImeiCheckerError>> asked =
      co_await checkOutImeiCheck(container_, imeiDigits(), selected_->serviceId);
  // The page may have been closed during the wait; until `self` is tested, no field may be
  // touched.
  if (!self) co_return;
  checkingOut_ = false;
  updateCheckoutControls();
  if (!asked) co_return;
  const Result<ImeiCheckoutResult, ImeiCheckerError> &answer = *asked;
  if (answer.isErr()) {
    handleCheckoutError(answer.error());
    co_return;
  }
  const ImeiCheckoutResult &result = answer.value();
  if (!result.paidFromWallet && result.gatewayUrl) {
    // The link is examined before any field changes: if it is refused, orderId_ stays empty and
    // the choice remains on screen with the IMEI as typed.
    const std::optional<QUrl> page = imei_checker_detail::paymentPageUrl(*result.gatewayUrl);
    if (!page) {
      imeiSnack(this, trEnBn(bn, QStringLiteral("Invalid payment link"), QStringLiteral("পেমেন্ট লিঙ্ক ভুল")), true);
      co_return;
    }
    // Nothing is polled while the payment page is open in the browser. Once the page has opened,
    // awaitingReturn_ lets resumed() start the polling.
    poll_->stop();
    orderId_ = result.orderId;
    order_.reset();
    orderError_.reset();
    const bool opened = imeiLaunchPaymentPage(container_, *page, QStringLiteral("launch_url_failed:imei_checkout"));
    if (!self) co_return;
    if (opened) {
      awaitingReturn_ = true;
      imeiSnack(this, trEnBn(bn, QStringLiteral("Complete the payment in your browser — the result shows when you return."),
                             QStringLiteral("ব্রাউজারে পেমেন্ট সম্পন্ন করুন — অ্যাপে ফিরলে ফলাফল দেখানো হবে।")));
    } else {
      imeiSnack(this, trEnBn(bn, QStringLiteral("Could not open the payment page"), QStringLiteral("পেমেন্ট পেজ খোলা যায়নি")), true);
    }
    render();
    co_return;
  }
  // The balance held by the provider is from before the checkout, so it is read again.
  container_.invalidate(imeiWalletProvider);
  orderId_ = result.orderId;
  // Detail and error of an earlier order have to go before render(), which would draw them under
  // the new id.
  order_.reset();
  orderError_.reset();
  awaitingReturn_ = false;
  render();
  startPolling();
  imeiSnack(this, trEnBn(bn, QStringLiteral("Paid from your wallet — running the check…"), QStringLiteral("ওয়ালেট থেকে পরিশোধ হয়েছে — চেক চলছে…")));
}

// Turns a failed checkout into a message and leaves the choice and the IMEI in place for another
// try. Only the case of a check no longer offered does more: it has the list loaded again.
void ImeiCheckerScreen::handleCheckoutError(const ImeiCheckerError &error) {
  const bool bn = bengali_;
  // The code counts only for validation errors. For other kinds the optional stays empty and
  // equals none of the strings below, so a server error goes on to the status test: 503 gets the
  // gateway message, 500 the general one.
  const std::optional<QString> code = error.kind() == ImeiCheckerErrorKind::validation ? error.code() : std::nullopt;
  if (code == QLatin1String("service_not_available") || code == QLatin1String("not_found")) {
    container_.invalidate(imeiCheckerServicesProvider);
    imeiSnack(this, trEnBn(bn, QStringLiteral("That check is no longer available — refreshing the list."),
                           QStringLiteral("এই চেকটি আর সক্রিয় নেই — তালিকা রিফ্রেশ করা হলো।")), true);
  } else if (code == QLatin1String("invalid_imei")) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("Enter a valid 15-digit IMEI"), QStringLiteral("বৈধ ১৫ অঙ্কের আইএমইআই দিন")), true);
  } else if (code == QLatin1String("imei_checker_unavailable")) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("Online payment is not enabled yet."), QStringLiteral("অনলাইন পেমেন্ট এখনো চালু হয়নি।")), true);
  } else if (error.kind() == ImeiCheckerErrorKind::server && (error.status() == 502 || error.status() == 503)) {
    imeiSnack(this, trEnBn(bn, QStringLiteral("Payment gateway error. Please try again shortly."),
                           QStringLiteral("পেমেন্ট গেটওয়েতে সমস্যা হয়েছে। একটু পরে আবার চেষ্টা করুন।")), true);
  } else {
    imeiSnack(this, trEnBn(bn, QStringLiteral("Could not start the check. Please try again."), QStringLiteral("চেক শুরু করা যায়নি। আবার চেষ্টা করুন।")),
              true);
  }
}

void ImeiCheckerScreen::startFetch() { fireAndForget(fetchOrder(), QStringLiteral("imei.order")); }

// Reads the followed order once and draws the answer. The timer, the Retry button and refresh()
// all come through here, so the guards against overlapping reads and late answers sit here and not
// with the callers.
QCoro::Task<void> ImeiCheckerScreen::fetchOrder() {
  if (!canAskImeiChecker(container_) || !orderId_) co_return;
  // A copy, because orderId_ can change or be emptied during the wait and the answer has to be
  // matched with the order it was asked for.
  const QString id = *orderId_;
  // One question about an order at a time: an older answer arriving after a newer one would put back a
  // state the order has left, and settle it twice.
  if (fetchingFor_ == id) co_return;
  QPointer<ImeiCheckerScreen> self(this);
  fetchingFor_ = id;
  // The spinner belongs to an order with no detail yet; reading one again keeps its card on
  // screen.
  if (!order_) {
    loadingOrder_ = true;
    render();
  }
  const std::optional<Result<ImeiCheckOrderDetail, ImeiCheckerError>> asked = co_await readImeiCheckOrder(container_, id);
  if (!self) co_return;
  // Another order's read may have put its own mark here. If A was asked and then B, the answer for
  // A must leave B's mark alone, or tick() would ask for B a second time.
  if (fetchingFor_ == id) fetchingFor_.reset();
  // An answer for an order the page has left is dropped before it can change any of the fields
  // drawn.
  if (orderId_ != id || !asked) co_return;
  const Result<ImeiCheckOrderDetail, ImeiCheckerError> &answer = *asked;
  loadingOrder_ = false;
  if (answer.isErr()) {
    orderError_ = answer.error().message();
  } else {
    // True when a settled detail follows none or an unsettled one, also if the very first read is
    // already settled. Later reads find order_ settled and do not load the wallet again.
    const bool justSettled = answer.value().isSettled() && !(order_ && order_->isSettled());
    order_ = answer.value();
    orderError_.reset();
    if (justSettled) container_.invalidate(imeiWalletProvider);
  }
  render();
}

// Begins a new round: one read now, then one at each tick. The count goes back to zero so that
// time used by an earlier round does not shorten this one.
void ImeiCheckerScreen::startPolling() {
  poll_->stop();
  pollElapsedMs_ = 0;
  startFetch();
  poll_->start(icsd::kPollEvery);
}

void ImeiCheckerScreen::tick() {
  if (!orderId_) {
    poll_->stop();
    return;
  }
  // Counts ticks and not answers, so slow replies use up the round as well.
  pollElapsedMs_ += 2000;
  // A failed read does not end the round: order_ is still missing or unsettled, and the next tick
  // asks again until the limit.
  if ((!order_ || !order_->isSettled()) && pollElapsedMs_ < icsd::kPollLimitMs) {
    // While a read of this order is still running, the tick passes without asking, though it has
    // counted towards the limit.
    if (fetchingFor_ != orderId_) startFetch();
  } else {
    poll_->stop();
  }
}

// Acts once for each payment page opened: the flag drops before polling starts, so later returns
// to the app start nothing. Coming back does not tell whether the payment was made; the order read
// from the server does.
void ImeiCheckerScreen::resumed() {
  if (!awaitingReturn_ || !orderId_) return;
  awaitingReturn_ = false;
  startPolling();
}

// Goes back to the choice with the check still selected and the IMEI emptied for the next device.
// A read still running for the old order is not cancelled; fetchOrder() drops its answer because
// orderId_ no longer matches. That early return skips the line that ends the loading state, so
// loadingOrder_ has to be reset here.
void ImeiCheckerScreen::startNewCheck() {
  poll_->stop();
  orderId_.reset();
  order_.reset();
  orderError_.reset();
  loadingOrder_ = false;
  awaitingReturn_ = false;
  imei_->clear();
  render();
}

}  // namespace tavro
