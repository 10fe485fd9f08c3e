/*
 * Shows the roles as a scrolling list of cards and leads from there to the role editor. The screen
 * watches the roles provider, and a new value goes to showRoles, which builds a whole new page and
 * swaps it into the scroll area; a language switch takes the same path with the value already
 * held. Refreshing, by button or F5, reloads the provider and draws nothing itself, because the
 * watch does that. The text helpers for names, summary lines and locations are free functions, so
 * they work without the screen.
 */
#include "tavrolinde_mobile/src/screens/roles/roles_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

namespace roles_screen_detail {

// A role's card: the whole card opens the role.
class RoleCard final : public TonePanel {
 public:
  // Builds the card once from the role and keeps no copy of it beyond the name. A changed role or
  // language is shown by making new cards, which showRoles does.
  RoleCard(const RoleSummary &role, std::function<void()> onOpen, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), onOpen_(std::move(onOpen)) {
    // A screen reader hears a button named by the role, that opens it as a click does.
    announceAsButton(this, [this] {
      // The card may be made without a callback, so both ways of opening it, this one and the
      // mouse release, test for one first.
      if (onOpen_) onOpen_();
    });
    setObjectName(QStringLiteral("role-card-") + role.id);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const bool bn = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *name = new QLabel(this);
    name->setObjectName(QStringLiteral("role-card-name-") + role.id);
    name->setTextFormat(Qt::PlainText);
    name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
    bindTextColor(name, ColorToken::fg);
    name->setMinimumWidth(40);
    // With the width policy Ignored, a long name does not widen the card. The label takes what the
    // row leaves it, and resizeEvent cuts the text to that width.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The full name is kept apart from the label, whose text is replaced by a shortened one on
    // resize.
    name_ = humanizeRoleName(role.name);
    name->setText(name_);
    nameLabel_ = name;
    top->addWidget(name, 1);
    if (role.isSystem) {
      auto *pill = new TokenPill(this);
      pill->setObjectName(QStringLiteral("role-card-system-") + role.id);
      pill->setLook({QString(), ColorToken::infoStrong, ColorToken::infoSubtle});
      pill->setText(trEnBn(bn, QStringLiteral("System"), QStringLiteral("সিস্টেম")));
      top->addWidget(pill, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);
    column->addWidget(entryText(roleSummaryLine(role, bn), kitTextTheme().bodySmall, ColorToken::fgMuted,
                                QStringLiteral("role-card-summary-") + role.id, this));
    // A missing description and an empty one are treated alike, so no blank row is added under the
    // summary.
    if (role.description && !role.description->isEmpty()) {
      column->addWidget(entryText(*role.description, kitTextTheme().bodySmall, ColorToken::fgMuted,
                                  QStringLiteral("role-card-description-") + role.id, this));
    }
    // A screen reader gets the full name, even when the label shows it cut.
    setAccessibleName(name_);
  }

 protected:
  // The cut is measured from name_ and not from the label's present text, so a card that grows
  // wider gets its letters back. The width is held at zero or above before it reaches fitText.
  void resizeEvent(QResizeEvent *event) override {
    TonePanel::resizeEvent(event);
    // One line, cut with an ellipsis.
    nameLabel_->setText(fitText(nameLabel_->fontMetrics(), name_, std::max(0, nameLabel_->width())));
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    // Opening on release lets the user back out: dragging off the card before letting go does
    // nothing. Other mouse buttons are ignored.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
  }

 private:
  std::function<void()> onOpen_;
  QString name_;
  QLabel *nameLabel_ = nullptr;
};

// Picks the most specific wording available: the API's own message first, then the error's text if
// it has one, then the general text in the user's language.
QString rolesErrorText(const ErrorValue &error, bool bn) {
  if (const std::optional<AuthApiError> &api = error.authApi()) return api->message();
  if (!error.text().isEmpty()) return error.text();
  return humanErrorText(error, bn);
}

}  // namespace roles_screen_detail

namespace rolesd = roles_screen_detail;

QString humanizeRoleName(const QString &name) {
  QString text = name;
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  text = text.trimmed();
  // Names such as "" or "___" are empty by now, and reading their first character would be out of
  // range.
  if (text.isEmpty()) return text;
  text[0] = text.at(0).toUpper();
  return text;
}

QString roleSummaryLine(const RoleSummary &role, bool bn) {
  // The base is left out when it would repeat the name: a system role "supervisor" on the base
  // "Supervisor" hides it, as case is ignored. A custom role shows its base even when the two
  // match.
  const bool showBase = !(role.isSystem && role.baseRole.compare(role.name, Qt::CaseInsensitive) == 0);
  const qint64 members = role.memberCount;
  const qsizetype permissions = role.permissions.size();
  QString line;
  if (bn) {
    if (showBase) line = QStringLiteral("ভিত্তি: ") + humanizeRoleName(role.baseRole) + QStringLiteral(" · ");
    // The Bengali line uses one wording for all counts, so it needs no singular case, and its
    // numbers go through localizedInt.
    return line + localizedInt(members, true) + QStringLiteral(" জন · ") + localizedInt(permissions, true) + QStringLiteral(" অনুমতি");
  }
  if (showBase) line = QStringLiteral("Base: ") + humanizeRoleName(role.baseRole) + QStringLiteral(" · ");
  // Only exactly 1 takes the singular, so zero reads "0 members".
  line += members == 1 ? QStringLiteral("1 member") : QString::number(members) + QStringLiteral(" members");
  line += QStringLiteral(" · ");
  line += permissions == 1 ? QStringLiteral("1 permission") : QString::number(permissions) + QStringLiteral(" permissions");
  return line;
}

QString roleLocation(const QString &id) {
  // Encoding turns a slash inside the id into %2F: "a/b" gives "/home/roles/a%2Fb". Left raw, it
  // would add a segment and no longer fit the route with a single ":id". The encoded bytes are
  // plain ASCII, so reading them as Latin-1 loses nothing.
  return QStringLiteral("/home/roles/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Lays out the header, the scrolling body and the foot button, then starts the watches. Keep that
// order: the callbacks use body_ and fab_, which must exist by the time a value arrives.
RolesScreen::RolesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("roles-screen"));
  // Without a parent the screen itself is asked for the language.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("roles-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  reload->setAutoRaise(true);
  reload->setCursor(Qt::PointingHandCursor);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("roles-refresh")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Roles & permissions"), QStringLiteral("রোল ও অনুমতি")),
                                        QString(), {reload}, nullptr, this);
  outer->addWidget(header);

  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("roles-body"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);

  fab_ = pageFootButton(QStringLiteral("roles-add-fab"), QStringLiteral("plus-lg"), trEnBn(bn, QStringLiteral("New role"), QStringLiteral("নতুন রোল")), this);
  connect(fab_, &QPushButton::clicked, this, [this] { push(QStringLiteral("/home/roles/new")); });
  outer->addLayout(pageFootRow(fab_));

  // Only the role text decides: a supervisor who holds "roles.manage" still gets no button.
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    // With no signed-in user the button is hidden, and it follows a later change of user because
    // this is a watch.
    fab_->setVisible(user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin")));
  });
  watch(this, container_, rolesListProvider, [this](const AsyncValue<QList<RoleSummary>> &value) { showRoles(value); });
  // A language switched while the page is open: its texts and the roles it shows turn to it, nothing asked of
  // the server again.
  watchLocale(this, [this, header, reload] {
    // The language is asked for again here, since the constructor's bn still holds the one the
    // page was opened in.
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Roles & permissions"), QStringLiteral("রোল ও অনুমতি")));
    reload->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    fab_->setText(trEnBn(now, QStringLiteral("New role"), QStringLiteral("নতুন রোল")));
    showRoles(container_.read(rolesListProvider));
  });
}

// Draws one of five bodies: access denied, load failed, loading, no roles, or the cards. The page
// is built completely before it replaces the old one at the end, so no half-filled page is put in
// the scroll area.
void RolesScreen::showRoles(const AsyncValue<QList<RoleSummary>> &value) {
  const bool bn = isBengaliContext(this);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  auto *holder = new QWidget(sheet);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);
  const QPointer<RolesScreen> self(this);
  // A settled error wins over a value that may still be held. While a reload runs, the error is
  // passed over, so a retry shows the spinner or the held roles instead of the old failure.
  if (value.hasError() && !value.isLoading()) {
    ErrorValue failure;
    try {
      // An exception pointer can be looked into only by throwing it again. An ErrorValue is kept
      // whole, a standard exception gives its text, and anything else leaves the empty failure,
      // for which rolesErrorText falls back to the general wording.
      std::rethrow_exception(value.error());
    } catch (const ErrorValue &error) {
      failure = error;
    } catch (const std::exception &error) {
      failure = ErrorValue(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    // A refusal for lack of a permission gets its own view, which is told the permission, instead
    // of the block with a Retry button.
    if (const std::optional<QString> denied = deniedPermissionOf(failure)) {
      QWidget *view = makePermissionDeniedView(container_, router_, *denied,
                                               trEnBn(bn, QStringLiteral("Roles & permissions"), QStringLiteral("রোল ও অনুমতি")),
                                               holder);
      view->setObjectName(QStringLiteral("roles-denied"));
      column->addWidget(view);
    } else {
      column->addSpacing(32);
      column->addWidget(loadFailedBlock(QStringLiteral("roles-error"), bn,
                                        {trEnBn(bn, QStringLiteral("Could not load roles"), QStringLiteral("রোল লোড হয়নি")),
                                         rolesd::rolesErrorText(failure, bn),
                                         [self] {
                                           if (self) self->container_.invalidate(rolesListProvider);
                                         },
                                         trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                        holder));
    }
  } else if (!value.hasValue()) {
    // This stretch and the one added at the end share the free height, which centres the spinner.
    // The other bodies have the end stretch alone and stay at the top.
    column->addStretch(1);
    column->addWidget(loadingSpinnerBlock(QStringLiteral("roles-loading"), holder), 0, Qt::AlignCenter);
  } else if (value.value().isEmpty()) {
    column->addSpacing(32);
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("shield-check");
    setup.title = trEnBn(bn, QStringLiteral("No roles"), QStringLiteral("কোনো রোল নেই"));
    setup.message = trEnBn(bn, QStringLiteral("No roles are configured for this store yet."),
                           QStringLiteral("এই দোকানের জন্য কোনো রোল কনফিগার করা হয়নি।"));
    column->addWidget(nothingYetBlock(QStringLiteral("roles-empty"), std::move(setup), holder));
  } else {
    column->addWidget(cardsOf(value.value(), holder));
    column->addSpacing(80);  // room for the button over the last card
  }
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::content(holder, sheet));
  replaceScrolledPage(body_, sheet);
}

QWidget *RolesScreen::cardsOf(const QList<RoleSummary> &roles, QWidget *parent) {
  auto *cards = new QWidget(parent);
  cards->setObjectName(QStringLiteral("roles-list"));
  auto *column = new QVBoxLayout(cards);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QPointer<RolesScreen> self(this);
  for (const RoleSummary &role : roles) {
    // The cards appear in the order of the list; nothing is sorted or filtered here.
    column->addWidget(new rolesd::RoleCard(
        role,
        [self, id = role.id] {
          if (self) self->push(roleLocation(id));
        },
        cards));
  }
  return cards;
}

QCoro::Task<void> RolesScreen::refresh() {
  return reloadFuture(container_, rolesListProvider);
}

// The New role button and the cards both navigate through here.
void RolesScreen::push(const QString &location) { pushLater(router_, location); }

void RolesScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    // F5 does what the refresh button does and is used up here; other keys go on to the base
    // class, so its usual handling still applies.
    fireAndForget(refresh(), QStringLiteral("roles-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
