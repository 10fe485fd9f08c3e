/*
 * Shows catalogue alerts as a scrolling column of cards, or a notice where the shop is not a
 * pharmacy. The screen owns no alerts: the chips write catalogAlertsFilterProvider, scrolling and
 * refreshing call the controller's notifier, and the states that come back are drawn by render().
 * That method compares the new ids with shownIds_ to choose between adding cards and building the
 * list anew, so shownIds_, listWidget_, list_ and footer_ have to change together. In the notice
 * case chips_, scroll_ and the list pointers stay null, and the code that runs in both cases tests
 * for that.
 */
#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/state/catalog_alerts_list.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_words.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace catalog_updates_detail {

// One filter chip: the filter it sets, the object name renderChips() finds it by, and its two
// labels. The key is read as Latin-1 and the labels as UTF-8.
struct KindChip {
  CatalogAlertsFilter filter;
  const char *key;
  const char *en;
  const char *bn;
};

// The chips appear in this order. Keys must be unique, since findChild() gives back one match and
// a shared key would leave the other chip unmarked.
const KindChip kKindChips[] = {
    {CatalogAlertsFilter::all, "catalog-alerts-chip-all", "All", "সব"},
    {CatalogAlertsFilter::mrpCorrections, "catalog-alerts-chip-mrp", "MRP corrections", "MRP সংশোধন"},
    {CatalogAlertsFilter::recalls, "catalog-alerts-chip-recall", "Recalls", "রিকল"},
};

// Takes minor units and asks the formatter for decimals, so that the old and new price of a
// correction can differ by less than a whole unit and still read differently.
QString moneyText(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

}  // namespace catalog_updates_detail

// An optional holding an empty string is passed over like one without a value: a productName of ""
// with a productId of "p1" gives "p1".
QString catalogAlertTitle(const CatalogAlert &alert) {
  for (const std::optional<QString> &candidate : {alert.productName, alert.productId, alert.catalogProductId}) {
    if (candidate && !candidate->isEmpty()) return *candidate;
  }
  return QStringLiteral("—");
}

// The order matters: bn_ is read before any text is written from it, the header is built for every
// shop, and the return for other verticals comes before the chips, the list, F5 and the first
// load.
CatalogUpdatesScreen::CatalogUpdatesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("catalog-updates-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("catalog-updates-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  words_.add(back, QStringLiteral("Back"), QStringLiteral("ফিরে যান"), PageWords::Part::toolTip);
  // A page opened directly may have nothing beneath it to pop to, so Back then goes to
  // "/home/more". router_ is a QPointer and reads null once the router is gone.
  connect(back, &QToolButton::clicked, this, [this] {
    if (!router_) return;
    if (router_->canPop()) router_->pop();
    else router_->go(QStringLiteral("/home/more"));
  });
  // Read once for the layout: the choice between list and notice stays as made for the life of the
  // page. The deferred first load below reads it again.
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  QList<QWidget *> actions;
  if (pharmacy) {
    auto *reload = new QToolButton(this);
    reload->setObjectName(QStringLiteral("catalog-updates-refresh"));
    reload->setProperty("variant", QStringLiteral("icon"));
    reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
    words_.add(reload, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ"), PageWords::Part::toolTip);
    connect(reload, &QToolButton::clicked, this, [this] { refresh(); });
    actions.append(reload);
  }
  // The title starts empty and is filled through words_, so words_.apply() can set it again in the
  // other language.
  auto *header = new BusinessPageHeader(QString(), QString(), actions, back, this);
  words_.add(header->titleLabel(), QStringLiteral("Catalog updates"), QStringLiteral("ক্যাটালগ আপডেট"));
  outer->addWidget(header);
  // A language switched while the page is open: its words and cards turn to it at the place scrolled to,
  // nothing asked of the server again.
  watchLocale(this, [this] { retranslate(); });
  if (!pharmacy) {
    notice_ = pharmacyOnlyNotice();
    outer->addWidget(notice_, 1);
    return;
  }
  chips_ = new QWidget(this);
  auto *chipRow = new QHBoxLayout(chips_);
  chipRow->setContentsMargins(16, 10, 16, 6);
  chipRow->setSpacing(8);
  for (const auto &chip : catalog_updates_detail::kKindChips) {
    // A copy for the lambda to keep, as the click comes after the loop has ended.
    const CatalogAlertsFilter filter = chip.filter;
    auto *button = words_.add(new FilterChip(QString(), false, [this, filter] {
      container_.set(catalogAlertsFilterProvider, filter);
      // renderChips() reads the filter back from the provider, so it has to follow the set.
      renderChips();
    }, chips_), QString::fromUtf8(chip.en), QString::fromUtf8(chip.bn));
    button->setObjectName(QString::fromLatin1(chip.key));
    chipRow->addWidget(button);
  }
  chipRow->addStretch(1);
  outer->addWidget(chips_);

  scroll_ = peripheryScrollArea(this);
  scroll_->setObjectName(QStringLiteral("catalog-alerts-list"));
  outer->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });

  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on this page or one of its children, and leaves the key to other
  // pages otherwise.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { refresh(); });
  addAction(f5);

  renderChips();
  watch(this, container_, catalogAlertsControllerProvider, [this](const CatalogAlertsState &state) { render(state); });
  watch(this, container_, catalogAlertsFilterProvider, [this](CatalogAlertsFilter) { renderChips(); });
  QPointer<CatalogUpdatesScreen> alive(this);
  // Put off to a later turn of the event loop, after the constructor has returned. With this as
  // context, Qt drops the call if the page is deleted first. The vertical is read again because it
  // may have changed in between.
  QTimer::singleShot(0, this, [this, alive] {
    if (!alive || firstLoadStarted_ || container_.read(isNonViraroziProvider)) return;
    firstLoadStarted_ = true;
    refresh();
  });
}

// Made from bn_ as it stands and owned by the page, but not placed: the constructor and
// retranslate() put it in the layout. Its words are fixed when it is built, so a language switch
// needs a new notice.
QWidget *CatalogUpdatesScreen::pharmacyOnlyNotice() {
  auto *notice = new EmptyState({QStringLiteral("capsule"),
                                 trEnBn(bn_, QStringLiteral("Available for pharmacy shops only"), QStringLiteral("শুধু ফার্মেসির জন্য")),
                                 trEnBn(bn_, QStringLiteral("This feature is only available for pharmacy shops."),
                                        QStringLiteral("এই ফিচারটি শুধুমাত্র ফার্মেসি দোকানের জন্য উপলব্ধ।")),
                                 std::nullopt, {}, EmptyTone::neutral},
                                this);
  notice->setObjectName(QStringLiteral("catalog-updates-pharmacy-only"));
  return notice;
}

// bn_ is renewed first, because words_, the notice and the cards are all written from it. A page
// showing the notice has no list and stops after swapping it.
void CatalogUpdatesScreen::retranslate() {
  bn_ = isBengaliContext(this);
  words_.apply(bn_);
  if (notice_) {
    QWidget *notice = pharmacyOnlyNotice();
    // replaceWidget() hands back the old layout item, which the caller has to delete. That does
    // not delete the old widget, hence the deleteLater() after it.
    delete layout()->replaceWidget(notice_, notice);
    notice_->deleteLater();
    notice_ = notice;
    return;
  }
  // Read before render(), which takes the scrolled widget away and its scroll range with it.
  const int place = scrollPlaceOf(scroll_);
  // Every card made again, not only those a next page would add.
  shownIds_.clear();
  // The state is the one the controller already holds. With shownIds_ empty, render() cannot take
  // it for an extension and goes through its rebuild path.
  render(container_.read(catalogAlertsControllerProvider));
  restoreScrollPlace(scroll_, place);
}

// The scroll bar is a descendant of this page and is deleted after this body has run, in QWidget's
// destructor. A valueChanged sent during that teardown would call onScroll() on a page whose own
// members are already gone, so the link is cut here.
CatalogUpdatesScreen::~CatalogUpdatesScreen() {
  if (scroll_) scroll_->verticalScrollBar()->disconnect(this);
}

// Shared by the reload button, F5, the retry button and the first load. It does not wait for the
// answer: the controller's new states reach render() through the watch.
void CatalogUpdatesScreen::refresh() {
  fireAndForget(container_.notifier(catalogAlertsControllerProvider).refresh(), QStringLiteral("catalog_updates.refresh"));
}

// Asks for the next page within 200 pixels of the end: with a maximum of 1000, a value of 799 does
// nothing and 800 asks. It runs on each move of the bar, so one approach to the end can call
// loadMore() many times.
void CatalogUpdatesScreen::onScroll() {
  QScrollBar *bar = scroll_->verticalScrollBar();
  if (bar->maximum() - bar->value() > 200) return;
  fireAndForget(container_.notifier(catalogAlertsControllerProvider).loadMore(), QStringLiteral("catalog_updates.load_more"));
}

// The provider holds the choice, not the chips. Each chip is set from it, so the old one is
// unmarked as the new one is marked, and a filter changed elsewhere shows here too.
void CatalogUpdatesScreen::renderChips() {
  if (!chips_) return;
  const CatalogAlertsFilter current = container_.read(catalogAlertsFilterProvider);
  for (const auto &chip : catalog_updates_detail::kKindChips) {
    if (auto *button = chips_->findChild<FilterChip *>(QString::fromLatin1(chip.key))) button->setSelectedChip(chip.filter == current);
  }
}

// Writes one card in the language of bn_; the parent owns it and the caller places it. Details
// that are missing or empty are left out, so the shortest card has a title, a kind tag and the
// time received.
QWidget *CatalogUpdatesScreen::buildCard(const CatalogAlert &alert, QWidget *parent) const {
  using namespace catalog_updates_detail;
  auto *card = new QWidget(parent);
  const QString key = QStringLiteral("catalog-alert-row-") + alert.id;
  card->setObjectName(key);
  // Has the style sheet's background and border painted on a plain QWidget.
  card->setAttribute(Qt::WA_StyledBackground);
  // The property in the selector keeps the rule to the card itself. A bare QWidget selector would
  // also match the labels inside, as they are QWidgets, and draw a border round each.
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget[catalogCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  card->setProperty("catalogCard", true);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(4);
  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  auto *title = new LineCappedLabel(2, ColorToken::fg, card);
  title->setObjectName(QStringLiteral("catalog-alert-title"));
  QFont titleFont = title->font();
  titleFont.setWeight(QFont::DemiBold);
  title->setFont(titleFont);
  title->setText(catalogAlertTitle(alert));
  top->addWidget(title, 1);
  QLabel *tag = nullptr;
  // A new CatalogAlertKind needs a case here: tag is null until a case sets it, and it is used
  // straight after the switch.
  switch (alert.kind) {
    case CatalogAlertKind::mrpCorrected:
      tag = peripheryTag(trEnBn(bn_, QStringLiteral("MRP corrected"), QStringLiteral("MRP সংশোধিত")), ColorToken::info, ColorToken::infoSubtle, card);
      break;
    case CatalogAlertKind::recall:
      tag = peripheryTag(trEnBn(bn_, QStringLiteral("RECALL"), QStringLiteral("রিকল")), ColorToken::warning, ColorToken::warningSubtle, card);
      break;
    case CatalogAlertKind::publish:
      tag = peripheryTag(trEnBn(bn_, QStringLiteral("Catalog publish"), QStringLiteral("ক্যাটালগ প্রকাশ")), ColorToken::fgMuted,
                         ColorToken::surfaceSunken, card);
      break;
    // A kind the app does not know is still shown, under its raw text.
    case CatalogAlertKind::unknown:
      tag = peripheryTag(alert.rawKind, ColorToken::fgMuted, ColorToken::surfaceSunken, card);
      break;
  }
  tag->setObjectName(QStringLiteral("catalog-alert-kind"));
  top->addWidget(tag, 0, Qt::AlignTop);
  column->addLayout(top);

  // Reasons are muted and capped at two lines; the other detail lines show in full.
  const auto addLine = [&](const QString &text, bool muted, const char *name) {
    if (muted) {
      auto *reason = new LineCappedLabel(2, ColorToken::fgMuted, card);
      reason->setObjectName(QString::fromLatin1(name));
      reason->setText(text);
      column->addWidget(reason);
      return;
    }
    QLabel *line = peripheryLabel(text, ColorToken::fg, card);
    line->setObjectName(QString::fromLatin1(name));
    column->addWidget(line);
  };
  // Without the empty test, a batch number of "" would give a line with the bare word "Batch".
  const auto given = [](const std::optional<QString> &text) { return text && !text->isEmpty(); };
  switch (alert.kind) {
    case CatalogAlertKind::mrpCorrected:
      // The line says what changed into what, so it needs both prices. With one missing, the tag
      // at the top alone tells of the correction.
      if (alert.oldMrpMinor && alert.newMrpMinor) {
        addLine(trEnBn(bn_, QStringLiteral("MRP corrected "), QStringLiteral("MRP সংশোধিত ")) + moneyText(*alert.oldMrpMinor, bn_) +
                    QStringLiteral(" → ") + moneyText(*alert.newMrpMinor, bn_),
                false, "catalog-alert-mrp");
      }
      // Independent of the price line above, so it can show even when a price is missing.
      if (alert.oldSellingClamped) {
        QLabel *clamp = peripheryTag(trEnBn(bn_, QStringLiteral("Selling price adjusted"), QStringLiteral("বিক্রয় মূল্য সমন্বয় হয়েছে")),
                                     ColorToken::warning, ColorToken::warningSubtle, card);
        clamp->setObjectName(QStringLiteral("catalog-alert-clamped"));
        column->addWidget(clamp, 0, Qt::AlignLeft);
      }
      break;
    case CatalogAlertKind::recall:
      if (given(alert.batchNo)) addLine(trEnBn(bn_, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + *alert.batchNo, false, "catalog-alert-batch");
      if (given(alert.reason)) addLine(*alert.reason, true, "catalog-alert-reason");
      if (given(alert.dgdaCircularNo)) {
        addLine(trEnBn(bn_, QStringLiteral("DGDA circular "), QStringLiteral("DGDA সার্কুলার ")) + *alert.dgdaCircularNo, false, "catalog-alert-circular");
      }
      break;
    case CatalogAlertKind::publish:
    case CatalogAlertKind::unknown:
      if (given(alert.reason)) addLine(*alert.reason, true, "catalog-alert-reason");
      break;
  }
  QLabel *received = peripheryLabel(formatDhakaDateTime(alert.receivedAtDateTime(), locale()), ColorToken::fgMuted, card, 400, -1);
  received->setObjectName(QStringLiteral("catalog-alert-received"));
  column->addWidget(received);
  return card;
}

// If the new ids begin with all the shown ones, the cards stay and the rest are added: [a, b]
// followed by [a, b, c] builds c alone. Other lists, such as [x, a, b] or [a], replace the whole
// content. Equal ids add no card and renew just the footer. Alerts are matched by id only.
void CatalogUpdatesScreen::render(const CatalogAlertsState &state) {
  const bool showsList = !state.items.isEmpty();
  QStringList ids;
  for (const CatalogAlert &alert : state.items) ids.append(alert.id);
  // An empty shownIds_ must count as no match. It is a prefix of any list, so after placeholders
  // or a panel the new cards would otherwise be put into that same widget beside them.
  const bool extends = showsList && listWidget_ && !shownIds_.isEmpty() && ids.size() >= shownIds_.size() && ids.mid(0, shownIds_.size()) == shownIds_;
  if (!extends) {
    // The retry button whose press led here may belong to the old list: it goes after the current event.
    if (QWidget *old = scroll_->takeWidget()) {
      old->hide();
      // takeWidget() passes ownership to the caller, so the old list would leak without this.
      old->deleteLater();
    }
    listWidget_ = peripheryScrollContent();
    list_ = new QVBoxLayout(listWidget_);
    list_->setContentsMargins(16, 8, 16, 16);
    list_->setSpacing(8);
    // The old footer is a child of the list now set for deletion. A pointer kept to it would
    // dangle by the next time the footer is deleted.
    footer_ = nullptr;
    shownIds_.clear();
    if (!showsList) {
      // Six tenths of the page's height, but at least 240: a height of 800 gives 480, while 300
      // would give 180 and is raised to 240.
      const int panelHeight = std::max(240, height() * 6 / 10);
      // Before the first page has been asked for, the screen is about to load it: placeholders, not "no updates".
      if (state.isLoading || (!state.hasLoaded && !state.error)) {
        // Loading is tested before the error, so a load that follows a failure shows placeholders
        // and not the old message.
        for (int i = 0; i < 6; ++i) {
          auto *block = new Skeleton(std::nullopt, 72, 8, listWidget_);
          block->setObjectName(QStringLiteral("catalog-alerts-skeleton"));
          list_->addWidget(block);
        }
      } else if (state.error) {
        EmptyState *panel = loadFailedBlock(QStringLiteral("catalog-alerts-error"), bn_,
                                            {trEnBn(bn_, QStringLiteral("Could not load catalog updates"), QStringLiteral("ক্যাটালগ আপডেট লোড করা যায়নি")),
                                             *state.error, [this] { refresh(); }, trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                            listWidget_);
        if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("catalog-alerts-retry"));
        panel->setMinimumHeight(panelHeight);
        list_->addWidget(panel);
      } else {
        EmptyState *panel = nothingYetBlock(QStringLiteral("catalog-alerts-empty"),
                                            {QStringLiteral("inbox"),
                                             trEnBn(bn_, QStringLiteral("No catalog updates yet"), QStringLiteral("এখনো কোনো ক্যাটালগ আপডেট নেই")),
                                             trEnBn(bn_, QStringLiteral("Central MRP corrections and DGDA recalls will appear here."),
                                                    QStringLiteral("কেন্দ্রীয় MRP সংশোধন ও DGDA রিকল এখানে দেখা যাবে।"))},
                                            listWidget_);
        panel->setMinimumHeight(panelHeight);
        list_->addWidget(panel);
      }
    }
    // The stretch stays the last item of list_: cards and footer are inserted at count() - 1, just
    // before it, and are pushed to the top when they are few.
    list_->addStretch(1);
    // QScrollArea wants a widget's layout in place before setWidget(), so this follows the filling
    // of list_.
    scroll_->setWidget(listWidget_);
  }
  if (showsList) {
    // Cards go before the trailing stretch (and the footer, which is made again below).
    delete footer_;
    footer_ = nullptr;
    // shownIds_.size() is the index of the first alert without a card: 20 shown and 30 held builds
    // indexes 20 to 29. After a rebuild it is 0 and every alert gets one.
    for (qsizetype i = shownIds_.size(); i < state.items.size(); ++i) {
      list_->insertWidget(list_->count() - 1, buildCard(state.items.at(i), listWidget_));
    }
    shownIds_ = ids;
    // The footer is either a spinner or the closing line. While more can be fetched and nothing is
    // being fetched, there is none.
    if (state.isLoadingMore || !state.hasMore) {
      footer_ = new QWidget(listWidget_);
      footer_->setObjectName(QStringLiteral("catalog-alerts-footer"));
      auto *row = new QHBoxLayout(footer_);
      row->setContentsMargins(0, 8, 0, 8);
      if (state.isLoadingMore) {
        auto *spinner = new ButtonSpinner(20, ColorToken::accent, footer_);
        spinner->setObjectName(QStringLiteral("catalog-alerts-loading-more"));
        row->addWidget(spinner, 0, Qt::AlignCenter);
      } else {
        QLabel *end = peripheryLabel(trEnBn(bn_, QStringLiteral("End of list"), QStringLiteral("তালিকার শেষ")), ColorToken::fgMuted, footer_);
        end->setObjectName(QStringLiteral("catalog-alerts-end"));
        end->setAlignment(Qt::AlignCenter);
        row->addWidget(end);
      }
      list_->insertWidget(list_->count() - 1, footer_);
    }
  }
}

}  // namespace tavro
