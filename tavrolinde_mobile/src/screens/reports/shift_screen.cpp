/*
 * Draws the cash-drawer shift page and turns its presses into calls on the shift lifecycle
 * controller. State flows one way: a button starts a run coroutine, the coroutine calls the
 * controller, and the new state comes back through the watch set up in the constructor, which
 * hands it to render. Render swaps the single view in the slot, so the coroutines themselves draw
 * only snacks and dialogs. The field and button pointers belong to the current view and are null
 * when that view lacks them. Each coroutine must test its QPointer to the page after a wait before
 * it touches a member.
 */
#include "tavrolinde_mobile/src/screens/reports/shift_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/reports/cash_drop_sheet.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <exception>
#include <functional>
#include <utility>

namespace tavro {

namespace shift_screen_detail {

// The sign U+2212, not the ASCII hyphen, so a comparison of a shown amount with "-" does not
// match.
const QString kMinus = QStringLiteral("\u2212");

// Both texts are decoded as UTF-8 because the Bengali literals hold multi-byte characters; a
// Latin-1 conversion would garble them.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// One label and value line; the value label carries `key` and its colour token as the "tone" property.
QWidget *detailRow(const QString &label, const QString &value, ColorToken tone, bool last, const QString &key,
                   QWidget *parent) {
  // The row belongs to the given parent, and the labels and the divider belong to the row, so
  // deleting the view that holds it frees them all.
  auto *row = new QWidget(parent);
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *line = new QHBoxLayout;
  line->setContentsMargins(0, 10, 0, 10);
  QLabel *name = reportsLabel(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, row);
  QLabel *shown = reportsLabel(value, kitTextTheme().bodyLarge, tone, row, QFont::DemiBold);
  shown->setObjectName(key);
  // Stored as a plain int so that it can be read back from the QVariant without registering the
  // enum type.
  shown->setProperty("tone", int(tone));
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(name, 1);
  line->addWidget(shown);
  column->addLayout(line);
  // The last row of a panel goes without the divider, so no line is drawn against the panel's
  // edge.
  if (!last) column->addWidget(reportsDivider(row));
  return row;
}

// Shared by the opening float and the counted cash. The filter acts on typing only, so the text
// may still be blank or incomplete, and both readers trim it and run it through parseMoney.
QLineEdit *moneyField(const QString &name, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(QStringLiteral("0.00"));
  // A hint for on-screen keyboards only; it does not restrict what a hardware keyboard or a paste
  // puts in, which is the filter's part.
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  field->setMinimumHeight(44);
  installTextInputFilter(field, priceInputRule());
  return field;
}

// A shift closed here: the Z report already asked for holds the day before the close, so it is asked again
// when it next shows. A report never asked for needs nothing.
void markZReportStale(ProviderContainer &container) {
  if (container.exists(zReportControllerProvider)) container.notifier(zReportControllerProvider).markStale();
}

}  // namespace shift_screen_detail

namespace shiftd = shift_screen_detail;

// Turns an error into one line for a snack or the error view. A rejection is tried from the most
// specific text to the least: the not-stored text, then the self-approval code, then the error's
// own message, which is passed on as it is whatever the language. The switch has no default, so a
// compiler with switch warnings on points out a kind added later.
QString shiftErrorText(const ShiftError &error, bool bn) {
  switch (error.kind()) {
    case ShiftErrorKind::rejected:
      if (std::optional<QString> notStored = shiftNotStoredText(error, bn)) return *notStored;
      // Comparing two optionals needs no check first: an error without a code is simply unequal.
      if (error.code() == std::optional<QString>(QStringLiteral("self_approval"))) {
        return shiftd::tr(bn, "The one closing the drawer cannot approve its drift. Another manager must enter their PIN.",
                       "যিনি ড্রয়ার বন্ধ করছেন তিনি নিজে ড্রিফট অনুমোদন করতে পারবেন না। অন্য একজন ম্যানেজারকে তাঁর পিন দিতে হবে।");
      }
      return error.message();
    case ShiftErrorKind::closeDriftUnattested:
      return shiftd::tr(bn, "Cash drift was not approved", "ক্যাশ ড্রিফট অনুমোদিত হয়নি");
    case ShiftErrorKind::alreadyClosed:
      return shiftd::tr(bn, "Shift is already closed", "শিফটটি ইতিমধ্যে বন্ধ");
    case ShiftErrorKind::alreadyOpen:
      return shiftd::tr(bn, "A shift is already open", "ইতিমধ্যে একটি শিফট খোলা আছে");
    case ShiftErrorKind::offline:
      return shiftd::tr(bn, "Offline — opening/closing a shift needs a connection", "অফলাইন — শিফট খোলা/বন্ধ করতে সংযোগ প্রয়োজন");
    case ShiftErrorKind::noClient:
      return shiftd::tr(bn, "No active workspace", "কোনো সক্রিয় কর্মক্ষেত্র নেই");
  }
  // Reached only when the kind matches none of the cases above.
  return error.message();
}

// Words the drift for the PIN dialog's hint. The sign picks the sentence and the amount is shown
// without it: -5000 gives the money text of 5000 with "short of", and 5000 gives the same amount
// with "over". A missing drift still gets a sentence, only without an amount.
QString shiftDriftText(const std::optional<qint64> &driftMinor, bool bn) {
  if (!driftMinor) {
    return shiftd::tr(bn, "The counted cash differs from the expected cash.", "গণনাকৃত নগদ প্রত্যাশিত নগদের সাথে মিলছে না।");
  }
  const QString amount = reportsMoney(std::llabs(*driftMinor), bn, true);
  if (*driftMinor < 0) {
    return bn ? QStringLiteral("গণনাকৃত নগদ প্রত্যাশিত নগদের চেয়ে ") + amount + QStringLiteral(" কম।")
              : QStringLiteral("The counted cash is ") + amount + QStringLiteral(" short of the expected cash.");
  }
  return bn ? QStringLiteral("গণনাকৃত নগদ প্রত্যাশিত নগদের চেয়ে ") + amount + QStringLiteral(" বেশি।")
            : QStringLiteral("The counted cash is ") + amount + QStringLiteral(" over the expected cash.");
}

// The empty string is a signal to the caller: openStatus then writes "Opened today" instead of a
// clock time.
QString shiftDhakaTimeOfDay(qint64 epochSeconds, bool bn) {
  if (epochSeconds <= 0) return QString();
  return toBengaliDigits(reportsDhakaClock(epochSeconds), bn);
}

// A missing variance and a zero one must stay apart: the first gives a dash, the second an amount
// with no sign. For the rest the sign is put on by hand and the amount is formatted as positive,
// so -250 becomes the minus sign and the money text of 250, and 250 becomes "+" and the same text.
QString shiftVarianceText(const std::optional<qint64> &varianceMinor, bool bn) {
  if (!varianceMinor) return QStringLiteral("—");
  const qint64 value = *varianceMinor;
  const QString sign = value < 0 ? shiftd::kMinus : value > 0 ? QStringLiteral("+") : QString();
  return sign + reportsMoney(value < 0 ? -value : value, bn, true);
}

// Asks for the counted cash in minor units. An empty result means that no count was given, and
// runClose stops there; 0 is a real count and goes on to the close.
QCoro::Task<std::optional<qint64>> askShiftCountedCash(QWidget *context) {
  const bool bn = isBengaliContext(context);
  // The builder takes the language by value, because it is moved into the sheet call and must not
  // lean on this function's locals.
  ModalContentBuilder<qint64> build = [bn](ModalRoute<qint64> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("shift-close-counted-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    column->addWidget(reportsLabel(shiftd::tr(bn, "Close shift", "শিফট বন্ধ করুন"), kitTextTheme().titleLarge, ColorToken::fg, content,
                                   QFont::DemiBold));
    QLabel *prompt = reportsLabel(shiftd::tr(bn, "Enter the actual counted drawer cash (BDT).", "ড্রয়ারে প্রকৃত গণনাকৃত নগদ লিখুন (টাকা)।"),
                                  kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    column->addWidget(reportsLabel(shiftd::tr(bn, "Counted cash (BDT)", "গণনাকৃত নগদ (টাকা)"), kitTextTheme().labelMedium, ColorToken::fg,
                                   content));
    QLineEdit *field = shiftd::moneyField(QStringLiteral("shift-close-counted-field"), content);
    column->addWidget(field);
    QLabel *error = reportsLabel(shiftd::tr(bn, "Invalid cash amount", "অবৈধ ক্যাশ পরিমাণ"), kitTextTheme().bodySmall,
                                 ColorToken::danger, content);
    error->setObjectName(QStringLiteral("shift-close-counted-error"));
    error->hide();
    column->addWidget(error);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(shiftd::tr(bn, "Cancel", "বাতিল"), content);
    cancel->setObjectName(QStringLiteral("shift-close-counted-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // In a QDialog a push button is auto-default and would take Enter itself. Enter is already
    // wired to accept through the field, so both buttons have this off.
    cancel->setAutoDefault(false);
    auto *submit = new QPushButton(shiftd::tr(bn, "Close shift", "বন্ধ করুন"), content);
    submit->setObjectName(QStringLiteral("shift-close-counted-submit"));
    submit->setProperty("variant", QStringLiteral("filled"));
    submit->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    // The handlers hold the route by reference, so the route has to outlive the content widget.
    // The content is the connection's context, which drops the handlers together with it.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    const auto accept = [&route, field, error] {
      const QString text = trimText(field->text());
      // A blank field answers 0 at once and does not reach the parser, which is left for text that
      // was really typed.
      if (text.isEmpty()) {
        route.close(0);
        return;
      }
      // A typo must never close the shift for good with nothing counted.
      const std::optional<Money> parsed = parseMoney(text);
      if (!parsed) {
        // The sheet stays open with the typed text in place, so the entry can be corrected; the
        // route is closed only with a value.
        error->show();
        return;
      }
      route.close(parsed->minor());
    };
    QObject::connect(submit, &QPushButton::clicked, content, accept);
    QObject::connect(field, &QLineEdit::returnPressed, content, accept);
    // The message goes at the next edit, since it speaks of the text that was submitted and not of
    // the new one.
    QObject::connect(field, &QLineEdit::textChanged, error, [error] { error->hide(); });
    // Focus waits for the next turn of the event loop, because the content has not yet been handed
    // to the sheet while the builder runs. With the field as context the call is dropped if the
    // field is gone by then.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  co_return co_await showAppModalSheet<qint64>(context, std::move(build), options);
}

// The order matters. The language is read before anything is built in it, the outer layout is
// installed before buildHeader, which fetches it through layout(), and the watches come last
// because their callbacks write to the banner and the slot.
ShiftScreen::ShiftScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("shift-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  buildHeader();

  auto *area = new QScrollArea(this);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A panel in the background tone fills the scroll area, so the page colour also covers the space
  // below a short view.
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  auto *body = new QWidget(sheet);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(16);
  banner_ = new TonePanel(ColorToken::surface, ColorToken::border, 12, body);
  banner_->setObjectName(QStringLiteral("shift-rule-banner"));
  auto *bannerRow = new QHBoxLayout(banner_);
  bannerRow->setContentsMargins(14, 12, 14, 12);
  bannerRow->setSpacing(10);
  bannerIcon_ = new QLabel(banner_);
  bannerRow->addWidget(bannerIcon_, 0, Qt::AlignTop);
  bannerText_ = reportsLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fg, banner_);
  bannerText_->setObjectName(QStringLiteral("shift-rule-text"));
  bannerText_->setWordWrap(true);
  bannerRow->addWidget(bannerText_, 1);
  column->addWidget(banner_);
  // Holds the one view that render swaps. The stretch added after it keeps a short view at the
  // top.
  slot_ = new QVBoxLayout;
  slot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(slot_);
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::form(body, sheet));
  area->setWidget(sheet);
  outer->addWidget(area, 1);

  watch(this, container_, shiftRequiredProvider, [this](bool required) {
    // Kept so that a language switch can redraw the banner without a new value from the provider.
    required_ = required;
    renderBanner(required);
  });
  watch(this, container_, shiftLifecycleControllerProvider, [this](const ShiftLifecycleState &state) {
    // A copy of the last state, which the language switch below draws again. It is empty until the
    // first state arrives.
    shown_ = state;
    render(state);
  });
  // A language switched while the page is open: the header, the banner and the shown state are drawn again
  // in it, and a float already typed stays in its field.
  watchLocale(this, [this] {
    // Without a real change of language nothing is rebuilt, so the focus and cursor in the float
    // field are left alone.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    buildHeader();
    renderBanner(required_);
    if (!shown_) return;
    // Must be read before render, which nulls the field pointer and replaces the view that owns
    // the field.
    const QString typed = floatField_ ? floatField_->text() : QString();
    // The key does not include the language. Left in place, a ready state would match it and
    // render would keep the view in the old language.
    viewKey_.clear();
    // Render gets a local copy, so its reference does not point into shown_, which the state watch
    // may overwrite.
    const ShiftLifecycleState state = *shown_;
    render(state);
    // The pointer now names the new field, and it is null when the state drawn is not the open
    // panel.
    if (floatField_) floatField_->setText(typed);
  });
  // Shifts queued while offline are replayed once each time the page opens; once a row went through, the page
  // reloads its shift, so it shows (and closes) the shift by the id the server gave it.
  const QPointer<ShiftScreen> self(this);
  // Deferred so that the constructor has finished before any replay starts. The page as context
  // cancels the call if the page is deleted first.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    std::function<QCoro::Task<int>()> replay;
    try {
      replay = self->container_.read(syncStarterProvider)->shiftReplay(self->container_);
    } catch (const std::exception &) {
      // The replay is an extra: if it cannot be obtained, the page goes on with the state it
      // watches.
      return;
    }
    // An empty function would throw when called; here it means that there is nothing to run.
    if (!replay) return;
    // This lambda is a coroutine and captures nothing on purpose. The lambda object is a temporary
    // that dies once the call returns, and captures would die with it at the first suspension,
    // while parameters are moved into the coroutine frame. The held function therefore lives until
    // its task has ended.
    fireAndForget([](QPointer<ShiftScreen> page, std::function<QCoro::Task<int>()> held) -> QCoro::Task<void> {
      const int replayed = co_await held();
      // The page is tested before its container is reached through it. A result of 0 ends here
      // with no reload; a result of 2 goes on to mark the report and load the shift.
      if (!page || replayed <= 0) co_return;
      shiftd::markZReportStale(page->container_);
      co_await page->container_.notifier(shiftLifecycleControllerProvider).load();
    }(self, std::move(replay)), QStringLiteral("shift.drain"));
  });
}

// Runs at construction and again at each language switch, when it replaces the header, because the
// texts are fixed when the widgets are made.
void ShiftScreen::buildHeader() {
  auto *history = new QToolButton(this);
  history->setObjectName(QStringLiteral("shift-history-action"));
  history->setProperty("variant", QStringLiteral("icon"));
  history->setIcon(themedIcon(QStringLiteral("clock-history"), ColorToken::fg, history));
  history->setToolTip(shiftd::tr(bn_, "Shift history", "শিফট ইতিহাস"));
  connect(history, &QToolButton::clicked, this, [this] {
    // The router is held by a QPointer and may be null or already deleted; the press then does
    // nothing.
    if (router_) router_->goNamed(QStringLiteral("shift-history"));
  });
  QWidget *next = reportsPageHeader(shiftd::tr(bn_, "Shift", "শিফট"), router_, QStringLiteral("/home/reports"), {history}, this);
  // The cast holds because the constructor installs a QVBoxLayout on the page. Another kind of
  // layout there would make this undefined behaviour.
  auto *outer = static_cast<QVBoxLayout *>(layout());
  if (header_) {
    outer->removeWidget(header_);
    // Hidden at once, since deleteLater acts only when control returns to the event loop and the
    // old header would otherwise show until then.
    header_->hide();
    header_->deleteLater();
  }
  header_ = next;
  // Index 0 keeps the header above the scroll area, which is already in the layout when a language
  // switch brings a new one.
  outer->insertWidget(0, header_);
}

// Takes the flag as an argument but reads the language from bn_, so a switch must update bn_
// before calling it.
void ShiftScreen::renderBanner(bool required) {
  banner_->setTones(required ? ColorToken::warningSubtle : ColorToken::surface, required ? ColorToken::warning : ColorToken::border);
  bannerIcon_->setPixmap(themedIcon(required ? QStringLiteral("lock") : QStringLiteral("info-circle"),
                                    required ? ColorToken::warningStrong : ColorToken::fgMuted, this)
                             .pixmap(20, 20));
  bannerText_->setText(required ? shiftd::tr(bn_, "A shift must be open before this shop can ring sales.",
                                          "এই দোকানে বিক্রির আগে একটি শিফট খোলা বাধ্যতামূলক।")
                                : shiftd::tr(bn_, "Shifts are optional — open one to track a cash-drawer session.",
                                          "শিফট ঐচ্ছিক — ক্যাশ ড্রয়ার সেশন ট্র্যাক করতে খুলুন।"));
}

// Draws a state by building a fresh view, unless a ready state has the same key as the view shown.
// The key names what the view was built from, so anything that a ready view displays or that
// should rebuild it has to be part of the key.
void ShiftScreen::render(const ShiftLifecycleState &state) {
  QString key;
  switch (state.kind) {
    case ShiftLifecycleKind::loading: key = QStringLiteral("loading"); break;
    case ShiftLifecycleKind::error: key = QStringLiteral("error"); break;
    case ShiftLifecycleKind::closed: key = QStringLiteral("closed"); break;
    case ShiftLifecycleKind::ready:
      // For id "a1", opened at 1700000000 with a float of 50000, the key is
      // "open:a1:1700000000:50000". When the id changes, the key changes too, and the rebuilt
      // buttons act on the new id instead of the one they captured before.
      key = state.shift ? QStringLiteral("open:") + state.shift->id + QLatin1Char(':') + QString::number(state.shift->openedAt) +
                              QLatin1Char(':') + QString::number(state.shift->openingFloatMinor)
                        : QStringLiteral("none");
      break;
  }
  // A busy flag alone keeps the view (and what is typed in it).
  if (key == viewKey_ && state.kind == ShiftLifecycleKind::ready && key != QLatin1String("closed")) {
    // Only a ready state leaves here. Loading, error and closed are rebuilt each time, so a second
    // error replaces the text of the first although both have the key "error".
    setBusy(state.busy);
    return;
  }
  // Cleared before the new view is built, as they point into the old one. The builders set just
  // the pointers that their view has, and setBusy skips the null ones.
  floatField_ = nullptr;
  openButton_ = closeButton_ = cashOutButton_ = nullptr;
  QWidget *next = nullptr;
  switch (state.kind) {
    case ShiftLifecycleKind::loading: {
      next = new QWidget(this);
      auto *box = new QVBoxLayout(next);
      box->setContentsMargins(0, 40, 0, 40);
      auto *spinner = new ButtonSpinner(28, ColorToken::accent, next);
      spinner->setObjectName(QStringLiteral("shift-loading"));
      box->addWidget(spinner, 0, Qt::AlignHCenter);
      break;
    }
    case ShiftLifecycleKind::error: {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("exclamation-triangle");
      setup.title = shiftd::tr(bn_, "Could not load shift", "শিফট লোড করা যায়নি");
      setup.message = state.error ? shiftErrorText(*state.error, bn_) : QString();
      setup.actionLabel = shiftd::tr(bn_, "Retry", "পুনরায় চেষ্টা");
      // Nothing is awaited or drawn here: the outcome of the load comes back as a state through
      // the watch.
      setup.action = [this] {
        fireAndForget(container_.notifier(shiftLifecycleControllerProvider).load(), QStringLiteral("shift.load"));
      };
      setup.tone = EmptyTone::danger;
      next = new EmptyState(setup, this);
      next->setObjectName(QStringLiteral("shift-error"));
      break;
    }
    case ShiftLifecycleKind::ready:
      next = state.shift ? openStatus(*state.shift) : openPanel();
      break;
    case ShiftLifecycleKind::closed:
      next = reconciliation(state.closeResult.value_or(ShiftCloseResult{}));
      break;
  }
  // The old view is not deleted on the spot, because render may run while one of that view's own
  // buttons is still emitting its click, as with Retry. It is hidden so that the two views are not
  // seen together.
  if (view_) {
    slot_->removeWidget(view_);
    view_->hide();
    view_->deleteLater();
  }
  view_ = next;
  viewKey_ = key;
  slot_->addWidget(view_);
  // A new view is built in its idle form, so a state that is already busy has to be applied after
  // the build.
  if (state.kind == ShiftLifecycleKind::ready) setBusy(state.busy);
}

// Works on whichever view is up: the open panel has the float field and the open button, the open
// status has the close and cash-out buttons. The idle texts here must match those given when the
// buttons are built, since they are written back when the work ends.
void ShiftScreen::setBusy(bool busy) {
  if (floatField_) floatField_->setEnabled(!busy);
  if (openButton_) reportsBusyButton(openButton_, busy, busy ? shiftd::tr(bn_, "Opening…", "খোলা হচ্ছে…") : shiftd::tr(bn_, "Open shift", "শিফট খুলুন"));
  if (closeButton_) {
    reportsBusyButton(closeButton_, busy, busy ? shiftd::tr(bn_, "Closing…", "বন্ধ হচ্ছে…") : shiftd::tr(bn_, "Close shift", "শিফট বন্ধ করুন"));
  }
  // Cash out is blocked while a close is under way, but it keeps its label because the work is not
  // its own.
  if (cashOutButton_) cashOutButton_->setEnabled(!busy);
}

QWidget *ShiftScreen::openPanel() {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 14, this);
  panel->setObjectName(QStringLiteral("shift-open-panel"));
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(8);
  column->addWidget(reportsLabel(shiftd::tr(bn_, "No shift open", "কোনো শিফট খোলা নেই"), kitTextTheme().titleMedium, ColorToken::fg,
                                 panel, QFont::DemiBold));
  column->addSpacing(4);
  column->addWidget(reportsLabel(shiftd::tr(bn_, "Opening float (BDT)", "প্রারম্ভিক ফ্লোট (টাকা)"), kitTextTheme().labelMedium,
                                 ColorToken::fg, panel));
  // This pointer is how runOpen reads the amount and how a language switch carries the typed text
  // over.
  floatField_ = shiftd::moneyField(QStringLiteral("shift-open-float-field"), panel);
  column->addWidget(floatField_);
  QLabel *support = reportsLabel(shiftd::tr(bn_, "Cash in the drawer at the start (optional).", "ড্রয়ারে শুরুতে থাকা নগদ (ঐচ্ছিক)।"),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, panel);
  support->setWordWrap(true);
  column->addWidget(support);
  column->addSpacing(6);
  openButton_ = reportsButton(QStringLiteral("shift-open-submit"), shiftd::tr(bn_, "Open shift", "শিফট খুলুন"), QStringLiteral("filled"),
                              panel, QStringLiteral("unlock"));
  column->addWidget(openButton_);
  const QPointer<ShiftScreen> self(this);
  connect(openButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->runOpen(), QStringLiteral("shift.open"));
  });
  // Enter goes through the button instead of calling runOpen, because click() does nothing on a
  // disabled button. Enter and a press thus obey the same state.
  connect(floatField_, &QLineEdit::returnPressed, openButton_, &QPushButton::click);
  return panel;
}

// Builds the view of an open shift. The buttons keep their own copy of the shift, so they act on
// the one displayed even if the controller's state has moved on.
QWidget *ShiftScreen::openStatus(const Shift &shift) {
  auto *holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("shift-open-status"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto *box = new TonePanel(ColorToken::successSubtle, ColorToken::success, 14, holder);
  auto *boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(16, 14, 16, 14);
  boxRow->setSpacing(12);
  auto *icon = new QLabel(box);
  icon->setPixmap(themedIcon(QStringLiteral("check-circle"), ColorToken::successStrong, this).pixmap(24, 24));
  boxRow->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(reportsLabel(shiftd::tr(bn_, "Shift open", "শিফট খোলা"), kitTextTheme().titleMedium, ColorToken::successStrong, box,
                                QFont::DemiBold));
  const QString time = shiftDhakaTimeOfDay(shift.openedAt, bn_);
  // An opening time of 0 or less has no clock text, so the line falls back to a wording without a
  // time. In Bengali the time comes before the words, which is why the two languages are joined
  // differently.
  const QString since = time.isEmpty() ? shiftd::tr(bn_, "Opened today", "আজ খোলা হয়েছে")
                                       : bn_ ? time + QStringLiteral(" থেকে খোলা") : QStringLiteral("Open since ") + time;
  QLabel *sinceLabel = reportsLabel(since, kitTextTheme().bodyMedium, ColorToken::fg, box);
  sinceLabel->setObjectName(QStringLiteral("shift-open-since"));
  texts->addWidget(sinceLabel);
  boxRow->addLayout(texts, 1);
  column->addWidget(box);

  auto *details = new TonePanel(ColorToken::surface, ColorToken::border, 14, holder);
  auto *detailColumn = new QVBoxLayout(details);
  detailColumn->setContentsMargins(16, 4, 16, 4);
  detailColumn->addWidget(shiftd::detailRow(shiftd::tr(bn_, "Opening float", "প্রারম্ভিক ফ্লোট"), reportsMoney(shift.openingFloatMinor, bn_, true),
                                         ColorToken::fg, true, QStringLiteral("shift-open-float"), details));
  column->addWidget(details);

  closeButton_ = reportsButton(QStringLiteral("shift-close-cta"), shiftd::tr(bn_, "Close shift", "শিফট বন্ধ করুন"),
                               QStringLiteral("filled"), holder, QStringLiteral("lock"));
  cashOutButton_ = reportsButton(QStringLiteral("shift-cash-out-cta"), shiftd::tr(bn_, "Cash out", "ক্যাশ আউট"),
                                 QStringLiteral("outlined"), holder, QStringLiteral("cash-stack"));
  column->addWidget(closeButton_);
  column->addWidget(cashOutButton_);
  const QPointer<ShiftScreen> self(this);
  // The shift is captured by value: the reference given to this method is not valid by the time of
  // the press.
  connect(closeButton_, &QPushButton::clicked, this, [self, shift] {
    if (self) fireAndForget(self->runClose(shift), QStringLiteral("shift.close"));
  });
  connect(cashOutButton_, &QPushButton::clicked, this, [self, shift] {
    if (self) fireAndForget(self->runCashOut(shift), QStringLiteral("shift.cash_out"));
  });
  return holder;
}

// Shows the figures of the close result as they came; nothing is added up here. Opening float,
// sales, expected, counted and variance have a row in any case, while the four movements between
// them appear only when above 0.
QWidget *ShiftScreen::reconciliation(const ShiftCloseResult &result) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 14, this);
  card->setObjectName(QStringLiteral("shift-recon-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(0);
  column->addWidget(reportsLabel(shiftd::tr(bn_, "Shift reconciliation", "শিফট রিকনসিলিয়েশন"), kitTextTheme().titleMedium, ColorToken::fg,
                                 card, QFont::DemiBold));
  column->addWidget(reportsLabel(shiftd::tr(bn_, "Shift closed", "শিফট বন্ধ হয়েছে"), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  column->addSpacing(6);
  // This lambda and the next one are used only while the card is being built, so the second may
  // capture the locals by reference.
  const auto money = [this](qint64 minor) { return reportsMoney(minor, bn_, true); };
  const auto row = [&](const char *en, const char *bn, const QString &value, ColorToken tone, const char *key, bool last = false) {
    column->addWidget(shiftd::detailRow(shiftd::tr(bn_, en, bn), value, tone, last, QString::fromLatin1(key), card));
  };
  row("Opening float", "প্রারম্ভিক ফ্লোট", money(result.openingFloatMinor), ColorToken::fg, "shift-recon-opening-float");
  row("Cash sales", "নগদ বিক্রয়", money(result.cashSalesMinor), ColorToken::fg, "shift-recon-cash-sales");
  if (result.cashRefundMinor > 0) {
    // The amount is held as a positive number and the sign is part of the text: 3000 is written as
    // the minus sign, a space and the money text of 3000.
    row("Cash refunds", "নগদ ফেরত", shiftd::kMinus + QLatin1Char(' ') + money(result.cashRefundMinor), ColorToken::fg,
        "shift-recon-cash-refund");
  }
  if (result.cashInMinor > 0) {
    row("Cash taken in (dues, receipts)", "নগদ জমা (বাকি আদায়, রসিদ)", QStringLiteral("+ ") + money(result.cashInMinor),
        ColorToken::fg, "shift-recon-cash-in");
  }
  if (result.cashDropMinor > 0) {
    row("Cash taken out", "বের করা ক্যাশ", shiftd::kMinus + QLatin1Char(' ') + money(result.cashDropMinor), ColorToken::fg,
        "shift-recon-cash-drop");
  }
  if (result.drawerExpenseMinor > 0) {
    row("Paid out of drawer", "ড্রয়ার থেকে খরচ", shiftd::kMinus + QLatin1Char(' ') + money(result.drawerExpenseMinor), ColorToken::fg,
        "shift-recon-drawer-expense");
  }
  row("Expected cash", "প্রত্যাশিত নগদ", money(result.expectedCashMinor), ColorToken::fg, "shift-recon-expected");
  // A dash marks a shift with no count, which would look like an empty drawer if it were shown as
  // 0.
  row("Counted cash", "গণনাকৃত নগদ", result.countedCashMinor ? money(*result.countedCashMinor) : QStringLiteral("—"), ColorToken::fg,
      "shift-recon-counted");
  const std::optional<qint64> variance = result.varianceMinor;
  // The missing case is tested first, so the value is read only when there is one. Of -250, 0 and
  // 250, the first is danger, the second muted and the third success.
  const ColorToken tone = !variance || *variance == 0 ? ColorToken::fgMuted : *variance < 0 ? ColorToken::danger : ColorToken::success;
  row("Variance", "পার্থক্য", shiftVarianceText(variance, bn_), tone, "shift-recon-variance", true);
  column->addSpacing(10);
  QPushButton *done = reportsButton(QStringLiteral("shift-recon-done"), shiftd::tr(bn_, "Done", "সম্পন্ন"), QStringLiteral("filled"), card);
  // The card goes away because the load brings a new state, and render then replaces the view.
  connect(done, &QPushButton::clicked, this, [this] {
    fireAndForget(container_.notifier(shiftLifecycleControllerProvider).load(), QStringLiteral("shift.load"));
  });
  column->addWidget(done);
  return card;
}

// Opens a shift with the float in the field. The view is not touched on success: the controller's
// new state redraws it.
QCoro::Task<void> ShiftScreen::runOpen() {
  const QPointer<ShiftScreen> self(this);
  // The field exists only in the open panel, and a queued call may find another view in its place.
  if (!floatField_) co_return;
  const QString text = trimText(floatField_->text());
  std::optional<qint64> openingFloat;
  if (!text.isEmpty()) {
    const std::optional<Money> parsed = parseMoney(text);
    // A zero is sent just as a blank field is, as no float at all, so the controller never gets 0
    // from here.
    if (parsed && parsed->minor() > 0) openingFloat = parsed->minor();
  }
  std::optional<ShiftError> error;
  try {
    error = co_await container_.notifier(shiftLifecycleControllerProvider).open(openingFloat);
  } catch (...) {
    // Caught inside the coroutine so that the failure is reported under this task's name and the
    // page goes on as it was.
    reportUnhandledTaskError(QStringLiteral("shift.open"), std::current_exception());
    co_return;
  }
  // The page is tested first, because bn_ and the snack below both need it alive. No error means
  // that the shift opened, and nothing is said.
  if (!self || !error) co_return;
  reportsSnack(this, shiftErrorText(*error, bn_));
}

// Takes the shift by value so that it lives in the coroutine frame across the waits. The flow is:
// ask for the count, close, and if the drift needs approval, ask for a manager's PIN and close
// once more with the same count.
QCoro::Task<void> ShiftScreen::runClose(Shift shift) {
  const QPointer<ShiftScreen> self(this);
  // Outlives the page, which may be gone when the answer comes.
  ProviderContainer &container = container_;
  const std::optional<qint64> counted = co_await askShiftCountedCash(this);
  // The test is for a missing count, not for zero: a count of 0 goes on.
  if (!self || !counted) co_return;
  std::optional<ShiftError> error;
  // One close of this shift at this count is one intent: a press after an unknown outcome (the answer lost)
  // goes under the same key; a definite answer, or another count or shift, starts a new one.
  if (!closeIntent_ || closeIntentFor_ != std::make_pair(shift.id, *counted)) closeIntent_ = IntentKey::fresh();
  // For example, a close of "s1" at 50000 whose answer is lost keeps its key, and the next press
  // at 50000 finds the same pair and reuses it. At 49000 the pair differs and a fresh key is made.
  closeIntentFor_ = std::make_pair(shift.id, *counted);
  // Offline is the one answer that leaves the outcome open, so it alone keeps the key; success and
  // other errors drop it. The lambda uses the page, so it may run only after the page has been
  // tested.
  const auto settled = [this](const std::optional<ShiftError> &answer) {
    if (!answer || answer->kind() != ShiftErrorKind::offline) closeIntent_.reset();
  };
  try {
    error = co_await container.notifier(shiftLifecycleControllerProvider).close(*counted, shift.id, std::nullopt, std::nullopt,
                                                                                std::nullopt, closeIntent_);
    // Done before the page is tested: the shift is closed whether or not the page is still there,
    // and the container reference does not depend on the page.
    if (!error) shiftd::markZReportStale(container);
    if (!self) co_return;
    settled(error);
    // Only this kind leads to the PIN dialog. Any other error falls through to the snack at the
    // end.
    if (error && error->kind() == ShiftErrorKind::closeDriftUnattested) {
      const std::optional<AuthUser> user = container_.read(currentUserProvider);
      ManagerPinOptions options;
      options.actionLabel = shiftd::tr(bn_, "Confirm", "নিশ্চিত করুন");
      options.autofocusPin = true;
      options.pinFieldKey = QStringLiteral("shift-close-drift-pin");
      options.submitKey = QStringLiteral("shift-close-drift-submit");
      // Tells the approver how much is short or over, so the PIN is entered with the amount in
      // view.
      options.hint = shiftDriftText(error->driftMinor(), bn_);
      // The one closing the drawer does not approve its drift: another manager's PIN does.
      options.requesterId = user ? user->id : QString();
      const std::optional<ManagerPinResult> pin =
          co_await showManagerPinDialog(this, &container_, shiftd::tr(bn_, "Approve cash drift", "ক্যাশ ড্রিফট অনুমোদন"), options);
      // A dismissed dialog ends the attempt without a message, and no second close is sent.
      if (!self || !pin) co_return;
      // The close call receives this hash with the approver's id; the PIN itself is not passed on
      // to it.
      const QString hash = pinAttestationHash(pin->approverId, pin->pin);
      // A blank reason is sent as no reason instead of as an empty text.
      const std::optional<QString> reason = pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason);
      // The refused close was answered: the attested one is a new intent.
      closeIntent_ = IntentKey::fresh();
      error = co_await container.notifier(shiftLifecycleControllerProvider).close(*counted, shift.id, hash, pin->approverId, reason,
                                                                                  closeIntent_);
      if (!error) shiftd::markZReportStale(container);
      if (!self) co_return;
      settled(error);
    }
  } catch (...) {
    // An exception skips settled, so the key stays in place just as after a lost answer.
    reportUnhandledTaskError(QStringLiteral("shift.close"), std::current_exception());
    co_return;
  }
  // The page is known to be alive here, since the paths that come this far tested it after their
  // last wait.
  if (error) reportsSnack(this, shiftErrorText(*error, bn_));
}

// Checks that there is a workspace with a slug before showing the sheet, which takes the slug
// along with the branch and shift ids. Nothing has been awaited at that point, so the snack can
// use the page without a test.
QCoro::Task<void> ShiftScreen::runCashOut(Shift shift) {
  const QPointer<ShiftScreen> self(this);
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) {
    reportsSnack(this, shiftd::tr(bn_, "No shop selected", "দোকান নির্বাচিত নয়"));
    co_return;
  }
  (void)co_await showCashDropSheet(this, container_, shift.branchId, shift.id, workspace->slug);
  if (!self) co_return;
}

}  // namespace tavro
