/*
 * Puts a search field above the network stock list and hands the list its text only after typing
 * pauses. Each edit restarts a single-shot timer, whose end runs commit(), and that trims the text
 * and passes it to the view. F5 takes a separate path through refresh(), which reloads the view
 * without touching the field or the timer.
 */
#include "tavrolinde_mobile/src/screens/inventory/network_stock_screen_p.h"

#include "tavrolinde_mobile/src/screens/inventory/network_stock_view_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

NetworkStockScreen::NetworkStockScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("network-stock-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The title starts empty because words.say() below fills it in for the current language.
  auto *header = new BusinessPageHeader(QString(), QString(), {},
                                        pageBackButton(QStringLiteral("network-stock-back"), QString(), router,
                                                       [] { return QStringLiteral("/home/inventory"); }, this),
                                        this);
  outer->addWidget(header);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(isBengaliContext(parent ? parent : this));
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Network stock", "নেটওয়ার্ক স্টক");

  auto *searchRow = new QWidget(this);
  auto *searchLayout = new QHBoxLayout(searchRow);
  searchLayout->setContentsMargins(12, 6, 12, 6);
  search_ = new QLineEdit(searchRow);
  search_->setObjectName(QStringLiteral("network-stock-search-field"));
  words.hint(search_, "Search a product to see it across branches", "শাখাজুড়ে দেখতে পণ্য সার্চ করুন");
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  searchLayout->addWidget(search_);
  outer->addWidget(searchRow);

  view_ = new NetworkStockView(container_, router, this);
  outer->addWidget(view_, 1);
  view_->setActive(true);  // the empty search asks for the network's first products at once

  // Created after the field and the view, since commit() uses both.
  timer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] { commit(); });
  connect(search_, &QLineEdit::textChanged, this, [this] {
    // Restarting counts from the latest edit: with changes at 0, 200 and 400 ms, commit() runs
    // once, at 700 ms.
    timer_->stop();
    timer_->start(std::chrono::milliseconds(kSearchDebounceMs));
  });

  auto *refreshAction = new QAction(this);
  refreshAction->setObjectName(QStringLiteral("network-stock-refresh-action"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on this page or a widget inside it, such as the search field, and
  // leaves other pages alone.
  refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(refreshAction, &QAction::triggered, this, [this] { refresh(); });
  // The shortcut responds only once the action belongs to a widget.
  addAction(refreshAction);
  // A language switched while the page is open: the list turns itself; the search stays as typed.
  watchLocale(this, [this, words] { words.tellAgain(isBengaliContext(this)); });
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the full type
// to delete it.
NetworkStockScreen::~NetworkStockScreen() {
  // A search typed just before leaving is dropped.
  if (timer_) timer_->stop();
}

void NetworkStockScreen::commit() {
  // Inner spaces stay; a field of blanks commits as the empty search.
  committed_ = search_->text().trimmed();
  view_->setSearchText(committed_);
}

// Text still waiting for the timer is not included; it follows with its own commit().
void NetworkStockScreen::refresh() { view_->reload(); }

}  // namespace tavro
