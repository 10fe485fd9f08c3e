#include "tavrolinde_mobile/src/screens/shell/business_sidebar.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavro {

namespace sidebar_view_detail {

constexpr int kRowHeight = 40;  // desktop rows

QString rowStyle(const ViraroziColors &colors, bool selected) {
  return QStringLiteral(
             "QPushButton { background-color: %1; color: %2; border: none; border-radius: 10px; text-align: left;"
             " padding: 0px 10px; font-weight: %3; }"
             "QPushButton:hover { background-color: %4; }")
      .arg(selected ? cssColor(colors, ColorToken::accentSubtle) : QStringLiteral("transparent"),
           cssColor(colors, selected ? ColorToken::accent : ColorToken::fg), selected ? QStringLiteral("600") : QStringLiteral("400"),
           cssColor(colors, selected ? ColorToken::accentSubtle : ColorToken::surfaceSunken));
}

}  // namespace sidebar_view_detail

BusinessSidebar::BusinessSidebar(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router), width_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("business-sidebar"));
  setAutoFillBackground(true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#business-sidebar { background-color: %1; border-right: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::borderSubtle));
  });
  setAttribute(Qt::WA_StyledBackground, true);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  width_->setDuration(200);
  width_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(width_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { applyWidth(value.toInt()); });
  collapsedPreference_ = container_.read(preferencesProvider).sidebarCollapsed;
  applyWidth(collapsedPreference_ ? kCollapsedWidth : kExpandedWidth);
  watch(this, container_, preferencesProvider, [this](const Preferences &preferences) {
    followPreference(preferences.sidebarCollapsed);
    rebuild();  // folded sections
  });
}

void BusinessSidebar::followPreference(bool collapsed) {
  if (collapsed == collapsedPreference_) return;
  collapsedPreference_ = collapsed;
  const int target = collapsed ? kCollapsedWidth : kExpandedWidth;
  width_->stop();
  if (AccessibilityFlags::instance().reducedMotion()) {
    applyWidth(target);
    return;
  }
  width_->setStartValue(width());
  width_->setEndValue(target);
  width_->start();
}

void BusinessSidebar::applyWidth(int width) {
  setFixedWidth(width);
  const bool narrow = width < kNarrowBelow;
  if (narrow == narrow_ && body_) return;
  narrow_ = narrow;
  rebuild();
}

void BusinessSidebar::setDestinations(std::vector<SidebarDestination> destinations, std::optional<QString> activeId,
                                      QString location) {
  destinations_ = std::move(destinations);
  activeId_ = std::move(activeId);
  location_ = std::move(location);
  rebuild();
}

int BusinessSidebar::hiddenCount() const {
  const auto rail = collapsedRail(destinations_, activeId_);
  int hidden = 0;
  for (const SidebarDestination &destination : destinations_) {
    if (destination.id == QLatin1String("settings") || destination.id == QLatin1String("help")) continue;
    const bool onRail = std::any_of(rail.cbegin(), rail.cend(), [&](const auto &r) { return r.id == destination.id; });
    if (!onRail) ++hidden;
  }
  return hidden;
}

QWidget *BusinessSidebar::row(const QString &key, const QString &icon, const QString &label, bool selected,
                              std::optional<int> badge, const QString &route, bool collapsed) {
  auto *button = new QPushButton(body_);
  button->setObjectName(key);
  button->setFixedHeight(sidebar_view_detail::kRowHeight);
  button->setCursor(Qt::PointingHandCursor);
  button->setProperty("selected", selected);
  button->setIcon(themedIcon(icon, selected ? ColorToken::accent : ColorToken::fgMuted, this));
  button->setIconSize(QSize(18, 18));
  const QString count = badgeText(badge);
  if (collapsed) {
    button->setToolTip(label);
    button->setAccessibleName(label);
  } else {
    button->setText(count.isEmpty() ? label : label + QStringLiteral("   ") + count);
  }
  button->setFont(kitFont(kitTextTheme().bodyMedium));
  bindStyleSheet(button, [selected](const ViraroziColors &colors) { return sidebar_view_detail::rowStyle(colors, selected); });
  QPointer<Router> router = router_;
  connect(button, &QPushButton::clicked, this, [router, route] {
    if (router) router->go(route);
  });
  return button;
}

void BusinessSidebar::rebuild() {
  delete body_;
  body_ = new QWidget(this);
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(narrow_ ? 12 : 12, 12, 12, 12);
  column->setSpacing(2);
  layout_->addWidget(body_);
  const Preferences preferences = container_.read(preferencesProvider);
  const QString hint = QStringLiteral("Ctrl \\");

  auto *toggle = new QToolButton(body_);
  toggle->setObjectName(QStringLiteral("sidebar-collapse-toggle"));
  toggle->setProperty("variant", QStringLiteral("icon"));
  toggle->setIcon(themedIcon(QStringLiteral("list"), ColorToken::fgMuted, this));
  toggle->setToolTip((narrow_ ? trEnBn(this, QStringLiteral("Expand sidebar"), QStringLiteral("সাইডবার খুলুন"))
                              : trEnBn(this, QStringLiteral("Collapse sidebar"), QStringLiteral("সাইডবার বন্ধ করুন"))) +
                     QStringLiteral("  ·  ") + hint);
  connect(toggle, &QToolButton::clicked, this, [this] { container_.notifier(preferencesProvider).toggleSidebar(); });
  column->addWidget(toggle, 0, narrow_ ? Qt::AlignHCenter : Qt::AlignRight);

  const QString searchLabel = trEnBn(this, QStringLiteral("Search"), QStringLiteral("খুঁজুন"));
  auto *search = new QPushButton(narrow_ ? QString() : searchLabel + QStringLiteral("   Ctrl K"), body_);
  search->setObjectName(narrow_ ? QStringLiteral("sidebar-search-collapsed") : QStringLiteral("sidebar-search"));
  search->setIcon(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this));
  search->setToolTip(searchLabel);
  search->setAccessibleName(searchLabel);
  search->setFixedHeight(sidebar_view_detail::kRowHeight);
  bindStyleSheet(search, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                          " text-align: left; padding: 0px 10px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::fgMuted),
             cssColor(colors, ColorToken::borderSubtle));
  });
  connect(search, &QPushButton::clicked, this, [this] { HomeShell::openCommandPalette(this); });
  column->addWidget(search);
  column->addSpacing(8);

  auto *scroll = new QScrollArea(body_);
  scroll->setObjectName(QStringLiteral("sidebar-nav-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto *list = new QWidget(scroll);
  list->setAutoFillBackground(false);
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  const bool bengali = isBengaliContext(this);
  const std::optional<SidebarSection> activeSection = [&]() -> std::optional<SidebarSection> {
    for (const auto &destination : destinations_) {
      if (destination.id == activeId_) return destination.section;
    }
    return std::nullopt;
  }();
  if (narrow_) {
    for (const SidebarDestination &destination : collapsedRail(destinations_, activeId_)) {
      rows->addWidget(row(QStringLiteral("sidebar-rail-") + destination.id, destination.icon, destination.label,
                          destination.id == activeId_, destination.badge, destination.route, true));
    }
    if (const int hidden = hiddenCount(); hidden > 0) {
      auto *all = new QPushButton(list);
      all->setObjectName(QStringLiteral("sidebar-collapsed-all"));
      all->setIcon(themedIcon(QStringLiteral("three-dots"), ColorToken::fgMuted, this));
      all->setFixedHeight(sidebar_view_detail::kRowHeight);
      const QString label = trEnBn(this, QStringLiteral("All destinations (%1 more)"), QStringLiteral("সব গন্তব্য (আরও %1টি)"))
                                .arg(hidden);
      all->setToolTip(label);
      all->setAccessibleName(label);
      bindStyleSheet(all, [](const ViraroziColors &colors) { return sidebar_view_detail::rowStyle(colors, false); });
      connect(all, &QPushButton::clicked, this, [this] { container_.notifier(preferencesProvider).setSidebarCollapsed(false); });
      rows->addWidget(all);
    }
  } else {
    std::optional<SidebarSection> section;
    for (const SidebarDestination &destination : destinations_) {
      if (destination.id == QLatin1String("settings") || destination.id == QLatin1String("help")) continue;
      const SidebarSectionInfo &info = sidebarSectionInfo(destination.section);
      const QString key = QString::fromLatin1(info.key);
      const bool folded = preferences.collapsedNavSections.contains(key) && activeSection != destination.section;
      if (section != destination.section) {
        section = destination.section;
        auto *heading = new QPushButton(QString::fromUtf8(bengali ? info.bnLabel : info.enLabel).toUpper(), list);
        heading->setObjectName(QStringLiteral("sidebar-section-") + key);
        heading->setIcon(themedIcon(folded ? QStringLiteral("chevron-right") : QStringLiteral("chevron-down"),
                                    ColorToken::fgSubtle, this));
        heading->setLayoutDirection(Qt::RightToLeft);
        heading->setFont(kitFont(kitTextTheme().labelSmall));
        bindStyleSheet(heading, [](const ViraroziColors &colors) {
          return QStringLiteral("QPushButton { background: transparent; border: none; color: %1; text-align: right;"
                                " padding: 10px 8px 4px 8px; }")
              .arg(cssColor(colors, ColorToken::fgSubtle));
        });
        const bool isActive = activeSection == destination.section;
        connect(heading, &QPushButton::clicked, this, [this, key, isActive] {
          if (!isActive) container_.notifier(preferencesProvider).toggleNavSection(key);  // never the open page's
        });
        rows->addWidget(heading);
      }
      if (folded) continue;
      rows->addWidget(row(QStringLiteral("sidebar-row-") + destination.id, destination.icon, destination.label,
                          destination.id == activeId_, destination.badge, destination.route, false));
    }
  }
  rows->addStretch();
  scroll->setWidget(list);
  column->addWidget(scroll, 1);

  const auto pinnedSelected = [this](const char *route) {
    return selectedRouteFor(location_, {QString::fromLatin1(route)}).has_value();
  };
  column->addWidget(row(QStringLiteral("sidebar-pinned-help"), QStringLiteral("question-circle"),
                        trEnBn(this, QStringLiteral("Help"), QStringLiteral("সাহায্য")), pinnedSelected("/home/help"),
                        std::nullopt, QStringLiteral("/home/help"), narrow_));
  column->addWidget(row(QStringLiteral("sidebar-pinned-settings"), QStringLiteral("gear"),
                        trEnBn(this, QStringLiteral("Settings"), QStringLiteral("সেটিংস")),
                        pinnedSelected("/home/settings"), std::nullopt, QStringLiteral("/home/settings"), narrow_));
  body_->show();
}

}  // namespace tavro
