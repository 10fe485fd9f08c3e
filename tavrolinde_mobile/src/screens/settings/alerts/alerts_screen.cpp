/*
 * Loads the alert settings once an owner or admin is signed in, keeps a working copy of them on
 * the page and saves each change as it is made. A loaded value goes through hydrate into the
 * working copy, and render pushes that copy into the cards. A card's callback starts a coroutine
 * that, for a setting, changes the copy first, renders, waits for the save and puts the old value
 * back on failure. The body can be thrown away and made again, since the state lives on the page.
 * The page may be destroyed during a wait, so the coroutines check a QPointer before touching it
 * again.
 */
#include "tavrolinde_mobile/src/screens/settings/alerts/alerts_screen_p.h"

#include "platform/url_launcher.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/alert_kind_meta.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/alert_matrix_p.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/connection_card_p.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/quiet_hours_card_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_queued.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/time_picker_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QUrl>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

// The limit counts UTF-16 units and leaves out the ellipsis: 140 units pass unchanged, while 141
// become the first 140 plus "…". If the unit at index 139 is the high half of a pair, 139 units
// remain before the "…".
QString truncateAlertText(const QString &text) {
  constexpr int kLimit = 140;
  if (text.size() <= kLimit) return text;
  int cut = kLimit;
  // Keep a pair whole: a cut between its halves drops the high half too.
  if (text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut) + QStringLiteral("…");
}

// The page body: the connection card, the channels with their heading and note, and the quiet hours.
class AlertsScreen::Body final : public QWidget {
 public:
  Body(const QLocale &locale, bool bn, std::function<void()> onWidthChange, std::function<void()> onRefresh)
      : onWidthChange_(std::move(onWidthChange)) {
    // Built before it joins the page: its cards read the page's language from it.
    setLocale(locale);
    // The content stands centred in the page, at most 720 wide; the body itself spans the page, so that every
    // change of the page's width reaches it.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("alerts-page-content"));
    // In a page 1000 wide the content takes 720 and each side 140; in one 600 wide the stretch of
    // 1000 against 1 leaves the sides practically nothing.
    content->setMaximumWidth(720);
    // The content takes the room first; what is left beyond its 720 goes to the two sides alike.
    outer->addStretch(1);
    outer->addWidget(content, 1000);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 16);
    column->setSpacing(0);
    card = new AlertsConnectionCard(this);
    column->addWidget(card);
    column->addSpacing(8);
    // The page's reload (as F5): the server's settings replace the working copy.
    auto *channels = new SectionHeader({trEnBn(bn, QStringLiteral("Alert channels"), QStringLiteral("অ্যালার্ট চ্যানেল")),
                                        trEnBn(bn, QStringLiteral("Pick where each alert is delivered. Telegram is free; SMS uses credits."),
                                               QStringLiteral("প্রতিটি অ্যালার্ট কোন চ্যানেলে যাবে তা বাছুন। টেলিগ্রাম ফ্রি; SMS-এ ক্রেডিট খরচ হয়।")),
                                        trEnBn(bn, QStringLiteral("Reload"), QStringLiteral("আবার লোড")),
                                        std::move(onRefresh),
                                        QMargins(0, 12, 0, 12)},
                                       this);
    if (channels->actionButton()) channels->actionButton()->setObjectName(QStringLiteral("alerts-reload"));
    column->addWidget(channels);
    matrix = new AlertMatrix(this);
    column->addWidget(matrix);
    EmptyState::Setup none;
    none.icon = QStringLiteral("bell-slash");
    none.title = trEnBn(bn, QStringLiteral("No alerts yet"), QStringLiteral("কোনো অ্যালার্ট নেই"));
    none.message = trEnBn(bn, QStringLiteral("The server reported no alert kinds."), QStringLiteral("সার্ভার এখনো কোনো অ্যালার্ট ধরন পাঠায়নি।"));
    none.tone = EmptyTone::neutral;
    empty = new EmptyState(none, this);
    empty->setObjectName(QStringLiteral("alerts-no-kinds"));
    column->addWidget(empty);
    note = settingsLabel(trEnBn(bn, QStringLiteral("Connect Telegram above to enable the Telegram channels."),
                                QStringLiteral("টেলিগ্রাম চ্যানেল চালু করতে উপরে টেলিগ্রাম সংযোগ করুন।")),
                         kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
    note->setObjectName(QStringLiteral("alerts-connect-note"));
    column->addWidget(note);
    column->addSpacing(8);
    column->addWidget(new SectionHeader({trEnBn(bn, QStringLiteral("Quiet hours"), QStringLiteral("নীরব সময়")),
                                         trEnBn(bn, QStringLiteral("Hold alerts during a nightly window."), QStringLiteral("রাতের জন্য অ্যালার্ট স্থগিত রাখুন।")),
                                         std::nullopt,
                                         {},
                                         QMargins(0, 12, 0, 12)},
                                        this));
    quiet = new QuietHoursCard(this);
    column->addWidget(quiet);
    column->addSpacing(8);
  }

  // The space offered to the list (the page's width), not the capped width of the content.
  bool wide() const { return parentWidget() && parentWidget()->width() >= 840; }

  // The body's layout makes these its child widgets, so they are deleted with it and must not be
  // used after body_ is replaced.
  AlertsConnectionCard *card = nullptr;
  AlertMatrix *matrix = nullptr;
  EmptyState *empty = nullptr;
  QLabel *note = nullptr;
  QuietHoursCard *quiet = nullptr;
  // The layout the matrix was last given; render writes it and resizeEvent compares against it.
  bool shownWide = false;

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    // Only crossing the 840 limit calls back: growing from 800 to 900 renders again and rebuilds
    // the matrix in pairs, while growing from 900 to 1000 does nothing here.
    if (wide() != shownWide && onWidthChange_) onWidthChange_();
  }

 private:
  std::function<void()> onWidthChange_;
};

AlertsScreen::AlertsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("alerts-page"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  SettingsPageTexts texts{QStringLiteral("alerts"),
                          QStringLiteral("Alerts"),
                          QStringLiteral("অ্যালার্ট"),
                          QStringLiteral("Only an owner or admin can change alert settings."),
                          QStringLiteral("শুধু মালিক বা অ্যাডমিন অ্যালার্ট সেটিংস পরিবর্তন করতে পারেন।"),
                          QStringLiteral("Loading alert settings needs an internet connection."),
                          QStringLiteral("অ্যালার্ট সেটিংস আনতে ইন্টারনেট প্রয়োজন।"),
                          {160, 90, 90, 90}};
  view_ = new SettingsPageView(container, router, texts, this);
  column->addWidget(view_);
  view_->setRetry([this] { container_.invalidate(telegramAlertsStatusProvider); });
  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] {
    // Until loading has begun, F5 is ignored; otherwise the key would request the settings for a
    // user who is not allowed to see them.
    if (loading_) fireAndForget(refresh(), QStringLiteral("alerts.refresh"));
  });
  addAction(f5);
  // Nothing is asked for a user the page turns away.
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    // loading_ stays set after the first allowed user, so a later change of the user does not
    // register the watches in startLoading a second time.
    if (allowed && !loading_) startLoading();
  });
}

AlertsScreen::~AlertsScreen() = default;

void AlertsScreen::startLoading() {
  loading_ = true;
  // These three flags decide which kinds render keeps, so a change in one of them filters the
  // working copy again without asking the server.
  for (const Provider<bool> *flag : {&isNonViraroziProvider, &hasExpiryProvider, &isMotorsProvider}) {
    onSettingsChange(this, container_, *flag, [this] { render(); });
  }
  watch(this, container_, telegramAlertsStatusProvider, [this](const AsyncValue<TelegramAlertsStatus> &value) {
    // A reload keeps what shows (the body or the error) until it ends.
    if (value.isLoading()) {
      if (!shownOnce_) view_->showLoadingBody();
      return;
    }
    shownOnce_ = true;
    if (value.hasError()) {
      // Cleared before the error body takes over, so that render has no old body to write to. The
      // next successful load then finds body_ empty and has a new one made.
      body_ = nullptr;
      view_->showErrorBody();
      return;
    }
    // Every delivery of a value is a completed load: the container tells only of changes.
    ++loads_;
    // Has to follow the raised load count, without which hydrate would skip the value, and come
    // before the body is made, so that the new body finds the state ready.
    hydrate(value.value());
    if (!body_) {
      // Made again in the new language when the language is switched; what it shows is the page's state.
      view_->showBody(QStringLiteral("alerts-page-body"), std::function<QWidget *()>([this] { return makeBody(); }));
    }
    render();
  });
}

// Called by the page view for the first body and again after a language switch. Reading bn_ anew
// also puts later messages and dialogs in the new language. The callbacks are set on each new
// body, because the cards that held the earlier ones are replaced with the old body.
QWidget *AlertsScreen::makeBody() {
  bn_ = isBengaliContext(view_);
  auto *body = new Body(locale(), bn_, [this] { render(); }, [this] { fireAndForget(refresh(), QStringLiteral("alerts.refresh")); });
  body_ = body;
  body->card->setOnConnect([this] { fireAndForget(connectTelegram(), QStringLiteral("alerts.connect")); });
  body->card->setOnRefresh([this] { fireAndForget(refresh(), QStringLiteral("alerts.refresh")); });
  body->card->setOnDisconnect([this] { fireAndForget(disconnectTelegram(), QStringLiteral("alerts.disconnect")); });
  body->card->setOnModeChange([this](const QString &mode) { fireAndForget(setMode(mode), QStringLiteral("alerts.mode")); });
  body->matrix->setOnChannel([this](const AlertPref &pref, const QString &channel) {
    fireAndForget(setChannel(pref, channel), QStringLiteral("alerts.channel"));
  });
  body->matrix->setOnTest([this](const QString &kind) { fireAndForget(sendTest(kind), QStringLiteral("alerts.test")); });
  body->quiet->setOnToggle([this](bool on) { toggleQuietHours(on); });
  body->quiet->setOnPickStart([this] { fireAndForget(pickQuietTime(true), QStringLiteral("alerts.quiet_pick")); });
  body->quiet->setOnPickEnd([this] { fireAndForget(pickQuietTime(false), QStringLiteral("alerts.quiet_pick")); });
  // The new body has no parent yet, so wide() would answer false whatever the page's width. With
  // the page as the timer's context, the call is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, [this] { render(); });  // once it is the page's body
  return body;
}

// Takes over each load once. A repeated call with an unchanged load count returns at once, so it
// cannot overwrite choices made in the working copy since then.
void AlertsScreen::hydrate(const TelegramAlertsStatus &status) {
  if (hydratedLoad_ == loads_) return;
  hydratedLoad_ = loads_;
  status_ = status;
  kinds_ = status.alerts;
  // Anything other than "both", an unknown or empty mode included, counts as "telegram", so the
  // card is given one of the two modes that setMode accepts.
  mode_ = status.mode == QStringLiteral("both") ? QStringLiteral("both") : QStringLiteral("telegram");
  quietStart_ = status.quietStartMin ? std::optional<int>(static_cast<int>(*status.quietStartMin)) : std::nullopt;
  quietEnd_ = status.quietEndMin ? std::optional<int>(static_cast<int>(*status.quietEndMin)) : std::nullopt;
  // A load that still reports no link leaves the flag alone, so the card goes on waiting for the
  // user to finish in Telegram.
  if (status.connected) awaitingStart_ = false;
}

// The one way from the page's state to the widgets: methods change the fields first and then call
// this. Before the first load, or while the error body shows, it returns without effect, and the
// fields keep their values for the next body.
void AlertsScreen::render() {
  if (!body_ || !status_) return;
  Body *body = body_;
  AlertsConnectionInputs card;
  card.status = *status_;
  card.mode = mode_;
  card.connecting = connecting_;
  card.disconnecting = disconnecting_;
  card.savingMode = savingMode_;
  card.awaitingStart = awaitingStart_;
  card.refreshing = refreshing_;
  body->card->setInputs(card);
  // The filter works on a copy for display. kinds_ keeps what the server sent, so a kind hidden
  // for one vertical can come back when the flags change.
  const QList<AlertPref> shown = alertKindsForVertical(kinds_, container_.read(isNonViraroziProvider), container_.read(hasExpiryProvider),
                                                       container_.read(isMotorsProvider));
  body->shownWide = body->wide();
  body->matrix->setVisible(!shown.isEmpty());
  body->empty->setVisible(shown.isEmpty());
  // The values are given by position and must follow the field order of AlertMatrixInputs. With no
  // kinds left the matrix is only hidden and keeps its earlier rows.
  if (!shown.isEmpty()) body->matrix->setInputs({shown, status_->connected, body->shownWide, savingKinds_, testingKinds_});
  // Left out where Telegram is not configured, since connecting is not on offer there, and where
  // there are no kinds whose channels it could enable.
  body->note->setVisible(status_->configured && !status_->connected && !shown.isEmpty());
  body->quiet->setInputs(quietStart_, quietEnd_, savingQuietHours_);
}

void AlertsScreen::tell(const QString &message) {
  if (!window()) return;
  showAppSnackBarQueuedVia(AppSnackBarMessenger::of(window()), ViraroziColors::of(this), message);
}

QString AlertsScreen::noWorkspaceText() const { return trEnBn(bn_, QStringLiteral("No active workspace"), QStringLiteral("ওয়ার্কস্পেস সক্রিয় নয়")); }

QString AlertsScreen::couldNotSave(const QString &message) const {
  return trEnBn(bn_, QStringLiteral("Could not save: "), QStringLiteral("সংরক্ষণ ব্যর্থ: ")) + message;
}

QCoro::Task<void> AlertsScreen::refresh() {
  if (refreshing_) co_return;
  refreshing_ = true;
  render();
  const QPointer<AlertsScreen> self(this);
  ProviderContainer &container = container_;
  // Invalidating first makes the wait below cover a new load instead of the value already held.
  // That value reaches the page through the watch set in startLoading, so the awaited result is
  // not used here.
  container.invalidate(telegramAlertsStatusProvider);
  try {
    co_await readFuture(container, telegramAlertsStatusProvider);
  } catch (...) {
    // A failed reload shows the error body; the refresh itself only ends.
  }
  // Reached after success and failure alike, so a failed reload also clears refreshing_ and the
  // next refresh is not turned away.
  if (!self) co_return;
  refreshing_ = false;
  render();
}

// The parameters are taken by value because they must outlive the wait: the coroutine's frame
// keeps its own copies, while the row's preference may have been replaced by then.
QCoro::Task<void> AlertsScreen::setChannel(AlertPref pref, QString channel) {
  // A kind that follows its default is always saved: the choice becomes its own.
  if (pref.channel && *pref.channel == channel) co_return;
  if (!canChangeTelegramAlerts(container_)) {
    tell(noWorkspaceText());
    co_return;
  }
  const auto indexOf = [this](const QString &kind) -> qsizetype {
    for (qsizetype i = 0; i < kinds_.size(); ++i) {
      if (kinds_[i].kind == kind) return i;
    }
    return -1;
  };
  const qsizetype at = indexOf(pref.kind);
  if (at < 0) co_return;
  // The value to fall back on comes from the working copy, not from the preference the row handed
  // over.
  const AlertPref before = kinds_[at];
  // The choice shows at once, before the server has answered. The kind's entry in savingKinds_
  // locks its own selector only, so several kinds can be saved at the same time.
  kinds_[at] = before.withChannel(channel);
  savingKinds_.insert(pref.kind);
  render();
  const QPointer<AlertsScreen> self(this);
  const AlertPrefsResult<void> result = co_await saveAlertChannel(container_, pref.kind, channel);
  if (!self) co_return;
  savingKinds_.remove(pref.kind);
  if (result.isErr()) {
    // The position is looked up again because a reload during the wait may have replaced kinds_
    // with a list in another order, or one without this kind, in which case there is nothing to
    // put back.
    const qsizetype again = indexOf(pref.kind);
    if (again >= 0) kinds_[again] = before;
    render();
    tell(couldNotSave(result.error().message));
    co_return;
  }
  render();
}

QCoro::Task<void> AlertsScreen::setMode(QString mode) {
  // One save of the mode runs at a time. Choosing the current mode again, or passing a value other
  // than the two known ones, ends here without a request.
  if (savingMode_ || mode == mode_ || (mode != QLatin1String("telegram") && mode != QLatin1String("both"))) co_return;
  if (!canChangeTelegramAlerts(container_)) {
    tell(noWorkspaceText());
    co_return;
  }
  const QString before = mode_;
  mode_ = mode;
  savingMode_ = true;
  render();
  const QPointer<AlertsScreen> self(this);
  const AlertPrefsResult<void> result = co_await saveAlertMode(container_, mode);
  if (!self) co_return;
  savingMode_ = false;
  // Restored before rendering, so a failed change from "telegram" to "both" shows "telegram" again
  // by the time the message appears.
  if (result.isErr()) mode_ = before;
  render();
  if (result.isErr()) tell(couldNotSave(result.error().message));
}

// Times are minutes from midnight, and two empty values switch quiet hours off. Both ends are
// saved together even when one changed, and a failure restores both, so the card does not show a
// mix of old and new.
QCoro::Task<void> AlertsScreen::saveQuietHours(std::optional<int> start, std::optional<int> end) {
  if (!canChangeTelegramAlerts(container_)) {
    tell(noWorkspaceText());
    co_return;
  }
  const std::optional<int> beforeStart = quietStart_;
  const std::optional<int> beforeEnd = quietEnd_;
  quietStart_ = start;
  quietEnd_ = end;
  savingQuietHours_ = true;
  render();
  const QPointer<AlertsScreen> self(this);
  const AlertPrefsResult<void> result = co_await saveAlertQuietHours(container_, start, end);
  if (!self) co_return;
  savingQuietHours_ = false;
  if (result.isErr()) {
    quietStart_ = beforeStart;
    quietEnd_ = beforeEnd;
  }
  render();
  if (result.isErr()) tell(couldNotSave(result.error().message));
}

void AlertsScreen::toggleQuietHours(bool on) {
  if (savingQuietHours_) return;
  // On always starts from the standard night, 22:00 to 07:00.
  if (on) {
    // 22 × 60 is 1320 and 7 × 60 is 420. The end is smaller than the start because the window runs
    // past midnight.
    fireAndForget(saveQuietHours(1320, 420), QStringLiteral("alerts.quiet_save"));
  } else {
    fireAndForget(saveQuietHours(std::nullopt, std::nullopt), QStringLiteral("alerts.quiet_save"));
  }
}

QCoro::Task<void> AlertsScreen::pickQuietTime(bool start) {
  if (savingQuietHours_) co_return;
  // An end that is not set opens the picker at 00:00.
  const int current = (start ? quietStart_ : quietEnd_).value_or(0);
  const QString heading = start ? trEnBn(bn_, QStringLiteral("Quiet hours start"), QStringLiteral("নীরব সময় শুরু"))
                                : trEnBn(bn_, QStringLiteral("Quiet hours end"), QStringLiteral("নীরব সময় শেষ"));
  const QPointer<AlertsScreen> self(this);
  // A stored 1350 opens the picker at 22:30, as 1350 / 60 is 22 with 30 left over. The % 24 turns
  // 1440 into 00:00, where hour 24 would make an invalid QTime.
  const std::optional<QTime> picked = co_await showTimePickerPanel(this, heading, QTime(current / 60 % 24, current % 60));
  if (!picked || !self) co_return;
  const int minutes = picked->hour() * 60 + picked->minute();
  // The end that was not picked is read after the picker closes, so it is the page's value at that
  // moment. Cancelling has already returned above and saves nothing.
  if (start) {
    co_await saveQuietHours(minutes, quietEnd_);
  } else {
    co_await saveQuietHours(quietStart_, minutes);
  }
}

QCoro::Task<void> AlertsScreen::sendTest(QString kind) {
  if (testingKinds_.contains(kind)) co_return;
  if (!canChangeTelegramAlerts(container_)) {
    tell(noWorkspaceText());
    co_return;
  }
  // Kept per kind, so a test of one kind leaves the test buttons of the others enabled.
  testingKinds_.insert(kind);
  render();
  const QPointer<AlertsScreen> self(this);
  const AlertPrefsResult<AlertTestResult> result = co_await sendAlertTest(container_, kind);
  if (!self) co_return;
  testingKinds_.remove(kind);
  render();
  // The error is ruled out before value() is read. A request that succeeds can still report that
  // nothing was sent; only after that does the message show the text of the alert, shortened, or a
  // plain confirmation when the text is empty.
  if (result.isErr()) {
    tell(result.error().message);
  } else if (!result.value().sent) {
    tell(trEnBn(bn_, QStringLiteral("Test was not sent"), QStringLiteral("টেস্ট পাঠানো যায়নি")));
  } else if (result.value().text.isEmpty()) {
    tell(trEnBn(bn_, QStringLiteral("Test alert sent"), QStringLiteral("টেস্ট অ্যালার্ট পাঠানো হয়েছে")));
  } else {
    tell(truncateAlertText(result.value().text));
  }
}

QCoro::Task<void> AlertsScreen::connectTelegram() {
  if (connecting_) co_return;
  if (!canChangeTelegramAlerts(container_)) {
    tell(noWorkspaceText());
    co_return;
  }
  connecting_ = true;
  render();
  const QPointer<AlertsScreen> self(this);
  const AlertPrefsResult<TelegramConnectToken> result = co_await createTelegramConnectLink(container_);
  if (!self) co_return;
  // Cleared as soon as the request ends, before the link is checked, so that each of the failures
  // below leaves the button ready for another try.
  connecting_ = false;
  render();
  if (result.isErr()) {
    tell(result.error().message);
    co_return;
  }
  // The server's link goes to the launcher only when the launcher would take it (never file: or another
  // program's scheme).
  const QUrl link(result.value().deepLink, QUrl::StrictMode);
  // A link without a scheme counts as relative and is refused, as is one that strict parsing
  // rejects.
  if (!link.isValid() || link.isRelative() || !isLaunchableUrl(link)) {
    tell(trEnBn(bn_, QStringLiteral("Invalid connect link"), QStringLiteral("সংযোগ লিঙ্ক ভুল")));
    co_return;
  }
  const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
  const bool opened = launcher && launcher->launch(link);
  if (!opened) {
    tell(trEnBn(bn_, QStringLiteral("Could not open Telegram"), QStringLiteral("টেলিগ্রাম খোলা যায়নি")));
    co_return;
  }
  // Set only once the launcher has accepted the link. It stays until hydrate receives a status
  // with a linked chat, so a refresh made too early does not end the waiting.
  awaitingStart_ = true;
  render();
}

QCoro::Task<void> AlertsScreen::disconnectTelegram() {
  if (disconnecting_) co_return;
  if (!canChangeTelegramAlerts(container_)) {
    tell(noWorkspaceText());
    co_return;
  }
  // Taken before the question is asked, because the page can be destroyed while the dialog is open
  // as well as during the request.
  const QPointer<AlertsScreen> self(this);
  SettingsConfirm ask{trEnBn(bn_, QStringLiteral("Disconnect Telegram?"), QStringLiteral("টেলিগ্রাম বিচ্ছিন্ন করবেন?")),
                      trEnBn(bn_, QStringLiteral("Telegram alerts will stop. You can reconnect any time."),
                             QStringLiteral("টেলিগ্রাম অ্যালার্ট বন্ধ হয়ে যাবে। পরে আবার সংযোগ করা যাবে।")),
                      trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), trEnBn(bn_, QStringLiteral("Disconnect"), QStringLiteral("বিচ্ছিন্ন করুন")),
                      QStringLiteral("alerts-disconnect-confirm"), true};
  const bool yes = co_await askSettingsConfirm(this, ask);
  if (!yes || !self) co_return;
  // Set only after the user agrees, so declining leaves no state to undo.
  disconnecting_ = true;
  render();
  const AlertPrefsResult<void> result = co_await unlinkTelegram(container_);
  if (!self) co_return;
  disconnecting_ = false;
  render();
  if (result.isErr()) {
    tell(result.error().message);
    co_return;
  }
  tell(trEnBn(bn_, QStringLiteral("Telegram disconnected"), QStringLiteral("টেলিগ্রাম বিচ্ছিন্ন হয়েছে")));
  // status_ still says connected at this point, as nothing here changes it. The reload brings the
  // new status, and with it the test buttons disappear and the Telegram channels are locked.
  fireAndForget(refresh(), QStringLiteral("alerts.refresh"));
}

}  // namespace tavro
