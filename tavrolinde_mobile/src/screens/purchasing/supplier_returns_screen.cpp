/*
 * Shows the returns to suppliers as a searchable, filtered list that grows page by page. A filter,
 * search, refresh or retry ends in load(), which builds the request with query() and hands a good
 * answer to applyPage(); showBody() then picks the spinner, the message or the cards. loadMore()
 * asks for the next page with the held cursor and appends it. Both reads compare a shared
 * generation counter, so an answer overtaken by a newer load() is dropped. Cards are made lazily
 * through makeCard(), which relies on rows being made in index order.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_status_pill_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace tavro {

namespace supplier_returns_list_detail {

// The pause after the last edit of the search text before the server is asked; each further edit
// starts it again.
constexpr std::chrono::milliseconds kSearchDebounce{300};

QString emptyMessage(BusinessVertical vertical, bool bn) {
  switch (vertical) {
    case BusinessVertical::supermarket:
      return trEnBn(bn, QStringLiteral("Send near-expiry or damaged stock back to the supplier"),
                    QStringLiteral("মেয়াদ-নিকটবর্তী বা ক্ষতিগ্রস্ত স্টক সরবরাহকারীকে ফেরত পাঠান"));
    case BusinessVertical::gadget:
      return trEnBn(bn, QStringLiteral("Return defective or overstock units to the supplier"),
                    QStringLiteral("ত্রুটিপূর্ণ বা অতিরিক্ত স্টক সরবরাহকারীকে ফেরত পাঠান"));
    case BusinessVertical::motors:
      return trEnBn(bn, QStringLiteral("Send a defective unit back to the supplier"), QStringLiteral("ত্রুটিপূর্ণ ইউনিট সরবরাহকারীকে ফেরত পাঠান"));
    case BusinessVertical::virarozi:
      // Leaves the switch for the shared return below, so this vertical gets the near-expiry
      // wording about the company.
      break;
  }
  return trEnBn(bn, QStringLiteral("Send near-expiry stock back to the company"), QStringLiteral("মেয়াদ-নিকটবর্তী স্টক কোম্পানিতে ফেরত পাঠান"));
}

// Makes the small button that empties one filter. It has no action of its own: the caller connects
// the click, and refreshFilters() shows it only while its filter is set.
QToolButton *clearMark(const QString &key, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(QStringLiteral("x-circle"), ColorToken::fgMuted, button));
  button->setAutoRaise(true);
  button->setToolTip(QStringLiteral("Clear"));
  return button;
}

// The banner's second line, under the count of drafts.
QString returnsBannerHint(bool bn) {
  return trEnBn(bn,
                QStringLiteral("Stock hasn't been removed for these yet — open a draft and Finalize it (or discard it) to update your "
                               "inventory."),
                QStringLiteral("এগুলোর স্টক এখনো সরানো হয়নি — ইনভেন্টরি আপডেট করতে খসড়াটি খুলে চূড়ান্ত করুন (অথবা বাতিল করুন)।"));
}

}  // namespace supplier_returns_list_detail

namespace srl = supplier_returns_list_detail;

// The Unix second at which a Dhaka calendar day begins, or with endOfDay the second at which the
// next one begins. Dhaka is six hours ahead of UTC with no daylight saving, so its midnight comes
// 21,600 seconds before UTC midnight of the same date. For the epoch day itself the results are
// -21,600 and 64,800.
qint64 supplierReturnsDhakaEpochSeconds(QDate day, bool endOfDay) {
  const qint64 midnightUtc = QDateTime(QDate(day.year(), day.month(), day.day()), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  return midnightUtc - 21'600 + (endOfDay ? 86'400 : 0);
}

// English takes the plural for any count but 1: "1 return still in draft", "3 returns still in
// draft". The Bengali sentence has one form for every count.
QString supplierReturnsDraftLine(int count, bool bn) {
  if (bn) return QString::number(count) + QStringLiteral("টি ফেরত এখনো খসড়া অবস্থায় আছে");
  return QString::number(count) + QStringLiteral(" return") + (count == 1 ? QString() : QStringLiteral("s")) +
         QStringLiteral(" still in draft");
}

SupplierReturnsScreen::SupplierReturnsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("supplier-returns-screen"));
  // Read from the parent when there is one. The value is held because the locale watcher below
  // compares against it to tell whether the language really changed.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  const QPointer<SupplierReturnsScreen> self(this);
  // pickDate() and pickSupplier() open their panels only through these two function members, so
  // replacing a member changes what is opened without touching the filter logic.
  datePicker_ = [](QWidget *context, QDate initial, QDate first, QDate last) { return showDatePickerPanel(context, initial, first, last); };
  ProviderContainer *containerPtr = &container_;
  // Captures the container's address and not the screen, so the container has to outlive any
  // picker opened from here.
  supplierPicker_ = [containerPtr](QWidget *context) { return showSupplierPickSheet(*containerPtr, context); };
  // Fires once typing has paused. Only here does the field's text, trimmed, become query_; a load
  // started by another filter during the pause still uses the earlier search, and this one then
  // follows with the new text.
  debounce_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self] {
    if (!self) return;
    self->query_ = trimText(self->search_->text());
    fireAndForget(self->load(), QStringLiteral("supplier-returns-search"));
  });

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("returns-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setAutoRaise(true);
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  const QPointer<Router> target(router_);
  connect(back, &QToolButton::clicked, this, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing")); });
  auto *refresh = new QToolButton(this);
  refresh->setObjectName(QStringLiteral("returns-refresh"));
  refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  refresh->setAutoRaise(true);
  refresh->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  connect(refresh, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("supplier-returns-refresh"));
  });
  auto *add = new QToolButton(this);
  add->setObjectName(QStringLiteral("return-new-button"));
  add->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this));
  add->setAutoRaise(true);
  add->setToolTip(trEnBn(bn, QStringLiteral("New return"), QStringLiteral("নতুন ফেরত")));
  connect(add, &QToolButton::clicked, this, [self] {
    if (self && self->router_) pushLater(self->router_, self->router_->locationFor(QStringLiteral("supplier-return-new")));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Supplier returns"), QStringLiteral("সরবরাহকারী ফেরত")), QString(),
                                        {refresh, new HelpAction(QStringLiteral("purchasing"), this), add}, back, this);
  outer->addWidget(header);

  auto *content = new QWidget(this);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 0);
  column->setSpacing(10);
  outer->addWidget(content, 1);

  banner_ = new TonePanel(ColorToken::infoSubtle, ColorToken::infoSubtle, 10, content);
  banner_->setObjectName(QStringLiteral("draft-reminder-banner"));
  {
    auto *row = new QHBoxLayout(banner_);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *icon = new QLabel(banner_);
    icon->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::info, banner_).pixmap(20, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    bannerLine_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("draft-reminder-title"), banner_);
    bannerLine_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    texts->addWidget(bannerLine_);
    bannerHint_ = entryText(srl::returnsBannerHint(bn), kitTextTheme().bodySmall, ColorToken::fg, {}, banner_);
    texts->addWidget(bannerHint_);
    row->addLayout(texts, 1);
    bannerView_ = new QPushButton(trEnBn(bn, QStringLiteral("View drafts"), QStringLiteral("খসড়া দেখুন")), banner_);
    auto *view = bannerView_;
    view->setObjectName(QStringLiteral("draft-reminder-view"));
    view->setProperty("variant", QStringLiteral("outlined"));
    connect(view, &QPushButton::clicked, this, [self] {
      if (self) self->setStatusFilter(QStringLiteral("draft"));
    });
    row->addWidget(view, 0, Qt::AlignVCenter);
  }
  banner_->hide();
  column->addWidget(banner_);

  search_ = entrySearchField(QStringLiteral("returns-search"),
                             trEnBn(bn, QStringLiteral("Search return # or supplier…"), QStringLiteral("ফেরত নম্বর বা সরবরাহকারী খুঁজুন…")), content);
  connect(search_, &QLineEdit::textChanged, this, [self] {
    if (self) self->onSearchChanged();
  });
  column->addWidget(search_);

  auto *chips = new QHBoxLayout;
  chips->setSpacing(8);
  // Each entry pairs the value compared with status_ with its English and Bengali labels. Both
  // labels and the value are stored on the chip as properties: refreshFilters() reads "status" to
  // mark the chosen chip, and the locale watcher reads "en" and "bn" to relabel it.
  const std::pair<const char *, std::pair<QString, QString>> statuses[] = {
      {"all", {QStringLiteral("All"), QStringLiteral("সব")}},
      {"draft", {QStringLiteral("Draft"), QStringLiteral("খসড়া")}},
      {"finalized", {QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত")}},
      {"credited", {QStringLiteral("Credited"), QStringLiteral("ক্রেডিটেড")}},
  };
  for (const auto &[value, labels] : statuses) {
    const QString status = QString::fromLatin1(value);
    auto *chip = new FilterChip(trEnBn(bn, labels.first, labels.second), status == status_, [self, status] {
      if (self) self->setStatusFilter(status);
    }, content);
    chip->setObjectName(QStringLiteral("returns-filter-") + status);
    chip->setProperty("status", status);
    chip->setProperty("en", labels.first);
    chip->setProperty("bn", labels.second);
    statusChips_.append(chip);
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  column->addLayout(chips);

  auto *extra = new QHBoxLayout;
  extra->setSpacing(4);
  // The supplier and date chips are created without text. refreshFilters() gives them their
  // captions and decides whether the clear marks show, so it must run before the screen is first
  // seen.
  supplierChip_ = new FilterChip({}, false, [self] {
    if (self) fireAndForget(self->pickSupplier(), QStringLiteral("returns-supplier-filter"));
  }, content);
  supplierChip_->setObjectName(QStringLiteral("returns-supplier-filter"));
  supplierClear_ = srl::clearMark(QStringLiteral("returns-supplier-filter-clear"), content);
  connect(supplierClear_, &QToolButton::clicked, this, [self] {
    if (!self) return;
    // The filter is emptied before load() runs, since load() refreshes the chips and reads the
    // filters through query() at once.
    self->supplier_.reset();
    fireAndForget(self->load(), QStringLiteral("returns-supplier-clear"));
  });
  fromChip_ = new FilterChip({}, false, [self] {
    if (self) fireAndForget(self->pickDate(false), QStringLiteral("returns-from-filter"));
  }, content);
  fromChip_->setObjectName(QStringLiteral("returns-from-filter"));
  fromClear_ = srl::clearMark(QStringLiteral("returns-from-filter-clear"), content);
  connect(fromClear_, &QToolButton::clicked, this, [self] {
    if (!self) return;
    self->from_.reset();
    fireAndForget(self->load(), QStringLiteral("returns-from-clear"));
  });
  toChip_ = new FilterChip({}, false, [self] {
    if (self) fireAndForget(self->pickDate(true), QStringLiteral("returns-to-filter"));
  }, content);
  toChip_->setObjectName(QStringLiteral("returns-to-filter"));
  toClear_ = srl::clearMark(QStringLiteral("returns-to-filter-clear"), content);
  connect(toClear_, &QToolButton::clicked, this, [self] {
    if (!self) return;
    self->to_.reset();
    fireAndForget(self->load(), QStringLiteral("returns-to-clear"));
  });
  // The order here is the order on screen: each chip is followed by its own clear mark, and the
  // wider gap comes after the mark so the pair reads as one control.
  for (QWidget *widget : std::initializer_list<QWidget *>{supplierChip_, supplierClear_, fromChip_, fromClear_, toChip_, toClear_}) {
    extra->addWidget(widget);
    if (widget == supplierClear_ || widget == fromClear_) extra->addSpacing(8);
  }
  extra->addStretch(1);
  column->addLayout(extra);

  // Holds three pages, spinner, message and list, and showBody() alone switches between them.
  body_ = new QStackedWidget(content);
  spinnerPage_ = new QWidget(body_);
  {
    auto *box = new QVBoxLayout(spinnerPage_);
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, spinnerPage_);
    spinner->setObjectName(QStringLiteral("returns-loading"));
    box->addWidget(spinner, 0, Qt::AlignCenter);
  }
  messagePage_ = new QWidget(body_);
  messageColumn_ = new QVBoxLayout(messagePage_);
  listPage_ = new QScrollArea(body_);
  listPage_->setObjectName(QStringLiteral("returns-list"));
  listPage_->setWidgetResizable(true);
  listPage_->setFrameShape(QFrame::NoFrame);
  auto *inner = new TonePanel(ColorToken::bg, std::nullopt, 0, listPage_);
  cards_ = new QVBoxLayout(inner);
  cards_->setContentsMargins(0, 4, 0, 16);
  cards_->setSpacing(8);
  loadMoreBox_ = new QWidget(inner);
  {
    auto *box = new QHBoxLayout(loadMoreBox_);
    box->setContentsMargins(0, 0, 0, 0);
    loadMore_ = new QPushButton(trEnBn(bn, QStringLiteral("Load more"), QStringLiteral("আরও দেখুন")), loadMoreBox_);
    loadMore_->setObjectName(QStringLiteral("returns-load-more"));
    loadMore_->setProperty("variant", QStringLiteral("text"));
    connect(loadMore_, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->loadMore(), QStringLiteral("returns-load-more"));
    });
    loadMoreSpinner_ = new ButtonSpinner(20, ColorToken::accent, loadMoreBox_);
    loadMoreSpinner_->setObjectName(QStringLiteral("returns-load-more-spinner"));
    box->addStretch(1);
    box->addWidget(loadMore_);
    box->addWidget(loadMoreSpinner_);
    box->addStretch(1);
    // The ring takes the button's place at the button's height: a shorter row would shorten the list under a
    // reader scrolled to its end and move the view while the next page loads.
    loadMoreBox_->setMinimumHeight(loadMore_->sizeHint().height());
  }
  // The "Load more" box and the stretch after it must stay the last two items of this layout:
  // makeCard() inserts its columns just before them, and showBody() empties the layout down to
  // exactly these two.
  cards_->addWidget(loadMoreBox_);
  cards_->addStretch(1);
  listPage_->setWidget(inner);
  filler_ = new LazyRowFiller(listPage_);
  // A return card costs its half-dozen widgets and their Bengali text laid out: a further page appended at
  // the end of the list makes the cards that reach the margin below the view, not ten whatever it holds.
  filler_->setAtLeast(1);
  body_->addWidget(spinnerPage_);
  body_->addWidget(messagePage_);
  body_->addWidget(listPage_);
  column->addWidget(body_, 1);

  // Needs all the chips and pages built above, as both calls write to them directly without null
  // checks.
  refreshFilters();
  showBody();
  fireAndForget(load(), QStringLiteral("supplier-returns-load"));
  // A language switched while the list is open: its texts, chips, banner and rows turn to it with the search,
  // the filters and the rows as they stand, nothing asked of the server again.
  watchLocale(this, [this, back, refresh, add, header] {
    // The watcher may be called without the language having changed; leaving here avoids
    // rebuilding every card for nothing.
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    const bool now = bengali_;
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    refresh->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    add->setToolTip(trEnBn(now, QStringLiteral("New return"), QStringLiteral("নতুন ফেরত")));
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Supplier returns"), QStringLiteral("সরবরাহকারী ফেরত")));
    bannerHint_->setText(srl::returnsBannerHint(now));
    bannerView_->setText(trEnBn(now, QStringLiteral("View drafts"), QStringLiteral("খসড়া দেখুন")));
    search_->setPlaceholderText(trEnBn(now, QStringLiteral("Search return # or supplier…"), QStringLiteral("ফেরত নম্বর বা সরবরাহকারী খুঁজুন…")));
    for (FilterChip *chip : statusChips_) {
      chip->setText(trEnBn(now, chip->property("en").toString(), chip->property("bn").toString()));
      chip->updateGeometry();
    }
    loadMore_->setText(trEnBn(now, QStringLiteral("Load more"), QStringLiteral("আরও দেখুন")));
    refreshFilters();
    // Rebuilds the cards from rows_, because a card's date text and its status pill are fixed when
    // it is made. During a load this only keeps the spinner, and the cards come in the new
    // language with the answer.
    showBody();
  });
}

SupplierReturnsScreen::~SupplierReturnsScreen() {
  // A pending search never fires into a screen that is going.
  if (debounce_) debounce_->stop();
}

// Counts drafts among the rows loaded so far, not on the server, so the number can rise as further
// pages arrive. Under the "draft" filter it gives 0, which hides a banner whose button would lead
// to the list already shown.
int SupplierReturnsScreen::draftCount() const {
  if (status_ == QLatin1String("draft")) return 0;
  int count = 0;
  for (const SupplierReturnSummaryDto &row : rows_) count += row.status == QLatin1String("draft") ? 1 : 0;
  return count;
}

// Translates the held filters into a request for the first page; a filter that is not set leaves
// its field untouched. loadMore() starts from the same request and adds the cursor, so both pages
// are asked under equal filters.
SupplierReturnsListQuery SupplierReturnsScreen::query() const {
  SupplierReturnsListQuery query;
  if (supplier_) query.supplierId = supplier_->id;
  // "all" exists only on this screen as the absence of a status filter and is not sent.
  if (status_ != QLatin1String("all")) query.status = status_;
  if (!query_.isEmpty()) query.search = query_;
  if (from_) query.from = supplierReturnsDhakaEpochSeconds(*from_, false);
  // The chosen last day is passed as the start of the day after it, so the bound lies 86,400
  // seconds past that day's own midnight and the whole day falls before it.
  if (to_) query.to = supplierReturnsDhakaEpochSeconds(*to_, true);
  return query;
}

// Restarts the single-shot timer on every edit. Typing five letters with less than 300 ms between
// them causes one request, not five.
void SupplierReturnsScreen::onSearchChanged() {
  debounce_->stop();
  debounce_->start(srl::kSearchDebounce);
}

// Stores the status and reloads from the first page, also when that status was already chosen, so
// tapping the selected chip acts as a refresh.
void SupplierReturnsScreen::setStatusFilter(const QString &status) {
  status_ = status;
  fireAndForget(load(), QStringLiteral("supplier-returns-filter"));
}

// F5 does what the refresh button does and is consumed here; other keys go on to the base class.
void SupplierReturnsScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(load(), QStringLiteral("supplier-returns-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

// Reads the first page under the current filters and replaces the list. The spinner and the chips
// are brought up to date before the wait, so a tap shows its effect at once.
QCoro::Task<void> SupplierReturnsScreen::load() {
  // Takes a new number for this request. If one load holds 4 and a second tap starts load 5, the
  // first finds 5 when its answer comes and ends, whichever answer arrives first.
  const quint64 generation = ++*generation_;
  const std::shared_ptr<quint64> current = generation_;
  loading_ = true;
  loadingMore_ = false;
  error_.reset();
  refreshFilters();
  showBody();
  const QPointer<SupplierReturnsScreen> self(this);
  const std::optional<SupplierReturnsResult<SupplierReturnsPageDto>> result = co_await readSupplierReturns(container_, query());
  // The screen can be destroyed during the wait, so self is tested before any member is used. The
  // counter is read through the local shared pointer, which keeps it alive on its own.
  if (!self || *current != generation) co_return;
  // No result at all is not treated as an error: the rows and cursor are dropped and the empty
  // page is shown.
  if (!result) {
    loading_ = false;
    rows_.clear();
    nextCursor_.reset();
    showBody();
    co_return;
  }
  if (result->isOk()) {
    applyPage(result->value(), false);
    co_return;
  }
  // The earlier rows stay in rows_, but showBody() tests error_ first, so the message and its
  // retry button are what appears. The next load clears the error.
  error_ = result->error().message();
  loading_ = false;
  showBody();
}

// Appends the page after nextCursor_. Without a cursor there is nothing further to ask, and a
// second tap during a running request is ignored, which keeps the same page from being appended
// twice.
QCoro::Task<void> SupplierReturnsScreen::loadMore() {
  if (!nextCursor_ || loadingMore_) co_return;
  if (!canAskSupplierReturns(container_)) co_return;
  // Reads the generation without raising it: a next page must not cancel a load, while a load
  // started meanwhile does cancel this page. The overtaken call need not reset loadingMore_, since
  // load() has already done so.
  const quint64 generation = *generation_;
  const std::shared_ptr<quint64> current = generation_;
  loadingMore_ = true;
  refreshLoadMore();
  SupplierReturnsListQuery next = query();
  next.cursor = nextCursor_;
  const QPointer<SupplierReturnsScreen> self(this);
  const std::optional<SupplierReturnsResult<SupplierReturnsPageDto>> result = co_await readSupplierReturns(container_, std::move(next));
  // A page asked under filters that have changed since belongs to rows no longer shown.
  if (!self || *current != generation) co_return;
  if (result && result->isOk()) {
    applyPage(result->value(), true);
    co_return;
  }
  // A failed page changes neither the rows nor the cursor and shows no message; the button simply
  // returns, and tapping it asks for the same page again.
  loadingMore_ = false;
  refreshLoadMore();
}

// Takes a page into the held state and shows it. Both flags are cleared before any refresh below,
// because showBody() and refreshLoadMore() read them to choose what is visible.
void SupplierReturnsScreen::applyPage(const SupplierReturnsPageDto &page, bool append) {
  if (append) {
    rows_.append(page.items);
  } else {
    rows_ = page.items;
  }
  // The new page's cursor always replaces the old one, so a last page, which has none, ends the
  // paging and hides "Load more".
  nextCursor_ = page.nextCursor;
  loading_ = false;
  loadingMore_ = false;
  // With the list already on show the filler is only told the new total, so existing cards and the
  // scroll position stay. Going through showBody() would throw the cards away and make them again.
  if (append && body_->currentWidget() == listPage_) {
    filler_->extend(int(rows_.size()));
    refreshLoadMore();
    refreshBanner();
    return;
  }
  showBody();
}

// Writes the filter state into the chips: the status row marks the one equal to status_, and the
// others show either the chosen value or their plain caption, with a clear mark only beside a
// chosen value. It asks nothing of the server.
void SupplierReturnsScreen::refreshFilters() {
  const bool bn = bengali_;
  for (FilterChip *chip : statusChips_) chip->setSelectedChip(chip->property("status").toString() == status_);
  supplierChip_->setText(supplier_ ? supplier_->name : trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")));
  supplierChip_->setSelectedChip(supplier_.has_value());
  supplierChip_->updateGeometry();
  supplierClear_->setVisible(supplier_.has_value());
  DhakaDateOptions options;
  options.locale = locale();
  const auto dateText = [&options](QDate day) {
    // The picked calendar day itself, whatever the machine's zone: noon UTC is that day in Dhaka too.
    return formatDhakaDate(QDateTime(day, QTime(12, 0), Qt::UTC), options);
  };
  fromChip_->setText(from_ ? dateText(*from_) : trEnBn(bn, QStringLiteral("From"), QStringLiteral("থেকে")));
  fromChip_->setSelectedChip(from_.has_value());
  fromChip_->updateGeometry();
  fromClear_->setVisible(from_.has_value());
  toChip_->setText(to_ ? dateText(*to_) : trEnBn(bn, QStringLiteral("To"), QStringLiteral("পর্যন্ত")));
  toChip_->setSelectedChip(to_.has_value());
  toChip_->updateGeometry();
  toClear_->setVisible(to_.has_value());
}

// The sentence is rewritten only when the banner shows; at 0 the old text stays behind a hidden
// banner.
void SupplierReturnsScreen::refreshBanner() {
  const int drafts = draftCount();
  banner_->setVisible(drafts > 0);
  if (drafts > 0) bannerLine_->setText(supplierReturnsDraftLine(drafts, bengali_));
}

// Chooses the visible page from the state, in a fixed order: loading first, then an error, then an
// empty list, then the cards. The banner is refreshed ahead of the early returns, so it follows
// the state in every case.
void SupplierReturnsScreen::showBody() {
  const bool bn = bengali_;
  refreshBanner();
  if (loading_) {
    body_->setCurrentWidget(spinnerPage_);
    return;
  }
  // Empties the message page of what an earlier call put there, otherwise messages would pile up.
  // The layout item taken out belongs to the caller and is deleted here; a stretch has no widget,
  // hence the test.
  while (QLayoutItem *item = messageColumn_->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  if (error_ || rows_.isEmpty()) {
    // The hidden list's filler would otherwise go on making cards, on a resize or a scroll, for rows that are gone.
    filler_->reset(0, {});
    if (error_) {
      messageColumn_->addStretch(1);
      QLabel *text = entryText(*error_, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("returns-error"), messagePage_);
      text->setAlignment(Qt::AlignCenter);
      messageColumn_->addWidget(text);
      auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা")), messagePage_);
      retry->setObjectName(QStringLiteral("returns-retry"));
      retry->setProperty("variant", QStringLiteral("filled"));
      const QPointer<SupplierReturnsScreen> self(this);
      connect(retry, &QPushButton::clicked, this, [self] {
        if (self) fireAndForget(self->load(), QStringLiteral("returns-retry"));
      });
      messageColumn_->addWidget(retry, 0, Qt::AlignHCenter);
      messageColumn_->addStretch(1);
    } else {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("box-arrow-left");
      setup.title = trEnBn(bn, QStringLiteral("No returns yet"), QStringLiteral("কোনো ফেরত নেই"));
      setup.message = srl::emptyMessage(container_.read(businessTypeProvider), bn);
      auto *empty = new EmptyState(setup, messagePage_);
      empty->setObjectName(QStringLiteral("returns-empty"));
      messageColumn_->addWidget(empty, 1);
    }
    body_->setCurrentWidget(messagePage_);
    return;
  }
  // Every box of cards goes, but not the "Load more" entry and the closing stretch; the new rows follow.
  while (cards_->count() > 2) {
    QLayoutItem *item = cards_->takeAt(0);
    if (QWidget *widget = item->widget()) {
      // Hidden at once because deleteLater() waits for the event loop, and until then the old
      // column would still be drawn among the new ones.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  // Must be emptied before the filler starts again: makeCard() decides by this list's length
  // whether to open a column, and would otherwise put new cards into columns about to be deleted.
  cardColumns_.clear();
  filler_->reset(int(rows_.size()), [this](int index) { return makeCard(index); });
  refreshLoadMore();
  body_->setCurrentWidget(listPage_);
}

// Makes the card of one row and places it in its column, opening a column when the row is the
// first of its fifty. The filler calls it with indexes counting up from 0; skipping a whole column
// would make the lookup below run past the list.
QWidget *SupplierReturnsScreen::makeCard(int index) {
  constexpr int kCardsPerColumn = 50;
  // Rows 0 to 49 belong to column 0 and row 50 to column 1. With one column present, index 49
  // gives 0 and goes on, while index 50 gives 1 and opens the second.
  if (index / kCardsPerColumn >= cardColumns_.size()) {
    auto *column = new CardColumn(8, listPage_->widget());
    // Put where the layout will put it, below the column before and as wide, before its first card: its
    // cards are measured at their own width, and the list reads where the made ones end from where they
    // stand. A column left at the top of the list, 100 pixels wide, until the layout ran read as ending
    // near the top, so a further page made every card of it at once, each measured at that width first.
    if (!cardColumns_.isEmpty()) {
      const QRect before = cardColumns_.constLast()->geometry();
      column->setGeometry(before.x(), before.bottom() + 1 + cards_->spacing(), before.width(), 0);
    }
    // Two places before the end is after the earlier columns and before the "Load more" box and
    // the stretch.
    cards_->insertWidget(cards_->count() - 2, column);
    cardColumns_.append(column);
  }
  CardColumn *column = cardColumns_.at(index / kCardsPerColumn);
  QWidget *made = card(rows_.at(index), column);
  column->append(made);
  // "Load more" follows the last loaded card, so it shows once that card is made.
  if (index + 1 >= rows_.size()) loadMoreBox_->setVisible(nextCursor_.has_value());
  return made;
}

void SupplierReturnsScreen::refreshLoadMore() {
  // The button a tap has just focused is about to hide: the list keeps the focus, or it would pass to the next
  // widget in the tab order, a card near the top, and the view would jump there.
  if (loadMore_->hasFocus() && (loadingMore_ || !nextCursor_)) listPage_->setFocus(Qt::OtherFocusReason);
  // Shown only when a further page exists and every loaded row has its card. With 40 rows loaded
  // and 12 cards made the box stays hidden, and makeCard() reveals it with the last card.
  loadMoreBox_->setVisible(nextCursor_.has_value() && filler_->made() >= rows_.size());
  loadMore_->setVisible(!loadingMore_);
  loadMoreSpinner_->setVisible(loadingMore_);
}

QWidget *SupplierReturnsScreen::card(const SupplierReturnSummaryDto &row, QWidget *parent) {
  const QPointer<Router> router(router_);
  // The tap handler keeps its own copy of the id, since rows_ may be replaced while the card still
  // exists, and reaches the router through a guarded pointer.
  const QString id = row.id;
  auto *box = new PaperTapCard([router, id] {
    if (router) pushLater(router, router->locationFor(QStringLiteral("supplier-return-detail"), {{QStringLiteral("id"), id}}));
  }, 12, parent);
  box->setObjectName(QStringLiteral("return-row-") + row.id);
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(14, 10, 14, 10);
  line->setSpacing(12);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(listRowText(row.returnNo, kitTextTheme().labelMedium, ColorToken::fgMuted, QStringLiteral("return-row-no-") + row.id, box));
  left->addWidget(listRowText(row.supplierName, kitTextTheme().bodyLarge, ColorToken::fg, QStringLiteral("return-row-supplier-") + row.id, box,
                                QFont::DemiBold));
  DhakaDateOptions options;
  options.locale = locale();
  // A creation time of 0 or below counts as unknown and shows a dash instead of a date at the
  // epoch.
  const QString created =
      row.createdAt > 0 ? formatDhakaDate(QDateTime::fromSecsSinceEpoch(row.createdAt, Qt::UTC), options) : QStringLiteral("—");
  left->addWidget(listRowText(created, kitTextTheme().labelMedium, ColorToken::fgMuted, QStringLiteral("return-row-date-") + row.id, box));
  line->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(4);
  QLabel *total = listRowText(grnDetailMoney(row.totalMinor), kitTextTheme().bodyLarge, ColorToken::fg, QStringLiteral("return-row-total-") + row.id,
                                box, QFont::Bold);
  total->setWordWrap(false);
  total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->addWidget(total, 0, Qt::AlignRight);
  right->addWidget(new SupplierReturnStatusPill(row.status, bengali_, box), 0, Qt::AlignRight);
  line->addLayout(right);
  return box;
}

// Waits for the supplier sheet and reloads with the choice. Closing it without choosing leaves the
// filter as it was and asks nothing of the server.
QCoro::Task<void> SupplierReturnsScreen::pickSupplier() {
  const QPointer<SupplierReturnsScreen> self(this);
  const std::optional<SupplierPick> picked = co_await supplierPicker_(this);
  if (!self || !picked) co_return;
  supplier_ = *picked;
  co_await load();
}

// One routine serves both date chips: the flag selects which bound is read as the starting day and
// which is written after the wait.
QCoro::Task<void> SupplierReturnsScreen::pickDate(bool to) {
  const QPointer<SupplierReturnsScreen> self(this);
  const QDate today = dhakaCalendarDay(container_.read(clockProvider)->nowUtc());
  // The picker runs from 1 January five years back to 1 January of next year, counted from today's
  // date in Dhaka and not from the machine's own zone.
  const QDate first(today.year() - 5, 1, 1);
  const QDate last(today.year() + 1, 1, 1);
  const std::optional<QDate> current = to ? to_ : from_;
  const std::optional<QDate> picked = co_await datePicker_(this, current.value_or(today), first, last);
  // As with the supplier, a dismissed panel keeps the earlier date, and a screen destroyed
  // meanwhile is not touched.
  if (!self || !picked) co_return;
  (to ? to_ : from_) = *picked;
  co_await load();
}

}  // namespace tavro
