/*
 * Fills three settings cards from the session, the current user and the active workspace, and
 * carries out signing out. AccountCard and WorkspaceCard rebuild their whole content when a
 * provider they watch changes; SignOutCard is built once and reads the session only when its row
 * is pressed. Signing out runs as a coroutine: question, answer, the adapter's signOut(), then the
 * launcher. The card can be destroyed during either wait, so the code after one works with locals
 * and a guarded pointer.
 */
#include "tavrolinde_mobile/src/screens/settings/account_cards_p.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"
#include "tavrolinde_mobile/src/state/sign_out_notice.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/role_badge.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

namespace account_cards_detail {

QLabel *elided(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken color, QWidget *parent) {
  return settingsElidedLabel(text, style, weight, color, parent);
}

}  // namespace account_cards_detail

// --- Account -------------------------------------------------------------------------------------------------

AccountCard::AccountCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-account-card"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  onSettingsChange(this, container_, sessionProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, currentUserProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, isMotorsProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, isNonViraroziProvider, [this] { rebuild(); });
}

void AccountCard::rebuild() {
  using namespace account_cards_detail;
  clearSettingsLayout(column_);
  const SessionState session = container_.read(sessionProvider);
  // signedIn points into the local copy of the session, so it is good until this method returns
  // and must not be captured by a callback.
  const auto *signedIn = std::get_if<SessionSignedIn>(&session);
  // Called on both paths, before the early return: a session that ends marks the card empty, and a
  // later sign-in lifts the mark again.
  setSettingsCardEmpty(this, signedIn == nullptr);
  if (!signedIn) return;
  const bool bengali = isBengaliContext(this);
  const bool motors = container_.read(isMotorsProvider);
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // A name made of blanks is trimmed to nothing and counts as missing; the role's label then takes
  // its place, also as the source of the avatar's letter. Without a current user roleLabel() gets
  // an empty role.
  QString name = trimText(signedIn->user.name);
  if (name.isEmpty()) name = roleLabel(user ? user->role : QString(), bengali, motors, pharmacy);

  auto *row = new QWidget(this);  // in the page from the start: its controls read the page's language
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 14, 16, 14);
  line->setSpacing(12);
  QLabel *avatar = settingsLabel(firstGraphemeUpper(name), kitTextTheme().titleMedium, 700, ColorToken::accentFg, row);
  avatar->setObjectName(QStringLiteral("settings-account-avatar"));
  avatar->setAlignment(Qt::AlignCenter);
  avatar->setFixedSize(44, 44);
  bindStyleSheet(avatar, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::accent));
  });
  line->addWidget(avatar, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *shown = elided(name, kitTextTheme().titleSmall, 600, ColorToken::fg, row);
  shown->setObjectName(QStringLiteral("settings-account-name"));
  texts->addWidget(shown);
  // An empty label would still take up a line and the spacing of 2 under the name, so without an
  // e-mail none is added.
  if (!signedIn->user.email.isEmpty()) {
    QLabel *email = elided(signedIn->user.email, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row);
    email->setObjectName(QStringLiteral("settings-account-email"));
    texts->addWidget(email);
  }
  line->addLayout(texts, 1);
  // The badge gets two roles: the one stored with the session and the current user's own, which is
  // nullopt while that user is not known. The fields are filled by position; motors comes before
  // pharmacy, as in roleLabel() above, and swapping the two bools would still compile.
  auto *badge = new RoleBadge({signedIn->user.role, user ? user->roleName : std::nullopt, motors, pharmacy,
                               user ? std::optional<QString>(user->role) : std::nullopt}, row);
  badge->setObjectName(QStringLiteral("settings-account-role"));
  line->addWidget(badge, 0, Qt::AlignVCenter);
  column_->addWidget(new SettingsSectionCard(std::nullopt, {row}, this));
}

// --- Sign out ------------------------------------------------------------------------------------------------

SignOutCard::SignOutCard(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("settings-sign-out-card"));
  // Asked of the parent, and only once: the row keeps the language it was built in, while
  // confirm() asks again for its dialog.
  const bool bengali = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The callback may hold a bare this because the row lives inside the card and goes with it. A
  // click handler cannot await confirm(), so the task is handed to fireAndForget().
  auto *row = new SettingsNavRow(QStringLiteral("box-arrow-right"),
                                 trEnBn(bengali, QStringLiteral("Sign out"), QStringLiteral("সাইন আউট")),
                                 trEnBn(bengali, QStringLiteral("Sign out of this workspace."),
                                        QStringLiteral("এই ওয়ার্কস্পেস থেকে সাইন আউট করুন।")),
                                 [this] { fireAndForget(confirm(), QStringLiteral("settings.sign_out")); }, true);
  row->setObjectName(QStringLiteral("settings-sign-out"));
  column->addWidget(new SettingsSectionCard(std::nullopt, {row}, this));
}

QCoro::Task<void> SignOutCard::confirm() {
  // This pointer and the container reference are taken before the first co_await. Afterwards the
  // card may be deleted, and reading container_ through this would touch freed memory; the
  // container itself has to outlive the card.
  QPointer<SignOutCard> self(this);
  ProviderContainer &container = container_;
  const bool bengali = isBengaliContext(this);
  const SessionState session = container.read(sessionProvider);
  const auto *signedIn = std::get_if<SessionSignedIn>(&session);
  const QString email = signedIn ? signedIn->user.email : QString();
  // The e-mail goes in before the unsent-work text is appended, so a "%1" inside that text is not
  // taken for a placeholder.
  QString question = bengali ? QStringLiteral("%1 থেকে সাইন আউট করবেন?").arg(email) : QStringLiteral("Sign out of %1?").arg(email);
  if (const QString unsent = unsentWorkAtSignOutText(unsentRecordsAtSignOut(container), bengali); !unsent.isEmpty()) {
    question += QStringLiteral("\n\n") + unsent;
  }
  SettingsConfirm ask{trEnBn(bengali, QStringLiteral("Sign out"), QStringLiteral("সাইন আউট")), question,
                      trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                      trEnBn(bengali, QStringLiteral("Sign out"), QStringLiteral("সাইন আউট")),
                      QStringLiteral("settings-sign-out-confirm"), true};
  const bool yes = co_await askSettingsConfirm(this, ask);
  // A card no longer shown (its page replaced) leaves the session as it is.
  if (!yes || !self || !self->isVisible()) co_return;
  // The shared pointer keeps the adapter alive through the wait, even if its provider is replaced
  // or the card goes. If signOut() throws, the exception leaves the coroutine there and the
  // launcher is not opened.
  const std::shared_ptr<SessionAdapter> adapter = container.read(sessionAdapterProvider);
  // From here a vanished card no longer stops the sign-out; it only skips the navigation.
  co_await adapter->signOut();
  // The launcher replaces the current location; a card gone meanwhile leaves the way out to others.
  if (self && self->isVisible() && self->router_) self->router_->go(QStringLiteral("/launcher"));
}

// --- Workspace -----------------------------------------------------------------------------------------------

WorkspaceCard::WorkspaceCard(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-workspace-card"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  onSettingsChange(this, container_, activeWorkspaceProvider, [this] { rebuild(); });
}

// Builds the card with or without a workspace, so the row for switching is there even when none is
// active.
void WorkspaceCard::rebuild() {
  using namespace account_cards_detail;
  clearSettingsLayout(column_);
  const bool bengali = isBengaliContext(this);
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  auto *row = new QWidget(this);  // in the page from the start: its controls read the page's language
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 14, 16, 14);
  line->setSpacing(12);
  auto *icon = new QLabel(row);
  icon->setPixmap(themedPixmap(QStringLiteral("shop"), ColorToken::fgMuted, 22, this));
  line->addWidget(icon, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  // A workspace saved before its name was known shows its slug as the name.
  const QString name = !workspace ? trEnBn(bengali, QStringLiteral("Unknown"), QStringLiteral("অজানা"))
                       : workspace->name.isEmpty() ? workspace->slug
                                                   : workspace->name;
  QLabel *shown = elided(name, kitTextTheme().titleSmall, 600, ColorToken::fg, row);
  shown->setObjectName(QStringLiteral("settings-workspace-name"));
  texts->addWidget(shown);
  // With the name "Green Mart" and the slug "green-mart" both lines appear; without a workspace
  // only "Unknown" does. The optional is tested first, since slug must not be read from an empty
  // one.
  if (workspace && !workspace->slug.isEmpty()) {
    QLabel *slug = elided(workspace->slug, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row);
    slug->setObjectName(QStringLiteral("settings-workspace-slug"));
    texts->addWidget(slug);
  }
  line->addLayout(texts, 1);
  // The handler captures this guarded copy and not the card, so a click without a router, or after
  // it is gone, does nothing.
  QPointer<Router> router = router_;
  auto *switchRow = new SettingsNavRow(QStringLiteral("arrow-left-right"),
                                       trEnBn(bengali, QStringLiteral("Switch workspace"), QStringLiteral("ওয়ার্কস্পেস বদলান")),
                                       trEnBn(bengali, QStringLiteral("Sign in to another business."),
                                              QStringLiteral("অন্য ব্যবসায় সাইন ইন করুন।")),
                                       [router] {
                                         if (router) router->go(QStringLiteral("/workspaces"));
                                       });
  switchRow->setObjectName(QStringLiteral("settings-switch-workspace"));
  column_->addWidget(new SettingsSectionCard(std::nullopt, {row, switchRow}, this));
}

}  // namespace tavro
