#include "tavrolinde_mobile/src/widgets/device_binding_banner.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavro {

DeviceBindingBanner::DeviceBindingBanner(ProviderContainer &container, std::function<void()> pairAgain, QWidget *parent)
    : QWidget(parent), container_(container), pairAgain_(std::move(pairAgain)) {
  setObjectName(QStringLiteral("device-binding-banner"));
  setAttribute(Qt::WA_StyledBackground, true);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 12, 8);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("device-binding-banner-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setFont(kitFont(kitTextTheme().bodyMedium));
  action_ = new QPushButton(this);
  action_->setObjectName(QStringLiteral("device-binding-pair-again"));
  action_->setProperty("variant", QStringLiteral("text"));
  connect(action_, &QPushButton::clicked, this, [this] {
    if (pairAgain_) pairAgain_();
  });
  row->addWidget(text_, 1);
  row->addWidget(action_);
  bindStyleSheet(this, [this](const ViraroziColors &colors) { return css(colors); });
  watch(this, container_, deviceBindingStatusesProvider, [this](const auto &) { refresh(); });
  watch(this, container_, activeWorkspaceProvider, [this](const auto &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void DeviceBindingBanner::refresh() {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const QMap<QString, DeviceBindingStatus> statuses = container_.read(deviceBindingStatusesProvider);
  const DeviceBindingStatus status =
      workspace ? statuses.value(workspace->slug, DeviceBindingStatus::none) : DeviceBindingStatus::none;
  const bool revoked = status == DeviceBindingStatus::revoked;
  const bool waiting = status == DeviceBindingStatus::repairPending;
  setVisible(revoked || waiting);
  if (!revoked && !waiting) return;
  text_->setText(revoked ? trEnBn(this, QStringLiteral("This device was removed from the shop. Sales made here are not sent until it is paired again."),
                                  QStringLiteral("এই ডিভাইসটি দোকান থেকে সরানো হয়েছে। আবার জোড়া না দেওয়া পর্যন্ত এখানকার বিক্রি পাঠানো হবে না।"))
                         : trEnBn(this, QStringLiteral("Waiting for the shop owner to approve this device again."),
                                  QStringLiteral("দোকানের মালিক এই ডিভাইসটি আবার অনুমোদন করার অপেক্ষায়।")));
  action_->setText(trEnBn(this, QStringLiteral("Pair again"), QStringLiteral("আবার জোড়া দিন")));
  action_->setVisible(revoked);
  revoked_ = revoked;
  if (const ViraroziColors *colors = ViraroziColors::find(this)) setStyleSheet(css(*colors));
}

QString DeviceBindingBanner::css(const ViraroziColors &colors) const {
  const ColorToken background = revoked_ ? ColorToken::dangerSubtle : ColorToken::warningSubtle;
  const ColorToken foreground = revoked_ ? ColorToken::dangerStrong : ColorToken::warningStrong;
  return QStringLiteral("QWidget#device-binding-banner { background: %1; } QLabel { color: %2; }")
      .arg(cssColor(colors, background), cssColor(colors, foreground));
}

}  // namespace tavro
