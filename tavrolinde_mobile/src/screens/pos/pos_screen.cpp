/*
 * Shows the counter as a stack with one current view: a database error, a loading page, the clock
 * block, the catalogue gate or the sell layout. Provider changes do not redraw anything
 * themselves; they queue one evaluate(), which reads the providers afresh and takes the first gate
 * that applies. shownKey_ names what is on show, so a pass that comes to the same result leaves
 * the widgets alone. Once the database is open, the same pass also purges demo data and restores
 * the draft, ahead of the clock and catalogue gates. The sell layout is put together from shared
 * slot factories, which have to be in place before the first evaluate(). Its two panes are built
 * once and then moved between cards and tabs as the window width changes.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_screen_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/pos/pos_cart_list_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout_views.h"
#include "tavrolinde_mobile/src/screens/pos/pos_chrome.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_money_views.h"
#include "tavrolinde_mobile/src/screens/pos/pos_product_list_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_search_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/server_time_check.h"
#include "tavrolinde_mobile/src/state/till_start.h"
#include "tavrolinde_mobile/src/widgets/device_binding_banner.h"
#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace pos_screen_detail {

QString pointOfSale(const QWidget *context) {
  return trEnBn(context, QStringLiteral("Point of Sale"), QStringLiteral("পয়েন্ট অফ সেল"));
}

// A title bar over a gate view; the danger colour for the clock block.
QWidget *gateBar(QWidget *parent, const QString &title, bool danger) {
  auto *bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("pos-gate-bar"));
  bar->setAttribute(Qt::WA_StyledBackground, true);
  bar->setFixedHeight(56);
  bindStyleSheet(bar, [danger](const ViraroziColors &colors) {
    // The background rule names the bar by its object name, while the colour rule reaches the
    // labels inside it. Renaming the bar without changing the selector would lose the red of the
    // clock block.
    return QStringLiteral("QWidget#pos-gate-bar { background: %1; } QLabel { color: %2; }")
        .arg(cssColor(colors, danger ? ColorToken::danger : ColorToken::bg),
             cssColor(colors, danger ? ColorToken::dangerFg : ColorToken::fg));
  });
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 0, 16, 0);
  auto *label = new QLabel(title, bar);
  label->setObjectName(QStringLiteral("pos-gate-title"));
  label->setFont(kitFont(kitTextTheme().titleLarge));
  row->addWidget(label);
  row->addStretch(1);
  return bar;
}

QLabel *iconLabel(QWidget *parent, const QString &icon, ColorToken tone, int side = 48) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, tone, parent).pixmap(side, side));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The text wraps, so its height depends on its width: it belongs in a body such as gatePage()
// makes, which has a definite width. The key becomes the object name.
QLabel *centred(QWidget *parent, const QString &text, const char *key, const TextStyle &style, ColorToken tone) {
  QLabel *label = plainTextLabel(text, style, tone, parent);
  label->setObjectName(QString::fromLatin1(key));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// A failure's own text: muted monospace, at most two lines, the second ending in an ellipsis when it goes on.
QWidget *rawText(QWidget *parent, const QString &text, const char *key) {
  auto *label = new LineCappedLabel(2, ColorToken::fgMuted, parent);
  label->setObjectName(QString::fromLatin1(key));
  QFont mono = kitFont(kitTextTheme().bodySmall);
  // The family is asked for by its generic name; the style hint lets Qt choose another fixed-width
  // font where no family answers to it. The same font measures the text further down, so it has to
  // be complete before the width is worked out.
  mono.setFamilies({QStringLiteral("monospace")});
  mono.setStyleHint(QFont::Monospace);
  label->setFont(mono);
  label->setAlignment(Qt::AlignHCenter);
  label->setText(text);
  setPlainToolTip(label, text);  // the server's words, never read as markup
  // A width of its own, so that the centring column gives it the lines it shows.
  label->setFixedWidth(std::min(QFontMetrics(mono).horizontalAdvance(text) + 2, 480));
  return label;
}

// The page of a gate: its bar, then the content centred in the rest.
QWidget *gatePage(QWidget *parent, const QString &title, bool danger, const std::function<void(QVBoxLayout *, QWidget *)> &fill) {
  // The fill callback runs once, before this returns, so callers may capture their locals by
  // reference in it. A handler that it connects to a button runs later and must capture by value
  // instead.
  auto *page = new QWidget(parent);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(gateBar(page, title, danger));
  // Spare height is shared 1 to 2 between this stretch and the one at the end, so the content sits
  // a little above the middle: with 300 px to spare, 100 go above it and 200 below.
  column->addStretch(1);
  auto *body = new QWidget(page);
  body->setMaximumWidth(560);
  auto *content = new QVBoxLayout(body);
  content->setContentsMargins(24, 0, 24, 0);
  content->setSpacing(12);
  fill(content, body);
  // Centred at its width (wrapped texts need a definite width to take their height).
  auto *row = new QHBoxLayout;
  // The body's stretch of 100 against 1 on either side lets it take nearly the whole row until it
  // meets its maximum of 560. In a row of 1000 px it stops at 560 and the sides get 220 each; in
  // one of 360 px it keeps about 353.
  row->addStretch(1);
  row->addWidget(body, 100);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(2);
  return page;
}

QWidget *loadingView(QWidget *parent) {
  return gatePage(parent, pointOfSale(parent), false, [](QVBoxLayout *content, QWidget *body) {
    auto *spinner = new QProgressBar(body);
    spinner->setObjectName(QStringLiteral("pos-loading"));
    // A range of 0 to 0 turns the bar into a busy indicator, which needs no progress value.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    // A thin running line, as the app's other busy bars: at the style's own height it read as a green block.
    spinner->setFixedSize(200, 4);
    content->addWidget(spinner, 0, Qt::AlignHCenter);
  });
}

// Rethrowing is the way to read what an exception_ptr holds. A null pointer must not be rethrown,
// hence the test; null and anything not derived from std::exception both end in the fixed text at
// the bottom.
QString errorText(const std::exception_ptr &error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown failure");
}

// The failure is shown twice: worded for the cashier by humanErrorText(), and raw below it for
// whoever has to find the cause.
QWidget *errorView(QWidget *parent, const QString &failure) {
  const bool bn = isBengaliContext(parent);
  return gatePage(parent, pointOfSale(parent), false, [&](QVBoxLayout *content, QWidget *body) {
    content->addWidget(iconLabel(body, QString::fromLatin1(icons::error), ColorToken::danger));
    content->addWidget(centred(body, trEnBn(bn, QStringLiteral("Local database failed to open"),
                                            QStringLiteral("স্থানীয় ডেটাবেস খুলতে ব্যর্থ হয়েছে")),
                               "pos-db-error-title", kitTextTheme().titleMedium, ColorToken::fg));
    content->addWidget(centred(body, humanErrorText(ErrorValue(failure), bn), "pos-db-error-text", kitTextTheme().bodyMedium,
                               ColorToken::fgMuted));
    content->addWidget(rawText(body, failure, "pos-db-error-raw"), 0, Qt::AlignHCenter);
  });
}

QString clockLine(const ServerTimeTooFar &far, bool bn) {
  // The difference counts microseconds. Its sign is dropped here because the words "ahead of" or
  // "behind" carry it, and the division cuts off part minutes: 150 seconds is 150,000,000, which
  // reads as 2 min.
  const qint64 minutes = std::abs(far.difference.count()) / 60'000'000;
  if (bn) {
    return QStringLiteral("ডিভাইসের ঘড়ি সার্ভারের চেয়ে ") + QString::number(minutes) + QStringLiteral(" মিনিট ") +
           (far.deviceAhead() ? QStringLiteral("এগিয়ে") : QStringLiteral("পিছিয়ে")) + QStringLiteral("।");
  }
  return QStringLiteral("Device clock is ") + QString::number(minutes) + QStringLiteral(" min ") +
         (far.deviceAhead() ? QStringLiteral("ahead of") : QStringLiteral("behind")) + QStringLiteral(" the server.");
}

QWidget *clockView(QWidget *parent, ProviderContainer &container, const ServerTimeTooFar &far) {
  const bool bn = isBengaliContext(parent);
  return gatePage(parent, trEnBn(bn, QStringLiteral("Clock error"), QStringLiteral("ঘড়ি সমস্যা")), true,
                  [&](QVBoxLayout *content, QWidget *body) {
                    content->addWidget(iconLabel(body, QStringLiteral("clock"), ColorToken::danger));
                    content->addWidget(centred(body, clockLine(far, bn), "pos-clock-line", kitTextTheme().titleMedium, ColorToken::fg));
                    content->addWidget(centred(
                        body,
                        trEnBn(bn,
                               QStringLiteral("New sales are blocked. Fix the device clock (System Settings → automatic "
                                              "network time) and reopen the app."),
                               QStringLiteral("বিক্রি বন্ধ। সিস্টেম সেটিংসে গিয়ে ঘড়ি ঠিক করুন (নেটওয়ার্ক টাইম স্বয়ংক্রিয়) এবং অ্যাপ "
                                              "পুনরায় চালু করুন।")),
                        "pos-clock-help", kitTextTheme().bodyMedium, ColorToken::fgMuted));
                    auto *recheck = new QPushButton(themedIcon(QString::fromLatin1(icons::retry), ColorToken::accentFg, body),
                                                    trEnBn(bn, QStringLiteral("Re-check"), QStringLiteral("আবার পরীক্ষা করুন")), body);
                    recheck->setObjectName(QStringLiteral("pos-clock-recheck"));
                    recheck->setProperty("variant", QStringLiteral("filled"));
                    // The click comes after this function has returned, so the handler keeps a
                    // pointer to the container, which has to outlive the view. It changes nothing
                    // on the page itself: PosScreen watches serverTimeDeltaProvider, and the new
                    // answer reaches evaluate() from there.
                    ProviderContainer *c = &container;
                    QObject::connect(recheck, &QPushButton::clicked, body, [c] { c->invalidate(serverTimeDeltaProvider); });
                    content->addWidget(recheck, 0, Qt::AlignHCenter);
                  });
}

// The automatic first pull and the gate's Retry button both start here, so they run under the same
// label.
void kickSync(ProviderContainer &container) { startCatalogPullNow(container, QStringLiteral("pos.catalog_first_sync")); }

// The card becomes the parent of the content. Deleting a card therefore deletes the pane in it
// unless the pane is taken out first, as applyLayoutChoice() does.
QFrame *paneCard(QWidget *parent, QWidget *content) {
  auto *card = new QFrame(parent);
  card->setObjectName(QStringLiteral("pos-pane-card"));
  card->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#pos-pane-card { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *layout = new QVBoxLayout(card);
  // One pixel on each side keeps the content off the card's 1px border, which it would otherwise
  // paint over.
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(content);
  return card;
}

// Scanner bursts anywhere on the sell layout but in a text field, for as long as the layout lives.
void watchForScans(ProviderContainer &container, QWidget *layout, PosSearch *search) {
  // The search box tells a burst typed into it by itself; a burst while any other control of the page has
  // the focus (a button, the cart, a chip, the shell's sidebar beside the page) is taken here, before that
  // control acts on its digits or its Enter, and resolved as a scan in the box would be. Text fields keep
  // what is scanned into them, and an open dialog or sheet is not the page.
  QPointer<QWidget> page(layout);
  // Decides whether a burst belongs to the page, given the widget that has the focus, which must
  // not be null. A page that is gone, hidden or in another window claims nothing.
  const auto claims = [page](QWidget *focus) {
    if (!page || !page->isVisible() || focus->window() != page->window()) return false;
    // Widgets that take typed text carry this attribute: a focused line edit keeps its burst,
    // while a focused push button gives it up to the page.
    if (focus->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    // An overlay can live in the same window as the page, so the window test above does not rule
    // it out. The walk up the parents finds a focus anywhere inside one.
    for (QWidget *at = focus; at; at = at->parentWidget()) {
      if (qobject_cast<ModalOverlay *>(at)) return false;
    }
    return true;
  };
  // The handler holds the search box weakly, so a burst that completes while the layout is being
  // torn down is dropped instead of reaching a deleted box.
  QPointer<PosSearch> box(search);
  new KeyboardScanInterceptor(
      claims,
      [box](const QString &code) {
        if (box) fireAndForget(box->resolveAndAdd(code), QStringLiteral("pos.page_scan"));
      },
      PosHardwareDesktopBase::kScanMinLength, PosHardwareDesktopBase::kScanMaxGap, *container.read(clockProvider),
      *container.read(timerFactoryProvider), layout);
}

}  // namespace pos_screen_detail

// Draws one status and does not follow later ones: evaluate() builds a new gate when the status or
// its counts change. The status is read during construction and not kept. Idle and done have no
// branch of their own and share the "Preparing" wording with its spinner.
CatalogSyncGate::CatalogSyncGate(ProviderContainer &container, const TenantCatalogSyncStatus &status, QWidget *parent)
    : QWidget(parent) {
  using namespace pos_screen_detail;
  setObjectName(QStringLiteral("pos-catalog-gate"));
  const bool bn = isBengaliContext(parent);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gatePage(this, pointOfSale(parent), false, [&](QVBoxLayout *content, QWidget *body) {
    const auto *running = std::get_if<TenantCatalogSyncRunning>(&status);
    const auto *failed = std::get_if<TenantCatalogSyncFailed>(&status);
    if (failed) {
      content->addWidget(iconLabel(body, QStringLiteral("cloud-slash"), ColorToken::danger));
    } else {
      auto *spinner = new QProgressBar(body);
      spinner->setObjectName(QStringLiteral("pos-catalog-progress"));
      spinner->setRange(0, 0);
      spinner->setTextVisible(false);
      spinner->setFixedWidth(200);
      content->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    QString title;
    QString line;
    if (running) {
      title = trEnBn(bn, QStringLiteral("Syncing your catalog…"), QStringLiteral("ক্যাটালগ সিঙ্ক হচ্ছে…"));
      line = bn ? QStringLiteral("%1 টি পণ্য • %2 টি ব্যাচ").arg(running->products).arg(running->batches)
                : QStringLiteral("%1 products • %2 batches").arg(running->products).arg(running->batches);
    } else if (failed) {
      title = trEnBn(bn, QStringLiteral("Sync failed"), QStringLiteral("সিঙ্ক ব্যর্থ"));
      // The kind chooses the readable sentence; the message is added below as it came.
      line = humanErrorText(ErrorValue(failed->kind), bn);
    } else {
      title = trEnBn(bn, QStringLiteral("Preparing catalog…"), QStringLiteral("ক্যাটালগ প্রস্তুত হচ্ছে…"));
      line = trEnBn(bn, QStringLiteral("Downloading your products and batches."),
                    QStringLiteral("আপনার পণ্য তালিকা ডাউনলোড করা হচ্ছে।"));
    }
    content->addWidget(centred(body, title, "pos-catalog-title", kitTextTheme().titleMedium, ColorToken::fg));
    content->addWidget(centred(body, line, "pos-catalog-line", kitTextTheme().bodyMedium, ColorToken::fgMuted));
    if (failed) {
      content->addWidget(rawText(body, failed->message, "pos-catalog-raw"), 0, Qt::AlignHCenter);
      auto *retry = new QPushButton(themedIcon(QString::fromLatin1(icons::retry), ColorToken::accentFg, body),
                                    trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), body);
      retry->setObjectName(QStringLiteral("pos-catalog-retry"));
      retry->setProperty("variant", QStringLiteral("filled"));
      ProviderContainer *c = &container;
      // Starting the pull leaves this view as it is. The status provider reports the change, and
      // evaluate() then replaces the gate.
      connect(retry, &QPushButton::clicked, this, [c] { kickSync(*c); });
      content->addWidget(retry, 0, Qt::AlignHCenter);
    }
  }));
}

// One table serves every PosScreen, made on the first call so that it does not depend on the order
// in which static objects start. The reference is to the stored entry, so a caller can assign it.
// An empty entry is allowed and buildSellLayout() copes with it. Slot::count is the size of the
// table and must not be passed as a slot, since it would index past the end.
PosScreen::SlotFactory &PosScreen::slotFactory(Slot slot) {
  static SlotFactory factories[int(Slot::count)];
  return factories[int(slot)];
}

// Shared by all screens like the slot table, and allowed to be empty. When set, it is called with
// the body of a new sell layout.
PosScreen::BodyScope &PosScreen::bodyScope() {
  static BodyScope scope;
  return scope;
}

PosScreen::PosScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("pos-screen"));
  // These come before evaluate() because its first pass can already build the sell layout, and
  // that reads the slot factories once, at the time it is built.
  installPosChromeSlots();
  installPosMoneyViews();
  installPosCheckoutViews(container_);
  stack_ = new QStackedLayout(this);
  // The new value is ignored, which lets one lambda serve four providers of different types;
  // evaluate() reads the current values itself.
  const auto queue = [this](const auto &) { scheduleEvaluate(); };
  watch(this, container_, appDatabaseProvider, queue);
  watch(this, container_, activeWorkspaceProvider, queue);
  watch(this, container_, serverTimeDeltaProvider, queue);
  watch(this, container_, tenantCatalogSyncStatusProvider, queue);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
  watchLocale(this, [this] {
    // Clearing the key makes the next pass rebuild a gate in the new language, as gates take their
    // texts once when built. The sell layout gets its key back at once, so it is not rebuilt and
    // the widgets in use stay.
    shownKey_.clear();
    if (gate_ == QLatin1String("sell")) {
      // The sell layout's views follow the language themselves; its tabs are this screen's.
      shownKey_ = QStringLiteral("sell");
      labelTabs();
    }
    scheduleEvaluate();
  });
  evaluate();
  QPointer<PosScreen> self(this);
  // Waits for the next turn of the event loop, so the page is built before the live channel
  // starts. A standard exception here is reported and leaves the counter usable without the
  // channel.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    try {
      self->realtime_ = self->container_.read(realtimePosControllerProvider);
      if (self->realtime_) self->realtime_->start();
    } catch (const std::exception &failure) {
      reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.realtime_start_failed"));
    }
  });
}

// The live channel stays connected when the till closes: the root view keeps it for the run, so the
// device's stock follows the other tills on every page.
PosScreen::~PosScreen() = default;

// Reading the controller may throw; it then stays null, and the draft is still saved below. The
// inactive state matches neither branch, so a window that merely loses the focus neither pauses
// the channel nor writes the draft.
void PosScreen::onApplicationStateChanged(Qt::ApplicationState state) {
  std::shared_ptr<RealtimePosController> controller;
  try {
    controller = container_.read(realtimePosControllerProvider);
  } catch (const std::exception &) {
  }
  if (state == Qt::ApplicationActive) {
    if (controller) controller->onAppResumed();
  } else if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
    if (controller) controller->onAppPaused();
    // A mobile system may end a suspended process without further notice, so the sale in progress
    // is written now.
    persistInFlightDraft();
  }
}

// Gathers a burst of changes into one pass: if the database, the workspace and the sync status
// change in the same turn, the first queues evaluate() and the other two find the flag set.
void PosScreen::scheduleEvaluate() {
  if (evaluateQueued_) return;
  evaluateQueued_ = true;
  QPointer<PosScreen> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Cleared before the pass, not after it, so that a change set off by evaluate() itself queues
    // another pass instead of being swallowed.
    self->evaluateQueued_ = false;
    self->evaluate();
  });
}

// The new view is current before the old one is given up, so the stack is not left empty in
// between. deleteLater() puts off the deletion until control is back in the event loop. Callers
// set shownKey_ themselves.
void PosScreen::show(const QString &gate, QWidget *view) {
  gate_ = gate;
  stack_->addWidget(view);
  stack_->setCurrentWidget(view);
  if (current_ && current_ != view) current_->deleteLater();
  current_ = view;
}

void PosScreen::evaluate() {
  using namespace pos_screen_detail;
  const AsyncValue<std::shared_ptr<AppDatabase>> database = container_.read(appDatabaseProvider);
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const AsyncValue<ServerTimeDelta> clock = container_.read(serverTimeDeltaProvider);
  const TenantCatalogSyncStatus status = container_.read(tenantCatalogSyncStatusProvider);
  // A missing workspace and one with an empty slug are treated alike from here on.
  const std::optional<QString> slug =
      workspace && !workspace->slug.isEmpty() ? std::optional<QString>(workspace->slug) : std::nullopt;

  // Another workspace has its own draft. If the draft was restored for "a" and the slug is now
  // "b", the flag falls here and maybeHydrateDraft() restores for "b" later in this same pass.
  // Losing the workspace clears it too, as hydratedWorkspace_ is not empty while the flag is set.
  if (draftHydrated_ && slug.value_or(QString()) != hydratedWorkspace_) {
    draftHydrated_ = false;
    hydratedWorkspace_.clear();
  }
  std::optional<ServerTimeTooFar> tooFar;
  // The clock blocks sales on a finished answer. While a check is loading, or when there is no
  // value, the pass goes on to the next gate.
  if (!clock.isLoading() && clock.hasValue()) {
    if (const auto *far = std::get_if<ServerTimeTooFar>(&clock.value())) tooFar = *far;
  }
  // An error beside a value that is still held does not bring up the error view. The failure text
  // is part of the key, so a different failure redraws the page and the same one does not.
  if (database.hasError() && !database.hasValue()) {
    const QString failure = errorText(database.error());
    const QString key = QStringLiteral("error:") + failure;
    if (shownKey_ != key) {
      shownKey_ = key;
      show(QStringLiteral("error"), errorView(this, failure));
    }
    return;
  }
  const std::shared_ptr<AppDatabase> open = readyAppDatabase(database);
  if (!open) {
    if (shownKey_ != QLatin1String("loading")) {
      shownKey_ = QStringLiteral("loading");
      show(QStringLiteral("loading"), loadingView(this));
    }
    return;
  }
  // Both guard themselves against repeated passes. They stand before the clock and catalogue
  // gates, so the draft is restored even while one of those hides the sell layout.
  maybeSeed(open);
  maybeHydrateDraft(open);
  if (tooFar) {
    // Whole minutes in the key match what the page displays: 7 min 10 s and 7 min 50 s both give
    // "clock:7" and keep the view. The sign stays in, so -7 is a different page.
    const QString key = QStringLiteral("clock:%1").arg(tooFar->difference.count() / 60'000'000);
    if (shownKey_ != key) {
      shownKey_ = key;
      show(QStringLiteral("clock"), clockView(this, container_, *tooFar));
    }
    return;
  }
  if (shouldGateOnCatalogSync(open, status, slug)) {
    // The counts go into the key, so progress redraws the gate: a step from 120 to 180 products
    // gives a new key and a new CatalogSyncGate.
    QString key = QStringLiteral("catalog:%1").arg(int(status.index()));
    if (const auto *running = std::get_if<TenantCatalogSyncRunning>(&status)) {
      key += QStringLiteral(":%1:%2").arg(running->products).arg(running->batches);
    } else if (const auto *failed = std::get_if<TenantCatalogSyncFailed>(&status)) {
      key += QLatin1Char(':') + failed->kind + failed->message;
    }
    if (shownKey_ != key) {
      shownKey_ = key;
      show(QStringLiteral("catalog"), new CatalogSyncGate(container_, status, this));
    }
    return;
  }
  // This key has no variable part, so the layout is built when a gate gives way to it and later
  // passes leave it standing.
  if (shownKey_ != QLatin1String("sell")) {
    shownKey_ = QStringLiteral("sell");
    show(QStringLiteral("sell"), buildSellLayout());
  }
}

// More than a test: it also notes the workspace, may clear another workspace's catalogue and may
// start the first pull. True means the gate stays up.
bool PosScreen::shouldGateOnCatalogSync(const std::shared_ptr<AppDatabase> &database,
                                        const TenantCatalogSyncStatus &status, const std::optional<QString> &slug) {
  // A new workspace may have its own first pull. hasProducts_ falls only if foreign rows were
  // really cleared; otherwise what was found before still holds. Without a slug nothing is reset.
  if (slug && *slug != lastCatalogWorkspace_) {
    lastCatalogWorkspace_ = *slug;
    syncKicked_ = false;
    if (clearForeignTillCatalog(*database, *slug)) hasProducts_ = false;
  }
  // A pull that finished against the server opens the counter even with no products, so a shop
  // with an empty catalogue is not shut out. A result from the cache still has to pass the count
  // below.
  if (const auto *done = std::get_if<TenantCatalogSyncDone>(&status); done && !done->fromCache) return false;
  // Once products have been found, later pulls do not bring the gate back over a sale, and the
  // count query is skipped.
  if (hasProducts_) return false;
  const qint64 count = tillOwnProductCount(*database);
  if (count >= 1) {
    // Products alone are no catalogue to sell from: while this workspace's first pull still runs (after a
    // sign-out emptied the mirror, say) its batches may not have come yet, and every scan would read "no
    // sellable batches". The gate stays, with the running counts, until a pull has finished once.
    if (std::holds_alternative<TenantCatalogSyncRunning>(status) && slug && !tillCatalogPulledFor(*database, *slug)) {
      return true;
    }
    hasProducts_ = true;
    return false;
  }
  // Starts the first pull once per workspace; without the flag, each pass in the idle state would
  // start another. It is deferred so that the pull does not begin in the middle of this pass.
  // After a failure the status is no longer idle, and the Retry button takes over.
  if (std::holds_alternative<TenantCatalogSyncIdle>(status) && !syncKicked_) {
    syncKicked_ = true;
    QPointer<PosScreen> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) pos_screen_detail::kickSync(self->container_);
    });
  }
  return true;
}

// Despite its name it adds nothing: it removes the old demo catalogue, at most once in the life of
// the screen. If something was removed, the product searches are invalidated on the next turn, so
// that they do not go on listing it.
void PosScreen::maybeSeed(const std::shared_ptr<AppDatabase> &database) {
  if (seeded_) return;
  seeded_ = true;
  if (purgeLegacyDemoCatalog(container_, database)) {
    QPointer<PosScreen> self(this);
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      self->container_.invalidate(productSearchResultsProvider);
      self->container_.invalidate(productSearchInStockProvider);
    });
  }
}

void PosScreen::maybeHydrateDraft(const std::shared_ptr<AppDatabase> &database) {
  if (draftHydrated_) return;
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) return;
  // Set before the draft is read, so a later pass cannot restore it a second time over lines rung
  // up since. With no workspace the method has already returned with the flag clear, and a later
  // pass tries again.
  draftHydrated_ = true;
  hydratedWorkspace_ = workspace->slug;
  const std::optional<DraftSnapshot> snapshot = restoreTillDraft(container_, database, workspace->slug);
  if (!snapshot || (snapshot->cart.lines.isEmpty() && snapshot->unrestoredLines.isEmpty())) return;
  QPointer<PosScreen> self(this);
  const DraftSnapshot restored = *snapshot;
  // The cart and payments are changed on the next turn, outside the pass and, on the first one,
  // outside the constructor. The snapshot is copied into the lambda because the local one is gone
  // by then.
  QTimer::singleShot(0, this, [self, restored] {
    if (!self) return;
    // Draft lines that could not come back are shown, so that no goods leave the sale unseen.
    if (!restored.unrestoredLines.isEmpty()) {
      RestoreShortfall shortfall;
      shortfall.fromDraft = true;
      for (const HeldCartUnrestoredLine &line : restored.unrestoredLines) {
        shortfall.droppedLines.append(RestoreShortfall::DroppedLine{line.name, line.batchNo, line.qty});
      }
      self->container_.set(posRestoreShortfallProvider, shortfall);
    }
    // A draft may consist of nothing but lines that could not come back. The shortfall is then
    // reported and the cart is left as it is.
    if (restored.cart.lines.isEmpty()) return;
    self->container_.notifier(posCartProvider).hydrateFromDraft(restored.cart);
    if (!restored.payments.isEmpty()) {
      PaymentsNotifier &payments = self->container_.notifier(posPaymentsProvider);
      // The draft's payments replace those present instead of being added to them. A draft without
      // payments leaves the present ones alone.
      payments.clear();
      for (const Payment &payment : restored.payments) payments.add(payment);
    }
  });
}

void PosScreen::persistInFlightDraft() { saveTillDraftNow(container_); }

void PosScreen::openRoute(const QString &location) {
  if (router_) router_->push(location);
}

// Builds the page from top to bottom: app bar, banners, panes or tabs, pay bar. Both panes are
// made here once; applyLayoutChoice() only moves them, so what is typed in the search survives a
// change of width.
QWidget *PosScreen::buildSellLayout() {
  using namespace pos_screen_detail;
  auto *layout = new QWidget(this);
  layout->setObjectName(QStringLiteral("pos-sell-layout"));
  auto *column = new QVBoxLayout(layout);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Gives null for a slot without a factory. Callers leave the place out, except for the app bar,
  // which falls back to the plain title bar.
  const auto slot = [this, layout](Slot which) -> QWidget * {
    const SlotFactory &factory = slotFactory(which);
    return factory ? factory(container_, layout) : nullptr;
  };
  if (QWidget *bar = slot(Slot::appBar)) {
    column->addWidget(bar);
  } else {
    column->addWidget(gateBar(layout, pointOfSale(this), false));
  }
  auto *body = new QWidget(layout);
  auto *bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(0);
  QPointer<Router> router = router_;
  bodyColumn->addWidget(new DeviceBindingBanner(container_, [router] {
    if (router) router->push(QStringLiteral("/pair"));
  }, body));
  if (QWidget *banners = slot(Slot::banners)) bodyColumn->addWidget(banners);

  leftPane_ = new QWidget(body);
  leftPane_->setObjectName(QStringLiteral("pos-left-pane"));
  auto *left = new QVBoxLayout(leftPane_);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  auto *search = new PosSearch(container_, leftPane_);
  left->addWidget(search);
  // The whole layout is passed as the page, not the left pane, so a scan counts while the focus is
  // in the cart or the footer as well.
  watchForScans(container_, layout, search);
  left->addWidget(new PosProductList(container_, [this](const QString &location) { openRoute(location); }, leftPane_), 1);

  rightPane_ = new QWidget(body);
  rightPane_->setObjectName(QStringLiteral("pos-right-pane"));
  auto *right = new QVBoxLayout(rightPane_);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  if (QWidget *held = slot(Slot::heldCarts)) right->addWidget(held);
  right->addWidget(new PosCartList(container_, rightPane_), 1);
  auto *foot = new QWidget(rightPane_);
  foot->setObjectName(QStringLiteral("pos-cart-foot"));
  auto *footColumn = new QVBoxLayout(foot);
  footColumn->setContentsMargins(0, 0, 0, 0);
  auto *divider = new QFrame(foot);
  divider->setFrameShape(QFrame::HLine);
  footColumn->addWidget(divider);
  if (QWidget *totals = slot(Slot::cartTotals)) footColumn->addWidget(totals);
  if (QWidget *footer = slot(Slot::cartFooter)) footColumn->addWidget(footer);
  right->addWidget(foot);
  // Tied to the line count: the divider, totals and footer are hidden for an empty cart and appear
  // with its first line.
  watch(foot, container_, posCartProvider.select([](const Cart &cart) { return cart.lineCount(); }),
        [foot](qsizetype lines) { foot->setVisible(lines > 0); });

  panes_ = new QWidget(body);
  panes_->setObjectName(QStringLiteral("pos-two-panes"));
  // Below 720 the tabs take the panes' place, and they fit a phone: the panes' own minimum (a cart's lines make it
  // wider than a phone) would hold a window narrowed at once from wide at that minimum, wider than it was made.
  panes_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto *paneRow = new QHBoxLayout(panes_);
  paneRow->setContentsMargins(12, 12, 12, 12);
  paneRow->setSpacing(12);
  tabs_ = new QTabWidget(body);
  tabs_->setObjectName(QStringLiteral("pos-phone-tabs"));
  tabs_->setDocumentMode(true);
  bodyColumn->addWidget(panes_, 1);
  bodyColumn->addWidget(tabs_, 1);
  column->addWidget(body, 1);
  if (QWidget *pay = slot(Slot::payBar)) column->addWidget(pay);
  // Runs after the body has been filled. Both panes are already inside it, though not yet placed
  // in cards or tabs.
  if (const BodyScope &scope = bodyScope()) scope(container_, body);

  watch(tabs_, container_, posCartProvider.select([](const Cart &cart) { return cart.lineCount(); }),
        [this](qsizetype) { labelTabs(); });
  // Holds the opposite of the right answer, since applyLayoutChoice() returns early when nothing
  // has changed. At a width of 1000 this stores false, the method finds true and places the panes.
  twoPanes_ = !(window()->width() >= kTwoPaneFrom);  // forces the first arrangement
  applyLayoutChoice();
  return layout;
}

// Measures the whole window, not this page, so a sidebar beside the page does not count against
// the panes. Does nothing before the panes exist, or while the width stays on the same side of the
// limit.
void PosScreen::applyLayoutChoice() {
  if (!leftPane_ || !rightPane_) return;
  const bool wide = window()->width() >= kTwoPaneFrom;
  if (wide == twoPanes_) return;
  twoPanes_ = wide;
  using namespace pos_screen_detail;
  // Takes the two panes out of the cards that hold them in the row, and deletes the cards.
  auto *row = static_cast<QHBoxLayout *>(panes_->layout());
  // Each card owns its pane, so the panes are freed from their parents before a card is deleted,
  // or they would go with it. Freeing both in every round does no harm. takeAt() hands over the
  // layout item, which is deleted here too. On an empty row, as at the first arrangement, nothing
  // happens.
  const auto takePanesOut = [this, row] {
    while (QLayoutItem *item = row->takeAt(0)) {
      if (QWidget *card = item->widget()) {
        leftPane_->setParent(nullptr);
        rightPane_->setParent(nullptr);
        delete card;
      }
      delete item;
    }
  };
  if (wide) {
    // removeTab() drops the page without deleting it, so the panes live on until the cards take
    // them over.
    tabs_->hide();
    while (tabs_->count() > 0) tabs_->removeTab(0);
    takePanesOut();
    // Widths are shared 3 to 2 as far as the panes' minimum widths allow: of 1000 px the products
    // get 600 and the cart 400.
    row->addWidget(paneCard(panes_, leftPane_), 3);
    row->addWidget(paneCard(panes_, rightPane_), 2);
    // Changing a widget's parent hides it, and so does sitting behind another tab, so both panes
    // have to be shown explicitly.
    leftPane_->show();
    rightPane_->show();
    panes_->show();
  } else {
    panes_->hide();
    takePanesOut();
    // Both tabs are added without text, as labelTabs() does nothing until there are two of them.
    // The order matters: index 0 is the products and index 1 the cart, here and in labelTabs().
    tabs_->addTab(leftPane_, QString());
    tabs_->addTab(rightPane_, QString());
    labelTabs();
    tabs_->tabBar()->setObjectName(QStringLiteral("pos-tab-bar"));
    // Opens on the cart when a sale is under way, so narrowing the window does not hide its lines
    // behind the products tab.
    tabs_->setCurrentIndex(container_.read(posCartProvider).lineCount() > 0 ? 1 : 0);
    tabs_->show();
  }
}

// "Products" and "Cart (n)" in the page's language, n the number of cart lines.
void PosScreen::labelTabs() {
  // The cart and language watchers also call this in the wide arrangement, when the tabs are
  // empty. Skipping it then loses nothing, because the switch to tabs labels them afresh. Three
  // lines give "Cart (3)", whatever their quantities.
  if (!tabs_ || tabs_->count() < 2) return;
  const qsizetype lines = container_.read(posCartProvider).lineCount();
  tabs_->setTabText(0, trEnBn(this, QStringLiteral("Products"), QStringLiteral("পণ্য")));
  tabs_->setTabText(1, trEnBn(this, QStringLiteral("Cart"), QStringLiteral("কার্ট")) + QStringLiteral(" (") +
                           QString::number(lines) + QLatin1Char(')'));
}

// Runs on every resize, but widgets move only when the window crosses kTwoPaneFrom. While a gate
// is shown before any sell layout was built, the check for the panes ends it.
void PosScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  applyLayoutChoice();
}

}  // namespace tavro
