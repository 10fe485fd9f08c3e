/*
 * Shows which workspace a device is about to join: a tile with an initial, a title, a subtitle if
 * there is one, and badges. The constructor settles what is shown, from the workspace if known and
 * otherwise from the typed text, and decides which optional labels exist. retell then writes only
 * the words that depend on the language, once at the end of construction and again on each locale
 * switch. The badge row has no Qt layout; its size hints and its resizing share one placing
 * routine, so measured and actual positions follow the same rules.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card_p.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

QString pairingRoleLabel(const QString &role, bool bengali) { return roleLabel(role, bengali, false, true); }

namespace {

QLabel *identityBadge(QWidget *parent, const QString &text, ColorToken foreground, ColorToken background) {
  auto *badge = new QLabel(text, parent);
  badge->setTextFormat(Qt::PlainText);
  badge->setFont(kitFont(kitTextTheme().labelSmall));
  bindStyleSheet(badge, [foreground, background](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 8px; }")
        .arg(cssTextColor(colors, foreground, background), cssColor(colors, background));
  });
  return badge;
}

// The badges side by side while they fit, else each further one on a line of its own.
class IdentityBadgeRow final : public QWidget {
 public:
  explicit IdentityBadgeRow(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The row's height depends on its width. Without this and the override below, a layout would
    // plan for the single line of sizeHint() even where the badges wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // The row becomes the badge's parent, since the badge is positioned in the row's coordinates.
  // Badges stand in the order they are added.
  void add(QLabel *badge) {
    badge->setParent(this);
    badges_ << badge;
    updateGeometry();
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  // The width of all badges on one line, with gaps only between them: 90 and 120 give 90 + 6 + 120
  // = 216.
  QSize sizeHint() const override {
    int width = 0;
    for (const QLabel *badge : badges_) width += badge->sizeHint().width() + (width ? kGap : 0);
    return {width, place(width, false)};
  }
  // The narrowest useful width is that of the widest badge. For 90 and 120 that is 120, where the
  // two stand one under the other; at 20 px high each, the row then needs 20 + 6 + 20 = 46.
  QSize minimumSizeHint() const override {
    int widest = 0;
    for (const QLabel *badge : badges_) widest = std::max(widest, badge->sizeHint().width());
    return {widest, place(widest, false)};
  }

 protected:
  void resizeEvent(QResizeEvent *) override { place(width(), true); }

 private:
  static constexpr int kGap = 6;
  // Walks the badges from left to right and returns the height they take. Without `apply` nothing
  // moves, so the const size queries can use it for any width; with no badges the height is 0.
  int place(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QLabel *badge : badges_) {
      const QSize size = badge->sizeHint();
      // A badge at the start of a line never wraps, so one wider than the row leaves no empty line
      // above it. At a width of 200, a badge of 90 puts x at 96; one of 120 would end at 216 and
      // goes to the next line.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      // A badge too wide for the row is cut to its width, and to no less than 1 px.
      if (apply) badge->setGeometry(x, y, std::min(size.width(), std::max(width, 1)), size.height());
      x += size.width() + kGap;
      rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
  }
  QList<QLabel *> badges_;
};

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
  // Spaces alone count as nothing typed. Without a workspace, " acme " gives both the title and
  // the subtitle "acme".
  const QString typed = trimText(fallback);
  const QString titleSource = workspace ? workspace->name : typed;
  // The name or the typed slug stands as it is; only the placeholder for none is in the language.
  if (workspace || !typed.isEmpty()) shownTitle_ = titleSource;
  // An empty role counts as none. The role badge is made only when roleName_ is set, and retell
  // relies on that when it reads the name.
  if (role && !role->isEmpty()) roleName_ = *role;
  const QString subtitleText = workspace ? workspace->slug : typed;

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  // The tile is filled once and left alone by retell, so it shows "?" beside the placeholder title
  // in either language.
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
  title_ = new LineCappedLabel(1, ColorToken::fg, this);
  title_->setObjectName(QStringLiteral("pair-workspace-title"));
  title_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  texts->addWidget(title_);
  // With nothing to show, no label is made and subtitle() stays null.
  if (!subtitleText.isEmpty()) {
    subtitle_ = new LineCappedLabel(1, ColorToken::fgMuted, this);
    subtitle_->setObjectName(QStringLiteral("pair-workspace-subtitle"));
    subtitle_->setFont(kitFont(kitTextTheme().bodySmall));
    subtitle_->setText(subtitleText);
    texts->addWidget(subtitle_);
  }
  auto *badges = new IdentityBadgeRow(this);
  // The badges start out empty and get their words from retell. add() then moves them from the
  // card into the row.
  secure_ = identityBadge(this, QString(), ColorToken::success, ColorToken::successSubtle);
  badges->add(secure_);
  if (roleName_) {
    role_ = identityBadge(this, QString(), ColorToken::fgMuted, ColorToken::surfaceSunken);
    role_->setObjectName(QStringLiteral("pair-workspace-role"));
    badges->add(role_);
  }
  texts->addSpacing(4);
  texts->addWidget(badges);
  row->addLayout(texts, 1);
  // This comes after the title and the badges are made, because retell writes to them.
  retell(bengali);
  watchLocale(this, [this] { retell(isBengaliContext(this)); });
}

void WorkspaceIdentityCard::retell(bool bengali) {
  const QString titleText =
      shownTitle_.value_or(trEnBn(bengali, QStringLiteral("No workspace selected yet"), QStringLiteral("এখনো কোনো ওয়ার্কস্পেস নেই")));
  title_->setText(titleText);
  // The title is cut to one line, so the tooltip carries the whole text.
  title_->setToolTip(titleText);
  secure_->setText(trEnBn(bengali, QStringLiteral("Secure workspace"), QStringLiteral("নিরাপদ ওয়ার্কস্পেস")));
  if (role_) {
    const QString label = pairingRoleLabel(*roleName_, bengali);
    role_->setText(bengali ? QStringLiteral("সাইন-ইন: ") + label : QStringLiteral("Signed in as ") + label);
  }
}

}  // namespace tavro
