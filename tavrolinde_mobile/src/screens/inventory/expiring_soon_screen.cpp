/*
 * Shows the pending expiry alerts as a list with a days-left pill and a Dismiss button per row, or
 * a fixed panel when the business has no expiry dates. The constructor reads that choice once and,
 * where expiry applies, watches the alerts provider, whose reports lead to render(). render()
 * reads the provider's current state and swaps content_, the single body widget, for a loading
 * line, an error, an empty state or the rows. refresh() invalidates the same provider entry, and
 * dismiss() calls the client and then refresh(), so the rows on screen come from the provider and
 * are not edited in place.
 */
#include "tavrolinde_mobile/src/screens/inventory/expiring_soon_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace expiring_soon_detail {

// Pairs a pill's text tone with its background. Any tone other than danger or warning gets the
// info background, which covers the three tones expiryDaysPill() produces.
ColorToken subtleOf(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::warning: return ColorToken::warningSubtle;
    default: return ColorToken::infoSubtle;
  }
}

// An empty state set 32 points from the top of a scrolling column.
QWidget *topPanel(EmptyState *panel, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 32, 16, 16);
  // The layout makes the panel a child of the holder, so deleting the holder as content_ deletes
  // the panel too.
  column->addWidget(panel);
  // Takes up the spare height, so the panel stays at the top instead of being centred or
  // stretched.
  column->addStretch(1);
  return holder;
}

}  // namespace expiring_soon_detail

// The tests run from most to least urgent and the first match wins. For a lot that has not
// expired, 0 days reads "Expires today", 1 reads "1 day left", 3 is still danger, 5 is warning and
// 8 is info.
ExpiryDaysPill expiryDaysPill(const QDateTime &expiry, const QDateTime &now, bool bengali) {
  // Must come before the day count: the `days <= 0` branch below would otherwise label a lot that
  // expired last week "Expires today".
  if (isExpiredExpiryDate(expiry, now)) return {trEnBn(bengali, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ")), ColorToken::danger};
  const qint64 days = daysUntilExpiryDay(expiry, now);
  if (days <= 0) return {trEnBn(bengali, QStringLiteral("Expires today"), QStringLiteral("আজ মেয়াদ শেষ")), ColorToken::danger};
  // Separate from the general text below because English needs the singular "day".
  if (days == 1) return {trEnBn(bengali, QStringLiteral("1 day left"), QStringLiteral("১ দিন বাকি")), ColorToken::danger};
  const QString text = localizedInt(days, bengali) + trEnBn(bengali, QStringLiteral(" days left"), QStringLiteral(" দিন বাকি"));
  if (days <= 3) return {text, ColorToken::danger};
  if (days <= 7) return {text, ColorToken::warning};
  return {text, ColorToken::info};
}

ExpiringSoonScreen::ExpiringSoonScreen(ProviderContainer &container, QWidget *parent, Router *router)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("expiring-soon-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Read once and captured by value below, so the page keeps the same mode for as long as it is
  // open.
  const bool hasExpiry = container_.read(hasExpiryProvider);
  QList<QWidget *> actions;
  // Stays null when expiry does not apply, which is why the language handler tests it before
  // touching the tooltip.
  QToolButton *reload = nullptr;
  if (hasExpiry) {
    reload = new QToolButton(this);
    reload->setObjectName(QStringLiteral("expiring-soon-refresh"));
    reload->setProperty("variant", QStringLiteral("icon"));
    reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
    reload->setToolTip(trEnBn(bn_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("expiring_soon.refresh")); });
    actions.append(reload);
  }
  auto *header = new BusinessPageHeader(trEnBn(bn_, QStringLiteral("Expiring soon"), QStringLiteral("মেয়াদ শেষ হচ্ছে")), QString(), actions,
                                        router ? pageBackButton(QStringLiteral("expiring-soon-back"), QString(), router,
                                                                [] { return QStringLiteral("/home/inventory"); }, this)
                                               : nullptr,
                                        this);
  outer->addWidget(header);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(body_, 1);
  // A language switched while the page is open: its title and the alerts it holds are drawn again in it,
  // nothing asked of the server again.
  watchLocale(this, [this, header, reload, hasExpiry] {
    // A locale change that stays within the same language choice leaves the page alone, so the
    // rows are not rebuilt for nothing.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Expiring soon"), QStringLiteral("মেয়াদ শেষ হচ্ছে")));
    if (reload) reload->setToolTip(trEnBn(bn_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    if (hasExpiry) {
      render();
    } else {
      showNotApplicable();
    }
  });
  if (!hasExpiry) {
    showNotApplicable();
    // Leaving here means the F5 action and the provider watch below are not set up, so this mode
    // has no request for alerts.
    return;
  }
  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on the page or any widget inside it, and not from elsewhere in the
  // window. The action has to be added to this widget for that scope to apply.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { fireAndForget(refresh(), QStringLiteral("expiring_soon.refresh")); });
  addAction(f5);
  // The default query has to match the one in refresh() and render(), so that all three address
  // the same provider entry. The value handed to the callback is ignored because render() reads
  // the state itself.
  watch(this, container_, expiryAlertsProvider(ExpiryAlertsQuery{}), [this](const auto &) { render(); });
}

void ExpiringSoonScreen::showNotApplicable() {
  // A language switch calls this again, so the earlier panel has to go first or two would stand
  // one below the other in body_.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  auto *panel = new EmptyState({QStringLiteral("calendar-x"),
                                trEnBn(bn_, QStringLiteral("No expiry alerts"), QStringLiteral("মেয়াদ সতর্কতা প্রযোজ্য নয়")),
                                trEnBn(bn_, QStringLiteral("Expiry alerts only apply to perishable stock."),
                                       QStringLiteral("মেয়াদ সতর্কতা শুধুমাত্র পচনশীল পণ্যের জন্য প্রযোজ্য।")),
                                std::nullopt, {}, EmptyTone::neutral},
                               this);
  panel->setObjectName(QStringLiteral("expiring-soon-not-applicable"));
  content_ = expiring_soon_detail::topPanel(panel, this);
  body_->addWidget(content_);
}

// Completes normally even when the load fails, so dismiss() and the button handlers need no error
// handling of their own for it. The watch set up in the constructor is what redraws the page.
QCoro::Task<void> ExpiringSoonScreen::refresh() {
  const FutureProvider<ExpiryAlertsPage> member = expiryAlertsProvider(ExpiryAlertsQuery{});
  // Drops the held result first; without this the await below could be answered by the page
  // already loaded.
  container_.invalidate(member);
  try {
    co_await container_.future(member);
  } catch (...) {
    // The error state shows it.
  }
}

// Takes the alert by value because the coroutine outlives the click that started it, and the row
// it came from may be replaced while the call is running.
QCoro::Task<void> ExpiringSoonScreen::dismiss(ExpiryAlertRow alert) {
  // The local shared_ptr keeps the client alive across the await, even if the provider lets go of
  // its own.
  std::shared_ptr<ExpiryAlertsClient> client = container_.read(expiryAlertsClientProvider);
  // With no client the press ends here, without a message.
  if (!client) co_return;
  // The page can be closed while the request is running. The guarded pointer turns null then, and
  // the check after the await stops the coroutine before it touches `this` or bn_.
  QPointer<ExpiringSoonScreen> alive(this);
  const ExpiryAlertsResult<ExpiryAlertRow> result = co_await client->updateStatus(alert.id);
  if (!alive) co_return;
  if (result.isOk()) {
    showAppSnackBarOn(this,
                      trEnBn(bn_, QStringLiteral("Alert dismissed"), QStringLiteral("সতর্কতা বাতিল হয়েছে")));
    // The list is asked for again rather than having the row removed here. On failure nothing is
    // refreshed, so the row stays and can be tried again.
    co_await refresh();
  } else {
    showAppSnackBarOn(this, humanErrorText(result.error(), bn_));
  }
}

QWidget *ExpiringSoonScreen::buildRow(const ExpiryAlertRow &alert, QWidget *parent) {
  auto *row = new QWidget(parent);
  // An alert without an id leaves the object name unset, so several such rows do not share the
  // bare prefix as their name.
  if (!alert.id.isEmpty()) row->setObjectName(QStringLiteral("expiry-alert-") + alert.id);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 10, 16, 10);
  line->setSpacing(12);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  // Falls back to the main name when the Bengali one is empty, so a row is not left without a
  // title for want of a translation.
  const QString title = bn_ && !alert.nameBn.isEmpty() ? alert.nameBn : alert.name;
  auto *titleLabel = new LineCappedLabel(1, ColorToken::fg, row);
  titleLabel->setObjectName(QStringLiteral("expiry-alert-title"));
  QFont titleFont = titleLabel->font();
  titleFont.setWeight(QFont::DemiBold);
  titleLabel->setFont(titleFont);
  titleLabel->setText(title);
  left->addWidget(titleLabel);
  // The line appears when there is a generic name and isNonViraroziProvider reads false; otherwise
  // the row is one line shorter.
  if (!alert.genericName.isEmpty() && !container_.read(isNonViraroziProvider)) {
    QLabel *generic = peripheryLabel(alert.genericName, ColorToken::fgMuted, row);
    generic->setObjectName(QStringLiteral("expiry-alert-generic"));
    generic->setWordWrap(false);
    left->addWidget(generic);
  }
  // expiryDate is in seconds since the epoch. It is built as a UTC instant, and the same value
  // feeds both the printed Dhaka date and the pill, so the two cannot start from different
  // moments.
  const QDateTime expiry = QDateTime::fromSecsSinceEpoch(alert.expiryDate, Qt::UTC);
  DhakaDateOptions dateOptions;
  dateOptions.locale = locale();
  QLabel *batch = peripheryLabel(alert.batchNo + QStringLiteral(" · ") +
                                     trEnBn(bn_, QStringLiteral("Expires "), QStringLiteral("মেয়াদ শেষ ")) + formatDhakaDate(expiry, dateOptions),
                                 ColorToken::fgMuted, row);
  batch->setObjectName(QStringLiteral("expiry-alert-batch"));
  left->addWidget(batch);
  // Three wordings: a weighed lot holding 1500 is passed on as 1.5 of its unit, a count of 1 has
  // its own fixed text, and other counts are put together around the number, in Bengali digits
  // when the page is in Bengali.
  QString stock;
  // A weighed lot's stock is thousandths of its kilogram or litre: it reads as its weight.
  if (alert.weighedUnit) stock = trEnBn(bn_, QStringLiteral("%1 in stock"), QStringLiteral("স্টকে %1")).arg(weightWithUnitText(alert.stockQty, *alert.weighedUnit, bn_));
  else if (alert.stockQty == 1) stock = trEnBn(bn_, QStringLiteral("1 in stock"), QStringLiteral("স্টকে ১টি"));
  else stock = bn_ ? QStringLiteral("স্টকে ") + localizedInt(alert.stockQty, true) + QStringLiteral("টি")
                   : QString::number(alert.stockQty) + QStringLiteral(" in stock");
  QLabel *stockLabel = peripheryLabel(stock, ColorToken::fg, row);
  stockLabel->setObjectName(QStringLiteral("expiry-alert-stock"));
  left->addWidget(stockLabel);
  line->addLayout(left, 1);

  auto *right = new QVBoxLayout;
  right->setSpacing(4);
  // The time comes from the provided clock, not the system call, so a replaced clock decides the
  // pill. It is read when the row is built: an open page keeps its pill past midnight until
  // render() runs again.
  const ExpiryDaysPill pill = expiryDaysPill(expiry, container_.read(clockProvider)->nowUtc(), bn_);
  QLabel *pillLabel = peripheryTag(pill.text, pill.tone, expiring_soon_detail::subtleOf(pill.tone), row);
  pillLabel->setObjectName(QStringLiteral("expiry-alert-days"));
  pillLabel->setProperty("tone", static_cast<int>(pill.tone));
  right->addWidget(pillLabel, 0, Qt::AlignRight);
  auto *dismissButton = new QPushButton(trEnBn(bn_, QStringLiteral("Dismiss"), QStringLiteral("বাতিল")), row);
  if (!alert.id.isEmpty()) dismissButton->setObjectName(QStringLiteral("expiry-alert-dismiss-") + alert.id);
  dismissButton->setProperty("variant", QStringLiteral("text"));
  // Keeps the text button large enough to tap, however short its caption is.
  dismissButton->setMinimumSize(44, 44);
  // The lambda holds its own copy of the alert, since the reference passed to buildRow() belongs
  // to a list that is gone after render() returns.
  connect(dismissButton, &QPushButton::clicked, this, [this, alert] { fireAndForget(dismiss(alert), QStringLiteral("expiring_soon.dismiss")); });
  right->addWidget(dismissButton, 0, Qt::AlignRight);
  right->addStretch(1);
  line->addLayout(right);
  return row;
}

// Rebuilds the whole body on each call; no row widget is reused. The branches are tried in the
// order loading, error, empty, list, and exactly one of them sets content_.
void ExpiringSoonScreen::render() {
  using namespace expiring_soon_detail;
  // The old body goes after the current event: the button whose press led here may belong to it.
  if (content_) {
    // deleteLater() waits for the event loop, so the old body is hidden now to keep it from being
    // shown beside the new one.
    content_->hide();
    content_->deleteLater();
  }
  content_ = nullptr;
  const AsyncValue<ExpiryAlertsPage> value = container_.read(expiryAlertsProvider(ExpiryAlertsQuery{}));
  // Loading wins over a value or an error that is still held. A state with neither counts as
  // loading too, so value.value() further down is reached only when there is a value.
  if (value.isLoading() || (!value.hasValue() && !value.hasError())) {
    // The same thin running line as the inventory's other lists, not the toolkit's full-height bar.
    content_ = inventoryListLoading(QStringLiteral("expiring-soon-loading"), this);
  } else if (value.hasError()) {
    bool unauthorized = false;
    try {
      // The error is held as an exception pointer, and rethrowing it is the way to learn its type.
      // Every exception is caught here, so none leaves render().
      std::rethrow_exception(value.error());
    } catch (const ExpiryAlertsException &failure) {
      // This changes the icon alone, to a lock; the texts and the Retry button are the same for
      // every failure.
      unauthorized = failure.error().kind() == ExpiryAlertsErrorKind::unauthorized;
    } catch (...) {
    }
    auto *panel = new EmptyState({unauthorized ? QStringLiteral("lock") : QStringLiteral("wifi-off"),
                                  trEnBn(bn_, QStringLiteral("Couldn't load expiry alerts"), QStringLiteral("মেয়াদ সতর্কতা লোড করা যায়নি")),
                                  trEnBn(bn_, QStringLiteral("This is an online-only view. Check your connection and try again."),
                                         QStringLiteral("এটি একটি অনলাইন ভিউ। ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন।")),
                                  trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")),
                                  [this] { fireAndForget(refresh(), QStringLiteral("expiring_soon.retry")); }, EmptyTone::danger},
                                 this);
    panel->setObjectName(QStringLiteral("expiring-soon-error"));
    if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("expiring-soon-retry"));
    content_ = topPanel(panel, this);
  } else if (value.value().items.isEmpty()) {
    auto *panel = new EmptyState({QStringLiteral("check2-circle"),
                                  trEnBn(bn_, QStringLiteral("Nothing expiring soon"), QStringLiteral("শীঘ্রই কোনো কিছুর মেয়াদ শেষ হচ্ছে না")),
                                  trEnBn(bn_, QStringLiteral("Lots nearing their expiry date will appear here."),
                                         QStringLiteral("মেয়াদ শেষের কাছাকাছি লটগুলো এখানে দেখা যাবে।")),
                                  std::nullopt, {}, EmptyTone::neutral},
                                 this);
    panel->setObjectName(QStringLiteral("expiring-soon-empty"));
    content_ = topPanel(panel, this);
  } else {
    QScrollArea *scroll = peripheryScrollArea(this);
    scroll->setObjectName(QStringLiteral("expiring-soon-list"));
    QWidget *list = peripheryScrollContent();
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<ExpiryAlertRow> &items = value.value().items;
    for (int i = 0; i < items.size(); ++i) {
      // Dividers go between rows and not before the first, so 3 alerts get 2 dividers.
      if (i > 0) {
        auto *divider = new QFrame(list);
        divider->setFixedHeight(1);
        bindStyleSheet(divider, [](const ViraroziColors &colors) {
          return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
        });
        rows->addWidget(divider);
      }
      rows->addWidget(buildRow(items.at(i), list));
    }
    // Keeps a short list at the top of the scroll area instead of spreading its rows over the
    // height.
    rows->addStretch(1);
    scroll->setWidget(list);
    content_ = scroll;
  }
  // Shared by all four branches, each of which has left its widget in content_ for the next
  // render() to remove.
  body_->addWidget(content_);
}

}  // namespace tavro
