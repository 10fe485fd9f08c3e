/*
 * Shows the signed-in sessions as a list with a sign-out button for each, and beside that page a
 * second one that only tells that passkeys are not offered here. The sessions page keeps no copy
 * of the list: reload() asks the controller to load, the controller's state comes back through
 * watch(), and render() builds the content anew from it. A press on a sign-out button runs a
 * coroutine that asks first, then calls the controller, then reports in a snack bar. Those
 * coroutines can outlive the page, so they test a guarded pointer after each wait before they
 * touch a member.
 */
#include "tavrolinde_mobile/src/screens/security/active_sessions_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_sessions.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/user_agent.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace active_sessions_detail {

// A button in the danger colour: outlined, or plain text. Its text and icon take the strong shade, which reads
// at 4.5:1 on the page in both themes (the dark theme's plain danger is a fill colour, at about 2:1 on its ground).
QPushButton *dangerButton(const QString &text, const char *key, bool outlined, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(QStringLiteral("box-arrow-left"), ColorToken::dangerStrong, parent), text, parent);
  button->setObjectName(QString::fromLatin1(key));
  // Within a QDialog a push button is auto-default, so Enter could press it. With this off, a
  // sign-out takes a press on the button itself.
  button->setAutoDefault(false);
  button->setProperty("variant", outlined ? QStringLiteral("outlined") : QStringLiteral("text"));
  // The builder holds the flag by value, so it can run again after this function has returned. The
  // border takes the plain danger shade while the text takes the strong one, and the disabled rule
  // mutes both together.
  bindStyleSheet(button, [outlined](const ViraroziColors &colors) {
    QString css = QStringLiteral("QPushButton { color: %1; }").arg(cssColor(colors, ColorToken::dangerStrong));
    if (outlined) css += QStringLiteral("QPushButton { border: 1px solid %1; }").arg(cssColor(colors, ColorToken::danger));
    return css + QStringLiteral("QPushButton:disabled { color: %1; border-color: %2; }")
                     .arg(cssColor(colors, ColorToken::fgSubtle), cssColor(colors, ColorToken::border));
  });
  return button;
}

// Answers whether the user confirmed.
QCoro::Task<bool> askToSignOut(QWidget *context, QString title, QString body, const char *confirmKey) {
  // The language is read once here, so the sheet's buttons match the title and body, which the
  // caller worded before the call.
  const bool bengali = isBengaliContext(context);
  // Title and body are copied into the builder, but confirmKey is copied as a bare pointer, so the
  // characters must stay alive until the sheet is built. Both callers pass string literals, which
  // last for the whole run.
  ModalContentBuilder<bool> build = [=](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    QLabel *heading = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, content);
    heading->setText(title);
    QLabel *text = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
    text->setText(body);
    column->addWidget(heading);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
    cancel->setObjectName(QStringLiteral("session-revoke-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QPushButton *confirm = dangerButton(trEnBn(bengali, QStringLiteral("Sign out"), QStringLiteral("সাইন আউট")),
                                        confirmKey, true, content);
    // Both handlers hold the route by reference and are tied to the content widget, so they are
    // disconnected when that widget is destroyed. The route has to stay alive for as long as the
    // content can be clicked.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, build);
  // A sheet that closes without an answer gives an empty optional, which counts as a no. Only the
  // confirm button can lead to a sign-out.
  co_return answer.value_or(false);
}

// Each placeholder stands on a card: the sunken fill of a bare block is the dark page's own ground, so on
// the page itself the blocks would not show.
QWidget *placeholders(QWidget *parent) {
  auto *list = new QWidget(parent);
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (int i = 0; i < 4; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, list);
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    line->addWidget(new Skeleton(40, 40, 20, card));
    auto *bars = new QVBoxLayout;
    bars->setSpacing(8);
    bars->addWidget(new Skeleton(220, 14, 7, card));
    bars->addWidget(new Skeleton(140, 12, 6, card));
    line->addLayout(bars);
    line->addStretch(1);
    column->addWidget(card);
  }
  // The stretch takes up the spare height, so the cards keep their own size at the top instead of
  // spreading over the page.
  column->addStretch(1);
  return list;
}

}  // namespace active_sessions_detail

// Picks the largest unit that fits and rounds down by integer division. 3,599 seconds gives "59
// min ago", 7,199 gives "1 hr ago" and 172,800 gives "2 days ago". The tests run from small to
// large, so each one may rely on the earlier limits having been passed. The two times may be in
// different time zones, since secsTo() compares them in UTC.
QString relativeTimeLabel(const std::optional<QDateTime> &time, const QDateTime &now, bool bengali) {
  if (!time || !time->isValid()) return QStringLiteral("—");
  const qint64 seconds = time->secsTo(now);
  // A time ahead of now gives a negative count and lands here too, so a device clock that runs
  // behind shows "just now" and not a negative age.
  if (seconds < 60) return trEnBn(bengali, QStringLiteral("just now"), QStringLiteral("এইমাত্র"));
  const auto count = [bengali](qint64 n) { return localizedInt(n, bengali); };
  if (seconds < 3600) {
    const qint64 n = seconds / 60;
    return count(n) + trEnBn(bengali, QStringLiteral(" min ago"), QStringLiteral(" মিনিট আগে"));
  }
  if (seconds < 86400) {
    const qint64 n = seconds / 3600;
    return count(n) + trEnBn(bengali, QStringLiteral(" hr ago"), QStringLiteral(" ঘণ্টা আগে"));
  }
  const qint64 days = seconds / 86400;
  // English needs a singular only for days, because "min" and "hr" read the same for one and for
  // many. The Bengali wording has one form for every count.
  if (!bengali && days == 1) return QStringLiteral("1 day ago");
  return count(days) + trEnBn(bengali, QStringLiteral(" days ago"), QStringLiteral(" দিন আগে"));
}

// Builds the parts that stay for the life of the page: the header, the empty slot body_ and the
// bottom bar. render() fills the slot and switches the bar, so all of these must exist before the
// watch on the controller is set up. The container is held by reference and must outlive the page.
ActiveSessionsScreen::ActiveSessionsScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router) {
  using namespace active_sessions_detail;
  setObjectName(QStringLiteral("active-sessions-screen"));
  const bool bengali = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *refresh = new QToolButton(this);
  refresh->setObjectName(QStringLiteral("sessions-refresh"));
  refresh->setProperty("variant", QStringLiteral("icon"));
  refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, refresh));
  refresh->setToolTip(trEnBn(bengali, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
  auto *header = new BusinessPageHeader(trEnBn(bengali, QStringLiteral("Active sessions"), QStringLiteral("সক্রিয় সেশন")), QString(),
                                        {refresh}, nullptr, this);
  column->addWidget(header);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(16, 8, 16, 8);
  column->addLayout(body_, 1);

  bottomBar_ = new QWidget(this);
  auto *bar = new QHBoxLayout(bottomBar_);
  bar->setContentsMargins(16, 8, 16, 16);
  auto *others = dangerButton(trEnBn(bengali, QStringLiteral("Sign out all other sessions"), QStringLiteral("অন্য সব সেশন সাইন আউট করুন")),
                              "sessions-revoke-others", true, bottomBar_);
  others->setMinimumHeight(48);
  revokeOthers_ = others;
  connect(others, &QPushButton::clicked, this, [this] { fireAndForget(confirmRevokeOthers(), QStringLiteral("sessions.revoke_others")); });
  // The spinner shares the bar with the button, and render() shows one or the other.
  revokeOthersSpinner_ = new ButtonSpinner(20, ColorToken::danger, bottomBar_);
  bar->addWidget(others, 1);
  bar->addWidget(revokeOthersSpinner_, 0, Qt::AlignCenter);
  column->addWidget(bottomBar_);

  auto *f5 = new QShortcut(QKeySequence::Refresh, this);
  connect(f5, &QShortcut::activated, this, [this] { reload(); });
  watch(this, container_, activeSessionsControllerProvider, [this](const ActiveSessionsState &state) { render(state); });
  // The first load starts from the event loop, once the constructor has returned. The timer is
  // tied to the page, so a page destroyed before then loads nothing.
  QTimer::singleShot(0, this, [this] { reload(); });
  // A language switched while the page is open: the sessions it holds are shown again in it, where the list
  // was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, refresh, others] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Active sessions"), QStringLiteral("সক্রিয় সেশন")));
    refresh->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    others->setText(trEnBn(now, QStringLiteral("Sign out all other sessions"), QStringLiteral("অন্য সব সেশন সাইন আউট করুন")));
    // The place has to be read before render(), which deletes the scroll area that holds it. It is
    // then put back on the new area, found again through content_.
    const int place = scrollPlaceOf(scrollAreaOf(content_));
    render(container_.read(activeSessionsControllerProvider));
    restoreScrollPlace(scrollAreaOf(content_), place);
  });
}

// Returns at once without waiting for the load. The outcome, good or bad, reaches the page as a
// new controller state through the watch, so the first load, the refresh button, F5 and the retry
// button need no handling of their own.
void ActiveSessionsScreen::reload() {
  fireAndForget(container_.notifier(activeSessionsControllerProvider).load(), QStringLiteral("sessions.load"));
}

// Replaces the whole content for each new state instead of updating it in place. No pointer into
// the old content, such as a row or its button, may be kept across a call. The bottom bar is not
// rebuilt, only shown, hidden or enabled.
void ActiveSessionsScreen::render(const ActiveSessionsState &state) {
  using namespace active_sessions_detail;
  const bool bengali = isBengaliContext(this);
  delete content_;
  content_ = nullptr;
  // The order of the cases matters. Before the first load has finished there is nothing to tell,
  // so the placeholders come ahead of the empty message. A reload over an empty list shows them
  // again, while a reload over a filled list, or an error with sessions still held, falls through
  // to the last case and keeps the rows on screen.
  if (!state.loadedOnce || (state.loading && state.sessions.isEmpty())) {
    content_ = placeholders(this);
    content_->setObjectName(QStringLiteral("sessions-loading"));
  } else if (state.error && state.sessions.isEmpty()) {
    EmptyState *failed = loadFailedBlock(QStringLiteral("sessions-error"), bengali,
                                         {trEnBn(bengali, QStringLiteral("Could not load sessions"), QStringLiteral("সেশন লোড করা যায়নি")),
                                          *state.error, [this] { reload(); }},
                                         this);
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("sessions-retry"));
    content_ = failed;
  } else if (state.sessions.isEmpty()) {
    auto *empty = new EmptyState({QStringLiteral("shield-check"),
                                  trEnBn(bengali, QStringLiteral("No active sessions"), QStringLiteral("কোনো সক্রিয় সেশন নেই")),
                                  std::nullopt, std::nullopt, {}, EmptyTone::neutral},
                                 this);
    empty->setObjectName(QStringLiteral("sessions-empty"));
    content_ = empty;
  } else {
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sessions-list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made inside the scroll area, so that its rows find the theme's colours for their icons from the start,
    // and painted in the page's own background rather than the platform's grey.
    auto *list = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < state.sessions.size(); ++i) {
      // Lines stand between rows and not above the first, so three sessions get two lines.
      if (i > 0) {
        auto *line = new QFrame(list);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        bindStyleSheet(line, [](const ViraroziColors &colors) {
          return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
        });
        rows->addWidget(line);
      }
      rows->addWidget(buildRow(state.sessions.at(i), state, list));
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    content_ = scroll;
  }
  // Deleting the old content has already taken it out of the layout, so the new widget is the
  // slot's single item and gets all its height.
  body_->addWidget(content_, 1);
  // The bar is of use only when there is another session to end. With an empty list, or with the
  // current session alone, the flag stays false and the bar is hidden.
  bool others = false;
  for (const OperatorSession &session : state.sessions) others = others || !session.current;
  bottomBar_->setVisible(others);
  // One sign-out runs at a time: while a single session or all the others are being ended, this
  // button is disabled, and buildRow() disables the rows' buttons on the same two conditions.
  const bool signingOut = state.revokingIat.has_value() || state.revokingOthers;
  revokeOthers_->setEnabled(!signingOut);
  revokeOthers_->setVisible(!state.revokingOthers);
  revokeOthersSpinner_->setVisible(state.revokingOthers);
}

// Builds one row as it stands in the given state. The session's iat is its key throughout: it
// forms the object names, is compared with revokingIat to find the row in progress, and is what
// confirmRevoke() hands to the controller.
QWidget *ActiveSessionsScreen::buildRow(const OperatorSession &session, const ActiveSessionsState &state, QWidget *parent) {
  using namespace active_sessions_detail;
  const bool bengali = isBengaliContext(this);
  const QString agent = session.userAgent.value_or(QString());
  const QString key = QString::number(session.iat);
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("session-row-") + key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(4, 12, 4, 12);
  line->setSpacing(12);
  const bool browser = parseUserAgent(agent).kind == UaKind::browser;
  auto *icon = new QLabel(row);
  icon->setObjectName(QStringLiteral("session-icon-") + key);
  // The icon is set as a pixmap, which does not carry its name, so the chosen glyph is kept as a
  // property as well. Anything the parser does not class as a browser gets the laptop.
  icon->setProperty("glyph", browser ? QStringLiteral("globe") : QStringLiteral("laptop"));
  icon->setPixmap(themedIcon(browser ? QStringLiteral("globe") : QStringLiteral("laptop"), ColorToken::fgMuted, row).pixmap(24, 24));
  line->addWidget(icon, 0, Qt::AlignTop);

  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::fg, row);
  title->setObjectName(QStringLiteral("session-title-") + key);
  title->setWordWrap(false);
  title->setText(deviceLabelFor(agent, bengali));
  titleRow->addWidget(title);
  if (session.current) {
    QLabel *chip = wrappedPlainTextLabel(kitTextTheme().labelSmall, 600, ColorToken::accent, row);
    chip->setObjectName(QStringLiteral("session-current-chip"));
    chip->setWordWrap(false);
    chip->setText(trEnBn(bengali, QStringLiteral("Current"), QStringLiteral("বর্তমান")));
    bindStyleSheet(chip, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { border: 1px solid %1; border-radius: 9px; padding: 1px 8px; }")
          .arg(cssColor(colors, ColorToken::accent));
    });
    titleRow->addWidget(chip);
  }
  titleRow->addStretch(1);
  texts->addLayout(titleRow);
  // Read once per row, so both times below are measured from the same moment. The labels do not
  // tick; they move on at the next render().
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  QLabel *detail = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, row);
  detail->setObjectName(QStringLiteral("session-detail-") + key);
  // An address that is absent and one that is present but empty are told alike, so the first line
  // of the detail is never blank.
  const QString ip = session.ip && !session.ip->isEmpty() ? *session.ip : trEnBn(bengali, QStringLiteral("IP unknown"), QStringLiteral("আইপি অজানা"));
  detail->setText(ip + QLatin1Char('\n') + trEnBn(bengali, QStringLiteral("Signed in"), QStringLiteral("সাইন-ইন")) +
                  QLatin1Char(' ') + relativeTimeLabel(session.createdAt, now, bengali) + QLatin1Char('\n') +
                  trEnBn(bengali, QStringLiteral("Last active"), QStringLiteral("সর্বশেষ সক্রিয়")) + QLatin1Char(' ') +
                  relativeTimeLabel(session.refreshedAt, now, bengali));
  texts->addWidget(detail);
  line->addLayout(texts, 1);

  // An empty revokingIat compares unequal to every value, so with no single sign-out running each
  // row gets its button. Otherwise the row being ended gets the spinner and the rest keep a
  // disabled button.
  if (state.revokingIat == session.iat) {
    auto *spinner = new ButtonSpinner(20, ColorToken::danger, row);
    spinner->setObjectName(QStringLiteral("session-revoking-") + key);
    line->addWidget(spinner, 0, Qt::AlignVCenter);
  } else {
    // The key is built in a temporary byte array that lives until the end of this statement. That
    // is long enough, because dangerButton() copies it into a QString.
    QPushButton *revoke = dangerButton(trEnBn(bengali, QStringLiteral("Sign out"), QStringLiteral("সাইন আউট")),
                                       ("session-revoke-" + key.toLatin1()).constData(), false, row);
    revoke->setEnabled(!state.revokingIat && !state.revokingOthers);
    // The session is captured by value, because the state and the row it came from may be replaced
    // before the handler or its coroutine is done with it. The receiver is the page, not the row.
    connect(revoke, &QPushButton::clicked, this, [this, session] { fireAndForget(confirmRevoke(session), QStringLiteral("sessions.revoke")); });
    line->addWidget(revoke, 0, Qt::AlignVCenter);
  }
  return row;
}

// Asks, ends the session through the controller and reports the outcome. The session is taken by
// value, since a coroutine's reference parameter could dangle after the first wait. The language
// is read at the start, so the question and the notice stay in the same one even if it is switched
// in between.
QCoro::Task<void> ActiveSessionsScreen::confirmRevoke(OperatorSession session) {
  // The page can be destroyed during any of the waits below, and then even reading a member
  // through this would be invalid. The guarded pointer turns null in that case, so it is tested
  // first after each wait.
  QPointer<ActiveSessionsScreen> self(this);
  const bool bengali = isBengaliContext(this);
  const QString label = deviceLabelFor(session.userAgent.value_or(QString()), bengali);
  const QString body = session.current
                           ? trEnBn(bengali, QStringLiteral("This is your current session — you will be signed out on this device."),
                                    QStringLiteral("এটি আপনার বর্তমান সেশন — এই ডিভাইসে আপনি সাইন আউট হয়ে যাবেন।"))
                           : label + trEnBn(bengali, QStringLiteral(" will be signed out."), QStringLiteral(" সাইন আউট হয়ে যাবে।"));
  const bool yes = co_await active_sessions_detail::askToSignOut(
      this, trEnBn(bengali, QStringLiteral("Sign out session?"), QStringLiteral("সেশন সাইন আউট করবেন?")), body,
      "session-revoke-confirm");
  if (!self || !yes) co_return;
  const std::optional<SessionsResult<SessionRevokeOutcome>> answer =
      co_await container_.notifier(activeSessionsControllerProvider).revoke(session.iat);
  // An empty answer ends the coroutine without a notice. It is told apart from an error, which is
  // an answer that holds a message.
  if (!self || !answer) co_return;
  if (answer->isErr()) {
    showAppSnackBarOn(this, trEnBn(bengali, QStringLiteral("Could not sign out the session: "), QStringLiteral("সেশন সাইন আউট করা যায়নি: ")) +
                             answer->error().message,
                   QStringLiteral("sessions-notice"));
    co_return;
  }
  // The answer decides whether this device's own session was ended, not the flag the row was drawn
  // with. If it was, the app's session is signed out here as well and the launcher opens, with no
  // snack bar.
  if (answer->value().current) {
    co_await container_.read(sessionAdapterProvider)->signOut();
    // The page may be gone once the sign-out has finished, so self is tested before the member
    // router_ is read.
    if (self && router_) router_->go(QStringLiteral("/launcher"));
    co_return;
  }
  showAppSnackBarOn(this, trEnBn(bengali, QStringLiteral("Session signed out"), QStringLiteral("সেশন সাইন আউট হয়েছে")),
                 QStringLiteral("sessions-notice"));
}

// Follows the same steps as confirmRevoke(), with the same guard after each wait, but the answer
// is a count. This device's session is not among those ended, so the user stays on the page.
QCoro::Task<void> ActiveSessionsScreen::confirmRevokeOthers() {
  QPointer<ActiveSessionsScreen> self(this);
  const bool bengali = isBengaliContext(this);
  const bool yes = co_await active_sessions_detail::askToSignOut(
      this, trEnBn(bengali, QStringLiteral("Sign out all other sessions?"), QStringLiteral("অন্য সব সেশন সাইন আউট করবেন?")),
      trEnBn(bengali, QStringLiteral("Every session except this one will be signed out."),
             QStringLiteral("এই সেশন ছাড়া বাকি সব সেশন সাইন আউট হয়ে যাবে।")),
      "sessions-revoke-others-confirm");
  if (!self || !yes) co_return;
  const std::optional<SessionsResult<qint64>> answer = co_await container_.notifier(activeSessionsControllerProvider).revokeOthers();
  if (!self || !answer) co_return;
  if (answer->isErr()) {
    showAppSnackBarOn(this, trEnBn(bengali, QStringLiteral("Could not sign out other sessions: "), QStringLiteral("অন্য সেশনগুলো সাইন আউট করা যায়নি: ")) +
                             answer->error().message,
                   QStringLiteral("sessions-notice"));
    co_return;
  }
  // The count picks the wording: in English 1 gives "1 other session signed out", while 0 or 3
  // takes the plural. Bengali has one wording, and its number goes through localizedInt().
  const qint64 n = answer->value();
  const QString text = bengali ? localizedInt(n, true) + QStringLiteral(" টি অন্য সেশন সাইন আউট হয়েছে")
                       : n == 1 ? QStringLiteral("1 other session signed out")
                                : QString::number(n) + QStringLiteral(" other sessions signed out");
  showAppSnackBarOn(this, text, QStringLiteral("sessions-notice"));
}

// Builds a page that holds a header and one notice. The router may be null, and then the header
// has no back button. The header starts with no title because tell() sets it, both at the start
// and after a language switch.
PasskeysScreen::PasskeysScreen(ProviderContainer &container, QWidget *parent, Router *router) : QWidget(parent) {
  setObjectName(QStringLiteral("passkeys-screen"));
  const bool bengali = isBengaliContext(parent ? parent : this);
  // Watched so that the platform's service and the list state exist while the page shows; neither can
  // offer anything here.
  watch(this, container, passkeyListControllerProvider, [](const PasskeyListState &) {});
  // Runs from the event loop and is dropped if the page is destroyed first. It holds the container
  // by reference, so the container must still be alive when it fires.
  QTimer::singleShot(0, this, [&container] { (void)container.read(passkeyServiceProvider); });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *header = new BusinessPageHeader(
      QString(), QString(), {},
      router ? pageBackButton(QStringLiteral("passkeys-back"), QString(), router, [] { return QStringLiteral("/home/settings"); }, this) : nullptr,
      this);
  column->addWidget(header);
  // The two stretches share the free height one to two around the notice that tell() puts between
  // them. With 300 pixels to spare, 100 go above it and 200 below, so it sits a little higher than
  // the middle.
  column->addStretch(1);
  column->addStretch(2);
  // Told again in place when the language is switched while the page shows.
  const auto tell = [this, header, column](bool bengali) {
    header->titleLabel()->setText(trEnBn(bengali, QStringLiteral("Passkeys"), QStringLiteral("পাসকি")));
    // On the first call nothing is found, and deleting null does nothing. Later calls remove the
    // old notice before the new one is made, so there is never more than one by this name. The
    // name must match the one set below, or old notices would pile up.
    delete findChild<EmptyState *>(QStringLiteral("passkey-unsupported"), Qt::FindDirectChildrenOnly);
    auto *notice = new EmptyState({QStringLiteral("pc-display"),
                                   trEnBn(bengali, QStringLiteral("Passkeys not available here"), QStringLiteral("এখানে পাসকি উপলব্ধ নয়")),
                                   trEnBn(bengali, QStringLiteral("Passkeys work in the Android, iOS and macOS apps. On this device, sign in with your password."),
                                          QStringLiteral("পাসকি অ্যান্ড্রয়েড, আইওএস ও ম্যাকওএস অ্যাপে কাজ করে। এই ডিভাইসে পাসওয়ার্ড দিয়ে সাইন ইন করুন।")),
                                   std::nullopt, {}, EmptyTone::neutral},
                                  this);
    notice->setObjectName(QStringLiteral("passkey-unsupported"));
    // Index 2 is the place after the header and the first stretch. It stays right on each call
    // because the deleted notice has left the layout by then.
    column->insertWidget(2, notice, 0, Qt::AlignHCenter);
  };
  tell(bengali);
  // The copied lambda keeps plain pointers to the header and the layout. Both belong to the page,
  // so they are valid for as long as the page is.
  watchLocale(this, [this, tell] { tell(isBengaliContext(this)); });
}

}  // namespace tavro
