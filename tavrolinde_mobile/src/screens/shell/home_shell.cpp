#include "tavrolinde_mobile/src/screens/shell/home_shell_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/failed_changes.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/ambient_background.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace home_shell_detail {

void addChord(QWidget *body, QKeyCombination key, std::function<void()> action) {
  for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
    auto *shortcut = new QShortcut(QKeySequence(QKeyCombination(modifier, key.key())), body);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, body, action);
  }
}

const HomeShell *enclosingShell(const QWidget *context) {
  for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
    if (const auto *shell = dynamic_cast<const HomeShell *>(widget)) return shell;
  }
  return nullptr;
}

}  // namespace home_shell_detail

QWidget *makeHomeShell(ProviderContainer &container, Router &router, QWidget *parent) {
  return new HomeShell(container, router, parent);
}

void showShellPage(QWidget *shell, QWidget *page, const QString &location) {
  if (HomeShell *frame = homeShellOf(shell)) frame->showPage(page, location);
}

HomeShell *homeShellOf(QWidget *context) {
  return const_cast<HomeShell *>(home_shell_detail::enclosingShell(context));
}

HomeShell::HomeShell(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(&router),
      sidebar_(new BusinessSidebar(container, router, this)),
      topBar_(new QWidget(this)),
      bell_(new NotificationBell(container, false, topBar_)),
      pageArea_(new QWidget(this)),
      pages_(new QStackedWidget(pageArea_)),
      bottomBar_(new QWidget(this)) {
  setObjectName(QStringLiteral("home-shell"));
  pages_->setObjectName(QStringLiteral("home-shell-pages"));
  topBar_->setObjectName(QStringLiteral("shell-top-bar"));
  bottomBar_->setObjectName(QStringLiteral("shell-bottom-nav"));
  bottomBar_->setFixedHeight(64);
  bottomBar_->setAttribute(Qt::WA_StyledBackground, true);
  const auto barStyle = [](const ViraroziColors &colors) {
    return QStringLiteral("#shell-bottom-nav { background-color: %1; border: 1px solid %2; border-radius: 32px; }")
        .arg(shellGlassCss(colors), cssColor(colors, ColorToken::borderSubtle));
  };
  bindStyleSheet(bottomBar_, barStyle);
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, bottomBar_,
          [this, barStyle] { bottomBar_->setStyleSheet(barStyle(ViraroziColors::of(bottomBar_))); });

  auto *topRow = new QHBoxLayout(topBar_);
  topRow->setContentsMargins(16, 8, 16, 8);
  topRow->addStretch();
  topRow->addWidget(bell_);

  auto *content = new QWidget(this);
  content->setObjectName(QStringLiteral("shell-content"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(topBar_);
  column->addWidget(new InstallNoticeBanner(container_, content));
  column->addWidget(new SyncHealthBanner(container_, router, content));
  column->addWidget(new PlatformStatusBanner(container_, content));
  pageArea_->setObjectName(QStringLiteral("shell-page-area"));
  auto *pageColumn = new QVBoxLayout(pageArea_);
  pageColumn->setContentsMargins(0, kShellPageTopInset, 0, 0);
  pageColumn->addWidget(pages_);
  column->addWidget(pageArea_, 1);
  auto *bottomHolder = new QHBoxLayout();
  bottomHolder->setContentsMargins(12, 0, 12, 12);
  bottomHolder->addWidget(bottomBar_);
  column->addLayout(bottomHolder);

  // The wide layout stands on the ambient mesh, which the sidebar's glass lets through; the narrow one
  // does not (the bottom bar floats over the page itself).
  auto *frame = new QWidget(this);
  frame->setObjectName(QStringLiteral("shell-frame"));
  auto *row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(sidebar_);
  row->addWidget(content, 1);
  ambient_ = new AmbientBackground(frame, kShellAmbientIntensity, this);
  ambient_->setObjectName(QStringLiteral("shell-ambient"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(ambient_);

  // The chords act while the focus is anywhere in the body.
  home_shell_detail::addChord(this, QKeyCombination(Qt::Key_K), [this] { openCommandPalette(this); });
  home_shell_detail::addChord(this, QKeyCombination(Qt::Key_Backslash),
                              [this] { container_.notifier(preferencesProvider).toggleSidebar(); });

  // Permissions, vertical and language change the tabs and destinations.
  watch(this, container_, isNonViraroziProvider, [this](bool) { rebuild(); });
  watch(this, container_, currentUserProvider, [this](const auto &) { rebuild(); });
  watch(this, container_, moreVisibleModulesProvider, [this](const auto &) { rebuild(); });
  watch(this, container_, vehicleAlertsProvider, [this](const auto &) { rebuild(); });
  watchLocale(this, [this] { rebuild(); });
  watch(this, container_, syncHealthBannerVisibleProvider, [this](bool) { followBanners(); });
  watch(this, container_, platformStatusBannerVisibleProvider, [this](bool) { followBanners(); });
  compact_ = width() < kShellCompactBelow;
  rebuild();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) { followFocus(old, now); });
}

// When the focused control goes away (a dialog closes, a wizard step or a printed result replaces it), Qt
// hands the focus to the next control of the window, which wraps round to the sidebar's menu button. The
// focus goes back to where the person was instead: the control they were on, else the page's first field.
// The sidebar and the top bar still take the focus the person gives them (a click, Tab from a visible field).
void HomeShell::followFocus(QWidget *old, QWidget *now) {
  if (!now || !window()->isAncestorOf(now)) return;
  if (pageArea_->isAncestorOf(now)) {
    lastOnPage_ = now;
    return;
  }
  if (!old || old->isVisible() || !isAncestorOf(now) || !isVisible()) return;
  QWidget *back = lastOnPage_;
  if (!back || !back->isVisible() || !back->isEnabled() || !pageArea_->isAncestorOf(back)) back = firstFieldOfPage();
  if (back) back->setFocus(Qt::OtherFocusReason);
}

// The current page's first field that takes typing, else its first control, else the page itself.
QWidget *HomeShell::firstFieldOfPage() const {
  QWidget *page = pages_->currentWidget();
  if (!page || !page->isVisible()) return nullptr;
  QWidget *firstControl = nullptr;
  for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
    if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()) continue;
    if (w->inherits("QLineEdit") || w->inherits("QAbstractSpinBox") || w->inherits("QTextEdit") ||
        w->inherits("QPlainTextEdit") || w->inherits("QComboBox")) {
      return w;
    }
    if (!firstControl) firstControl = w;
  }
  return firstControl ? firstControl : page;
}

int HomeShell::pageTopInset() const { return pageArea_->layout()->contentsMargins().top(); }

void HomeShell::followBanners() {
  // The banner stands where the page's own top inset was: the page must not pad a second time.
  const bool banner = container_.read(syncHealthBannerVisibleProvider) || container_.read(platformStatusBannerVisibleProvider);
  pageArea_->layout()->setContentsMargins(0, banner ? 0 : kShellPageTopInset, 0, 0);
}

void HomeShell::showPage(QWidget *page, const QString &location) {
  if (page && pages_->indexOf(page) >= 0) pages_->setCurrentWidget(page);
  location_ = location;
  rebuild();
  // A page arrived at with the focus nowhere (the sign-in screen that held it has gone, the previous page is
  // hidden) takes it, so that the shell's chords work at once. A page that focuses a field of its own has
  // done so by now; a control of the shell or an open dialog keeps it.
  QPointer<QWidget> arrived(page);
  QTimer::singleShot(0, this, [this, arrived] {
    if (!arrived || !arrived->isVisible()) return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != window() && focus->isVisible() && window()->isAncestorOf(focus)) return;
    arrived->setFocus(Qt::OtherFocusReason);
  });
}

void HomeShell::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const bool compact = event->size().width() < kShellCompactBelow;
  if (compact == compact_) return;
  compact_ = compact;
  rebuild();
}

void HomeShell::rebuild() {
  const bool bengali = isBengaliContext(this);
  const std::vector<ShellTab> tabs = shellTabs(!container_.read(isNonViraroziProvider), bengali);
  sidebar_->setVisible(!compact_);
  ambient_->setMeshShown(!compact_);
  bottomBar_->setVisible(compact_);
  followTopBar();
  if (compact_) {
    rebuildBottomBar(tabs);
    return;
  }
  std::vector<SidebarDestination> primary;
  for (const ShellTab &tab : tabs) {
    const std::optional<SidebarSection> section = sidebarSectionOf(tab.id);
    if (!section) continue;
    primary.push_back({tab.id, tab.icon, tab.sidebarLabel, tab.route, *section, std::nullopt, true});
  }
  std::vector<SidebarDestination> destinations = buildSidebarDestinations(container_, primary, moreModules(), bengali);
  std::optional<QString> active = selectedSidebarId(location_, destinations);
  sidebar_->setDestinations(std::move(destinations), std::move(active), location_);
}

void HomeShell::followTopBar() {
  // A narrow window has room for one pill: the language with a theme cycle, on tighter padding.
  if (topControls_ && topControlsCompact_ == compact_) return;
  topControlsCompact_ = compact_;
  delete topControls_;
  GatewayTopControlsOptions options;
  options.merged = compact_;
  topControls_ = new GatewayTopControls(container_, options, topBar_);
  topControls_->setObjectName(QStringLiteral("shell-top-controls"));
  topBar_->layout()->addWidget(topControls_);
  topBar_->layout()->setContentsMargins(compact_ ? 8 : 16, compact_ ? 4 : 8, compact_ ? 8 : 16, compact_ ? 4 : 8);
  bell_->setCompact(compact_);
}

void HomeShell::rebuildBottomBar(const std::vector<ShellTab> &tabs) {
  qDeleteAll(bottomBar_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
  delete bottomBar_->layout();
  auto *layout = new QHBoxLayout(bottomBar_);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(4);
  const int selected = bottomTabIndex(location_, tabs);
  for (int i = 0; i < int(tabs.size()); ++i) {
    const ShellTab &tab = tabs[std::size_t(i)];
    const bool on = i == selected;
    auto *button = new QPushButton(tab.bottomLabel, bottomBar_);
    button->setObjectName(QStringLiteral("bottom-tab-") + tab.id);
    button->setProperty("selected", on);
    button->setIcon(themedIcon(tab.icon, on ? ColorToken::accent : ColorToken::fgMuted, this));
    button->setFont(kitFont(kitTextTheme().labelMedium, on ? std::optional<int>(QFont::DemiBold) : std::nullopt));
    bindStyleSheet(button, [on](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: 24px;"
                            " min-height: 48px; padding: 0px 8px; }")
          .arg(on ? cssColor(colors, ColorToken::accentSubtle) : QStringLiteral("transparent"),
               cssColor(colors, on ? ColorToken::accent : ColorToken::fgMuted));
    });
    QPointer<Router> router = router_;
    const QString route = tab.route;
    connect(button, &QPushButton::clicked, this, [router, route] {
      if (router) router->go(route);
    });
    layout->addWidget(button, 1);
  }
}

}  // namespace tavro
