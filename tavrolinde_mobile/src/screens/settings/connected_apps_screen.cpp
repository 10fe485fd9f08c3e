/*
 * Lists the ChatGPT connections of a shop to an owner or admin and disconnects one of them or all.
 * The constructor watches the signed-in user and then the connections, and turns each state of
 * that watch into a spinner, an error with Retry, or the list. The list is redrawn whole from the
 * last answer, the ids being disconnected and the flag for disconnecting all, so a change to any
 * of these must be followed by showList() to be seen. Both disconnect coroutines ask first, mark
 * the work as running, call the controller, clear the mark, and then report the failure or give
 * notice and reload. The free functions at the top make the times, notes and small widgets that
 * the page is built from.
 */
#include "tavrolinde_mobile/src/screens/settings/connected_apps_screen_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimeZone>
#include <QVBoxLayout>

namespace tavro {

// Shifts the instant to UTC+6 before taking the date and time apart, so the day can differ from
// the UTC one. 31 January 2024 18:05 UTC becomes 1 February 00:05 and reads "1 Feb 2024, 12:05 AM"
// in English. The instant must be valid, since its month picks an entry of the name tables.
QString connectedAppsDhakaTime(const QDateTime &instant, bool bengali) {
  static const char *const en[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char *const bn[] = {"জানু", "ফেব", "মার্চ", "এপ্রি", "মে", "জুন", "জুল", "আগ", "সেপ্ট", "অক্টো", "নভে", "ডিসে"};
  // A fixed offset, whatever the zone data of this machine says.
  const QDateTime dhaka = instant.toUTC().addSecs(6 * 3600);
  const QDate date = dhaka.date();
  const QTime time = dhaka.time();
  // Hours 0 and 12 both read 12; 13 reads 1 and 23 reads 11.
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  // month() counts from 1 and the tables from 0, hence the minus one.
  const QString month = QString::fromUtf8((bengali ? bn : en)[date.month() - 1]);
  // The minute is padded to two digits, so five past nine is 9:05 and not 9:5.
  const QString clock = QString::number(hour12) + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
  // Bengali names the part of the day before the time, as every other time the program shows in Bengali.
  const QString when = bengali ? IcuFormat::bengaliDayPeriod(time.hour()) + QLatin1Char(' ') + clock
                               : clock + (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
  // All four values go into one arg() call, which fills the places in a single pass, so a value is
  // not searched for place markers itself.
  return QStringLiteral("%1 %2 %3, %4").arg(QString::number(date.day()), month, QString::number(date.year()), when);
}

// Tells what a disconnect leaves working. There are three cases: an unknown count gives a general
// pointer to the security settings, zero gives an empty string, and any other count is named in
// the sentence. Unknown must not be treated as zero, because that would hide tokens that may still
// be live.
QString connectedAppsSurvivorNote(bool bengali, std::optional<qint64> liveTokens) {
  if (!liveTokens) {
    return trEnBn(bengali, QStringLiteral("Shop access tokens are a separate credential and are not revoked here — check Settings → Security."),
                  QStringLiteral("শপ অ্যাক্সেস টোকেন আলাদা ক্রেডেনশিয়াল, এখান থেকে বাতিল হয় না — সেটিংস → সিকিউরিটি দেখুন।"));
  }
  // The empty string is a signal to withNote(), which then adds neither the note nor the space
  // before it.
  if (*liveTokens == 0) return QString();
  const QString n = QString::number(*liveTokens);
  if (bengali) return n + QStringLiteral("টি শপ অ্যাক্সেস টোকেন চালু থাকবে — সেগুলি আলাদা ক্রেডেনশিয়াল, সেটিংস → সিকিউরিটি থেকে বাতিল করুন।");
  return n + QStringLiteral(" shop access token") + (*liveTokens == 1 ? QString() : QStringLiteral("s")) +
         QStringLiteral(" will keep working — those are a separate credential, revoked under Settings → Security.");
}

namespace connected_apps_detail {

// A connection without a label still needs a name for its card title and for the question in
// revokeOne(), so both take it from here.
QString labelOf(const GptConnection &connection) {
  return connection.appLabel.isEmpty() ? QStringLiteral("ChatGPT") : connection.appLabel;
}

// One label and value row of a card. The key goes on the value's label, not on the row or the
// caption, so a lookup by that name finds the shown text.
QWidget *metaLine(const QString &label, const QString &value, const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  QLabel *name = settingsLabel(label, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true);
  // The fixed caption width makes the values of all rows in a card start at the same place,
  // whatever the caption's length in either language.
  name->setFixedWidth(110);
  line->addWidget(name, 0, Qt::AlignTop);
  QLabel *shown = settingsLabel(value, kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, row, true);
  shown->setObjectName(key);
  line->addWidget(shown, 1);
  return row;
}

// An outlined button in the danger colours; while `busy` a spinner stands for its icon.
QPushButton *dangerButton(const QString &text, const QString &key, bool busy, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  // Keeps the button from becoming the one that Enter presses when it stands in a dialog, as it
  // starts something destructive.
  button->setAutoDefault(false);
  // The left padding of 34 px keeps the text clear of the icon laid over the button: 12 px margin
  // plus 14 px icon end at 26, which leaves a gap of 8. Change these numbers together.
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; padding: 6px 14px 6px 34px; } "
                          "QPushButton:disabled { color: %2; border-color: %3; }")
        .arg(cssTextColor(colors, ColorToken::danger), cssColor(colors, ColorToken::fgSubtle), cssColor(colors, ColorToken::border));
  });
  // The icon is a child widget placed by a layout on the button itself, which lets a spinner take
  // the same place.
  auto *row = new QHBoxLayout(button);
  row->setContentsMargins(12, 0, 0, 0);
  if (busy) {
    row->addWidget(new ButtonSpinner(14, ColorToken::danger, button), 0, Qt::AlignVCenter);
  } else {
    auto *glyph = new QLabel(button);
    // Without this the icon would take the mouse press, and a click on it would not reach the
    // button beneath.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setPixmap(themedPixmap(QStringLiteral("x-circle"), ColorToken::danger, 14, button));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  return button;
}

}  // namespace connected_apps_detail

// The language is read from the parent here and read again from the view whenever the list or the
// error is built, so bn_ follows the last body drawn.
ConnectedAppsScreen::ConnectedAppsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("connected-apps-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = new SettingsPageView(container, router,
                               {QStringLiteral("connected-apps"), QStringLiteral("Connected apps"), QStringLiteral("সংযুক্ত অ্যাপ"),
                                QStringLiteral("Only an owner or admin can manage connected apps."),
                                QStringLiteral("শুধু মালিক বা অ্যাডমিন সংযুক্ত অ্যাপ পরিচালনা করতে পারেন।"), QString(), QString(), {}},
                               this);
  column->addWidget(view_);
  // The list reloads by F5, as a pull would on a touch screen.
  auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(reload, &QShortcut::activated, this, [this] { fireAndForget(refresh(), QStringLiteral("connected-apps.refresh")); });
  // The user watch can report many times, but the connections must be watched once, or each answer
  // would draw the page repeatedly. The flag is shared because the callback outlives this
  // constructor.
  auto watching = std::make_shared<bool>(false);
  watch(this, container_, currentUserProvider, [this, watching](const std::optional<AuthUser> &user) {
    // With nobody signed in, or another role, the connections are not watched yet. The watch
    // starts with the first report of an owner or admin.
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    if (!allowed || *watching) return;
    *watching = true;
    watch(this, container_, gptConnectionsProvider, [this](const AsyncValue<GptConnectionsView> &value) {
      if (value.isLoading()) {
        // The first load shows the ring; a reload keeps the list until its answer.
        if (list_) return;
        auto *ring = new QWidget;
        auto *centre = new QVBoxLayout(ring);
        centre->setContentsMargins(0, 80, 0, 0);
        centre->addWidget(new ButtonSpinner(28, ColorToken::accent, ring), 0, Qt::AlignHCenter);
        view_->showBody(QStringLiteral("connected-apps-loading"), ring);
        return;
      }
      if (value.hasError()) {
        // Dropping the old list makes the next load show the ring again, so Retry gives a visible
        // response. It also stops a disconnect that ends later from drawing the stale list over
        // the error, since showList() does nothing without a list.
        list_.reset();
        view_->showBody(QStringLiteral("connected-apps-error"), std::function<QWidget *()>([this]() -> QWidget * {
        // Read inside the builder, not before it, so that a later call of the builder uses the
        // language of that moment.
        bn_ = isBengaliContext(view_);
        EmptyState::Setup failed;
        failed.icon = QStringLiteral("exclamation-octagon");
        failed.title = trEnBn(bn_, QStringLiteral("Could not load connections"), QStringLiteral("সংযোগ লোড করা যায়নি"));
        failed.message = trEnBn(bn_, QStringLiteral("Check your connection and try again."), QStringLiteral("সংযোগ চেক করে আবার চেষ্টা করুন।"));
        failed.actionLabel = trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
        // The action holds a guarded pointer, so a press after the page is gone does nothing.
        failed.action = [self = QPointer<ConnectedAppsScreen>(this)] {
          if (self) fireAndForget(self->refresh(), QStringLiteral("connected-apps.refresh"));
        };
        failed.tone = EmptyTone::danger;
        auto *error = new EmptyState(failed);
        if (error->actionButton()) error->actionButton()->setObjectName(QStringLiteral("connected-apps-retry"));
        return error;
        }));
        return;
      }
      // The list is stored before drawing, because the builder in showList() reads the member and
      // is given no copy.
      list_ = value.value();
      showList();
    });
  });
}

// Adds the note on surviving tokens to a sentence, using the language and token count of the list
// last built. The question, the notice after it and the helper text all pass through here, so they
// agree on the count.
QString ConnectedAppsScreen::withNote(const QString &text) const {
  const QString note = connectedAppsSurvivorNote(bn_, liveTokens_);
  return note.isEmpty() ? text : text + QLatin1Char(' ') + note;
}

// `instant` comes from the controller's answer. When it is false the notice warns that an issued
// token may work for up to an hour, so the two cases must not be merged.
QString ConnectedAppsScreen::disconnectedCopy(bool instant) const {
  return withNote(instant ? trEnBn(bn_, QStringLiteral("ChatGPT disconnected — it will need to sign in again."),
                                   QStringLiteral("ChatGPT সংযোগ বিচ্ছিন্ন — আবার ব্যবহার করতে হলে নতুন করে সাইন ইন করতে হবে।"))
                          : trEnBn(bn_, QStringLiteral("Disconnected — but one already-issued token may keep working for up to an hour."),
                                   QStringLiteral("সংযোগ বিচ্ছিন্ন — তবে আগে ইস্যু হওয়া একটি টোকেন সর্বোচ্চ এক ঘণ্টা কাজ করতে পারে।")));
}

// Redraws the page from the current members. It is called for a new answer and on both sides of
// every disconnect, when the marks that disable buttons and show spinners have changed.
void ConnectedAppsScreen::showList() {
  if (!list_) return;
  // Made again in the new language when the language is switched, from the list it shows then.
  view_->showBody(QStringLiteral("connected-apps-list"), std::function<QWidget *()>([this] {
    bn_ = isBengaliContext(view_);
    return listBody();
  }));
}

QWidget *ConnectedAppsScreen::listBody() {
  // The view runs the builder, possibly later than showList() was called, and a failed reload may
  // have dropped the list by then.
  if (!list_) return new QWidget;
  // Must come before the helper text further down, which takes this count through withNote().
  liveTokens_ = list_->liveShopAccessTokens;
  auto *body = new QWidget;
  // Child widgets inherit the locale, so it is set before any of them are made.
  body->setLocale(localeOf(bn_ ? AppLanguage::bn : AppLanguage::en));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  SectionHeader::Setup heading;
  heading.title = trEnBn(bn_, QStringLiteral("ChatGPT connections"), QStringLiteral("ChatGPT সংযোগ"));
  heading.subtitle = trEnBn(bn_, QStringLiteral("ChatGPT apps connected to your shop."), QStringLiteral("যেসব ChatGPT অ্যাপ আপনার দোকানে যুক্ত হয়েছে।"));
  heading.insets = QMargins(0, 4, 0, 4);
  column->addWidget(new SectionHeader(heading, body));
  // An empty list has no "Disconnect all" button; the helper text below is shown in both cases.
  if (list_->connections.isEmpty()) {
    EmptyState::Setup none;
    none.icon = QStringLiteral("git");
    none.title = trEnBn(bn_, QStringLiteral("No connected apps"), QStringLiteral("কোনো সংযুক্ত অ্যাপ নেই"));
    none.message = trEnBn(bn_, QStringLiteral("No ChatGPT app has signed in to your shop yet."), QStringLiteral("কোনো ChatGPT অ্যাপ এখনো আপনার দোকানে সাইন ইন করেনি।"));
    auto *empty = new EmptyState(none, body);
    empty->setObjectName(QStringLiteral("gpt-connections-empty"));
    column->addWidget(empty);
  } else {
    for (const GptConnection &connection : list_->connections) column->addWidget(connectionCard(connection, body));
    QPushButton *all = connected_apps_detail::dangerButton(trEnBn(bn_, QStringLiteral("Disconnect all"), QStringLiteral("সব বিচ্ছিন্ন করুন")),
                                                           QStringLiteral("gpt-disconnect-all"), revokingAll_, body);
    all->setMinimumHeight(44);
    // Disconnecting all is blocked while even one single disconnect is running, the counterpart of
    // the cards, which are blocked while all are being disconnected.
    all->setEnabled(!revokingAll_ && revoking_.isEmpty());
    // The count is fixed when the list is drawn, so the question names the number of cards the
    // user saw when pressing. A redraw makes a new button with a new count.
    const int count = int(list_->connections.size());
    connect(all, &QPushButton::clicked, this, [this, count] { fireAndForget(revokeAll(count), QStringLiteral("connected-apps.revoke-all")); });
    column->addWidget(all);
  }
  auto *helper = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, body);
  helper->setObjectName(QStringLiteral("gpt-connections-note"));
  auto *helperRow = new QHBoxLayout(helper);
  helperRow->setContentsMargins(12, 10, 12, 10);
  helperRow->setSpacing(10);
  auto *glyph = new QLabel(helper);
  glyph->setPixmap(themedPixmap(QStringLiteral("info-circle"), ColorToken::infoStrong, 18, helper));
  helperRow->addWidget(glyph, 0, Qt::AlignTop);
  QLabel *note = settingsLabel(withNote(trEnBn(bn_, QStringLiteral("Disconnecting takes effect immediately. ChatGPT must sign in again before it can read your shop data."),
                                               QStringLiteral("সংযোগ বিচ্ছিন্ন করা সাথে সাথে কার্যকর হয়। ChatGPT কে আপনার দোকানের তথ্য আবার পড়তে হলে নতুন করে সাইন ইন করতে হবে।"))),
                               kitTextTheme().bodySmall, std::nullopt, ColorToken::infoStrong, helper, true);
  note->setObjectName(QStringLiteral("gpt-connections-note-text"));
  helperRow->addWidget(note, 1);
  column->addWidget(helper);
  return body;
}

// Builds one card. The object names are formed from the connection's id, so they stay apart as
// long as the ids do. An unknown person or connection time leaves its row out, while the last
// activity always has a row and reads "Never" when there is none.
QWidget *ConnectedAppsScreen::connectionCard(const GptConnection &connection, QWidget *parent) {
  using namespace connected_apps_detail;
  const QString prefix = QStringLiteral("gpt-connection-") + connection.id;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(prefix);
  auto *lines = new QVBoxLayout(card);
  lines->setContentsMargins(16, 14, 16, 14);
  lines->setSpacing(6);
  auto *header = new QHBoxLayout;
  header->setSpacing(10);
  auto *glyph = new QLabel(card);
  glyph->setPixmap(themedPixmap(QStringLiteral("chat-dots"), ColorToken::accent, 20, card));
  header->addWidget(glyph);
  QLabel *title = settingsLabel(labelOf(connection), kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, card, true);
  title->setObjectName(prefix + QStringLiteral("-title"));
  header->addWidget(title, 1);
  lines->addLayout(header);
  if (!connection.connectedBy.isEmpty()) {
    lines->addWidget(metaLine(trEnBn(bn_, QStringLiteral("Connected by"), QStringLiteral("সংযোগ করেছেন")), connection.connectedBy, prefix + QStringLiteral("-by"), card));
  }
  if (connection.connectedAt) {
    lines->addWidget(metaLine(trEnBn(bn_, QStringLiteral("Connected"), QStringLiteral("সংযোগের সময়")), connectedAppsDhakaTime(*connection.connectedAt, bn_),
                              prefix + QStringLiteral("-connected-at"), card));
  }
  lines->addWidget(metaLine(trEnBn(bn_, QStringLiteral("Last active"), QStringLiteral("সর্বশেষ সক্রিয়")),
                            connection.lastActiveAt ? connectedAppsDhakaTime(*connection.lastActiveAt, bn_) : trEnBn(bn_, QStringLiteral("Never"), QStringLiteral("কখনো নয়")),
                            prefix + QStringLiteral("-last-active"), card));
  const bool busy = revoking_.contains(connection.id);
  QPushButton *disconnect = dangerButton(trEnBn(bn_, QStringLiteral("Disconnect"), QStringLiteral("বিচ্ছিন্ন করুন")),
                                         QStringLiteral("gpt-disconnect-") + connection.id, busy, card);
  // Just this card's own disconnect or a disconnect of all disables the button, so several single
  // disconnects may run side by side.
  disconnect->setEnabled(!busy && !revokingAll_);
  // The connection is captured by value: the reference points into the list, which a reload
  // replaces while the button may still exist.
  connect(disconnect, &QPushButton::clicked, this, [this, connection] { fireAndForget(revokeOne(connection), QStringLiteral("connected-apps.revoke")); });
  lines->addSpacing(4);
  lines->addWidget(disconnect, 0, Qt::AlignLeft);
  return card;
}

// Asks for the list again and waits for the answer, which is thrown away here because the watch
// set up in the constructor draws it. Nothing of the page is touched after the wait, so no guard
// for a closed page is needed.
QCoro::Task<void> ConnectedAppsScreen::refresh() {
  container_.invalidate(gptConnectionsProvider);
  try {
    (void)co_await readFuture(container_, gptConnectionsProvider);
  } catch (...) {
    // The page shows the failure itself.
  }
}

// Takes the connection by value because the coroutine goes on after showList() has replaced the
// card, and with it the button whose click handler held the connection.
QCoro::Task<void> ConnectedAppsScreen::revokeOne(GptConnection connection) {
  if (revoking_.contains(connection.id) || revokingAll_) co_return;
  // The page can be destroyed during any wait below. After the question and after the server's
  // answer this pointer is checked before a member is used.
  QPointer<ConnectedAppsScreen> self(this);
  const QString label = connected_apps_detail::labelOf(connection);
  // The client id tells apart connections with the same label: "ChatGPT" with the id "abc" is
  // asked about as "ChatGPT (abc)", and without an id just as "ChatGPT".
  const QString suffix = connection.clientId.isEmpty() ? QString() : QStringLiteral(" (") + connection.clientId + QLatin1Char(')');
  SettingsConfirm ask;
  ask.title = trEnBn(bn_, QStringLiteral("Disconnect?"), QStringLiteral("সংযোগ বিচ্ছিন্ন করবেন?"));
  ask.message = withNote(bn_ ? label + suffix + QStringLiteral(" এর সংযোগ বিচ্ছিন্ন করা হবে। এটি এখনই কার্যকর হয় এবং ") + label +
                                   QStringLiteral(" কে আবার সাইন ইন করতে হবে। আপনার অন্য সংযোগগুলিতে কোনো প্রভাব পড়বে না।")
                             : QStringLiteral("This disconnects ") + label + suffix + QStringLiteral(". It takes effect immediately and ") + label +
                                   QStringLiteral(" must sign in again. Your other connections are not affected."));
  ask.cancelLabel = trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn_, QStringLiteral("Disconnect"), QStringLiteral("বিচ্ছিন্ন করুন"));
  ask.confirmKey = QStringLiteral("gpt-disconnect-confirm");
  ask.danger = true;
  const bool yes = co_await askSettingsConfirm(this, ask);
  // The marks are tested a second time because another disconnect may have begun while the
  // question was open; the first test alone would let the same connection be sent twice.
  if (!yes || !self || revoking_.contains(connection.id) || revokingAll_) co_return;
  // Marked before the call and drawn at once, so the card shows its spinner and refuses a second
  // press while the server is working.
  revoking_.insert(connection.id);
  showList();
  const GptRevokeResult answer = co_await container_.read(gptConnectionsControllerProvider)->revokeOne(connection.id);
  if (!self) co_return;
  // The mark is cleared before the answer is looked at, so the button comes back after a failure
  // as well as after a success.
  revoking_.remove(connection.id);
  showList();
  if (answer.isErr()) {
    handleError(answer.error());
    co_return;
  }
  // Shown before the reload, so the notice does not wait for the network and its token count is
  // that of the list still on the page.
  settingsSnack(this, disconnectedCopy(answer.value().instant));
  co_await refresh();
}

// Follows the same steps as revokeOne(), with one flag in place of a set of ids. `count` serves
// the question's wording alone; the controller is given neither a number nor ids.
QCoro::Task<void> ConnectedAppsScreen::revokeAll(int count) {
  if (revokingAll_ || !revoking_.isEmpty()) co_return;
  QPointer<ConnectedAppsScreen> self(this);
  const QString n = QString::number(count);
  SettingsConfirm ask;
  ask.title = trEnBn(bn_, QStringLiteral("Disconnect all?"), QStringLiteral("সব সংযোগ বিচ্ছিন্ন করবেন?"));
  // English needs its own sentence for one connection; the Bengali sentence takes any number.
  ask.message = withNote(bn_ ? QStringLiteral("এখানে তালিকাভুক্ত ") + n + QStringLiteral("টি সংযোগ বিচ্ছিন্ন করা হবে। এটি এখনই কার্যকর হয় এবং প্রতিটিকে আবার সাইন ইন করতে হবে।")
                         : count == 1 ? QStringLiteral("This disconnects the 1 connection listed here. It takes effect immediately and it must sign in again.")
                                      : QStringLiteral("This disconnects all ") + n + QStringLiteral(" connections listed here. It takes effect immediately and each must sign in again."));
  ask.cancelLabel = trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn_, QStringLiteral("Disconnect all"), QStringLiteral("সব বিচ্ছিন্ন করুন"));
  ask.confirmKey = QStringLiteral("gpt-disconnect-confirm");
  ask.danger = true;
  const bool yes = co_await askSettingsConfirm(this, ask);
  // Besides a second run of this coroutine, this stops it when a single disconnect was started
  // while the question was open.
  if (!yes || !self || revokingAll_ || !revoking_.isEmpty()) co_return;
  // While this is set, the redrawn cards have their buttons disabled and revokeOne() returns at
  // once.
  revokingAll_ = true;
  showList();
  const GptRevokeResult answer = co_await container_.read(gptConnectionsControllerProvider)->revokeAll();
  if (!self) co_return;
  revokingAll_ = false;
  showList();
  if (answer.isErr()) {
    handleError(answer.error());
    co_return;
  }
  settingsSnack(this, disconnectedCopy(answer.value().instant));
  co_await refresh();
}

// Turns a failed disconnect into a notice. Both callers have already cleared their mark and
// redrawn the list, so the user can press again without a reload.
void ConnectedAppsScreen::handleError(const GptConnectionsError &error) {
  switch (error.kind) {
    case GptConnectionsErrorKind::rejected:
      settingsSnack(this, trEnBn(bn_, QStringLiteral("Could not disconnect."), QStringLiteral("সংযোগ বিচ্ছিন্ন করা যায়নি।")));
      return;
    case GptConnectionsErrorKind::notFound:
      settingsSnack(this, trEnBn(bn_, QStringLiteral("That connection no longer exists — refreshing the list."),
                                 QStringLiteral("এই সংযোগটি আর নেই — তালিকা রিফ্রেশ করা হচ্ছে।")));
      // The list on the page is known to be out of date here, so it is reloaded. The reload is
      // started and not awaited, as this function is not a coroutine.
      fireAndForget(refresh(), QStringLiteral("connected-apps.refresh"));
      return;
    // Both kinds give the same notice and leave the list as it is.
    case GptConnectionsErrorKind::offline:
    case GptConnectionsErrorKind::noWorkspace:
      settingsSnack(this, trEnBn(bn_, QStringLiteral("You're offline — try again later."), QStringLiteral("ইন্টারনেট নেই — পরে আবার চেষ্টা করুন।")));
      return;
  }
}

}  // namespace tavro
