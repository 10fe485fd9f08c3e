/*
 * Shows the distribution orders as a list of cards and settles drafts after asking for a manager
 * PIN. The constructor builds the fixed header and an empty body, then watches the order list, the
 * branch list and the language; a change in any of them leads to render(), which reads the current
 * state and replaces the whole body. A draft's card starts runPinAction(), a coroutine that waits
 * first for the PIN sheet and then for the settling call. The screen may be destroyed during
 * either wait, so the coroutine checks a QPointer to it before going on.
 */
#include "tavrolinde_mobile/src/screens/inventory/distribution_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_screen_p.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Starts from the warning colours and changes them only for the two settled states, so any other
// status is drawn as a draft, the same fallback distributionStatusLabel() uses for the text. For
// example "completed" gives successStrong on successSubtle, while an unknown word keeps the
// warning pair.
QLabel *statusChip(const QString &status, bool bn, QWidget *parent) {
  ColorToken fg = ColorToken::warningStrong;
  ColorToken bg = ColorToken::warningSubtle;
  if (status == QLatin1String("completed")) {
    fg = ColorToken::successStrong;
    bg = ColorToken::successSubtle;
  } else if (status == QLatin1String("cancelled")) {
    fg = ColorToken::fgMuted;
    bg = ColorToken::surfaceSunken;
  }
  QLabel *chip = correctionText(distributionStatusLabel(status, bn), kitTextTheme().labelSmall, fg, parent, QFont::DemiBold);
  chip->setWordWrap(false);
  chip->setObjectName(QStringLiteral("distribution-status-chip"));
  // The lambda keeps the colour tokens, not resolved colours, so each call builds the style sheet
  // from the palette it is given.
  bindStyleSheet(chip, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg));
  });
  return chip;
}

// Rethrows the stored exception, since its type can only be told apart by catching it. Handlers
// are tried in order, so the specific API error stands before the general std::exception. The
// pointer must not be null, which holds in render() because it calls this only when the value has
// an error.
QString errorTextOf(const std::exception_ptr &error, bool bn) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiErrorException &failure) {
    return humanErrorText(ErrorValue(failure.error()), bn);
  } catch (const std::exception &failure) {
    return humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bn);
  } catch (...) {
    // Reached by something thrown that is not a std::exception; there is no text to take from it,
    // so the error value is left empty.
    return humanErrorText(ErrorValue(), bn);
  }
}

}  // namespace

// Every status other than the two named here reads as Draft. Whether a card offers its buttons is
// decided separately, by order.isDraft() in buildCard().
QString distributionStatusLabel(const QString &status, bool bn) {
  if (status == QLatin1String("completed")) return trEnBn(bn, QStringLiteral("Completed"), QStringLiteral("সম্পন্ন"));
  if (status == QLatin1String("cancelled")) return trEnBn(bn, QStringLiteral("Cancelled"), QStringLiteral("বাতিল"));
  return trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া"));
}

// Opens a sheet with one PIN field and gives back the trimmed text, or no value when the sheet
// closes without one. The confirm button carries actionLabel, so the user sees which action the
// PIN is for. The language is read once at opening and stays the same while the sheet is up.
QCoro::Task<std::optional<QString>> askDistributionPin(QWidget *context, QString actionLabel) {
  const bool bn = isBengaliContext(context);
  ModalContentBuilder<QString> build = [bn, actionLabel](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("distribution-pin-dialog"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(correctionText(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), kitTextTheme().titleMedium,
                                     ColorToken::fg, panel, QFont::Bold));
    column->addWidget(correctionText(trEnBn(bn, QStringLiteral("Enter manager PIN"), QStringLiteral("ম্যানেজার পিন দিন")),
                                     kitTextTheme().labelMedium, ColorToken::fgMuted, panel));
    auto *field = new QLineEdit(panel);
    field->setObjectName(QStringLiteral("distribution-pin-field"));
    field->setEchoMode(QLineEdit::Password);
    // Input method hints only shape an on-screen keyboard and do not hold back other characters,
    // so the digits rule is installed as a filter too.
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    field->setMaxLength(DistributionScreen::kPinMaxDigits);
    installTextInputFilter(field, digitsInputRule(DistributionScreen::kPinMaxDigits));
    field->setMinimumHeight(40);
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *dismiss = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    dismiss->setObjectName(QStringLiteral("distribution-pin-cancel"));
    dismiss->setProperty("variant", QStringLiteral("text"));
    // The panel is the context object, so the connection ends with it. The route is captured by
    // reference and must outlive the panel's buttons.
    QObject::connect(dismiss, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    buttons->addWidget(dismiss);
    auto *confirm = new QPushButton(actionLabel, panel);
    confirm->setObjectName(QStringLiteral("distribution-pin-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    // Confirming an empty field closes the sheet with an empty string, not with no value;
    // runPinAction() treats both as giving up.
    QObject::connect(confirm, &QPushButton::clicked, panel, [&route, field] { route.close(trimText(field->text())); });
    // Enter goes through the confirm button's click, so both ways of confirming share one handler.
    QObject::connect(field, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Focus is asked for on the next turn of the event loop, after this builder has returned the
    // panel to the sheet. With the field as context, the call is dropped if the field is destroyed
    // first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return panel;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 400;
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

DistributionScreen::DistributionScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("distribution-screen"));
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("distribution-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back->setAccessibleName(back->toolTip());
  back->setAutoRaise(true);
  // Goes back when there is a page to return to; when this page is the bottom of the stack it goes
  // to the inventory page instead, so the button still leads somewhere.
  connect(back, &QToolButton::clicked, this, [this] {
    if (!router_) return;
    if (router_->canPop()) {
      router_->pop();
    } else {
      router_->go(QStringLiteral("/home/inventory"));
    }
  });
  auto *create = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this), trEnBn(bn, QStringLiteral("New"), QStringLiteral("নতুন")), this);
  create->setObjectName(QStringLiteral("distribution-new-button"));
  create->setProperty("variant", QStringLiteral("filled"));
  create->setCursor(Qt::PointingHandCursor);
  connect(create, &QPushButton::clicked, this, [this] { openNew(); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Distribution"), QStringLiteral("ডিস্ট্রিবিউশন")),
                                        trEnBn(bn, QStringLiteral("Move stock between branches."), QStringLiteral("শাখার মধ্যে স্টক সরান।")),
                                        {create}, back, this);
  outer->addWidget(header);
  // render() writes into body_ and bodyLayout_, so both must exist before the watchers below are
  // set up.
  body_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body_, 1);
  // The value handed to the watcher is ignored because render() reads the provider itself. That
  // lets the branch and language watchers call the same method.
  watch(this, container_, distributionListProvider, [this](const AsyncValue<DistributionSnapshot> &) { render(); });
  // The source labels follow the branch list as it loads.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &) { render(); });
  // A language switched while the list is open: its texts and the orders it holds turn to it, nothing asked of
  // the server again.
  watchLocale(this, [this, back, create, header] {
    // Stops here when the language is unchanged, which spares a rebuild of the body. Header texts
    // are set one by one because those widgets live as long as the screen, while the body's texts
    // come out of render() in the new language.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    back->setAccessibleName(back->toolTip());
    create->setText(trEnBn(bn_, QStringLiteral("New"), QStringLiteral("নতুন")));
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Distribution"), QStringLiteral("ডিস্ট্রিবিউশন")));
    header->subtitleLabel()->setText(trEnBn(bn_, QStringLiteral("Move stock between branches."), QStringLiteral("শাখার মধ্যে স্টক সরান।")));
    render();
  });
}

// Puts the push off to the next turn of the event loop, so the click that asked for it has been
// handled before the router acts. The lambda holds a QPointer to the router and nothing of this
// screen, so it does not depend on the screen still being there.
void DistributionScreen::openNew() {
  QPointer<Router> router = router_;
  QTimer::singleShot(0, router, [router] {
    if (router) router->push(QStringLiteral("/home/inventory/distribution/new"));
  });
}

// Chooses one body in a fixed order: error, loading, no connection, no orders, list. The order
// matters, since each later case relies on the earlier ones being ruled out; value.value() is read
// only once hasValue() is known to be true.
void DistributionScreen::render() {
  const bool bn = bn_;
  const AsyncValue<DistributionSnapshot> value = container_.read(distributionListProvider);
  QWidget *next = nullptr;
  // An error counts only when no load is running. After Retry, a value that is loading again but
  // still carries its error falls through: it shows the spinner when it holds no orders snapshot,
  // or the earlier snapshot when it has one.
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Couldn't load distributions"), QStringLiteral("ডিস্ট্রিবিউশন লোড করা যায়নি"));
    setup.message = errorTextOf(value.error(), bn);
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    setup.action = [this] { container_.invalidate(distributionListProvider); };
    auto *empty = new EmptyState(setup, body_);
    empty->setObjectName(QStringLiteral("distribution-error"));
    if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("distribution-retry"));
    next = empty;
  } else if (!value.hasValue()) {
    auto *holder = new QWidget(body_);
    auto *column = new QVBoxLayout(holder);
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, holder);
    spinner->setObjectName(QStringLiteral("distribution-loading"));
    column->addWidget(spinner, 0, Qt::AlignCenter);
    next = holder;
  } else if (value.value().needsConnection) {
    // Comes before the check for an empty list, because a snapshot that needs a connection and
    // holds no orders would otherwise be shown as having no distribution orders.
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wifi-off");
    setup.title = trEnBn(bn, QStringLiteral("Distribution needs an internet connection"),
                         QStringLiteral("ডিস্ট্রিবিউশন দেখতে ইন্টারনেট সংযোগ প্রয়োজন"));
    auto *empty = new EmptyState(setup, body_);
    empty->setObjectName(QStringLiteral("distribution-offline"));
    next = empty;
  } else if (value.value().orders.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("box-seam");
    setup.title = trEnBn(bn, QStringLiteral("No distribution orders"), QStringLiteral("কোনো ডিস্ট্রিবিউশন নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Distribution orders appear here when stock is dispatched from another branch or warehouse."),
                           QStringLiteral("অন্য শাখা বা গুদাম থেকে স্টক পাঠালে ডিস্ট্রিবিউশন অর্ডার এখানে দেখা যাবে।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("New distribution"), QStringLiteral("নতুন বিতরণ"));
    setup.action = [this] { openNew(); };
    auto *empty = new EmptyState(setup, body_);
    empty->setObjectName(QStringLiteral("distribution-empty"));
    if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("distribution-empty-new"));
    next = empty;
  } else {
    auto *scroll = new QScrollArea(body_);
    scroll->setObjectName(QStringLiteral("distribution-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(scroll);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(10);
    for (const DistributionOrder &order : value.value().orders) column->addWidget(buildCard(order, holder));
    // Takes up the spare height, so a few cards stay at the top at their own height instead of
    // spreading over the page.
    column->addStretch(1);
    scroll->setWidget(holder);
    // The page's ground shows between the cards (the view fills the column it takes with the toolkit's grey).
    letPageGroundShow(holder);
    next = scroll;
  }
  // content_ is null on the first call. Later the old body is deleted through deleteLater(),
  // because render() may be running on behalf of a button inside it, such as Retry, and that
  // button must survive until its click has been handled.
  if (content_) {
    bodyLayout_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = next;
  // An empty state is wrapped so that it sits above the middle: spare height is shared 1 to 2, so
  // 300 spare pixels put 100 above it and 200 below. content_ then points at the wrapper, so the
  // next render() removes the wrapper and the state inside it together.
  if (qobject_cast<EmptyState *>(next)) {
    auto *holder = new QWidget(body_);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    next->setParent(holder);
    column->addWidget(next);
    column->addStretch(2);
    content_ = holder;
  }
  bodyLayout_->addWidget(content_);
  content_->show();
}

// Builds the card of one order; only a draft gets the Cancel and Finalize buttons. The order's id
// is part of the object names, which tells the cards apart.
QWidget *DistributionScreen::buildCard(const DistributionOrder &order, QWidget *parent) {
  const bool bn = bn_;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("distribution-card-") + order.id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  QLabel *number = correctionText(order.distributionNo, kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold);
  number->setWordWrap(false);
  top->addWidget(number);
  top->addWidget(statusChip(order.status, bn, card));
  top->addStretch(1);
  column->addLayout(top);
  QLabel *source = correctionText(trEnBn(bn, QStringLiteral("Source"), QStringLiteral("উৎস")) + QStringLiteral(": ") +
                                      branchLabel(this, container_, order.fromBranchId),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, card);
  source->setObjectName(QStringLiteral("distribution-source-") + order.id);
  column->addWidget(source);
  if (order.isDraft()) {
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), card);
    cancel->setObjectName(QStringLiteral("dist-cancel-") + order.id);
    cancel->setProperty("variant", QStringLiteral("text"));
    const QPointer<DistributionScreen> self(this);
    // The order is captured by value, since the parameter refers into the snapshot held by
    // render(), which is gone by the time the button is clicked.
    connect(cancel, &QPushButton::clicked, this, [self, order] {
      if (self) fireAndForget(self->runPinAction(order, false), QStringLiteral("distribution-cancel"));
    });
    buttons->addWidget(cancel);
    auto *finalize = new QPushButton(trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("ফাইনালাইজ")), card);
    finalize->setObjectName(QStringLiteral("dist-finalize-") + order.id);
    finalize->setProperty("variant", QStringLiteral("filled"));
    connect(finalize, &QPushButton::clicked, this, [self, order] {
      if (self) fireAndForget(self->runPinAction(order, true), QStringLiteral("distribution-finalize"));
    });
    buttons->addWidget(finalize);
    column->addLayout(buttons);
  }
  return card;
}

// Cancels or finalizes one draft: finds the signed-in user, asks for the PIN, checks permission,
// sends the request and reports the outcome. The order is taken by value so that the coroutine
// keeps its own copy while it waits, even when render() has replaced the card that started it.
QCoro::Task<void> DistributionScreen::runPinAction(DistributionOrder order, bool finalize) {
  const QPointer<DistributionScreen> self(this);
  const bool bn = bn_;
  // Taken as a local reference so that the steps after a wait need not reach the container through
  // the screen.
  ProviderContainer &container = container_;
  const std::optional<QString> userId = currentActorId(container);
  // Without a signed-in user there is nobody to settle the order as, so it ends before the PIN is
  // asked for.
  if (!userId) co_return;
  const QString label = finalize ? trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("ফাইনালাইজ"))
                                 : trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  const std::optional<QString> pin = co_await askDistributionPin(this, label);
  // The screen is checked first, since it may have been closed while the sheet was open. No value
  // means the sheet was left, an empty string that it was confirmed with nothing typed; neither
  // sends a request.
  if (!self || !pin || pin->isEmpty()) co_return;
  // Asked after the sheet closes, so it judges the state just before the request and not the state
  // when the button was pressed. A refusal ends without a message.
  if (!canSettleDistributionDraft(container)) co_return;
  // The order is moved into the call and must not be used after this line.
  const Result<void, AuthApiError> answer = co_await settleDistributionDraft(container, std::move(order), finalize, *userId, *pin);
  // The request has been answered by now, so a closed screen loses only the message, not the
  // action.
  if (!self) co_return;
  QString message;
  if (answer.isErr()) {
    message = humanErrorText(ErrorValue(answer.error()), bn);
  } else {
    message = finalize ? trEnBn(bn, QStringLiteral("Distribution finalized — stock moved"), QStringLiteral("ডিস্ট্রিবিউশন ফাইনালাইজ হয়েছে — স্টক সরেছে"))
                       : trEnBn(bn, QStringLiteral("Distribution cancelled"), QStringLiteral("ডিস্ট্রিবিউশন বাতিল হয়েছে"));
  }
  showAppSnackBarOn(this, message);
}

// F5 reloads the list. It returns without calling the base class, so the key counts as handled
// here; other keys go to QWidget, which lets those it does not use pass on to the parent.
void DistributionScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    container_.invalidate(distributionListProvider);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
