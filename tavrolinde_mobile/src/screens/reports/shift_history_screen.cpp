/*
 * Draws a scrolling list of shifts that is fetched page by page, with loading, error and empty
 * states in its place. The fetching coroutines do not touch widgets: they change the member state
 * and call render(), which builds the whole body anew from that state. A reload replaces the list
 * and its cursor, while loading more appends to them. Both compare a shared generation number
 * after their wait, so an answer overtaken by a newer reload changes neither the list nor the
 * cursor.
 */
#include "tavrolinde_mobile/src/screens/reports/shift_history_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace shift_history_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// A missing cursor and an empty one both mean that there is no further page to ask for.
bool hasCursor(const std::optional<QString> &cursor) { return cursor && !cursor->isEmpty(); }

}  // namespace shift_history_detail

namespace shd = shift_history_detail;

// Zero and negative times give a dash, so an unset time is not shown as a day in 1970. The English
// result has the form "02 Jan, 02:00".
QString shiftHistoryDhakaDateTime(qint64 epochSeconds, bool bn) {
  if (epochSeconds <= 0) return QStringLiteral("—");
  static const char *const kEn[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char *const kBn[12] = {"জানু", "ফেব", "মার্চ", "এপ্রিল", "মে", "জুন", "জুলাই", "আগ", "সেপ্ট", "অক্টো", "নভে", "ডিসে"};
  // Dhaka is six hours ahead of UTC, so 21,600 seconds are added and the sum is read as if it were
  // UTC; the machine's own time zone plays no part. For example, 72,000 is 20:00 UTC on 1 January
  // 1970 and comes out as 02:00 on 2 January.
  const QDateTime shown = QDateTime::fromSecsSinceEpoch(epochSeconds + 21'600, Qt::UTC);
  // QDate counts months from 1 and the name tables from 0.
  const int month = shown.date().month() - 1;
  const QString text = shown.toString(QStringLiteral("dd")) + QLatin1Char(' ') + QString::fromUtf8(bn ? kBn[month] : kEn[month]) +
                       QStringLiteral(", ") + shown.toString(QStringLiteral("HH:mm"));
  return toBengaliDigits(text, bn);
}

ShiftHistoryScreen::ShiftHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("shift-history-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *refresh = new QToolButton(this);
  refresh->setObjectName(QStringLiteral("shift-history-refresh"));
  refresh->setProperty("variant", QStringLiteral("icon"));
  refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, refresh));
  refresh->setToolTip(shd::tr(bn_, "Refresh", "রিফ্রেশ"));
  connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
  QWidget *header = reportsPageHeader(shd::tr(bn_, "Shift history", "শিফট ইতিহাস"), router, QStringLiteral("/home/reports"), {refresh}, this);
  outer->addWidget(header);
  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("shift-history-list"));
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(area_, 1);
  // Pull-to-refresh on the desktop.
  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the keyboard focus is on this page or on a widget inside it, so it does not
  // fire for other pages in the same window.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { reload(); });
  addAction(f5);
  // The scroll area has to exist by now, because render() puts its body into it.
  render();
  reload();
  // A language switched while the history is open: its title, tip and the shifts it holds are drawn again in
  // it, nothing asked of the server again.
  watchLocale(this, [this, refresh, header] {
    // A notice that leaves the language as it was ends here, without rebuilding the body.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    refresh->setToolTip(shd::tr(bn_, "Refresh", "রিফ্রেশ"));
    if (auto *title = header->findChild<QLabel *>(QStringLiteral("business-page-header-title"))) {
      title->setText(shd::tr(bn_, "Shift history", "শিফট ইতিহাস"));
    }
    render();
  });
}

void ShiftHistoryScreen::reload() { fireAndForget(runReload(), QStringLiteral("shift_history.reload")); }

void ShiftHistoryScreen::loadMore() {
  // The loadingMore_ test drops a second click while a page is on its way, which would otherwise
  // fetch the same cursor twice and append its shifts twice.
  if (!shd::hasCursor(nextCursor_) || loadingMore_ || !canReadShiftHistory(container_)) return;
  fireAndForget(runLoadMore(), QStringLiteral("shift_history.load_more"));
}

QCoro::Task<void> ShiftHistoryScreen::runReload() {
  // The page can be closed while the answer is awaited. The pointer then turns null, and it must
  // be tested before any member is read, the generation included.
  const QPointer<ShiftHistoryScreen> self(this);
  // Each reload takes a new number. If two follow quickly as 4 and 5, the answer to 4 finds
  // generation_ at 5 and is dropped, whichever arrives first. The number rises before the
  // permission test, so a refused reload also invalidates requests still under way.
  const quint64 generation = ++generation_;
  loading_ = true;
  error_.reset();
  render();
  if (!canReadShiftHistory(container_)) {
    loading_ = false;
    error_ = ShiftError::noClient();
    render();
    co_return;
  }
  std::optional<ShiftResult<ShiftHistoryPage>> page;
  try {
    page = co_await readShiftHistoryPage(container_);
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("shift_history.reload"), std::current_exception());
    if (!self || generation != generation_) co_return;
    loading_ = false;
    error_ = ShiftError::rejected(shd::tr(bn_, "Something went wrong. Please try again.", "কিছু একটা সমস্যা হয়েছে। আবার চেষ্টা করুন।"),
                                  QStringLiteral("unexpected_answer"));
    render();
    co_return;
  }
  if (!self || generation != generation_) co_return;
  loading_ = false;
  // An empty optional, meaning that no result came back at all, is shown like a missing workspace.
  if (!page) {
    error_ = ShiftError::noClient();
  } else if (page->isOk()) {
    // The fresh first page replaces the whole list, including pages added by loading more, and the
    // cursor must change with it so that the next page continues from this one.
    shifts_ = page->value().items;
    nextCursor_ = page->value().nextCursor;
    error_.reset();
    loadMoreFailed_ = false;
  } else {
    // The earlier shifts stay in shifts_, but render() tests the error first and so shows the
    // error in place of the list.
    error_ = page->error();
  }
  render();
}

QCoro::Task<void> ShiftHistoryScreen::runLoadMore() {
  const QPointer<ShiftHistoryScreen> self(this);
  // The number is only read here, not raised: loading more does not cancel a reload, but a reload
  // started meanwhile makes this page stale.
  const quint64 generation = generation_;
  loadingMore_ = true;
  // Cleared before drawing, since render() tests the failure before the spinner and would
  // otherwise keep showing the retry button.
  loadMoreFailed_ = false;
  render();
  std::optional<ShiftResult<ShiftHistoryPage>> page;
  try {
    page = co_await readShiftHistoryPage(container_, nextCursor_);
  } catch (...) {
    // page stays empty after an exception, so the code below treats it as it does a failed answer.
    reportUnhandledTaskError(QStringLiteral("shift_history.load_more"), std::current_exception());
  }
  if (!self) co_return;
  // Reset before the generation test: if a stale answer left it set, loadMore() would refuse every
  // later call.
  loadingMore_ = false;
  if (generation != generation_) co_return;
  if (page && page->isOk()) {
    shifts_.append(page->value().items);
    nextCursor_ = page->value().nextCursor;
  } else {
    // The cursor is left as it was, so a retry asks for the same page again and the shifts already
    // listed remain.
    loadMoreFailed_ = true;
  }
  render();
}

// The states are tested in a fixed order: loading, error, empty, then the list. The scroll
// position is read before the old body is taken out and set again at the end, so that adding a
// page does not send the reader back to the top.
void ShiftHistoryScreen::render() {
  const int scroll = body_ ? area_->verticalScrollBar()->value() : 0;
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, area_);
  auto *outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *content = new QWidget(body);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 14, 16, 24);
  column->setSpacing(10);
  if (loading_) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, content);
    spinner->setObjectName(QStringLiteral("shift-history-loading"));
    column->addSpacing(40);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (error_) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = shd::tr(bn_, "Could not load history", "ইতিহাস লোড করা যায়নি");
    // The two known kinds get their text here, in the current language; any other error shows the
    // message it carries.
    setup.message = error_->kind() == ShiftErrorKind::noClient ? shd::tr(bn_, "No active workspace", "কোনো সক্রিয় কর্মক্ষেত্র নেই")
                    : error_->kind() == ShiftErrorKind::offline ? shd::tr(bn_, "Offline — check your connection", "অফলাইন — সংযোগ পরীক্ষা করুন")
                                                                 : error_->message();
    setup.actionLabel = shd::tr(bn_, "Retry", "পুনরায় চেষ্টা");
    setup.action = [this] { reload(); };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, content);
    failed->setObjectName(QStringLiteral("shift-history-error"));
    column->addWidget(failed);
  } else if (shifts_.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wallet2");
    setup.title = shd::tr(bn_, "No shifts yet", "কোনো শিফট নেই");
    setup.message = shd::tr(bn_, "Closed shifts will appear here.", "বন্ধ করা শিফটগুলো এখানে দেখা যাবে।");
    auto *empty = new EmptyState(setup, content);
    empty->setObjectName(QStringLiteral("shift-history-empty"));
    column->addWidget(empty);
  } else {
    for (const Shift &shift : shifts_) column->addWidget(shiftRow(shift, content));
    if (loadMoreFailed_) {
      auto *retry = new QPushButton(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::danger, content),
                                    shd::tr(bn_, "Try again", "আবার চেষ্টা করুন"), content);
      retry->setObjectName(QStringLiteral("shift-history-load-more"));
      retry->setProperty("variant", QStringLiteral("text"));
      // This button shares its object name with the ordinary load button; the property tells the
      // two apart.
      retry->setProperty("failed", true);
      bindButtonTextColor(retry, ColorToken::danger);
      connect(retry, &QPushButton::clicked, this, [this] { loadMore(); });
      column->addWidget(retry, 0, Qt::AlignHCenter);
    } else if (loadingMore_) {
      auto *spinner = new ButtonSpinner(20, ColorToken::accent, content);
      spinner->setObjectName(QStringLiteral("shift-history-loading-more"));
      column->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (shd::hasCursor(nextCursor_)) {
      QPushButton *more = reportsButton(QStringLiteral("shift-history-load-more"), shd::tr(bn_, "Load more", "আরও দেখুন"),
                                        QStringLiteral("outlined"), content, QStringLiteral("chevron-down"));
      connect(more, &QPushButton::clicked, this, [this] { loadMore(); });
      column->addWidget(more);
    }
  }
  column->addStretch(1);
  outer->addWidget(PageBody::form(content, body));
  // The old body is taken out first because setWidget() would delete it at once. render() can run
  // from a click on a button inside that body, which must outlive its own signal, hence
  // deleteLater().
  QWidget *old = area_->takeWidget();
  area_->setWidget(body);
  body_ = body;
  if (old) old->deleteLater();
  area_->verticalScrollBar()->setValue(scroll);
}

QWidget *ShiftHistoryScreen::shiftRow(const Shift &shift, QWidget *parent) const {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  // The id makes the card's name distinct, while the names inside repeat in every card, so a
  // lookup for one shift has to start from its card.
  card->setObjectName(QStringLiteral("shift-history-row-") + shift.id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  auto *pill = new TokenPill(card);
  pill->setObjectName(QStringLiteral("shift-history-status"));
  pill->setLook(shift.isOpen() ? TokenPill::Look{QString(), ColorToken::successStrong, ColorToken::successSubtle}
                               : TokenPill::Look{QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
  pill->setText(shift.isOpen() ? shd::tr(bn_, "Open", "খোলা") : shd::tr(bn_, "Closed", "বন্ধ"));
  top->addWidget(pill);
  top->addStretch(1);
  QLabel *opened = reportsLabel(shiftHistoryDhakaDateTime(shift.openedAt, bn_), kitTextTheme().bodySmall, ColorToken::fgMuted, card);
  opened->setObjectName(QStringLiteral("shift-history-opened"));
  top->addWidget(opened);
  column->addLayout(top);
  const auto line = [&](const QString &label, const QString &value, const char *name) {
    auto *row = new QHBoxLayout;
    row->addWidget(reportsLabel(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, card), 1);
    QLabel *shown = reportsLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, card, QFont::DemiBold);
    shown->setObjectName(QString::fromLatin1(name));
    row->addWidget(shown);
    column->addLayout(row);
  };
  line(shd::tr(bn_, "Opening float", "প্রারম্ভিক ফ্লোট"), reportsMoney(shift.openingFloatMinor, bn_, true), "shift-history-float");
  // Only a missing count gives the dash; a counted amount of zero is shown as money.
  line(shd::tr(bn_, "Counted cash", "গণনাকৃত নগদ"),
       shift.closingCountedMinor ? reportsMoney(*shift.closingCountedMinor, bn_, true) : QStringLiteral("—"), "shift-history-counted");
  // A shift without a closing time gets no such line at all.
  if (shift.closedAt) line(shd::tr(bn_, "Closed at", "বন্ধ হয়েছে"), shiftHistoryDhakaDateTime(*shift.closedAt, bn_), "shift-history-closed");
  return card;
}

}  // namespace tavro
