/*
 * Draws the app's side navigation as a throwaway widget tree: rebuild() deletes the whole body and
 * makes it anew from the stored destinations, the active id, the narrow flag and the providers'
 * present values. Clicks do not touch the widgets directly; they call the router, the command
 * palette or a provider's notifier, and a changed preference comes back through a watch. Width
 * changes run through applyWidth(), which rebuilds just when the sidebar crosses between the full
 * list and the icon rail. The sync row is the exception to rebuilding: changes in its counts are
 * patched into the existing button, and builtSyncLook_ records the look it was built with so that
 * a patch can be told from a rebuild.
 */
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_update_pill_p.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header_p.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/failed_changes.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"
#include "tavrolinde_mobile/src/util/desktop_platform.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavro {

// The order of the tests is the order of urgency, and the first match hides the rest: with 3
// failed and 5 pending changes the row says "Sync issues" with a 3, and the pending ones go
// unmentioned until the failures are gone.
SyncStatusLook syncStatusLook(bool authBroken, qint64 failedCount, const TenantCatalogFirstPull &firstPull,
                              bool bengali, qint64 pendingCount) {
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  if (authBroken) {
    return {tr("Sign-in needed", "সাইন-ইন দরকার"), QStringLiteral("exclamation-octagon"), true, ColorToken::danger, std::nullopt};
  }
  // The count is 64-bit but the badge is an int, so it is capped at the largest int before the
  // cast; a larger count would otherwise change its value in the narrowing.
  if (failedCount >= 1) {
    return {tr("Sync issues", "সিংক সমস্যা"), QStringLiteral("exclamation-triangle"), false, ColorToken::warning,
            int(std::min<qint64>(failedCount, std::numeric_limits<int>::max()))};
  }
  // Nothing is in sync while the counter has no catalog yet.
  if (firstPull.phase == TenantCatalogFirstPull::Phase::failed) {
    // The closing true is the retry flag: it gives the row its "Retry" chip and makes a tap
    // restart the pull instead of opening the diagnostics page.
    return {tr("Catalog failed", "ক্যাটালগ আসেনি"), QStringLiteral("cloud-slash"), false, ColorToken::warning,
            std::nullopt, true};
  }
  // The progress text is set even when no product has arrived, as an empty string. The optional
  // then still has a value, so addSyncStatus() makes the chip at once and refreshSyncStatus() can
  // fill it in later without a rebuild.
  if (firstPull.outstanding()) {
    return {tr("Syncing catalog…", "ক্যাটালগ আসছে…"), QStringLiteral("cloud-arrow-down"), false, ColorToken::info,
            std::nullopt, false, firstPull.products > 0 ? localizedInt(firstPull.products, bengali) : QString()};
  }
  // The number goes into the label and not into the badge, so going from 4 to 5 pending changes
  // only words and followPendingCount() can keep the same button.
  if (pendingCount >= 1) {
    return {localizedInt(pendingCount, bengali) + tr(" pending", " অপেক্ষমাণ"), QString::fromLatin1(icons::pending), false,
            ColorToken::info, std::nullopt};
  }
  return {tr("Synced", "সিংক হয়েছে"), QStringLiteral("cloud-check"), false, ColorToken::success, std::nullopt};
}

namespace sidebar_view_detail {

// Selected wins over danger for the text colour. The always present transparent border keeps the
// content from shifting when focus colours it. The style sheet's height excludes that border,
// hence the subtraction: a 40 px row gets 36 px plus 2 px above and below. The first arg() call
// fills %1 to %6 together and the next two take the lowest numbers left, %7 and then %8, so their
// order matters.
QString rowStyle(const ViraroziColors &colors, bool selected, bool danger, int height, bool collapsed) {
  const ColorToken text = selected ? ColorToken::accentStrong : danger ? ColorToken::danger : ColorToken::fgMuted;
  return QStringLiteral(
             "QPushButton { background-color: %1; color: %2; border: 2px solid transparent; border-radius: 8px;"
             " text-align: %8; padding: 0px 8px; font-weight: %3; min-height: %7px; max-height: %7px; }"
             "QPushButton:hover { background-color: %4; color: %5; }"
             "QPushButton:focus { border-color: %6; }")
      .arg(selected ? cssColor(colors, ColorToken::accentSubtle) : QStringLiteral("transparent"), cssColor(colors, text),
           selected ? QStringLiteral("600") : QStringLiteral("400"),
           cssColor(colors, selected ? ColorToken::accentSubtle : ColorToken::surfaceSunken),
           cssColor(colors, selected ? text : danger ? ColorToken::danger : ColorToken::fg),
           cssColor(colors, ColorToken::focusRing))
      .arg(height - 4)
      .arg(collapsed ? QStringLiteral("center") : QStringLiteral("left"));
}

// The count as a small pill: accent, or danger for the danger tone.
QLabel *badgePill(const QString &text, bool danger, QWidget *parent) {
  // At the minimum size of 20 by 20 px the 10 px radius makes a circle; longer text stretches it
  // into a pill. Mouse events pass through it, so a click on the count still presses the row
  // beneath.
  auto *badge = new QLabel(text, parent);
  badge->setObjectName(QStringLiteral("sidebar-badge"));
  badge->setAlignment(Qt::AlignCenter);
  badge->setMinimumSize(20, 20);
  QFont font = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
  badge->setFont(font);
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindStyleSheet(badge, [danger](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 10px; padding: 0px 6px; }")
        .arg(cssColor(colors, danger ? ColorToken::danger : ColorToken::accent),
             cssColor(colors, danger ? ColorToken::dangerFg : ColorToken::accentFg));
  });
  return badge;
}

// The binding captures the token by value, so a dot changes colour only by another call with the
// new token. The property keeps the token readable on the widget as an int.
void colourStatusDot(QLabel *dot, ColorToken token) {
  dot->setProperty("dotColor", int(token));
  bindStyleSheet(dot, [token](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background-color: %1; border-radius: 4px; }").arg(cssColor(colors, token));
  });
}

// The 8 px square with a 4 px radius from colourStatusDot() shows as a circle. The object name
// matters: followPendingCount() finds the dot by it.
QLabel *statusDot(ColorToken token, QWidget *parent) {
  auto *dot = new QLabel(parent);
  dot->setObjectName(QStringLiteral("sidebar-status-dot"));
  dot->setFixedSize(8, 8);
  dot->setAttribute(Qt::WA_TransparentForMouseEvents);
  colourStatusDot(dot, token);
  return dot;
}

// A row of the sidebar: icon and label (or the icon alone on the rail), an optional count badge and a
// trailing view.
QPushButton *navItem(QWidget *parent, const QString &key, const QString &icon, const QString &label, bool collapsed,
                     bool selected, int height, bool danger = false, std::optional<int> badge = std::nullopt,
                     bool dangerBadge = false, const QString &detail = QString(), QWidget *trailing = nullptr,
                     const QString &spoken = QString()) {
  auto *button = new QPushButton(parent);
  button->setObjectName(key);
  button->setFixedHeight(height);
  button->setCursor(Qt::PointingHandCursor);
  button->setProperty("selected", selected);
  button->setIcon(themedIcon(icon, selected ? ColorToken::accent : danger ? ColorToken::danger : ColorToken::fgMuted, parent));
  button->setIconSize(QSize(18, 18));
  button->setFont(kitFont(kitTextTheme().bodyMedium));
  // The spoken text replaces the label for screen readers where the label alone says too little,
  // as with the rail's "All destinations" button, whose number of hidden entries is not drawn.
  button->setAccessibleName(spoken.isEmpty() ? label : spoken);
  bindStyleSheet(button, [selected, danger, height, collapsed](const ViraroziColors &colors) {
    return rowStyle(colors, selected, danger, height, collapsed);
  });
  // An empty text stands for no badge, and both layouts below then leave the pill out.
  const QString count = toBengaliDigits(badgeText(badge), isBengaliContext(parent));
  // The button paints its own icon and text; this layout lies on top of it and places only the
  // extras, the badge and the trailing view.
  auto *inner = new QHBoxLayout(button);
  if (collapsed) {
    // The rail sets no button text, so the tooltip is where the label can be read.
    button->setToolTip(detail.isEmpty() ? label : label + QStringLiteral("  ·  ") + detail);
    inner->setContentsMargins(0, 2, 0, 0);
    if (!count.isEmpty()) {
      // Over the icon's top right corner.
      inner->addStretch(1);
      // Equal stretches centre the 22 px gap and the pill as one group. With a 20 px pill the
      // group is 42 px wide, so the pill starts about 1 px right of the middle, over the right
      // half of the 18 px icon.
      inner->addSpacing(22);
      inner->addWidget(badgePill(count, dangerBadge, button), 0, Qt::AlignTop);
      inner->addStretch(1);
    }
    // On the rail the trailing view is in no layout and keeps the parent its caller gave it.
    // Without the explicit hide it would appear at that parent's top left corner once the parent
    // is shown.
    if (trailing) trailing->hide();
    return button;
  }
  QString shown = label;
  // A button reads a single ampersand as the mark of a shortcut letter, so "A & B" must be set as
  // "A && B" to show as written. The copy is needed because replace() changes the string in place.
  button->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
  inner->setContentsMargins(0, 0, 10, 0);
  inner->setSpacing(6);
  inner->addStretch(1);
  if (!count.isEmpty()) inner->addWidget(badgePill(count, dangerBadge, button), 0, Qt::AlignVCenter);
  if (trailing) {
    // Under the button the trailing view is deleted with the row, and refreshSyncStatus() can find
    // the progress chip by searching the row's children.
    trailing->setParent(button);
    inner->addWidget(trailing, 0, Qt::AlignVCenter);
  }
  return button;
}

}  // namespace sidebar_view_detail

BusinessSidebar::BusinessSidebar(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(&router),
      width_(new QVariantAnimation(this)),
      scrollTo_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("business-sidebar"));
  // The selector names the object, so that the background and border apply to the sidebar itself
  // and do not cascade to the widgets inside it.
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#business-sidebar { background-color: %1; border-right: 1px solid %2; }")
        .arg(shellGlassCss(colors), cssColor(colors, ColorToken::borderSubtle));
  });
  // The glass colour is asked for again whenever an accessibility flag changes. The rule is the
  // same as in the binding above; change both together, or the look will switch after the first
  // flag change.
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] {
    setStyleSheet(QStringLiteral("#business-sidebar { background-color: %1; border-right: 1px solid %2; }")
                      .arg(shellGlassCss(ViraroziColors::of(this)), cssColor(ViraroziColors::of(this), ColorToken::borderSubtle)));
  });
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground, true);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  width_->setDuration(200);
  width_->setEasingCurve(QEasingCurve::InOutCubic);
  // Each step of the slide goes through applyWidth(), so the switch between list and rail happens
  // during the movement, not at its end.
  connect(width_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { applyWidth(value.toInt()); });
  scrollTo_->setDuration(120);
  scrollTo_->setEasingCurve(QEasingCurve::OutCubic);
  connect(scrollTo_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    if (scroll_) scroll_->verticalScrollBar()->setValue(value.toInt());
  });
  // The preference is stored before the watch below exists, so that followPreference() returns at
  // once if it is told this same value. The first applyWidth() also makes the first body, without
  // animation.
  collapsedPreference_ = container_.read(preferencesProvider).sidebarCollapsed;
  applyWidth(collapsedPreference_ ? kCollapsedWidth : kExpandedWidth);
  watch(this, container_, preferencesProvider.select([](const Preferences &p) { return p.sidebarCollapsed; }),
        [this](bool collapsed) { followPreference(collapsed); });
  watch(this, container_, preferencesProvider.select([](const Preferences &p) { return p.collapsedNavSections; }),
        [this](const auto &) { rebuild(); });
  watch(this, container_, syncAuthBrokenProvider, [this](bool) { rebuild(); });
  watch(this, container_, failedOutboxCountProvider, [this](qint64) { rebuild(); });
  // Unlike the watches above, this one tries to patch the row in place, because a change in the
  // pending count mostly alters a few words and need not cost the whole tree.
  watch(this, container_, outboxCounterProvider, [this](qint64) { followPendingCount(); });
  // A new phase of the first catalog pull is a new look; its counts only change the words.
  watch(this, container_, tenantCatalogFirstPullProvider.select([](const TenantCatalogFirstPull &p) { return int(p.phase); }),
        [this](int) { rebuild(); });
  watch(this, container_, tenantCatalogFirstPullProvider, [this](const TenantCatalogFirstPull &) { refreshSyncStatus(); });
}

// The single source of the outer row height: rowStyle() and the search box each subtract their own
// borders from it, so that navigation rows and search come out equally tall.
int BusinessSidebar::rowHeight() const { return isDesktopPlatform() ? 40 : 48; }

void BusinessSidebar::followPreference(bool collapsed) {
  if (collapsed == collapsedPreference_) return;
  collapsedPreference_ = collapsed;
  const int target = collapsed ? kCollapsedWidth : kExpandedWidth;
  // Stopping comes before the reduced motion branch too: a slide still running would go on writing
  // widths after the jump to the target.
  width_->stop();
  if (AccessibilityFlags::instance().reducedMotion()) {
    applyWidth(target);
    return;
  }
  // Starting from the present width, not from the other end, lets a second toggle in mid-slide
  // turn back from where the sidebar is.
  width_->setStartValue(width());
  width_->setEndValue(target);
  width_->start();
}

// Steps that stay on one side of kNarrowBelow only resize. While closing, the first step below it
// rebuilds once as the rail and the later ones resize again.
void BusinessSidebar::applyWidth(int width) {
  setFixedWidth(width);
  const bool narrow = width < kNarrowBelow;
  // The test for a body covers the first call, where narrow_ may already have the right value but
  // nothing has been built. narrow_ must be set before rebuild(), which chooses the layout by it.
  if (narrow == narrow_ && body_) return;
  narrow_ = narrow;
  rebuild();
}

// Entries of one section must stand next to each other, since rebuild() starts a heading wherever
// the section differs from the previous entry's. Each call rebuilds, even with equal values.
void BusinessSidebar::setDestinations(std::vector<SidebarDestination> destinations, std::optional<QString> activeId,
                                      QString location) {
  destinations_ = std::move(destinations);
  activeId_ = std::move(activeId);
  location_ = std::move(location);
  rebuild();
}

// Counts the entries the rail leaves out. Settings and help are skipped because they are pinned at
// the bottom in both layouts. With 12 destinations including those two, and a rail holding 6 of
// the others, the result is 4.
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
  QPushButton *button =
      sidebar_view_detail::navItem(body_, key, icon, label, collapsed, selected, rowHeight(), false, badge);
  // The guarded pointer is captured by value, so a click after the router has been destroyed does
  // nothing.
  QPointer<Router> router = router_;
  connect(button, &QPushButton::clicked, this, [router, route] {
    if (router) router->go(route);
  });
  return button;
}

void BusinessSidebar::addSearch(QVBoxLayout *column) {
  // This is display text only, put in the chip, the tooltip and the accessible name; nothing in
  // addSearch() binds the keys.
  const QString hint = QStringLiteral("Ctrl K");
  const QString label =
      trEnBn(this, QStringLiteral("Search and commands — "), QString::fromUtf8("অনুসন্ধান ও কমান্ড — ")) + hint;
  if (narrow_) {
    auto *search = new QToolButton(body_);
    search->setObjectName(QStringLiteral("sidebar-search-collapsed"));
    search->setProperty("variant", QStringLiteral("icon"));
    search->setIcon(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this));
    search->setToolTip(label);
    search->setAccessibleName(label);
    connect(search, &QToolButton::clicked, this, [this] { openCommandPalette(this); });
    column->addWidget(search, 0, Qt::AlignHCenter);
    return;
  }
  auto *search = new QPushButton(body_);
  search->setObjectName(QStringLiteral("sidebar-search"));
  search->setAccessibleName(label);
  search->setFixedHeight(rowHeight());
  search->setCursor(Qt::PointingHandCursor);
  const int inside = rowHeight() - 2;  // within the border: the theme's own button height does not apply
  bindStyleSheet(search, [inside](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 10px;"
                          " padding: 0px; min-height: %3px; max-height: %3px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::borderSubtle))
        .arg(inside);
  });
  auto *inner = new QHBoxLayout(search);
  inner->setContentsMargins(10, 0, 8, 0);
  inner->setSpacing(8);
  auto *icon = new QLabel(search);
  icon->setPixmap(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this).pixmap(16, 16));
  // The icon, like the chip further down, lets the mouse through, so that the whole box acts as
  // one button.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->addWidget(icon, 0, Qt::AlignVCenter);
  // The small body style: the whole hint fits beside the chip at the expanded width (the medium style does
  // not); a larger text scale elides it.
  auto *placeholder = new OneLineLabel(trEnBn(this, QStringLiteral("Search or jump to…"), QString::fromUtf8("খুঁজুন বা যান…")),
                                       kitFont(kitTextTheme().bodySmall, QFont::Normal), ColorToken::fgMuted, search);
  placeholder->setObjectName(QStringLiteral("sidebar-search-text"));
  inner->addWidget(placeholder, 1, Qt::AlignVCenter);
  auto *chip = new QLabel(hint, search);
  chip->setObjectName(QStringLiteral("sidebar-search-hint"));
  QFont chipFont = kitFont(kitTextTheme().labelSmall);
  chip->setFont(chipFont);
  chip->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindStyleSheet(chip, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid %3; border-radius: 4px;"
                          " padding: 1px 5px; }")
        .arg(cssColor(colors, ColorToken::fgMuted), cssColor(colors, ColorToken::surface),
             cssColor(colors, ColorToken::border));
  });
  inner->addWidget(chip, 0, Qt::AlignVCenter);
  connect(search, &QPushButton::clicked, this, [this] { openCommandPalette(this); });
  column->addWidget(search);
}

// Reads all inputs afresh instead of taking the value a watch delivers, so every caller decides on
// the same complete picture whichever provider changed.
SyncStatusLook BusinessSidebar::syncLook() const {
  return syncStatusLook(container_.read(syncAuthBrokenProvider), container_.read(failedOutboxCountProvider),
                        container_.read(tenantCatalogFirstPullProvider), isBengaliContext(this), container_.read(outboxCounterProvider));
}

namespace sidebar_view_detail {

// What the row says on hover and to a screen reader beyond its label: why the catalog is not there, and
// that a tap tries again.
QString syncDetail(const SyncStatusLook &look, const TenantCatalogFirstPull &firstPull, bool bengali) {
  // The error kind is consulted only for a look that offers a retry. In other states the empty
  // result tells refreshSyncStatus() to fall back to the label and count.
  if (!look.retry) return QString();
  const QString why = humanErrorText(ErrorValue(firstPull.kind), bengali);
  return why + QLatin1Char(' ') +
         trEnBn(bengali, QStringLiteral("Tap to try again now."), QString::fromUtf8("এখনই আবার চেষ্টা করতে চাপুন।"));
}

// Small words after the label of the sync row: the "Retry" of a row that retries, the first pull's count.
QLabel *syncChip(QWidget *parent, const QString &text, const char *name, ColorToken colour, int weight) {
  auto *chip = new QLabel(text, parent);
  // refreshSyncStatus() finds the progress chip by this name, so renaming it there or here alone
  // would freeze the count.
  chip->setObjectName(QString::fromLatin1(name));
  chip->setFont(kitFont(kitTextTheme().labelSmall, weight));
  chip->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindStyleSheet(chip, [colour](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; }").arg(cssTextColor(colors, colour));
  });
  return chip;
}

}  // namespace sidebar_view_detail

void BusinessSidebar::addSyncStatus(QVBoxLayout *column) {
  using namespace sidebar_view_detail;
  const bool bengali = isBengaliContext(this);
  const SyncStatusLook look = syncLook();
  QWidget *trailing = nullptr;
  // Retry and progress do not occur together in syncStatusLook(), so the row ends in a bare dot,
  // or in one chip followed by the dot. Past this test a look without retry must have progress,
  // which makes the dereference below valid.
  if (!look.retry && !look.progress) {
    trailing = statusDot(look.dot, body_);
  } else {
    trailing = new QWidget(body_);
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (look.retry) {
      row->addWidget(syncChip(trailing, trEnBn(bengali, QStringLiteral("Retry"), QString::fromUtf8("আবার চেষ্টা")),
                              "sidebar-sync-retry", ColorToken::accent, QFont::DemiBold));
    } else {
      row->addWidget(syncChip(trailing, *look.progress, "sidebar-sync-progress", ColorToken::fgMuted, QFont::Normal));
    }
    row->addWidget(statusDot(look.dot, trailing));
    trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The detail is left empty here because refreshSyncStatus() writes the tooltip. The badge uses
  // the danger colours even though the dot of a failed change is only a warning.
  QPushButton *status = navItem(body_, QStringLiteral("sidebar-sync-status"), look.icon, look.label, narrow_, false,
                                rowHeight(), look.danger, look.badge, true, QString(), trailing);
  // The row must be stored before the refresh, which does nothing without one and otherwise fills
  // in the text, tooltip and accessible name.
  syncRow_ = status;
  builtSyncLook_ = look;
  refreshSyncStatus();
  QPointer<Router> router = router_;
  ProviderContainer *container = &container_;
  // What a tap does is fixed when the row is built. A look with a different retry flag therefore
  // needs a new row, which is why followPendingCount() compares that flag.
  connect(status, &QPushButton::clicked, this, [router, container, retry = look.retry] {
    if (retry) {
      container->notifier(tenantCatalogFirstPullProvider).retryNow();
    } else if (router) {
      router->go(QStringLiteral("/home/settings/diagnostics"));
    }
  });
  column->addWidget(status);
}

// Rewrites words only; icon, dot and badge stay as built. For a first pull with 40 products the
// wide row shows the label with "40" in the chip and an empty tooltip, while the rail puts
// "Syncing catalog… 40" in the tooltip. Both speak the label and the count.
void BusinessSidebar::refreshSyncStatus() {
  if (!syncRow_) return;
  const bool bengali = isBengaliContext(this);
  const SyncStatusLook look = syncLook();
  const QString detail =
      sidebar_view_detail::syncDetail(look, container_.read(tenantCatalogFirstPullProvider), bengali);
  const QString count = look.progress.value_or(QString());
  const QString spoken = count.isEmpty() ? look.label : look.label + QLatin1Char(' ') + count;
  if (narrow_) {
    syncRow_->setToolTip(detail.isEmpty() ? spoken : look.label + QStringLiteral("  ·  ") + detail);
  } else {
    QString shown = look.label;
    syncRow_->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    syncRow_->setToolTip(detail);
  }
  // The search finds nothing on the rail, where the trailing view stays outside the button, nor in
  // a look without progress.
  if (auto *progress = syncRow_->findChild<QLabel *>(QStringLiteral("sidebar-sync-progress"))) progress->setText(count);
  syncRow_->setAccessibleName(detail.isEmpty() ? spoken : look.label + QStringLiteral(". ") + detail);
}

// Going from 0 to 3 pending keeps the parts of the row the same, so the icon, dot colour and words
// are swapped in place. If a failure has meanwhile brought a badge, the set of widgets differs and
// the whole body is rebuilt.
void BusinessSidebar::followPendingCount() {
  using namespace sidebar_view_detail;
  const SyncStatusLook look = syncLook();
  // A reference, not a copy: the icon and dot comparisons must run before builtSyncLook_ is
  // overwritten below.
  const SyncStatusLook &built = builtSyncLook_;
  const bool sameKind = syncRow_ && look.retry == built.retry && look.progress.has_value() == built.progress.has_value() &&
                        look.danger == built.danger && look.badge == built.badge;
  if (!sameKind) {
    rebuild();
    return;
  }
  // The colours repeat navItem()'s choice for an unselected row and have to follow it.
  if (look.icon != built.icon) syncRow_->setIcon(themedIcon(look.icon, look.danger ? ColorToken::danger : ColorToken::fgMuted, body_));
  if (look.dot != built.dot) {
    // The search starts at the body, not at the row, because on the rail the hidden dot is still a
    // child of the body.
    for (QLabel *dot : body_->findChildren<QLabel *>(QStringLiteral("sidebar-status-dot"))) colourStatusDot(dot, look.dot);
  }
  builtSyncLook_ = look;
  refreshSyncStatus();
}

void BusinessSidebar::rebuild() {
  // The offset has to be read before the old list is deleted; it is put back once the new one has
  // been laid out.
  const int previousOffset = scroll_ ? scroll_->verticalScrollBar()->value() : 0;
  // A reveal still running would go on writing offsets meant for the old list into the new one.
  scrollTo_->stop();
  // Deleting at once, not later, means that searches by object name cannot meet old rows beside
  // the new ones of the same name. The layout drops a deleted widget by itself, and the first call
  // deletes null.
  delete body_;
  body_ = new QWidget(this);
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(2);
  layout_->addWidget(body_);
  const Preferences preferences = container_.read(preferencesProvider);
  const QString collapseHint = QStringLiteral("Ctrl \\");
  const QString paletteHint = QStringLiteral("Ctrl K");

  auto *toggle = new QToolButton(body_);
  toggle->setObjectName(QStringLiteral("sidebar-collapse-toggle"));
  toggle->setProperty("variant", QStringLiteral("icon"));
  toggle->setIcon(themedIcon(narrow_ ? QStringLiteral("chevron-right") : QStringLiteral("list"), ColorToken::fgMuted, this));
  toggle->setToolTip((narrow_ ? trEnBn(this, QStringLiteral("Expand sidebar"), QString::fromUtf8("সাইডবার খুলুন"))
                              : trEnBn(this, QStringLiteral("Collapse sidebar"), QString::fromUtf8("সাইডবার বন্ধ করুন"))) +
                     QStringLiteral("  ·  ") + collapseHint);
  // Only the preference is changed here; the width follows when the watch calls
  // followPreference().
  connect(toggle, &QToolButton::clicked, this, [this] { container_.notifier(preferencesProvider).toggleSidebar(); });
  column->addWidget(toggle, 0, narrow_ ? Qt::AlignHCenter : Qt::AlignRight);
  // The router is held through a guarded pointer and the header takes a reference, so the header
  // is left out once the router is gone.
  if (router_) column->addWidget(new SidebarWorkspaceHeader(container_, *router_, narrow_, body_));
  column->addSpacing(8);
  addSearch(column);
  column->addSpacing(8);

  auto *scroll = new QScrollArea(body_);
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("sidebar-nav-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rail is too narrow for a bar beside its icons: it scrolls by the wheel and the active row's reveal.
  if (narrow_) scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  // A thin bar over the sidebar's own surface: no track, no arrows; its handle in the captions' grey, which shows
  // on the sidebar's ground in both brightnesses where the dividers' colour all but vanished, and without the
  // application's side margins, which took the whole of a 6 px bar and left no handle to paint.
  bindStyleSheet(scroll, [](const ViraroziColors &colors) {
    return QStringLiteral("QScrollArea { background: transparent; border: none; }"
                          "#sidebar-nav-rows { background: transparent; }"
                          "QScrollBar:vertical { background: transparent; width: 6px; margin: 0px; }"
                          "QScrollBar::handle:vertical { background-color: %1; border-radius: 3px; min-height: 24px; margin: 0px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
        .arg(cssColor(colors, ColorToken::fgSubtle));
  });
  auto *list = new QWidget(scroll);
  list->setObjectName(QStringLiteral("sidebar-nav-rows"));
  list->setAutoFillBackground(false);
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 4, 0, 12);
  rows->setSpacing(2);
  const bool bengali = isBengaliContext(this);
  // Empty when there is no active id or no destination has it; no section then counts as active.
  // Settings and help count here, although their rows are skipped in the list.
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
      const QString label = trEnBn(this, QStringLiteral("All destinations"), QString::fromUtf8("সব গন্তব্য"));
      const QString spoken = bengali ? QString::fromUtf8("সব গন্তব্য — আরও %1").arg(localizedInt(hidden, true))
                                     : QStringLiteral("All destinations — %1 more").arg(hidden);
      // navItem() is called directly because this button opens the palette and has no route. With
      // 4 entries hidden the tooltip reads "All destinations  ·  Ctrl K", and the spoken name "All
      // destinations — 4 more".
      QPushButton *all = sidebar_view_detail::navItem(list, QStringLiteral("sidebar-collapsed-all"), QStringLiteral("three-dots"),
                                                      label, true, false, rowHeight(), false, std::nullopt, false,
                                                      paletteHint, nullptr, spoken);
      connect(all, &QPushButton::clicked, this, [this] { openCommandPalette(this); });
      rows->addWidget(all);
    }
  } else {
    // Starting empty makes the first listed destination differ from it and so open a heading.
    std::optional<SidebarSection> section;
    bool first = true;
    for (const SidebarDestination &destination : destinations_) {
      // Skipping before the heading code means that a section holding nothing but these two gets
      // no heading either.
      if (destination.id == QLatin1String("settings") || destination.id == QLatin1String("help")) continue;
      const SidebarSectionInfo &info = sidebarSectionInfo(destination.section);
      const QString key = QString::fromLatin1(info.key);
      const bool isActive = activeSection == destination.section;
      // The active section is shown open whatever the preference says. Its stored key is left
      // alone, so the section folds again once another one becomes active.
      const bool folded = preferences.collapsedNavSections.contains(key) && !isActive;
      if (section != destination.section) {
        section = destination.section;
        const QString label = QString::fromUtf8(bengali ? info.bnLabel : info.enLabel).toUpper();
        auto *heading = new QPushButton(list);
        heading->setObjectName(QStringLiteral("sidebar-section-") + key);
        heading->setAccessibleName(label);
        heading->setAccessibleDescription(folded ? trEnBn(bengali, QStringLiteral("collapsed"), QStringLiteral("বন্ধ"))
                                                 : trEnBn(bengali, QStringLiteral("expanded"), QStringLiteral("খোলা")));
        QFont font = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
        font.setPixelSize(11);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        // The height is the top margin, one line and 4 px below. The line is 11 * 1.5 = 16.5, cut
        // to 16, which gives 32 px for the first heading and 34 px for later ones.
        const int top = first ? 12 : 14;
        const int lineHeight = int(11 * 1.5);
        heading->setFixedHeight(top + lineHeight + 4);
        auto *inner = new QHBoxLayout(heading);
        inner->setContentsMargins(8, top, 8, 4);
        inner->setSpacing(4);
        auto *text = new OneLineLabel(label, font, ColorToken::fgMuted, heading);
        text->setObjectName(QStringLiteral("sidebar-section-label"));
        inner->addWidget(text, 0, Qt::AlignVCenter);
        // The open page's section cannot be folded, so it shows neither the chevron nor the hand
        // cursor.
        if (!isActive) {
          auto *chevron = new QLabel(heading);
          chevron->setPixmap(themedIcon(folded ? QStringLiteral("chevron-right") : QStringLiteral("chevron-down"),
                                        ColorToken::fgSubtle, this)
                                 .pixmap(10, 10));
          chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
          inner->addWidget(chevron, 0, Qt::AlignVCenter);
          heading->setCursor(Qt::PointingHandCursor);
        }
        inner->addStretch(1);
        // This button has no border or padding, so its full height goes into the style sheet,
        // without the subtraction that rowStyle() needs.
        const int height = heading->height();
        bindStyleSheet(heading, [height](const ViraroziColors &colors) {
          return QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 8px;"
                                " min-height: %2px; max-height: %2px; padding: 0px; }"
                                "QPushButton:hover { background-color: %1; }")
              .arg(cssColor(colors, ColorToken::surfaceSunken))
              .arg(height);
        });
        connect(heading, &QPushButton::clicked, this, [this, key, isActive] {
          if (!isActive) container_.notifier(preferencesProvider).toggleNavSection(key);  // never the open page's
        });
        rows->addWidget(heading);
        first = false;
      }
      // Comes after the heading, so that a folded section keeps the heading by which it can be
      // opened again.
      if (folded) continue;
      rows->addWidget(row(QStringLiteral("sidebar-row-") + destination.id, destination.icon, destination.label,
                          destination.id == activeId_, destination.badge, destination.route, false));
    }
  }
  // Keeps the rows at the top when the list is shorter than the viewport, instead of spreading
  // them over it.
  rows->addStretch();
  scroll->setWidget(list);
  // The list takes all spare height, which holds the rows added after it at the bottom edge.
  column->addWidget(scroll, 1);

  column->addWidget(new SidebarUpdatePill(container_, narrow_, body_));
  auto *divider = new QWidget(body_);
  divider->setFixedHeight(1);
  divider->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget { background-color: %1; }").arg(cssColor(colors, ColorToken::borderSubtle));
  });
  column->addSpacing(4);
  column->addWidget(divider);
  column->addSpacing(4);
  addSyncStatus(column);

  // Only the active destination is marked: a settings page listed in its own right (notifications, alerts)
  // is the one selected, not the pinned Settings row as well.
  column->addWidget(row(QStringLiteral("sidebar-pinned-help"), QStringLiteral("question-circle"),
                        trEnBn(this, QStringLiteral("Help"), QString::fromUtf8("সাহায্য")),
                        activeId_ == QLatin1String("help"), std::nullopt, QStringLiteral("/home/help"), narrow_));
  column->addWidget(row(QStringLiteral("sidebar-pinned-settings"), QStringLiteral("gear"),
                        trEnBn(this, QStringLiteral("Settings"), QString::fromUtf8("সেটিংস")),
                        activeId_ == QLatin1String("settings"), std::nullopt, QStringLiteral("/home/settings"),
                        narrow_));
  // A child made after its parent is already on screen starts hidden, so the new body must be
  // shown; the layout pass below then works on a visible tree.
  body_->show();

  // Lay the new list out now, so that it keeps the offset the old one had and a reveal knows where the rows are.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The bar limits the value to its range, which is why the layout pass has to come first. If a
  // section was folded and the list is now shorter, the offset ends at the new maximum.
  scroll->verticalScrollBar()->setValue(previousOffset);
  // Revealing only when the active id changes leaves the list where the user scrolled it during
  // other rebuilds, such as a fold or a sync change.
  if (activeId_ != revealedId_) {
    revealedId_ = activeId_;
    // The reveal waits for the event loop, and with the list as context object the call is dropped
    // if that list is deleted first.
    QTimer::singleShot(0, scroll, [this] { revealActive(); });
  }
}

void BusinessSidebar::revealActive() {
  if (!scroll_ || !isVisible() || !activeId_) return;
  // These prefixes must match the names rebuild() gives the rows. The pinned help and settings
  // rows have other names and lie outside the list, so nothing is found for them and nothing
  // scrolls.
  const QString key = (narrow_ ? QStringLiteral("sidebar-rail-") : QStringLiteral("sidebar-row-")) + *activeId_;
  QWidget *target = scroll_->widget() ? scroll_->widget()->findChild<QWidget *>(key) : nullptr;
  if (!target) return;
  QScrollBar *bar = scroll_->verticalScrollBar();
  const int viewport = scroll_->viewport()->height();
  if (viewport <= 0) return;
  // Measured against the list's own widget, the position does not depend on the scrolling and can
  // be compared directly with the bar's value.
  const int top = target->mapTo(scroll_->widget(), QPoint(0, 0)).y();
  const int height = target->height();
  const int offset = bar->value();
  if (top >= offset && top + height <= offset + viewport) return;  // fully visible already
  // Puts the row in the middle where the range allows. With a 400 px viewport and a 40 px row at
  // 700 the offset is 700 - 180 = 520, but a list 850 px tall has a maximum of 450 and stops
  // there. A row at 60 gives -120, which becomes the minimum.
  const int centred = std::clamp(top - (viewport - height) / 2, bar->minimum(), bar->maximum());
  if (AccessibilityFlags::instance().reducedMotion()) {
    bar->setValue(centred);
    return;
  }
  scrollTo_->stop();
  scrollTo_->setStartValue(offset);
  scrollTo_->setEndValue(centred);
  scrollTo_->start();
}

}  // namespace tavro
