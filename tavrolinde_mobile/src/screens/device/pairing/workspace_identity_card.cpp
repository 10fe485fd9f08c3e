#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card.h"

#include "tavrolinde_mobile/src/screens/shell/sidebar_workspace_header.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

QString pairingRoleLabel(const QString &role, bool bengali) {
  if (role == QLatin1String("owner")) return trEnBn(bengali, QStringLiteral("Owner"), QStringLiteral("ওনার"));
  if (role == QLatin1String("admin")) return trEnBn(bengali, QStringLiteral("Admin"), QStringLiteral("অ্যাডমিন"));
  if (role == QLatin1String("manager")) return trEnBn(bengali, QStringLiteral("Manager"), QStringLiteral("ম্যানেজার"));
  if (role == QLatin1String("pharmacist")) return trEnBn(bengali, QStringLiteral("Pharmacist"), QStringLiteral("ফার্মাসিস্ট"));
  if (role == QLatin1String("cashier")) return trEnBn(bengali, QStringLiteral("Cashier"), QStringLiteral("ক্যাশিয়ার"));
  return role;
}

namespace {

QLabel *identityBadge(QWidget *parent, const QString &text, ColorToken foreground, ColorToken background) {
  auto *badge = new QLabel(text, parent);
  badge->setTextFormat(Qt::PlainText);
  badge->setFont(kitFont(kitTextTheme().labelSmall));
  bindStyleSheet(badge, [foreground, background](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 8px; }")
        .arg(cssColor(colors, foreground), cssColor(colors, background));
  });
  return badge;
}

}  // namespace

WorkspaceIdentityCard::WorkspaceIdentityCard(const std::optional<Workspace> &workspace, const std::optional<QString> &role,
                                             const QString &fallback, bool bengali, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("pair-workspace-identity"));
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#pair-workspace-identity { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  const QString typed = trimText(fallback);
  const QString titleSource = workspace ? workspace->name : typed;
  const QString titleText = workspace ? workspace->name
                            : !typed.isEmpty()
                                ? typed
                                : trEnBn(bengali, QStringLiteral("No workspace selected yet"), QStringLiteral("এখনো কোনো ওয়ার্কস্পেস নেই"));
  const QString subtitleText = workspace ? workspace->slug : typed;

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  avatar_ = new QLabel(titleSource.isEmpty() ? QStringLiteral("?") : firstGraphemeUpper(titleSource), this);
  avatar_->setObjectName(QStringLiteral("pair-workspace-avatar"));
  avatar_->setTextFormat(Qt::PlainText);
  avatar_->setAlignment(Qt::AlignCenter);
  avatar_->setFixedSize(44, 44);
  avatar_->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  bindStyleSheet(avatar_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentSubtle));
  });
  row->addWidget(avatar_, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("pair-workspace-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  bindTextColor(title_, ColorToken::fg);
  title_->setText(titleText);
  title_->setMinimumWidth(40);
  texts->addWidget(title_);
  if (!subtitleText.isEmpty()) {
    subtitle_ = new QLabel(subtitleText, this);
    subtitle_->setObjectName(QStringLiteral("pair-workspace-subtitle"));
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(subtitle_, ColorToken::fgMuted);
    texts->addWidget(subtitle_);
  }
  auto *badges = new QHBoxLayout;
  badges->setSpacing(6);
  badges->addWidget(identityBadge(this, trEnBn(bengali, QStringLiteral("Secure workspace"), QStringLiteral("নিরাপদ ওয়ার্কস্পেস")),
                                  ColorToken::success, ColorToken::successSubtle));
  if (role && !role->isEmpty()) {
    const QString label = pairingRoleLabel(*role, bengali);
    role_ = identityBadge(this, bengali ? QStringLiteral("সাইন-ইন: ") + label : QStringLiteral("Signed in as ") + label,
                          ColorToken::fgMuted, ColorToken::surfaceSunken);
    role_->setObjectName(QStringLiteral("pair-workspace-role"));
    badges->addWidget(role_);
  }
  badges->addStretch(1);
  texts->addSpacing(4);
  texts->addLayout(badges);
  row->addLayout(texts, 1);
}

}  // namespace tavro
