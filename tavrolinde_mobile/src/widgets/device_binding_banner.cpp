/*
 * Shows one strip, or none, for the binding status of the active workspace. The status comes from
 * two providers, the active workspace and a map of statuses by workspace slug; a change of either,
 * or of the language, runs refresh(), which discards the old strip and builds the new one from
 * what the providers hold at that moment. No status is kept in the widget itself.
 */
#include "tavrolinde_mobile/src/widgets/device_binding_banner.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// `container` is kept by reference and has to outlive the banner, since refresh() reads from it
// each time.
DeviceBindingBanner::DeviceBindingBanner(ProviderContainer &container, std::function<void()> pairAgain, QWidget *parent)
    : QWidget(parent), container_(container), pairAgain_(std::move(pairAgain)) {
  setObjectName(QStringLiteral("device-binding-banner"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The value handed to the callback is ignored: refresh() reads both providers, so a change of
  // one is combined with the current value of the other.
  watch(this, container_, deviceBindingStatusesProvider, [this](const auto &) { refresh(); });
  watch(this, container_, activeWorkspaceProvider, [this](const auto &) { refresh(); });
  // The texts are chosen while the strip is built, so a new language needs a new strip.
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void DeviceBindingBanner::refresh() {
  // The strip is made again on every change; the old one goes once the event that changed it is over (its
  // own button may be that event).
  for (QWidget *old : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    // Hidden at once, because deleteLater() leaves the old strip in place until control is back in
    // the event loop and two strips would show together. A second refresh before then finds the
    // same strip again, which is harmless: repeated deleteLater() calls delete once.
    old->hide();
    old->deleteLater();
  }
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const QMap<QString, DeviceBindingStatus> statuses = container_.read(deviceBindingStatusesProvider);
  // A workspace that is missing from the map counts as `none`. With "north" active and only
  // "south" revoked, the result is `none` and the banner stays hidden.
  const DeviceBindingStatus status =
      workspace ? statuses.value(workspace->slug, DeviceBindingStatus::none) : DeviceBindingStatus::none;
  const bool revoked = status == DeviceBindingStatus::revoked;
  // The whole banner is hidden, not just left empty, so the parent's layout gives it no room or
  // spacing.
  setVisible(revoked || status == DeviceBindingStatus::repairPending);
  BannerStrip *strip = nullptr;
  if (revoked) {
    strip = new BannerStrip(QStringLiteral("device-binding-revoked"), ColorToken::danger, ColorToken::dangerFg, this);
    strip->setContent(QStringLiteral("slash-circle"),
                      trEnBn(this,
                             QStringLiteral("This device was revoked from admin — pair again to continue syncing. Queued sales are "
                                            "safe on this device."),
                             QStringLiteral("অ্যাডমিন থেকে এই ডিভাইসটি বাতিল করা হয়েছে — সিঙ্ক চালু রাখতে আবার জোড়া দিন। "
                                            "জমে থাকা বিক্রি এই ডিভাইসে নিরাপদে আছে।")));
    auto *pair = new QPushButton(trEnBn(this, QStringLiteral("Pair again"), QStringLiteral("আবার জোড়া দিন")));
    pair->setObjectName(QStringLiteral("device-binding-pair-again"));
    pair->setProperty("variant", QStringLiteral("text"));
    pair->setAutoDefault(false);
    pair->setCursor(Qt::PointingHandCursor);
    // Text in the strip's own foreground: the danger fill would swallow the accent of a plain text button.
    bindStyleSheet(pair, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { color: %1; font-weight: 600; }").arg(cssColor(colors, ColorToken::dangerFg));
    });
    // Calling an empty std::function throws, so a banner made without a `pairAgain` ignores the
    // click.
    connect(pair, &QPushButton::clicked, this, [this] {
      if (pairAgain_) pairAgain_();
    });
    strip->addTrailing(pair);
  } else if (status == DeviceBindingStatus::repairPending) {
    strip = new BannerStrip(QStringLiteral("device-binding-repair"), ColorToken::warningSubtle, ColorToken::warningStrong, this);
    strip->setContent(QStringLiteral("hourglass-split"),
                      trEnBn(this,
                             QStringLiteral("This device needs approval in admin — sync resumes automatically once approved."),
                             QStringLiteral("এই ডিভাইসটির জন্য অ্যাডমিনের অনুমোদন দরকার — অনুমোদনের পর সিঙ্ক নিজে থেকেই আবার চালু হবে।")));
  }
  // `strip` is null for statuses other than the two above.
  if (strip) layout()->addWidget(strip);
}

}  // namespace tavro
