#include "tavrolinde_mobile/src/app/router_view.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/route_views.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedLayout>
#include <QStackedWidget>

#include <algorithm>

namespace tavro {

RouterView::RouterView(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router), outer_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("router-view"));
  outer_->setContentsMargins(0, 0, 0, 0);
  connect(&router, &Router::changed, this, [this] { sync(); });
  router.setLeaveCheck(
      [this](std::size_t kept) {
        for (std::size_t i = kept; i < entries_.size(); ++i) {
          if (UnsavedChangesGuard::pageHasUnsavedChanges(entries_[i].page)) return true;
        }
        return false;
      },
      [this](std::function<void(bool)> decide) { confirmDiscard(this, std::move(decide)); });
  // Alt+Left and the Back key go back from anywhere on a page, even where a scroll area or a list would take
  // the arrow: as shortcuts, which come before the focused control. A page's own back arrow holds the same
  // keys (pageBackButton); the two then share them and whichever Qt hands the key to presses the one arrow.
  // Escape stays a key a control may use first (a field's completion, a search being cleared): it goes back
  // only when no control took it (keyPressEvent).
  for (const QKeySequence &keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setObjectName(QStringLiteral("router-view-back-keys"));
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    const auto press = [this] {
      if (QAbstractButton *back = pageBackControl(currentPage())) back->click();
    };
    connect(shortcut, &QShortcut::activated, this, press);
    connect(shortcut, &QShortcut::activatedAmbiguously, this, press);
  }
  sync();
}

HomeShell *RouterView::shell() const { return homeShellOf(shell_); }

RouterView::~RouterView() {
  if (router_) router_->setLeaveCheck({}, {});
}

QWidget *RouterView::currentPage() const { return entries_.empty() ? nullptr : entries_.back().page.data(); }

void RouterView::keyPressEvent(QKeyEvent *event) {
  if (isGoBackKey(event)) {
    if (QAbstractButton *back = pageBackControl(currentPage())) {
      event->accept();
      back->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void RouterView::retire(QWidget *page) {
  if (!page) return;
  // A page often leaves from one of its own controls (Back, Sign out, Save and close): Qt is still inside that
  // control's event when the router changes, and goes on using it after the click returns. The page leaves the
  // stack and the screen at once, and is deleted once the event that made it leave is over.
  page->hide();
  if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget())) {
    stack->removeWidget(page);
  } else {
    outer_->removeWidget(page);
  }
  page->deleteLater();
}

void RouterView::sync() {
  if (!router_) return;
  const auto &stack = router_->stack();
  // Pages whose entry left the stack go with it.
  std::vector<Entry> kept;
  for (Entry &entry : entries_) {
    const bool stays = std::any_of(stack.cbegin(), stack.cend(), [&](const RouteMatch &m) { return m.serial == entry.serial; });
    if (stays) {
      kept.push_back(entry);
    } else {
      retire(entry.page);
    }
  }
  std::vector<Entry> next;
  bool anyInShell = false;
  for (const RouteMatch &match : stack) {
    const bool inShell = !match.isError() && match.route->inShell;
    anyInShell = anyInShell || inShell;
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const Entry &e) { return e.serial == match.serial; });
    if (found != kept.end()) {
      next.push_back(*found);
      continue;
    }
    QWidget *page = nullptr;
    if (inShell) {
      if (!shell_) {
        shell_ = makeHomeShell(container_, *router_, this);
        outer_->addWidget(shell_);
      }
      QStackedWidget *pages = shellPagesOf(shell_);
      page = buildRoutePage(match, container_, *router_, pages);
      pages->addWidget(page);
    } else {
      page = buildRoutePage(match, container_, *router_, this);
      outer_->addWidget(page);
    }
    next.push_back({match.serial, page});
  }
  entries_ = std::move(next);
  if (!anyInShell && shell_) {
    retire(shell_);
    shell_ = nullptr;
  }
  if (stack.empty() || entries_.empty()) return;
  const RouteMatch &top = stack.back();
  QWidget *page = entries_.back().page;
  if (!top.isError() && top.route->inShell && shell_) {
    outer_->setCurrentWidget(shell_);
    showShellPage(shell_, page, top.state.location());
  } else if (page) {
    outer_->setCurrentWidget(page);
  }
}

}  // namespace tavro
