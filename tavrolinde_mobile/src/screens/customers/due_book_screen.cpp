/*
 * Draws the due book from one ageing report and lets the user collect a due from a row. The report
 * reaches the screen through a watch on dueAgingProvider: follow picks a loading, error or report
 * body, and showReport lays out the bucket cards, the total, the reminder switch and the first
 * batch of rows. Collecting a due or asking for a reload does not touch the body directly; it
 * makes the provider load again, and the new report comes back through the same watch. Work that
 * waits on the server or on a sheet holds a QPointer to its widget and tests it before going on,
 * since the widget may be gone by then.
 */
#include "tavrolinde_mobile/src/screens/customers/due_book_screen.h"
#include "tavrolinde_mobile/src/screens/customers/due_book_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/customers/collect_due_sheet.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace due_book_detail {

// The space between cards, across and down. cardBox, heightForWidth and place all count with it,
// so the three must keep using the same value or the cards no longer fit the height asked for.
constexpr int kGridGap = 12;
// Width divided by height: a card's height is its width divided by this, as in cardBox.
constexpr qreal kCardAspect = 1.05;
// Rows built at a time: the first screenful and a margin, then more as the list scrolls near its end.
constexpr int kRowBatch = 24;

QLabel *dueLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                 std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

// The bucket cards, the total and the rows all format through here, so the amounts in the book
// look alike. The amount stays in minor units up to this call.
QString money(qint64 minor, bool bn) { return customersMoney(minor, bn, false); }

// A missing text and an empty one count the same, so an empty name from the server falls through
// to the next choice instead of showing a blank row.
bool present(const std::optional<QString> &text) { return text && !text->isEmpty(); }

}  // namespace due_book_detail

namespace dbd = due_book_detail;

QString dueAgingRowDisplayName(const DueAgingRow &row, bool bn) {
  if (bn && dbd::present(row.nameBn)) return *row.nameBn;
  if (dbd::present(row.name)) return *row.name;
  // Reached in English when the plain name is missing: a customer saved with just a Bengali name
  // is still shown by it rather than by phone. In Bengali this test has already failed above and
  // fails again.
  if (dbd::present(row.nameBn)) return *row.nameBn;
  if (dbd::present(row.phone)) return *row.phone;
  return row.id;
}

// Label and colours for a bucket, success through warning to danger as the debt ages. The two
// middle buckets share the warning colours and differ by label alone.
DueBucketChip dueBucketChip(DueBucket bucket, bool bn) {
  switch (bucket) {
    case DueBucket::days31to60:
      return {trEnBn(bn, QStringLiteral("31–60d"), QStringLiteral("৩১–৬০দি")), ColorToken::warning, ColorToken::warningSubtle};
    case DueBucket::days61to90:
      return {trEnBn(bn, QStringLiteral("61–90d"), QStringLiteral("৬১–৯০দি")), ColorToken::warning, ColorToken::warningSubtle};
    case DueBucket::days90plus:
      return {trEnBn(bn, QStringLiteral("90+d"), QStringLiteral("৯০+দি")), ColorToken::danger, ColorToken::dangerSubtle};
    // The youngest bucket leaves the switch and takes the return below, which also gives the
    // function a result on every path. With no default case, a compiler can warn when a new bucket
    // is added and not handled here.
    case DueBucket::days0to30: break;
  }
  return {trEnBn(bn, QStringLiteral("0–30d"), QStringLiteral("০–৩০দি")), ColorToken::success, ColorToken::successSubtle};
}

// The bucket is the one the row carries, not worked out here from the days. A row in days31to60
// with 45 days reads "31–60d · 45d" in English.
QString dueBucketChipText(const DueAgingRow &row, bool bn) {
  const QString days = bn ? localizedInt(row.daysOutstanding, true) + QStringLiteral(" দিন") : QString::number(row.daysOutstanding) + QLatin1Char('d');
  return dueBucketChip(row.bucket, bn).label + QStringLiteral(" · ") + days;
}

QString dueBookCustomerCount(qint64 count, bool bn) {
  if (bn) return QStringLiteral("%1 জন গ্রাহক").arg(count);
  // Just the count 1 takes the singular; 0 gives "0 customers". The Bengali form above is the same
  // for one and for many.
  return count == 1 ? QStringLiteral("1 customer") : QStringLiteral("%1 customers").arg(count);
}

int dueBucketColumns(int availableWidth) { return availableWidth >= 600 ? 4 : 2; }

// Builds the four cards as plain children with no layout; place sets their geometry on every
// resize. The order of the table is the order on screen, left to right and then down, because
// place works out the row and column from the index.
DueBucketGrid::DueBucketGrid(const DueAgingReport &report, bool bn, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("due-book-buckets"));
  const struct {
    const char *en;
    const char *bengali;
    qint64 value;
    ColorToken tone;
    const char *key;
  } cards[] = {{"0–30 days", "০–৩০ দিন", report.days0to30Minor, ColorToken::success, "due-book-bucket-0-30"},
               {"31–60 days", "৩১–৬০ দিন", report.days31to60Minor, ColorToken::warning, "due-book-bucket-31-60"},
               {"61–90 days", "৬১–৯০ দিন", report.days61to90Minor, ColorToken::warning, "due-book-bucket-61-90"},
               {"90+ days", "৯০+ দিন", report.days90plusMinor, ColorToken::danger, "due-book-bucket-90-plus"}};
  for (const auto &card : cards) {
    KpiCard::Setup setup;
    setup.label = bn ? QString::fromUtf8(card.bengali) : QString::fromUtf8(card.en);
    setup.value = dbd::money(card.value, bn);
    setup.icon = QStringLiteral("wallet2");
    setup.tone = card.tone;
    auto *kpi = new KpiCard(setup, this);
    kpi->setObjectName(QString::fromLatin1(card.key));
    cards_.append(kpi);
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Tells a parent layout to ask heightForWidth, as the height depends on whether the cards stand
  // in one row or two.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// A card's box is its visible surface: its shadow room lies around the box, over the gaps and the grid's
// edges, so the room does not narrow the surface (which cut its figure in a two-column grid).
QMargins DueBucketGrid::shadowRoom() const { return cards_.isEmpty() ? QMargins() : cards_.first()->contentsMargins(); }

// The size of one card's visible surface, without its shadow room. Leaving the shadow aside, a
// width of 600 gives four columns of (600 - 36) / 4 = 141 and a height of 134; a width of 360
// gives two columns of (360 - 12) / 2 = 174 and a height of 165. KpiCard::kMinHeight wins where it
// is larger.
QSize DueBucketGrid::cardBox(int width) const {
  const QMargins room = shadowRoom();
  const int columns = dueBucketColumns(width);
  const int cardWidth = (width - room.left() - room.right() - (columns - 1) * dbd::kGridGap) / columns;
  return {cardWidth, std::max(KpiCard::kMinHeight, int(cardWidth / dbd::kCardAspect))};
}

// The 4 is the number of cards, so four columns make one row and two columns make two. At a width
// of 360, again without the shadow, that is 2 * 165 + 12 = 342. The room is added once at the top
// and once at the bottom, because between rows the shadows lie over the gap.
int DueBucketGrid::heightForWidth(int width) const {
  const QMargins room = shadowRoom();
  const int rows = 4 / dueBucketColumns(width);
  return rows * cardBox(width).height() + (rows - 1) * dbd::kGridGap + room.top() + room.bottom();
}

QSize DueBucketGrid::sizeHint() const { return {600, heightForWidth(600)}; }
// Uses the present width, but at least 200, so a grid that has become narrow asks for the height
// of its two rows.
QSize DueBucketGrid::minimumSizeHint() const { return {200, heightForWidth(std::max(width(), 200))}; }

void DueBucketGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place(event->size().width());
}

// Lays the cards out by hand for a given width and then fixes the grid's height to match. It must
// use the same box, gap and shadow room as heightForWidth, or the last row would be cut or leave a
// hole.
void DueBucketGrid::place(int width) {
  columns_ = dueBucketColumns(width);
  const QMargins room = shadowRoom();
  const QSize box = cardBox(width);
  for (int i = 0; i < cards_.size(); ++i) {
    // With two columns the fourth card, i = 3, lands in row 1, column 1; with four columns it
    // lands in row 0, column 3.
    const int row = i / columns_;
    const int column = i % columns_;
    const QRect surface(room.left() + column * (box.width() + dbd::kGridGap), room.top() + row * (box.height() + dbd::kGridGap),
                        box.width(), box.height());
    // The widget is larger than its surface by the shadow room on each side, so neighbouring
    // widgets may overlap in the gaps while their surfaces stay apart.
    cards_.at(i)->setGeometry(surface.marginsAdded(room));
  }
  // The height follows the width (two rows of cards when narrow): fixed to it, so no layout squeezes it.
  const int needed = heightForWidth(width);
  // Changing the fixed height brings another resize and so another call of place. The width is
  // then the same, the height needed is the same, and this test ends the round.
  if (minimumHeight() != needed || maximumHeight() != needed) setFixedHeight(needed);
}

// Builds the reminder panel once, in the language of its parent. It has no locale watch of its
// own: when the language changes, the screen draws the report again and makes a new card.
DueBookAutoReminderCard::DueBookAutoReminderCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("due-book-auto-reminder-card"));
  bn_ = isBengaliContext(parent ? parent : this);
  // Read once: a role change comes with a new sign-in, which rebuilds the page.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // With nobody signed in the switch stays disabled. This governs what the card offers; a refusal
  // by the server is still answered in toggle.
  canManage_ = user && (user->role == u"owner" || user->role == u"admin");
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(panel);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  auto *header = new QHBoxLayout;
  header->setSpacing(10);
  auto *icon = new QLabel(panel);
  icon->setPixmap(themedIcon(QStringLiteral("clock"), ColorToken::accent, panel).pixmap(20, 20));
  header->addWidget(icon);
  header->addWidget(dbd::dueLabel(trEnBn(bn_, QStringLiteral("Nightly auto-reminders"), QStringLiteral("রাত্রিকালীন অটো-রিমাইন্ডার")),
                                  kitTextTheme().titleSmall, ColorToken::fg, panel, QFont::DemiBold),
                    1);
  spinner_ = new ButtonSpinner(16, ColorToken::accent, panel);
  header->addWidget(spinner_);
  switch_ = new QCheckBox(panel);
  switch_->setObjectName(QStringLiteral("due-book-auto-reminder-switch"));
  switch_->setAccessibleName(trEnBn(bn_, QStringLiteral("Nightly auto-reminders"), QStringLiteral("রাত্রিকালীন অটো-রিমাইন্ডার")));
  header->addWidget(switch_);
  column->addLayout(header);
  QLabel *caption = dbd::dueLabel(
      canManage_ ? trEnBn(bn_, QStringLiteral("Automatically SMS owing customers at night (when an SMS gateway is configured)."),
                          QStringLiteral("বকেয়া গ্রাহকদের রাতে স্বয়ংক্রিয়ভাবে SMS পাঠায় (SMS গেটওয়ে সেট করা থাকলে)।"))
                 : trEnBn(bn_, QStringLiteral("Only an owner/admin can change this."), QStringLiteral("শুধু মালিক/অ্যাডমিন এটি পরিবর্তন করতে পারেন।")),
      kitTextTheme().bodySmall, ColorToken::fgMuted, panel);
  caption->setObjectName(QStringLiteral("due-book-auto-reminder-caption"));
  caption->setWordWrap(true);
  column->addWidget(caption);
  const QPointer<DueBookAutoReminderCard> self(this);
  // clicked comes from the user and not from setChecked, so refresh cannot start a save. The
  // wanted state arrives as the argument, which is why it survives the refresh that sets the
  // switch back before toggle runs.
  connect(switch_, &QCheckBox::clicked, this, [self](bool on) {
    if (!self) return;
    // The switch shows the server's value until the reload after a save.
    self->refresh();
    fireAndForget(self->toggle(on), QStringLiteral("customers.auto_reminders"));
  });
  // Keeps the latest value of the setting and redraws from it. A reload after a save comes in here
  // too, and that is what moves the switch to its new position.
  watch(this, container_, autoReminderEnabledProvider, [this](const AsyncValue<bool> &value) {
    value_ = value;
    refresh();
  });
  // Draws the starting state, which is loading, so the switch is disabled and the spinner shows
  // even if the watch has not delivered a value yet.
  refresh();
}

// Sets the switch and the spinner from value_, saving_ and canManage_; code that changes one of
// these calls it afterwards. A value that is loading or failed is drawn as off.
void DueBookAutoReminderCard::refresh() {
  const bool loading = value_.isLoading();
  const bool on = value_.hasValue() && !value_.hasError() && !loading && value_.value();
  // A state set from code is not a choice of the user, so the switch emits no signal for it.
  const QSignalBlocker quiet(switch_);
  switch_->setChecked(on);
  switch_->setEnabled(canManage_ && !saving_ && !loading);
  spinner_->setVisible(saving_ || loading);
}

// Asks the server to turn the reminders on or off and reports the outcome in a snack bar. It does
// not write value_, so after a failure the refresh shows the former setting again and nothing has
// to be rolled back.
QCoro::Task<void> DueBookAutoReminderCard::toggle(bool on) {
  // A second call while a save is under way is dropped, so two requests cannot cross.
  if (saving_) co_return;
  const auto signInFirst = [this] {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Sign in to change this setting."), QStringLiteral("এটি পরিবর্তন করতে সাইন ইন প্রয়োজন।")));
  };
  // Tested before saving_ is set, so a signed-out user gets the message without the spinner
  // starting.
  if (!canAskDues(container_)) {
    signInFirst();
    co_return;
  }
  const QPointer<DueBookAutoReminderCard> self(this);
  saving_ = true;
  refresh();
  const std::optional<CustomerDueResult<bool>> switched = co_await switchAutoReminders(container_, on);
  // The card may have been destroyed during the wait, for instance by a new report being drawn.
  // Members, and signInFirst with its captured this, may be used only after this test.
  if (!self) co_return;
  saving_ = false;
  refresh();
  // No result at all is treated like being signed out, the same as the test before the request; an
  // error from the server is a result and is handled below.
  if (!switched) {
    signInFirst();
    co_return;
  }
  const CustomerDueResult<bool> &answer = *switched;
  if (answer.isOk()) {
    showAppSnackBarOn(this, on ? trEnBn(bn_, QStringLiteral("Auto-reminders turned on."), QStringLiteral("অটো-রিমাইন্ডার চালু করা হয়েছে।"))
                           : trEnBn(bn_, QStringLiteral("Auto-reminders turned off."), QStringLiteral("অটো-রিমাইন্ডার বন্ধ করা হয়েছে।")));
    co_return;
  }
  const CustomerDueError &error = answer.error();
  if (error.kind() == CustomerDueErrorKind::offline) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("You're offline — changing this setting needs a connection."),
                               QStringLiteral("আপনি অফলাইন — এই সেটিং পরিবর্তন করতে সংযোগ প্রয়োজন।")));
  } else if (error.code() == QStringLiteral("forbidden")) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Only an owner/admin can change this."), QStringLiteral("শুধু মালিক/অ্যাডমিন এটি পরিবর্তন করতে পারেন।")));
  } else {
    // Other failures have no text of their own here and show the message the error carries.
    showAppSnackBarOn(this, error.message());
  }
}

// Sets up the fixed frame, a header with its pill, and the watches. The area below the header
// belongs to follow and showReport, so body_ is null until the first of them has run.
DueBookScreen::DueBookScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("due-book-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("due-book-mock-pill"));
  mockPill_->setVisible(false);
  auto *header = new BusinessPageHeader(trEnBn(bn_, QStringLiteral("Due book"), QStringLiteral("বকেয়া খাতা")), QString(), {mockPill_},
                                        pageBackButton(QStringLiteral("due-book-back"), QString(), router_, [] { return QStringLiteral("/home/customers"); }, this), this);
  outer_->addWidget(header);
  // The pill starts hidden and appears when the provider says the dues do not come from the
  // server.
  watch(this, container_, duesFromServerProvider, [this](bool fromServer) { mockPill_->setVisible(!fromServer); });
  watch(this, container_, dueAgingProvider, [this](const AsyncValue<DueAgingReport> &value) { follow(value); });
  // A language switched while the book is open: the book is drawn again in it from the report it holds,
  // nothing asked of the server again.
  watchLocale(this, [this, header] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Due book"), QStringLiteral("বকেয়া খাতা")));
    // Without this, follow would take a provider that is just reloading as a reason to keep the
    // present body, and the book would stay in the old language.
    scroll_ = nullptr;
    follow(container_.read(dueAgingProvider));
  });
}

// Chooses the body for the provider's state. A report goes to showReport, which swaps the body
// itself; the error and loading bodies are built here and swapped in at the end.
void DueBookScreen::follow(const AsyncValue<DueAgingReport> &value) {
  // During a refetch the report on screen stays until the new one arrives.
  if (value.isLoading() && scroll_) return;
  QWidget *next = nullptr;
  // Cleared before the choice because both point into the body about to be replaced. showReport
  // sets scroll_ again; an error body leaves it null, so a retry from there does show the spinner.
  scroll_ = nullptr;
  rowsColumn_ = nullptr;
  if (value.hasValue() && !value.hasError()) {
    showReport(value.value());
    return;
  }
  if (value.hasError()) {
    auto *panelScroll = new QScrollArea(this);
    panelScroll->setWidgetResizable(true);
    panelScroll->setFrameShape(QFrame::NoFrame);
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn_, QStringLiteral("Could not load due book"), QStringLiteral("বকেয়া খাতা লোড করা যায়নি"));
    setup.message = trEnBn(bn_, QStringLiteral("The due book needs a connection to load."),
                           QStringLiteral("বকেয়া খাতা দেখতে ইন্টারনেট সংযোগ প্রয়োজন।"));
    setup.actionLabel = trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    const QPointer<DueBookScreen> self(this);
    setup.action = [self] {
      // Retry makes the provider load again; the outcome reaches the screen through the watch. The
      // guard covers a tap that arrives after the screen is gone.
      if (self) fireAndForget(self->refresh(), QStringLiteral("customers.due_book_refresh"));
    };
    setup.tone = EmptyTone::danger;
    auto *panel = new EmptyState(setup, panelScroll);
    panel->setObjectName(QStringLiteral("due-book-error"));
    // Six tenths of the window, but at least 240: a window 800 high gives 480, one 300 high would
    // give 180 and so gets 240.
    panel->setMinimumHeight(std::max(240, window()->height() * 6 / 10));
    auto *ground = new TonePanel(ColorToken::bg, std::nullopt, 0, panelScroll);
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    groundLayout->addWidget(panel);
    panelScroll->setWidget(ground);
    next = panelScroll;
  } else {
    next = new QWidget(this);
    next->setObjectName(QStringLiteral("due-book-loading"));
    auto *layout = new QVBoxLayout(next);
    layout->addStretch(1);
    layout->addWidget(new ButtonSpinner(28, ColorToken::accent, next), 0, Qt::AlignCenter);
    layout->addStretch(1);
  }
  if (body_) {
    outer_->removeWidget(body_);
    body_->hide();
    // Deleted later and not at once, because this can run from a click on a button inside the old
    // body, such as Retry, whose handler is still on the stack.
    body_->deleteLater();
  }
  body_ = next;
  outer_->addWidget(body_, 1);
}

// Builds a whole new scroll area for the report and puts it in place of the old body. Cards, total
// and switch are made at once, the rows in batches.
void DueBookScreen::showReport(const DueAgingReport &report) {
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("due-book-list"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget(scroll);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);
  column->addWidget(new DueBucketGrid(report, bn_, content));

  auto *total = new QHBoxLayout;
  QLabel *count = dbd::dueLabel(dueBookCustomerCount(report.customerCount, bn_), kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
  count->setObjectName(QStringLiteral("due-book-count"));
  total->addWidget(count, 1, Qt::AlignBottom);
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  QLabel *caption = dbd::dueLabel(trEnBn(bn_, QStringLiteral("Total outstanding"), QStringLiteral("মোট বকেয়া")), kitTextTheme().bodySmall,
                                  ColorToken::fgMuted, content);
  caption->setAlignment(Qt::AlignRight);
  right->addWidget(caption);
  QLabel *sum = dbd::dueLabel(dbd::money(report.totalDueMinor, bn_), kitTextTheme().titleMedium,
                              report.totalDueMinor >= 1 ? ColorToken::warning : ColorToken::fg, content, QFont::Bold);
  sum->setObjectName(QStringLiteral("due-book-total"));
  sum->setAlignment(Qt::AlignRight);
  right->addWidget(sum);
  total->addLayout(right);
  column->addLayout(total);
  column->addWidget(new DueBookAutoReminderCard(container_, content));

  // The screen keeps its own list, since later batches are built long after this call has
  // returned. built_ goes back to 0 with it, as it is an index into this list.
  rows_ = report.rows;
  built_ = 0;
  // Stays null for an empty report, which makes buildMoreRows return at once.
  rowsColumn_ = nullptr;
  if (rows_.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wallet2");
    setup.title = trEnBn(bn_, QStringLiteral("No outstanding dues"), QStringLiteral("কোনো বকেয়া নেই"));
    setup.message = trEnBn(bn_, QStringLiteral("Every customer is paid up. Collect-due nudges appear here when someone owes."),
                           QStringLiteral("সব গ্রাহকের হিসাব মেটানো। কেউ বাকি রাখলে এখানে দেখা যাবে।"));
    setup.tone = EmptyTone::neutral;
    auto *empty = new EmptyState(setup, content);
    empty->setObjectName(QStringLiteral("due-book-empty"));
    empty->setMinimumHeight(320);
    column->addWidget(empty, 1);
  } else {
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(8);
    // The row layout has to be nested in the content's layout before the first batch:
    // buildMoreRows gets the parent for its rows from it.
    column->addLayout(rowsColumn_);
    column->addStretch(1);
  }
  // The list's ground is the theme's: the scroll view would fill it with the toolkit's light default.
  auto *ground = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *groundLayout = new QVBoxLayout(ground);
  groundLayout->setContentsMargins(0, 0, 0, 0);
  groundLayout->addWidget(PageBody::content(content, ground));
  scroll->setWidget(ground);
  if (body_) {
    outer_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  body_ = scroll;
  scroll_ = scroll;
  outer_->addWidget(body_, 1);
  // Runs after rows_, built_ and rowsColumn_ are all set for the new report, and fills in the
  // first batch without waiting for a scroll.
  buildMoreRows();
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, bar = QPointer<QScrollBar>(scroll->verticalScrollBar())] {
    // True within 200 pixels of the end. With a maximum of 3000 and a page step of 700 the next
    // batch is built from a value of 2100 on, before the user reaches the last row.
    if (bar && bar->value() + bar->pageStep() >= bar->maximum() - 200) buildMoreRows();
  });
}

// Appends the next batch and moves built_ forward. For 50 rows the calls stop at 24, 48 and 50,
// and later calls do nothing, so it may be called as often as the bar moves.
void DueBookScreen::buildMoreRows() {
  if (!rowsColumn_ || built_ >= rows_.size()) return;
  QWidget *parent = rowsColumn_->parentWidget();
  const int until = std::min<int>(rows_.size(), built_ + dbd::kRowBatch);
  for (; built_ < until; ++built_) rowsColumn_->addWidget(dueRow(rows_.at(built_), parent));
}

QWidget *DueBookScreen::dueRow(const DueAgingRow &row, QWidget *parent) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  // collect looks the row up by this name, so the prefix must stay the same in both places.
  card->setObjectName(QStringLiteral("due-book-row-") + row.id);
  auto *layout = new QHBoxLayout(card);
  layout->setContentsMargins(14, 10, 12, 10);
  layout->setSpacing(10);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(4);
  auto *name = new LineCappedLabel(1, ColorToken::fg, card);
  name->setObjectName(QStringLiteral("due-book-name-") + row.id);
  name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  name->setText(dueAgingRowDisplayName(row, bn_));
  lines->addWidget(name);
  auto *second = new QHBoxLayout;
  second->setSpacing(8);
  QLabel *due = dbd::dueLabel(dbd::money(row.dueMinor, bn_), kitTextTheme().bodyMedium, ColorToken::warning, card, QFont::DemiBold);
  due->setObjectName(QStringLiteral("due-book-due-") + row.id);
  second->addWidget(due);
  // Gives the chip its colours; the text comes from dueBucketChipText, which takes the label from
  // the same function.
  const DueBucketChip look = dueBucketChip(row.bucket, bn_);
  auto *chip = new TonePanel(look.background, std::nullopt, 8, card);
  auto *chipLayout = new QHBoxLayout(chip);
  chipLayout->setContentsMargins(8, 2, 8, 2);
  QLabel *chipText = dbd::dueLabel(dueBucketChipText(row, bn_), kitTextTheme().labelSmall, look.text, chip, QFont::DemiBold);
  chipText->setObjectName(QStringLiteral("due-book-chip-") + row.id);
  chipLayout->addWidget(chipText);
  second->addWidget(chip);
  second->addStretch(1);
  lines->addLayout(second);
  layout->addLayout(lines, 1);
  auto *collect = new QPushButton(trEnBn(bn_, QStringLiteral("Collect"), QStringLiteral("আদায়")), card);
  collect->setObjectName(QStringLiteral("due-book-collect-") + row.id);
  collect->setProperty("variant", QStringLiteral("outlined"));
  collect->setMinimumHeight(48);
  collect->setCursor(Qt::PointingHandCursor);
  const QPointer<DueBookScreen> self(this);
  // Captures a copy of the row, because rows_ may be replaced while this button still exists.
  connect(collect, &QPushButton::clicked, this, [self, row] {
    if (self) fireAndForget(self->collect(row), QStringLiteral("customers.due_book_collect"));
  });
  layout->addWidget(collect, 0, Qt::AlignVCenter);
  return card;
}

// Not a coroutine itself: it hands on the task of the reload. The new report is not returned here
// but arrives in follow.
QCoro::Task<void> DueBookScreen::refresh() {
  return reloadFuture(container_, dueAgingProvider);
}

// Opens the collection sheet for one customer and takes over the result. The row is passed by
// value, as the coroutine goes on after its caller has returned and after rows_ may have changed.
QCoro::Task<void> DueBookScreen::collect(DueAgingRow row) {
  const QPointer<DueBookScreen> self(this);
  const QPointer<QWidget> shownRow(findChild<QWidget *>(QStringLiteral("due-book-row-") + row.id));
  ProviderContainer &container = container_;
  const std::optional<SettlementResult> result =
      co_await showCollectDueSheet(this, container, row.id, row.phone.value_or(QString()), row.dueMinor);
  if (!result || !self || !shownRow) co_return;
  // The collected balance is taken over first, then the report is made to load again. Until the
  // new one arrives, follow leaves the present list on screen while the provider is loading.
  takeCollectedBalance(container, row.id, *result);
  container.invalidate(dueAgingProvider);
  if (!self) co_return;
  showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Payment recorded · "), QStringLiteral("আদায় হয়েছে · ")) + result->settlementNo);
}

void DueBookScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("customers.due_book_refresh"));
    return;
  }
  // Other keys go to the base class, so they are handled or passed up to the parent as usual.
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
