/*
 * Keeps the update pill in step with the version that availableUpdateProvider reports. Every
 * reported value goes to follow, which throws away the old content and builds it anew for the
 * folded or the unfolded sidebar, or hides the pill when there is no version. A click starts a
 * manual check as a detached task, so the button never waits for its result.
 */
#include "tavrolinde_mobile/src/screens/shell/sidebar_update_pill_p.h"

#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

namespace update_pill_detail {

// Drops the check's result so that the task fits fireAndForget. The container is held by reference
// across the suspension and must outlive the task.
QCoro::Task<void> checkWithoutWaiting(ProviderContainer &container) {
  (void)co_await startManualUpdateCheck(container);
}

QLabel *iconLabel(const QString &icon, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, ColorToken::accent, parent).pixmap(18, 18));
  // Mouse events pass through the icon to the button under it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace update_pill_detail

SidebarUpdatePill::SidebarUpdatePill(ProviderContainer &container, bool collapsed, QWidget *parent)
    : QPushButton(parent), container_(container), collapsed_(collapsed) {
  setObjectName(QStringLiteral("sidebar-update-pill"));
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(44);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#sidebar-update-pill { background-color: %1; border: none; border-radius: 12px; min-height: 44px; padding: 0px; }")
        .arg(cssColor(colors, ColorToken::accentSubtle));
  });
  connect(this, &QPushButton::clicked, this, [this] {
    fireAndForget(update_pill_detail::checkWithoutWaiting(container_), QStringLiteral("update.manual_check"));
  });
  watch(this, container_, availableUpdateProvider, [this](const std::optional<QString> &version) { follow(version); });
}

void SidebarUpdatePill::follow(const std::optional<QString> &version) {
  // Children and layout both have to go before the rebuild: Qt refuses a second layout on a widget
  // that still has one. On the first call there is neither, and deleting null does nothing.
  qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
  delete layout();
  setVisible(version.has_value());
  if (!version) return;
  const QString label = trEnBn(this, QStringLiteral("Relaunch to update"), QString::fromUtf8("আপডেট করতে রিলঞ্চ করুন"));
  // Version "1.4.0" gives "Relaunch to update · v1.4.0". It is set before the folded branch
  // returns, since there the tooltip and the accessible name are the only words the pill has.
  const QString full = label + QStringLiteral(" · v") + *version;
  setToolTip(full);
  setAccessibleName(full);
  auto *row = new QHBoxLayout(this);
  if (collapsed_) {
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(update_pill_detail::iconLabel(QStringLiteral("cloud-arrow-down"), this), 0, Qt::AlignCenter);
    return;
  }
  row->setContentsMargins(12, 6, 12, 6);
  row->setSpacing(10);
  row->addWidget(update_pill_detail::iconLabel(QStringLiteral("cloud-arrow-down"), this));
  auto *column = new QVBoxLayout();
  column->setSpacing(0);
  auto *title = new OneLineLabel(label, kitFont(kitTextTheme().labelLarge, QFont::DemiBold), ColorToken::accent, this);
  title->setObjectName(QStringLiteral("sidebar-update-label"));
  auto *versionLine = new OneLineLabel(QStringLiteral("v") + *version, kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted, this);
  column->addWidget(title);
  column->addWidget(versionLine);
  row->addLayout(column, 1);
  row->addWidget(update_pill_detail::iconLabel(QStringLiteral("arrow-right"), this));
  // A push button takes its size hint from its own text and icon, not from a layout placed inside
  // it, so the row's height is handed over by hand. A row of 52 raises the minimum to 52; one of
  // 38 leaves it at 44.
  setMinimumHeight(std::max(44, row->sizeHint().height()));
}

}  // namespace tavro
