/*
 * Builds the shared frame of a tabbed list screen in two steps. beginFrame() makes the header, the
 * tab bar and an empty page stack; finishFrame() places the stack, adds the bottom button and
 * connects tab changes and language switches. In between, the subclass adds its pages to pages_ in
 * the order of texts_.tabs, because the tab index alone picks the page. F5 runs the subclass's own
 * refresh().
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_op_list_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

QString stockOpWordsIn(const StockOpWords &words, bool bengali) { return trEnBn(bengali, words.en, words.bn); }

}  // namespace

// Creates no widgets: the layout, tabs and pages stay null until beginFrame() runs, so it must
// come before finishFrame().
StockOpListScreen::StockOpListScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {}

void StockOpListScreen::beginFrame(StockOpListTexts texts, bool bn) {
  // Kept for the screen's lifetime, since the language switch and F5 read the texts again.
  texts_ = std::move(texts);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  if (texts_.back) {
    back_ = new QToolButton(this);
    back_->setObjectName(texts_.keyPrefix + QStringLiteral("-back"));
    back_->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
    back_->setAutoRaise(true);
    back_->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    connect(back_, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/inventory")); });
  }
  // back_ is still null here when the texts ask for no back arrow.
  header_ = new BusinessPageHeader(stockOpWordsIn(texts_.title, bn),
                                   texts_.subtitle ? stockOpWordsIn(*texts_.subtitle, bn) : QString(), {}, back_, this);
  outer_->addWidget(header_);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(texts_.keyPrefix + QStringLiteral("-tabs"));
  tabs_->setExpanding(texts_.expandingTabs);
  // The style's base line under the tabs took a light colour under a dark page; the indicator is enough.
  tabs_->setDrawBase(false);
  // Only the weight is the list's own; the colours and the indicator stay the theme's.
  if (texts_.boldTabs == StockOpListTexts::BoldTabs::selected) {
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: 700; }"));
  } else if (texts_.boldTabs == StockOpListTexts::BoldTabs::all) {
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { font-weight: 700; }"));
  }
  for (const StockOpWords &tab : texts_.tabs) tabs_->addTab(stockOpWordsIn(tab, bn));
  outer_->addWidget(tabs_);
  // Not in the layout yet; finishFrame() adds it.
  pages_ = new QStackedWidget(this);
}

void StockOpListScreen::finishFrame(bool bn, std::function<void()> onFab, std::function<void(bool)> retell) {
  outer_->addWidget(pages_, 1);
  // Tab 0 became current before this connection existed, but a stack also starts on its first
  // page, so the two agree without a signal.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  auto *fab = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this), stockOpWordsIn(texts_.fab, bn), this);
  fab->setObjectName(texts_.keyPrefix + QStringLiteral("-fab"));
  fab->setProperty("variant", QStringLiteral("filled"));
  fab->setMinimumHeight(48);
  fab->setCursor(Qt::PointingHandCursor);
  connect(fab, &QPushButton::clicked, this, std::move(onFab));
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(fab);
  outer_->addLayout(bottom);
  // A language switched while the list is open: its texts and tabs turn to it on the tab chosen; what the
  // tabs show is the screen's to tell again, from what they hold, nothing asked again.
  watchLocale(this, [this, fab, retell = std::move(retell)] {
    const bool now = isBengaliContext(this);
    if (back_) back_->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    header_->titleLabel()->setText(stockOpWordsIn(texts_.title, now));
    if (texts_.subtitle) header_->subtitleLabel()->setText(stockOpWordsIn(*texts_.subtitle, now));
    // Tabs were added in the order of texts_.tabs, so the index fits both. Only the labels change,
    // and the chosen tab stays chosen.
    for (int i = 0; i < texts_.tabs.size(); ++i) tabs_->setTabText(i, stockOpWordsIn(texts_.tabs[i], now));
    fab->setText(stockOpWordsIn(texts_.fab, now));
    // retell is empty by default, and calling an empty std::function would throw.
    if (retell) retell(now);
  });
}

void StockOpListScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    // The key handler cannot wait for the reload, so the task is started and left to run.
    fireAndForget(refresh(), texts_.keyPrefix + QStringLiteral("-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
