/*
 * Shows the activity log as a scrolling list whose rows are made in blocks as they are needed. A
 * change of the controller's state goes through render, which either puts a placeholder in the
 * scroll area or groups the entries by day and gives the blocks to the filler, which calls
 * makeItem back for each one. A block is an index into items_ and an item an index into entries_,
 * so the three have to agree before rows are made. Scrolling near the end asks the controller for
 * a further page, which returns through render.
 */
#include "tavrolinde_mobile/src/screens/activity/activity_log_screen_p.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet.h"
#include "tavrolinde_mobile/src/screens/activity/activity_filter_bar_p.h"
#include "tavrolinde_mobile/src/screens/activity/activity_log_rows_p.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace tavro {

namespace activity_screen_detail {

// The button carries an icon and no text, so the tip also serves as the name a screen reader
// speaks.
QToolButton *iconButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("icon"));
  button->setIcon(themedIcon(icon, ColorToken::fg, button));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Ids in list order: enough for render to tell a list that grew at its end from one that was
// replaced.
QStringList idsOf(const QList<AuditLogEntry> &entries) {
  QStringList ids;
  ids.reserve(entries.size());
  for (const AuditLogEntry &entry : entries) ids.append(entry.id);
  return ids;
}

// Where each block starts: a header and the row under it make one block, any other row one of its own.
QList<qsizetype> blocksOf(const QList<ActivityListItem> &items) {
  // For header, row, row, header, row the starts are 0, 2, 3: items 1 and 4 follow a header and
  // join its block.
  QList<qsizetype> starts;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0 && !items.at(i).header && items.at(i - 1).header) continue;
    starts.append(i);
  }
  return starts;
}

QString mockStripText(bool bn) {
  return trEnBn(bn, QStringLiteral("Showing cached / mock results — worker unreachable."),
                QStringLiteral("ক্যাশ করা / নমুনা ফলাফল দেখানো হচ্ছে — সার্ভারে পৌঁছানো যাচ্ছে না।"));
}

}  // namespace activity_screen_detail

namespace asd = activity_screen_detail;

// The header, filters, strip and scroll area are made once here; later states replace only what is
// inside the scroll area and show or hide the strip.
ActivityLogScreen::ActivityLogScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("activity-log-screen"));
  // Kept as a member so that rows made later use the same language, and so that the locale watcher
  // below can tell a real switch from a repeated notice.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  QToolButton *back = asd::iconButton(QStringLiteral("activity-back"), QStringLiteral("arrow-left"),
                                      trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")), this);
  // With no page to pop to, for instance when the log was the first page opened, back leads to
  // /home/more instead of doing nothing.
  connect(back, &QToolButton::clicked, this, [this] {
    if (!router_) return;
    if (router_->canPop()) {
      router_->pop();
    } else {
      router_->go(QStringLiteral("/home/more"));
    }
  });
  QToolButton *reload = asd::iconButton(QStringLiteral("activity-refresh"), QStringLiteral("arrow-clockwise"),
                                        trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")), this);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("activity.refresh")); });
  QToolButton *exportCsvButton = asd::iconButton(QStringLiteral("activity-export-csv"), QStringLiteral("download"),
                                                 trEnBn(bn, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")), this);
  connect(exportCsvButton, &QToolButton::clicked, this, [this] { exportCsv(); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Activity"), QStringLiteral("কার্যক্রম")), QString(),
                                        {reload, exportCsvButton}, back, this);
  outer->addWidget(header);
  outer->addWidget(new ActivityFilterBar(container_, this));
  mockStrip_ = new QWidget(this);
  mockStrip_->setObjectName(QStringLiteral("activity-mock-strip"));
  auto *stripRow = new QHBoxLayout(mockStrip_);
  stripRow->setContentsMargins(16, 6, 16, 2);
  stripRow->addWidget(peripheryTintedBox(QStringLiteral("activity-mock-strip-box"), asd::mockStripText(bn), ColorToken::info,
                                         ColorToken::infoSubtle, mockStrip_, QStringLiteral("info-circle")));
  mockStrip_->setVisible(false);
  outer->addWidget(mockStrip_);

  scroll_ = peripheryScrollArea(this);
  scroll_->setObjectName(QStringLiteral("activity-list"));
  outer->addWidget(scroll_, 1);
  // Made before the scroll bar is connected, because onScroll asks the filler how many blocks it
  // has made.
  filler_ = new LazyRowFiller(scroll_);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });

  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on the screen or a widget inside it, and not from elsewhere in the
  // window.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { fireAndForget(refresh(), QStringLiteral("activity.refresh")); });
  addAction(f5);

  // Has to follow the making of the strip, scroll area and filler, since render uses all three.
  watch(this, container_, activityLogControllerProvider, [this](const ActivityLogState &state) { render(state); });
  // Once per screen, after the first frame: the log kept from an earlier visit shows until it is reloaded.
  const QPointer<ActivityLogScreen> alive(this);
  QTimer::singleShot(0, this, [this, alive] {
    if (!alive || firstLoadStarted_) return;
    firstLoadStarted_ = true;
    fireAndForget(refresh(), QStringLiteral("activity.first_load"));
  });
  // A language switched while the log is open: its texts and the entries it holds are told again in it, where
  // the list was scrolled, nothing asked of the server again (the filter bar follows on its own).
  watchLocale(this, [this, header, back, reload, exportCsvButton] {
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    const bool now = bengali_;
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Activity"), QStringLiteral("কার্যক্রম")));
    for (const auto &[button, en, bengali] : {std::tuple{back, "Back", "ফিরে যান"}, std::tuple{reload, "Refresh", "রিফ্রেশ"},
                                              std::tuple{exportCsvButton, "Export CSV", "CSV রপ্তানি"}}) {
      const QString tip = trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali));
      button->setToolTip(tip);
      button->setAccessibleName(tip);
    }
    if (auto *strip = mockStrip_->findChild<QLabel *>(QStringLiteral("activity-mock-strip-box-text"))) strip->setText(asd::mockStripText(now));
    // Read before render, whose full rebuild sets the scroll bar to 0, and put back once the new
    // content is in.
    const int place = scrollPlaceOf(scroll_);
    showingList_ = false;  // the day headers and rows are made again in the new language
    render(container_.read(activityLogControllerProvider));
    restoreScrollPlace(scroll_, place);
  });
}

ActivityLogScreen::~ActivityLogScreen() {
  // The scroll bar is a child, destroyed by the QWidget base after this class's members are gone.
  // Without the disconnect, a value change during that teardown could still run onScroll on them.
  if (scroll_) scroll_->verticalScrollBar()->disconnect(this);
}

std::optional<QString> ActivityLogScreen::brand() const { return container_.read(brandNameProvider); }

QCoro::Task<void> ActivityLogScreen::refresh() {
  // The container is reached through a local reference and nothing follows the await, so the
  // coroutine does not touch the screen after it is suspended.
  ProviderContainer &container = container_;
  co_await container.notifier(activityLogControllerProvider).refresh();
}

void ActivityLogScreen::onScroll() {
  // Until the last block is made the scroll bar's maximum is not the list's real end. With 55
  // blocks, a run that began at 30 must have made 25 before a further page is asked for.
  if (!showingList_ || fillerBase_ + filler_->made() < blocks_.size()) return;
  QScrollBar *bar = scroll_->verticalScrollBar();
  // The page is asked for within 200 pixels of the end: with a maximum of 3000, a value of 2799 is
  // still too far and 2800 is near enough.
  if (bar->maximum() - bar->value() > 200) return;
  // The controller ignores this while a page loads or when the log has ended.
  fireAndForget(container_.notifier(activityLogControllerProvider).loadMore(), QStringLiteral("activity.load_more"));
}

// Entries take precedence over loading and error flags: as long as there are some, the list stays
// up, and only an empty log leads to the placeholder.
void ActivityLogScreen::render(const ActivityLogState &state) {
  mockStrip_->setVisible(state.isMock);
  // Held back before entries_ is replaced, because the check below compares the old ids with the
  // new ones.
  const QList<AuditLogEntry> previous = entries_;
  entries_ = state.entries;
  if (entries_.isEmpty()) {
    rebuildPlaceholder(state);
    return;
  }
  // Worked out again at each render. When the day has changed, a header such as "Today" gets
  // another label, the items no longer match and the list is rebuilt.
  const QDate today = dhakaCalendarDay(container_.read(clockProvider)->nowUtc());
  const QList<ActivityListItem> items = groupActivityByDay(entries_, today, activityLocale(bengali_), bengali_);
  // A further page (or a state change that leaves the entries as they were) keeps the rows made so far.
  const bool extends = showingList_ && previous.size() <= entries_.size() && items.size() >= items_.size() &&
                       items.mid(0, items_.size()) == items_ && asd::idsOf(entries_.mid(0, previous.size())) == asd::idsOf(previous);
  // Items hold only labels and indices, so the ids are needed as well. One new entry on top of the
  // same day could leave the first items equal while each index now means another entry; the ids
  // differ and everything is made again. Fifty entries followed by fifty more pass both checks.
  if (!extends) {
    // takeWidget hands the old content over to the caller. It is deleted later, not at once,
    // because an event of one of its children may still be running.
    if (QWidget *old = scroll_->takeWidget()) {
      old->hide();
      old->deleteLater();
    }
    content_ = peripheryScrollContent();
    content_->setObjectName(QStringLiteral("activity-list-content"));
    list_ = new QVBoxLayout(content_);
    list_->setContentsMargins(16, 8, 16, 16);
    list_->setSpacing(6);
    footer_ = new QWidget(content_);
    footer_->setObjectName(QStringLiteral("activity-footer"));
    auto *footerRow = new QHBoxLayout(footer_);
    footerRow->setContentsMargins(0, 8, 0, 8);
    // The footer and the stretch go in before any row, since makeItem inserts at two places before
    // the layout's end.
    list_->addWidget(footer_);
    list_->addStretch(1);
    scroll_->setWidget(content_);
    showingList_ = true;
    items_ = items;
    blocks_ = asd::blocksOf(items_);
    fillerBase_ = 0;
    scroll_->verticalScrollBar()->setValue(0);
    makeRowsFrom(0);
  } else if (items.size() > items_.size()) {
    // The items kept end on a row, so their blocks stay as they were.
    items_ = items;
    blocks_ = asd::blocksOf(items_);
    // The first block not yet made. If the filler had made 12 of 30 when the page came, it goes on
    // from 12 and takes in the new blocks too. The sum is worked out before makeRowsFrom
    // overwrites fillerBase_.
    makeRowsFrom(fillerBase_ + filler_->made());
  }
  // Needed even when no row changes, as when a further page starts to load.
  updateFooter(state);
}

void ActivityLogScreen::makeRowsFrom(qsizetype first) {
  // The filler counts each run from 0, so the base turns its index into a block: index 2 of a run
  // begun at 30 is block 32.
  fillerBase_ = first;
  const QPointer<ActivityLogScreen> self(this);
  filler_->reset(int(blocks_.size() - first), [self, first](int index) -> QWidget * {
    return self ? self->makeItem(first + index) : nullptr;
  });
}

QWidget *ActivityLogScreen::makeItem(qsizetype block) {
  const qsizetype first = blocks_.at(block);
  // A block ends where the next starts, and the last at the end of the items: starts 0, 2, 3 over
  // five items give 0 to 1, 2 alone, and 3 to 4.
  const qsizetype end = block + 1 < blocks_.size() ? blocks_.at(block + 1) : items_.size();
  QWidget *made = nullptr;
  QVBoxLayout *stack = nullptr;
  // Only a header with its row needs a wrapper; a lone row goes straight into the list. The
  // wrapper uses the list's own spacing, so the gap under a header matches the gaps between rows.
  if (end - first > 1) {
    made = new QWidget(content_);
    made->setObjectName(QStringLiteral("activity-day"));
    stack = new QVBoxLayout(made);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(list_->spacing());
  }
  for (qsizetype index = first; index < end; ++index) {
    const ActivityListItem &item = items_.at(index);
    QWidget *parent = made ? made : content_;
    QWidget *piece = nullptr;
    if (item.header) {
      piece = activityDayHeader(*item.header, parent);
    } else {
      // Copied, and copied again into the callback, because entries_ may be replaced while this
      // row is still on screen.
      const AuditLogEntry entry = entries_.at(item.entry);
      const QPointer<ActivityLogScreen> self(this);
      piece = new ActivityRow(entry, brand(), activityLocale(bengali_), [self, entry] {
        if (self) self->openEntry(entry);
      }, parent);
    }
    if (stack) {
      stack->addWidget(piece);
    } else {
      made = piece;
    }
  }
  // Blocks go before the footer and the closing stretch.
  list_->insertWidget(list_->count() - 2, made);
  return made;
}

// Expects footer_ to be set, which holds because render returns before this call when it shows a
// placeholder.
void ActivityLogScreen::updateFooter(const ActivityLogState &state) {
  auto *row = static_cast<QHBoxLayout *>(footer_->layout());
  // A taken layout item belongs to the caller, and deleting it does not delete its widget, so each
  // is disposed of separately.
  while (QLayoutItem *item = row->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  // Three cases: a spinner while a page loads, a closing line when there are no more, and nothing
  // while more can be loaded but no load is running.
  const bool shown = state.isLoadingMore || !state.hasMore;
  footer_->setVisible(shown);
  if (!shown) return;
  if (state.isLoadingMore) {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, footer_);
    spinner->setObjectName(QStringLiteral("activity-loading-more"));
    row->addWidget(spinner, 0, Qt::AlignCenter);
    return;
  }
  QLabel *end = activityLabel(trEnBn(bengali_, QStringLiteral("End of activity log"), QStringLiteral("কার্যক্রমের তালিকা শেষ")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, footer_);
  end->setObjectName(QStringLiteral("activity-end"));
  end->setAlignment(Qt::AlignCenter);
  row->addWidget(end);
}

void ActivityLogScreen::rebuildPlaceholder(const ActivityLogState &state) {
  const bool bn = bengali_;
  // The retry button whose press led here may belong to the old content: it goes after the current event.
  if (QWidget *old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  showingList_ = false;
  // Drops the items and stops the filler's run, so that no row is asked for against content that
  // is being replaced. With showingList_ false, the next entries build a fresh list.
  items_.clear();
  blocks_.clear();
  fillerBase_ = 0;
  filler_->reset(0, {});
  content_ = peripheryScrollContent();
  list_ = new QVBoxLayout(content_);
  list_->setContentsMargins(16, 8, 16, 16);
  list_->setSpacing(8);
  // The old footer goes with the old content, so its pointer must not be kept.
  footer_ = nullptr;
  // Six tenths of the screen's height but at least 240: a height of 800 gives 480, one of 300
  // would give 180 and is raised to 240.
  const int panelHeight = std::max(240, height() * 6 / 10);
  // Before the first page has been asked for the screen is about to load it: placeholders, not "no activity".
  if (state.isLoading || (!state.hasLoaded && !state.error)) {
    // Loading is tested before the error, so a retry shows these in place of the earlier message
    // while it runs.
    for (int i = 0; i < 8; ++i) {
      auto *block = new Skeleton(std::nullopt, 56, 12, content_);
      block->setObjectName(QStringLiteral("activity-skeleton"));
      list_->addWidget(block);
    }
  } else if (state.error) {
    // The retry callback may be called after the screen is gone, hence the guarded pointer. Its
    // text comes from the structured failure when there is one, otherwise from the plain error
    // string.
    const QPointer<ActivityLogScreen> self(this);
    EmptyState *panel = loadFailedBlock(QStringLiteral("activity-error"), bn,
                                        {trEnBn(bn, QStringLiteral("Could not load activity"), QStringLiteral("কার্যক্রম লোড করা যায়নি")),
                                         state.failure ? humanErrorText(ErrorValue(*state.failure), bn) : *state.error,
                                         [self] {
                                           if (self) fireAndForget(self->refresh(), QStringLiteral("activity.retry"));
                                         }},
                                        content_);
    if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("activity-retry"));
    panel->setMinimumHeight(panelHeight);
    list_->addWidget(panel);
  } else {
    EmptyState *panel = nothingYetBlock(QStringLiteral("activity-empty"),
                                        {QStringLiteral("clock-history"), trEnBn(bn, QStringLiteral("No activity yet"), QStringLiteral("এখনো কোনো কার্যক্রম নেই")),
                                         trEnBn(bn, QStringLiteral("Sales, voids, and compliance events will appear here as they happen."),
                                                QStringLiteral("বিক্রয়, বাতিল ও কমপ্লায়েন্সের ঘটনা ঘটার সাথে সাথে এখানে দেখা যাবে।"))},
                                        content_);
    panel->setMinimumHeight(panelHeight);
    list_->addWidget(panel);
  }
  list_->addStretch(1);
  scroll_->setWidget(content_);
}

// Only an owner or admin gets the privileged form of the detail sheet; with nobody signed in the
// flag is false.
void ActivityLogScreen::openEntry(const AuditLogEntry &entry) {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const bool privileged = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
  fireAndForget(openActivityDetail(this, entry, privileged, brand()), QStringLiteral("activity.detail"));
}

void ActivityLogScreen::exportCsv() {
  const bool bn = bengali_;
  // Covers only the entries loaded so far and fetches no further pages. With none, the user gets a
  // notice and no file is written.
  if (entries_.isEmpty()) {
    showLicenseNotice(this, trEnBn(bn, QStringLiteral("Nothing to export"), QStringLiteral("রপ্তানির জন্য কোনো সারি নেই")));
    return;
  }
  const QString csv = activityLogCsv(entries_, brand());
  const CsvExportOutcome outcome = exportCsvFile(csv, QStringLiteral("activity-log"), container_.read(clockProvider)->nowMicros());
  showLicenseNotice(this, csvExportSavedText(outcome, bn));
}

}  // namespace tavro
