/*
 * Shows the saved workspaces as a column of rows and runs the two actions a row offers, switching
 * to it and forgetting it. The constructor builds the fixed frame once; the content of the scroll
 * area is thrown away and remade by rebuild, which reads the provider's current state and
 * switching_. A row's click or menu entry starts a coroutine, switchTo or forget, which takes its
 * own copy of the workspace because that row may be gone before the wait ends. Both coroutines
 * check a QPointer to the screen after waiting, before they touch a member.
 */
#include "tavrolinde_mobile/src/screens/launcher/workspace_switcher_screen_p.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/launcher/workspace_panel.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/workspace_switch.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/button_row_height.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace switcher_detail {

QLabel *text(const QString &value, const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  return plainTextLabel(value, style, color, parent, weight);
}

// Answers whether the user confirmed forgetting the workspace.
QCoro::Task<bool> confirmForget(QWidget *context, QString name) {
  // The buttons keep route by reference, so it has to outlive them. With content as the context
  // object, both connections end when content is destroyed.
  ModalContentBuilder<bool> build = [name](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    QLabel *title = text(QStringLiteral("Forget ") + name + QStringLiteral("?"), kitTextTheme().titleLarge, 700, ColorToken::fg, content);
    title->setWordWrap(true);
    QLabel *body = text(QStringLiteral("You will be signed out and your saved login for this workspace will be removed from this device."),
                        kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
    body->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("workspace-forget-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *forget = new QPushButton(QStringLiteral("Forget"), content);
    forget->setObjectName(QStringLiteral("workspace-forget-confirm"));
    forget->setProperty("variant", QStringLiteral("filled"));
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(forget, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(forget);
    column->addLayout(buttons);
    return content;
  };
  // An empty answer, where neither button gave a value, becomes false, so forgetting needs a press
  // on Forget.
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, build);
  co_return answer.value_or(false);
}

}  // namespace switcher_detail

// The container is kept as a plain reference and must outlive the screen. The router is kept in a
// QPointer, which turns null if the router is destroyed first.
WorkspaceSwitcherScreen::WorkspaceSwitcherScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router) {
  using namespace switcher_detail;
  setObjectName(QStringLiteral("workspace-switcher-screen"));
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    // The rule names this widget by its object name, so the background does not cascade to the
    // child widgets.
    return QStringLiteral("QWidget#workspace-switcher-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 16, 24, 16);
  outer->setSpacing(16);
  auto *bar = new QHBoxLayout;
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("workspaces-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  connect(back, &QToolButton::clicked, this, [this] {
    // With nothing to pop, the button leads to the landing route instead, which is read at the
    // click and not when the page is built.
    if (router_ && router_->canPop()) {
      router_->pop();
    } else {
      goTo(container_.read(landingRouteProvider));
    }
  });
  bar->addWidget(back);
  bar->addWidget(text(QStringLiteral("Switch workspace"), kitTextTheme().titleLarge, 700, ColorToken::fg, this), 1);
  outer->addLayout(bar);
  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
  auto *list = new QWidget;
  list->setObjectName(QStringLiteral("workspaces-list"));
  list->setStyleSheet(QStringLiteral("QWidget#workspaces-list { background: transparent; }"));
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(8);
  scroll->setWidget(list);
  auto *centre = new QHBoxLayout;
  // The stretches 1, 10 and 1 centre the list, and the maximum width caps it. In a row 864 wide
  // the list's ten twelfths reach 720; at 1152 wide it stays at 720 and each side gets 216.
  centre->addStretch(1);
  scroll->setMaximumWidth(720);
  centre->addWidget(scroll, 10);
  centre->addStretch(1);
  outer->addLayout(centre, 1);
  // The constructor does not call rebuild itself, so filling the list rests on this watch. It
  // comes last because rebuild needs rows_ and its parent widget to exist.
  watch(this, container_, workspacesProvider, [this](const WorkspaceList &) { rebuild(); });
}

// Does nothing once the router is gone, so callers need no check of their own.
void WorkspaceSwitcherScreen::goTo(const QString &location) {
  if (router_) router_->go(location);
}

// Remakes the rows from scratch, so no row has to be updated in place. It runs from the provider
// watch and from switchTo, which needs it to show the spinner.
void WorkspaceSwitcherScreen::rebuild() {
  using namespace switcher_detail;
  QWidget *list = rows_->parentWidget();
  // takeAt hands over the layout item but leaves its widget alive, so the two are disposed of
  // separately; spacers have no widget. The widget is hidden at once but deleted later, because
  // switchTo can call this from inside the click of one of these very rows. Until the event loop
  // gets to them, the old rows are still hidden children of the list.
  while (QLayoutItem *item = rows_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const QList<Workspace> saved = orderWorkspaces(container_.notifier(workspacesProvider).state().items());
  const std::optional<Workspace> active = container_.notifier(workspacesProvider).active();
  // The clock counts microseconds and QDateTime takes milliseconds: 1500000 becomes 1500. It is
  // read once, so the ages in all rows are measured from the same moment.
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMicros() / 1000, Qt::UTC);
  if (saved.isEmpty()) {
    QLabel *none = text(QStringLiteral("No workspaces saved yet."), kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, list);
    none->setAlignment(Qt::AlignCenter);
    rows_->addWidget(none);
  }
  for (const Workspace &workspace : saved) {
    const bool isActive = active && active->slug == workspace.slug;
    // An empty switching_ is unequal to every slug, so no row shows a spinner while no switch has
    // been started.
    const bool switching = switching_ == workspace.slug;
    auto *row = new QPushButton(list);
    row->setObjectName(QStringLiteral("workspace-row-") + workspace.slug);
    row->setProperty("active", isActive);
    row->setMinimumHeight(68);
    row->setAutoDefault(false);
    row->setAttribute(Qt::WA_StyledBackground);
    // isActive is fixed when the row is made. A change of the active workspace therefore shows
    // through new rows, not through restyling the old ones.
    bindStyleSheet(row, [isActive](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; text-align: left; min-height: 68px; padding: 0px; }")
          .arg(cssColor(colors, isActive ? ColorToken::accentSubtle : ColorToken::surface),
               cssColor(colors, isActive ? ColorToken::accent : ColorToken::border));
    });
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 8, 10);
    layout->setSpacing(12);
    if (switching) {
      auto *spinner = new ButtonSpinner(20, ColorToken::accent, row);
      // The same 40 by 40 as the icon it replaces, so the texts stay where they are when a switch
      // starts.
      spinner->setFixedSize(40, 40);
      layout->addWidget(spinner);
    } else {
      auto *icon = new QLabel(row);
      icon->setFixedSize(40, 40);
      icon->setAlignment(Qt::AlignCenter);
      icon->setPixmap(themedPixmap(workspaceIcon(workspace), ColorToken::accent, 22, list));
      layout->addWidget(icon);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    QLabel *name = text(workspace.name.isEmpty() ? workspace.slug : workspace.name, kitTextTheme().titleSmall, 600, ColorToken::fg, row);
    name->setObjectName(QStringLiteral("workspace-row-name"));
    nameRow->addWidget(name, 1);
    if (isActive) {
      QLabel *chip = text(QStringLiteral("Active"), kitTextTheme().labelSmall, 600, ColorToken::accent, row);
      chip->setObjectName(QStringLiteral("workspace-row-active"));
      nameRow->addWidget(chip);
    }
    texts->addLayout(nameRow);
    QString subtitle = workspace.slug;
    // A workspace "north-shop" used five minutes ago reads "north-shop · last used 5m ago"; one
    // without a last use shows its slug alone.
    if (workspace.lastUsedAt) subtitle += QStringLiteral(" · last used ") + switcherAge(*workspace.lastUsedAt, now);
    QLabel *sub = text(subtitle, kitTextTheme().bodySmall, 400, ColorToken::fgMuted, row);
    sub->setObjectName(QStringLiteral("workspace-row-subtitle"));
    texts->addWidget(sub);
    // Lets the row's button receive the mouse over its labels. It must come after the last label
    // is made, since findChildren sees just those that exist by now.
    for (QLabel *label : row->findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addLayout(texts, 1);
    auto *menuButton = new QToolButton(row);
    menuButton->setObjectName(QStringLiteral("workspace-row-menu-") + workspace.slug);
    menuButton->setProperty("variant", QStringLiteral("icon"));
    menuButton->setToolTip(QStringLiteral("Workspace options"));
    menuButton->setIcon(themedIcon(QStringLiteral("three-dots"), ColorToken::fgMuted, menuButton));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the menu is made a child of the button and is deleted
    // along with the row.
    auto *menu = new QMenu(menuButton);
    QAction *forgetAction = menu->addAction(QStringLiteral("Forget"));
    forgetAction->setObjectName(QStringLiteral("forget"));
    connect(forgetAction, &QAction::triggered, this, [this, workspace] { fireAndForget(forget(workspace), QStringLiteral("workspaces.forget")); });
    menuButton->setMenu(menu);
    layout->addWidget(menuButton);
    connect(row, &QPushButton::clicked, this, [this, workspace] {
      // A second click on the row being switched to starts no second switch.
      if (switching_ == workspace.slug) return;
      fireAndForget(switchTo(workspace), QStringLiteral("workspaces.switch"));
    });
    rows_->addWidget(row);
  }
  auto *add = new QPushButton(list);
  add->setObjectName(QStringLiteral("workspaces-add"));
  add->setProperty("variant", QStringLiteral("text"));
  add->setAutoDefault(false);
  auto *addLayout = new QHBoxLayout(add);
  addLayout->setContentsMargins(12, 8, 12, 8);
  auto *addIcon = new QLabel(add);
  addIcon->setPixmap(themedPixmap(QStringLiteral("plus-lg"), ColorToken::accent, 20, list));
  addLayout->addWidget(addIcon);
  auto *addTexts = new QVBoxLayout;
  addTexts->addWidget(text(QStringLiteral("Add workspace"), kitTextTheme().titleSmall, 600, ColorToken::fg, add));
  addTexts->addWidget(text(QStringLiteral("Sign in to another workspace."), kitTextTheme().bodySmall, 400, ColorToken::fgMuted, add));
  addLayout->addLayout(addTexts, 1);
  for (QLabel *label : add->findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  holdButtonRowHeight(add, 60);
  connect(add, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("/login")); });
  rows_->addSpacing(8);
  rows_->addWidget(add);
  // Takes up the spare height, so a short list stays at the top. The next rebuild removes it with
  // the rest, which keeps it last.
  rows_->addStretch(1);
}

// Marks the row as switching, waits for the outcome and then picks the page to go to. The part
// before the first wait runs inside the click.
QCoro::Task<void> WorkspaceSwitcherScreen::switchTo(Workspace workspace) {
  QPointer<WorkspaceSwitcherScreen> self(this);
  switching_ = workspace.slug;
  // Has to follow the assignment above, because rebuild reads switching_ to choose between spinner
  // and icon.
  rebuild();
  const WorkspaceSwitchEnd end = co_await switchToSavedWorkspace(container_, workspace.slug);
  // The screen can be closed during the wait; from here on the code uses members, which would then
  // be gone.
  if (!self) co_return;
  switch (end) {
    case WorkspaceSwitchEnd::signedIn:
      goTo(container_.read(landingRouteProvider));
      break;
    case WorkspaceSwitchEnd::noClient:
      goTo(QStringLiteral("/launcher"));
      break;
    case WorkspaceSwitchEnd::needsSignIn:
      // Percent-encoding keeps a slug from breaking the query: "a&b" is sent as "a%26b". The
      // result is pure ASCII, so reading it as Latin-1 loses nothing.
      goTo(QStringLiteral("/login?slug=") + QString::fromLatin1(QUrl::toPercentEncoding(workspace.slug)));
      break;
  }
}

// Asks first, then removes the workspace. There is no rebuild here; the list follows through the
// watch on workspacesProvider.
QCoro::Task<void> WorkspaceSwitcherScreen::forget(Workspace workspace) {
  QPointer<WorkspaceSwitcherScreen> self(this);
  const bool confirmed = co_await switcher_detail::confirmForget(this, workspace.name.isEmpty() ? workspace.slug : workspace.name);
  // Tested after the sheet closes, since the screen may have gone with it. Nothing after the
  // second wait uses the screen, so no further test follows.
  if (!self || !confirmed) co_return;
  co_await forgetSavedWorkspace(container_, workspace.slug);
}

QWidget *makeWorkspaceSwitcherScreen(ProviderContainer &container, Router &router, QWidget *parent) {
  return new WorkspaceSwitcherScreen(container, router, parent);
}

}  // namespace tavro
