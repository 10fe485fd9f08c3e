/*
 * Lists stock takes in three tabs, one for each status, each reading its own query of
 * stockTakesProvider. The constructor fills in the texts, begins the frame, adds a page per status
 * and finishes the frame. Each page has a redraw function that reads the providers afresh and
 * shows an error, loading, an empty state or cards; list changes, branch changes and language
 * switches all go through it. Tapping a card opens that take, and refresh reloads only the status
 * of the selected tab.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_takes_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace {

// The order is shared with the tab labels in the constructor and with the pages added there, and
// selectedStatus uses the tab's index to look up this array. A status added or moved here needs
// its label moved too: index 1 must be "Finalized" in both.
const StockTakeStatus kTakeTabStatuses[] = {StockTakeStatus::draft, StockTakeStatus::finalized, StockTakeStatus::cancelled};

// Builds one card from a take as it is now. The card does not follow later changes; a redraw of
// its tab makes new ones.
QWidget *stockTakeCard(const StockTake &take, std::function<void()> onOpen, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *card = new StockOpCard(std::move(onOpen), parent);
  card->setObjectName(QStringLiteral("stock-take-card-") + take.localId);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 10, 14, 10);
  column->setSpacing(4);
  auto *row = new QHBoxLayout;
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(stockOpText(stockTakeTitle(take.stockTakeNo, bn), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
  lines->addWidget(stockOpText(formatDhakaDateTime(take.createdAt, card->locale()), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  row->addLayout(lines, 1);
  row->addWidget(stockTakeStatusPill(take.status, card), 0, Qt::AlignTop);
  column->addLayout(row);
  // The variance row belongs to finalized takes alone; a draft or cancelled card ends after its
  // title, time and status.
  if (take.status == StockTakeStatus::finalized) {
    auto *variance = new QHBoxLayout;
    variance->setSpacing(6);
    const qint64 total = take.totalVariancePaisa;
    auto *icon = new QLabel(card);
    // Zero is the only good outcome: stock over and stock short differ in the arrow but share the
    // danger tone. A total of -2500 gets graph-down-arrow in that tone, and 0 gets check-circle in
    // the success tone with "No variance". The amount is a whole number of paisa, so the test for
    // zero is exact.
    const QString glyph = total == 0 ? QStringLiteral("check-circle") : total > 0 ? QStringLiteral("graph-up-arrow") : QStringLiteral("graph-down-arrow");
    icon->setPixmap(themedIcon(glyph, total == 0 ? ColorToken::success : ColorToken::danger, card).pixmap(16, 16));
    variance->addWidget(icon);
    // The second word begins with a space because it is joined straight onto the amount.
    const QString text = total == 0 ? trEnBn(bn, QStringLiteral("No variance"), QStringLiteral("কোনো তারতম্য নেই"))
                                    : signedMoneyText(total, bn) + trEnBn(bn, QStringLiteral(" variance"), QStringLiteral(" তারতম্য"));
    QLabel *label = stockOpText(text, kitTextTheme().bodySmall, ColorToken::fgMuted, card);
    label->setObjectName(QStringLiteral("stock-take-card-variance-") + take.localId);
    variance->addWidget(label, 1);
    column->addLayout(variance);
  }
  return card;
}

// Words the empty state of one tab. Only the draft tab offers the button for a new take; for the
// other two onNew is dropped and the action stays unset, since a new take would not appear under
// them.
StockOpEmpty emptyTakeTab(StockTakeStatus status, const std::optional<BranchContext> &branch, bool bn, std::function<void()> onNew) {
  StockOpEmpty empty;
  switch (status) {
    case StockTakeStatus::draft: {
      empty.title = trEnBn(bn, QStringLiteral("No drafts in progress"), QStringLiteral("কোনো খসড়া চলমান নেই"));
      // Both the context and its branch name may be missing, and a name of spaces trims to
      // nothing; all three cases end in the general sentence. A branch named "Main" gives "Start a
      // physical count for Main."
      const QString name = branch && branch->branchName ? branch->branchName->trimmed() : QString();
      if (name.isEmpty()) {
        empty.message = trEnBn(bn, QStringLiteral("Start a physical count for this branch."), QStringLiteral("এই শাখার ফিজিক্যাল স্টক গণনা শুরু করুন।"));
      } else {
        // Joined by hand because the name stands inside the sentence, at a different place in each
        // language.
        empty.message = bn ? QStringLiteral("\"নতুন স্টক টেক\" দিয়ে ") + name + QStringLiteral("-এর স্টক গণনা করুন।")
                           : QStringLiteral("Start a physical count for ") + name + QStringLiteral(".");
      }
      empty.actionLabel = trEnBn(bn, QStringLiteral("New stock take"), QStringLiteral("নতুন স্টক টেক"));
      empty.action = std::move(onNew);
      break;
    }
    case StockTakeStatus::finalized:
      empty.title = trEnBn(bn, QStringLiteral("No finalized counts yet"), QStringLiteral("এখনো কোনো চূড়ান্ত গণনা নেই"));
      empty.message = bn ? QStringLiteral("এখনো কোনো finalized স্টক টেক নেই।") : QStringLiteral("No finalized stock takes yet.");
      break;
    case StockTakeStatus::cancelled:
      empty.title = trEnBn(bn, QStringLiteral("No cancelled counts"), QStringLiteral("কোনো বাতিল গণনা নেই"));
      empty.message = bn ? QStringLiteral("এখনো কোনো cancelled স্টক টেক নেই।") : QStringLiteral("No cancelled stock takes yet.");
      break;
  }
  return empty;
}

}  // namespace

StockTakesScreen::StockTakesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : StockOpListScreen(container, router, parent) {
  setObjectName(QStringLiteral("stock-takes-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  StockOpListTexts texts;
  texts.keyPrefix = QStringLiteral("stock-takes");
  texts.back = true;
  texts.title = {QStringLiteral("Stock takes"), QStringLiteral("স্টক টেক")};
  texts.subtitle = StockOpWords{QStringLiteral("Count physical stock and reconcile."), QStringLiteral("ফিজিক্যাল স্টক গুনে মিলিয়ে নিন।")};
  texts.tabs = {{QStringLiteral("Draft"), QStringLiteral("খসড়া")},
                {QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত")},
                {QStringLiteral("Cancelled"), QStringLiteral("বাতিল")}};
  texts.expandingTabs = true;
  texts.boldTabs = StockOpListTexts::BoldTabs::selected;
  texts.fab = {QStringLiteral("New stock take"), QStringLiteral("নতুন স্টক টেক")};
  // Moves texts away, so every field has to be filled in before this call.
  beginFrame(std::move(texts), bn);
  const QPointer<StockTakesScreen> self(this);
  // Shared by the three tabs. It calls refresh, which goes by the tab selected at that moment and
  // not by the page the action was given to.
  const auto refreshAction = [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("stock-takes-refresh"));
  };
  const auto openNew = [self] {
    if (self) pushLater(self->router_, QStringLiteral("/home/inventory/stock-takes/new"));
  };
  QList<std::function<void()>> redraws;
  QList<StockOpStatusTab *> tabPages;
  for (StockTakeStatus status : kTakeTabStatuses) {
    // section keeps what follows the first dot, so "x.draft" would give "draft". The names of the
    // three pages differ only through this part, so toString has to give a dotted text.
    auto *tab = new StockOpStatusTab(QStringLiteral("stock-takes-tab-") + toString(status).section(QChar(u'.'), 1),
                                     trEnBn(bn, QStringLiteral("Could not load stock takes"), QStringLiteral("স্টক টেক লোড করা যায়নি")),
                                     refreshAction, pages_);
    tab->setObjectName(QStringLiteral("stock-takes-tab-") + toString(status).section(QChar(u'.'), 1));
    pages_->addWidget(tab);
    // Takes tab and status by value, so each of the three functions keeps its own pair after the
    // loop has moved on.
    const auto redraw = [this, tab, status, openNew] {
      const bool bengali = isBengaliContext(tab);
      const AsyncValue<QList<StockTake>> value = container_.read(stockTakesProvider(std::optional<StockTakeStatus>(status)));
      // An error is shown only once loading has ended. During a retry the checks below decide
      // instead: the loading state if there is no value, or the list still held if there is one.
      if (value.hasError() && !value.isLoading()) {
        tab->showError(value.error());
      } else if (!value.hasValue()) {
        tab->showLoading();
      } else if (value.value().isEmpty()) {
        // The branch context is read here, at each redraw, so the sentence names the branch that
        // is current now.
        tab->showEmpty(emptyTakeTab(status, container_.read(branchContextProvider), bengali, openNew));
      } else {
        // Keeps the list alive while the cards are made. The function passed to showCards borrows
        // it by reference and is good only until this block ends.
        const QList<StockTake> takes = value.value();
        tab->showCards([&](QVBoxLayout *column, QWidget *holder) {
          for (const StockTake &take : takes) {
            // The tap comes long after the list is gone, so the handler gets its own copy of the
            // id.
            const QString id = take.localId;
            column->addWidget(stockTakeCard(take, [this, id] { pushLater(router_, stockTakeLocation(id)); }, holder));
          }
        });
      }
    };
    watch(tab, container_, stockTakesProvider(std::optional<StockTakeStatus>(status)), [redraw](const auto &) { redraw(); });
    // The empty draft tab names the branch, so a change of branch has to redraw even when the list
    // itself stays the same.
    watch(tab, container_, branchContextProvider, [redraw](const auto &) { redraw(); });
    redraws.append(redraw);
    tabPages.append(tab);
  }
  // A language switched while the list is open: its cards turn to it on the tab chosen, from the counts it
  // holds, nothing asked again.
  finishFrame(bn, openNew, [redraws, tabPages](bool now) {
    // The title was fixed when the tab was made and redraw passes only the error itself, so it is
    // replaced here, before the redraws, for an error on show to come out under the new words.
    for (StockOpStatusTab *tab : tabPages) {
      tab->setErrorTitle(trEnBn(now, QStringLiteral("Could not load stock takes"), QStringLiteral("স্টক টেক লোড করা যায়নি")));
    }
    for (const std::function<void()> &redraw : redraws) redraw();
  });
}

// QTabBar gives -1 when no tab is current; that is raised to 0 and reads as draft instead of
// reaching before the array.
StockTakeStatus StockTakesScreen::selectedStatus() const { return kTakeTabStatuses[std::max(0, tabs_->currentIndex())]; }

QCoro::Task<void> StockTakesScreen::refresh() {
  // Hands back the reload's own task without being a coroutine itself. The status is read at the
  // call, so changing tabs while the reload runs does not change what is reloaded.
  return reloadLists(container_, stockTakesProvider, std::optional<StockTakeStatus>(selectedStatus()));
}

}  // namespace tavro
