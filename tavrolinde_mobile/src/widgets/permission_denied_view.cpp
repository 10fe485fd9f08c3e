/*
 * Decides whether a permission lets a user through and explains a refusal. Two tests run side by
 * side: what the user has been granted, and the floor, a list of base roles outside which a grant
 * does not help. The route gate asks permissionGateOpens once when the page is built; an admitted
 * page then gets a cover object that asks again whenever the current user changes. Refusals of
 * either kind show a PermissionDeniedView, whose wording comes from permissionDeniedTexts. Gate,
 * cover and texts take the same floorCoversPage flag and must be given the same value, or the
 * explanation would not match the decision.
 */
#include "tavrolinde_mobile/src/widgets/permission_denied_view_p.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QList>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace permission_denied_detail {

QLabel *text(const QString &value, const TextStyle &style, std::optional<int> weight, ColorToken color, QWidget *parent) {
  QLabel *label = plainTextLabel(value, style, color, parent, weight);
  label->setWordWrap(true);
  return label;
}

// A rounded box on one token with an optional border token.
class Box final : public QWidget {
 public:
  // Colours are looked up in paintEvent and not stored, so a repaint is enough to follow a change
  // of theme.
  Box(ColorToken fill, std::optional<ColorToken> border, QWidget *parent)
      : QWidget(parent), fill_(fill), border_(border) {
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.setPen(border_ ? QPen(colors.get(*border_), 1) : QPen(Qt::NoPen));
    painter.setBrush(colors.get(fill_));
    // The one-pixel pen is centred on the outline, so the half-pixel inset keeps the whole stroke
    // inside the widget: at 40 pixels wide the outline runs from 0.5 to 39.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  ColorToken fill_;
  std::optional<ColorToken> border_;
};

// The name is also the stem of the inner labels' object names: "permission-denied-role" gives
// "permission-denied-role-value" and, only when there is a detail,
// "permission-denied-role-detail". Changing the stem changes all of them.
QWidget *fact(const QString &label, const QString &value, const std::optional<QString> &detail, const char *name,
              QWidget *parent) {
  auto *box = new Box(ColorToken::surfaceSunken, ColorToken::borderSubtle, parent);
  box->setObjectName(QString::fromLatin1(name));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(4);
  column->addWidget(text(label.toUpper(), kitTextTheme().labelSmall, QFont::DemiBold, ColorToken::fgMuted, box));
  auto *line = new QHBoxLayout();
  line->setSpacing(8);
  auto *valueLabel = text(value, kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, box);
  valueLabel->setObjectName(QString::fromLatin1(name) + QStringLiteral("-value"));
  line->addWidget(valueLabel);
  if (detail) {
    auto *detailLabel = text(*detail, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, box);
    detailLabel->setObjectName(QString::fromLatin1(name) + QStringLiteral("-detail"));
    line->addWidget(detailLabel);
  }
  line->addStretch();
  column->addLayout(line);
  return box;
}

}  // namespace permission_denied_detail

// Only a validation error with the code "forbidden" counts as a refusal. A single required
// permission wins over a list of alternatives; from a list the first entry alone is explained, and
// a refusal that names neither gives none.
std::optional<QString> deniedPermissionOf(const ErrorValue &failure) {
  const std::optional<AuthApiError> &error = failure.authApi();
  if (!error || !error->isValidation() || error->code() != QStringLiteral("forbidden")) return std::nullopt;
  const ForbiddenInfo info = describeForbidden(error->details(), error->message());
  if (info.requiredPermission) return info.requiredPermission;
  if (!info.requiredAnyOf.isEmpty()) return info.requiredAnyOf.first();
  return std::nullopt;
}

// Reads the user, role and vertical from the container at the time of the call, so the result is a
// snapshot that the caller must work out again when any of them changes. It does not test whether
// the user is refused at all: for a user who holds the permission it still writes a refusal.
PermissionDeniedTexts permissionDeniedTexts(ProviderContainer &container, const QString &permission,
                                            const QString &screenName, bool bn, bool floorCoversPage) {
  const bool pharmacy = !container.read(isNonViraroziProvider);
  const bool motors = container.read(isMotorsProvider);
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  const std::optional<QString> role = user ? std::optional<QString>(user->role) : std::nullopt;
  const std::optional<QString> roleText =
      role ? std::optional<QString>(roleLabel(*role, bn, motors, pharmacy)) : std::nullopt;
  const std::optional<QString> roleName = user ? user->roleName : std::nullopt;
  const QString permissionText = permissionLabel(permission, bn, pharmacy);
  const std::optional<PermissionRoleFloor> floor = roleFloorFor(permission);
  // True only when the base role itself is the obstacle. With a floor of owner and admin and the
  // role cashier it is true; if that floor is feature-scoped, it is true only when floorCoversPage
  // is set. It also guarantees that floor, user and roleText have values, which the warning
  // branches below rely on when they dereference them.
  const bool blocked = floor && role && !floor->roles.contains(*role) && (!floor->featureScoped || floorCoversPage);
  QStringList floorRoles;
  if (floor) {
    for (const QString &key : floor->roles) floorRoles << roleLabel(key, bn, motors, pharmacy);
  }
  const QString joined = floorRoles.join(QStringLiteral(", "));

  PermissionDeniedTexts t;
  t.title = bn ? screenName + QStringLiteral(" আপনার অ্যাক্সেসে নেই") : screenName + QStringLiteral(" is not part of your access");
  t.subtitle = trEnBn(bn, QStringLiteral("Your role can sign in and work here — it just does not include this screen yet."),
                      QStringLiteral("আপনার রোল দিয়ে সাইন ইন করে কাজ করা যায় — শুধু এই স্ক্রিনটি এখনো এতে যুক্ত নয়।"));
  t.needsLabel = trEnBn(bn, QStringLiteral("This screen needs"), QStringLiteral("এই স্ক্রিনের জন্য দরকার"));
  t.permission = permissionText;
  t.roleLabel = trEnBn(bn, QStringLiteral("Your role"), QStringLiteral("আপনার রোল"));
  // A role's own name comes before the label of its base role. With the name "Evening" on a base
  // role labelled "Cashier" this shows "Evening" with the detail "Cashier base"; without a name it
  // shows "Cashier" and no detail, and with nobody signed in "Not set".
  t.role = roleName ? *roleName : roleText ? *roleText : trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("নির্ধারিত নয়"));
  if (roleName && roleText) t.roleDetail = bn ? QStringLiteral("বেস: ") + *roleText : *roleText + QStringLiteral(" base");
  if (blocked) {
    if (floor->featureScoped) {
      // A feature-scoped floor speaks of the feature by name, since the rest of the permission may
      // still be open to this role.
      t.warning = bn ? floor->featureBn + QStringLiteral("-এর জন্য এই বেস রোলগুলোর একটি দরকার: ") + joined + QStringLiteral("।")
                     : floor->featureEn + QStringLiteral(" needs one of these base roles: ") + joined + QStringLiteral(".");
    } else if (!user->can(permission)) {
      // Neither the permission nor a role that could use it: the role is what stands in the way, said once.
      t.warning = bn ? QStringLiteral("“") + permissionText + QStringLiteral("” শুধু এই রোলগুলোর জন্য: ") + joined +
                           QStringLiteral(" — আপনার রোল (") + *roleText + QStringLiteral(") এর মধ্যে নেই।")
                     : QStringLiteral("“") + permissionText + QStringLiteral("” is kept to these roles: ") + joined +
                           QStringLiteral(" — your role (") + *roleText + QStringLiteral(") is not one of them.");
    } else {
      // Here the user has the grant but the base role is outside the floor, so the text says that
      // the grant does not help; otherwise the user would ask for something already given.
      t.warning = bn ? QStringLiteral("অনুমতি দেওয়া থাকলেও আপনার বেস রোল (") + *roleText +
                           QStringLiteral(") দিয়ে এটি করা যাবে না — দরকার: ") + joined + QStringLiteral("।")
                     : QStringLiteral("Your base role (") + *roleText +
                           QStringLiteral(") cannot do this even with the permission granted — it needs one of: ") + joined +
                           QStringLiteral(".");
    }
  }
  if (blocked) {
    // Adding the permission would not open it: only someone of those roles can do it.
    t.advice = trEnBn(bn, QStringLiteral("Ask an owner or admin to do this for you."), QStringLiteral("মালিক বা অ্যাডমিনকে এটি করে দিতে বলুন।"));
  } else if (!roleName) {
    // With no role name to point to, the advice speaks of "your role"; the branch below names the
    // entry to look for under Roles.
    t.advice = bn ? QStringLiteral("মালিক বা অ্যাডমিনকে বলুন — তাঁরা রোলস-এ আপনার রোলে “") + permissionText +
                        QStringLiteral("” যোগ করতে পারবেন।")
                  : QStringLiteral("Ask an owner or admin — they can add “") + permissionText +
                        QStringLiteral("” to your role under Roles.");
  } else {
    t.advice = bn ? QStringLiteral("মালিক বা অ্যাডমিনকে বলুন — তাঁরা রোলস → ") + *roleName + QStringLiteral("-এ “") +
                        permissionText + QStringLiteral("” যোগ করতে পারবেন।")
                  : QStringLiteral("Ask an owner or admin — they can add “") + permissionText +
                        QStringLiteral("” under Roles → ") + *roleName + QStringLiteral(".");
  }
  t.button = trEnBn(bn, QStringLiteral("Go where I can work"), QStringLiteral("আমার স্ক্রিনে ফিরে যান"));
  // The button leads to a page chosen by what this user can see. With nobody signed in the test
  // answers false for each key, and the choice is left to landingRoute.
  t.target = landingRoute([&user](const QString &key) { return user && user->canSee(key); }, pharmacy);
  return t;
}

// Grant and floor must both agree. For a granted permission with a floor of owner only, the role
// cashier gets false; if the same floor is feature-scoped it gets true, and the feature's own page
// has to check the floor itself, as permissionGateOpens does.
bool holdsPermission(ProviderContainer &container, const QString &permission) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  if (!user || !user->can(permission)) return false;
  // A floor over one feature of the permission (bulk price editing) leaves the rest of it to the role.
  const std::optional<PermissionRoleFloor> floor = roleFloorFor(permission);
  return !floor || floor->featureScoped || floor->roles.contains(user->role);
}

// The screen name is passed empty because the title is not used here. floorCoversPage stays at its
// default of false, which agrees with holdsPermission: a feature-scoped floor neither refuses
// there nor gives a warning here.
std::optional<QString> missingPermissionText(ProviderContainer &container, const QString &permission, bool bn) {
  if (holdsPermission(container, permission)) return std::nullopt;
  const PermissionDeniedTexts t = permissionDeniedTexts(container, permission, QString(), bn);
  // One reason: where the base role stands in the way the permission would not help, so that alone is said
  // (named first when the role was granted it, as the sentence about the role does not name it).
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  const bool granted = user && user->can(permission);
  // A granted user who gets this far was stopped by the floor, so the warning is set and the
  // permission's name goes in front of it. Without a warning the sentence names the permission and
  // the role instead. The advice follows in either case.
  const QString text = t.warning ? (granted ? QStringLiteral("“") + t.permission + QStringLiteral("”: ") : QString()) + *t.warning
                       : bn ? QStringLiteral("এর জন্য “") + t.permission + QStringLiteral("” অনুমতি দরকার, যা আপনার রোলে (") + t.role +
                                  QStringLiteral(") নেই।")
                            : QStringLiteral("This needs the permission “") + t.permission + QStringLiteral("”, which your role (") +
                                  t.role + QStringLiteral(") does not include.");
  return text + QLatin1Char(' ') + t.advice;
}

bool permissionGateOpens(ProviderContainer &container, const QString &permission, bool floorCoversPage) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  // holdsPermission lets a feature-scoped floor pass, so a page that is that feature needs this
  // separate test. It applies even while the rights are unknown, because the base role is known by
  // then; with nobody signed in such a page stays shut.
  const bool withinFloor = !floorCoversPage || (user && !isFloorBlocked(permission, user->role));
  // Rights not known yet (a session opened offline before the server named them) open the page as its menu
  // entry shows it: the server still refuses what the role may not do, and the counter keeps selling.
  const bool rightsUnknown = user && !user->permissions;
  // The unknown-rights exception stands in for the grant only and does not lift the floor test. A
  // signed-out user has no unknown rights and holds nothing, so the gate is shut.
  return withinFloor && (rightsUnknown || holdsPermission(container, permission));
}

namespace permission_denied_view_detail {

// Keeps an open page behind its permission for as long as it is shown: when the signed-in member's rights are
// read again without it, the refusal covers the page (its fields keep what she typed, under the cover); when
// they come back, the cover goes and the page is as she left it.
class RightsWithdrawnCover final : public QObject {
 public:
  // The page is the parent, so this object goes when the page does and needs no other owner. The
  // container and the router are kept by reference and plain pointer, so both must outlive the
  // page.
  RightsWithdrawnCover(QWidget *page, ProviderContainer &container, Router &router, QString permission, QString screenEn,
                       QString screenBn, bool floorCoversPage)
      : QObject(page),
        page_(page),
        container_(container),
        router_(&router),
        permission_(std::move(permission)),
        screenEn_(std::move(screenEn)),
        screenBn_(std::move(screenBn)),
        floorCoversPage_(floorCoversPage) {
    page->installEventFilter(this);
    watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &) { follow(); });
  }

 protected:
  // The cover lies over the page outside any layout, so nothing else would resize it with the
  // page. The event is only observed and passed on, so the page still handles its own resize.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == page_ && event->type() == QEvent::Resize && cover_) cover_->setGeometry(page_->rect());
    return QObject::eventFilter(watched, event);
  }

 private:
  // Runs on changes of the current user and moves between two states, told apart by cover_: open
  // while it is null, covered while it is set. Calls that do not change the state leave the page
  // as it is.
  void follow() {
    // Signed out, the session's end takes the page away; only a member's changed rights cover it.
    if (!page_ || !container_.read(currentUserProvider)) return;
    const bool opens = permissionGateOpens(container_, permission_, floorCoversPage_);
    if (opens) {
      // The cover lives on until the event loop deletes it, but the pointer is cleared at once, so
      // a new refusal that arrives in between builds a fresh cover instead of counting the old
      // one.
      if (cover_) cover_->deleteLater();
      cover_ = nullptr;
      // The page comes back as she left it.
      for (const QPointer<QWidget> &part : withdrawn_) {
        // A part may have been destroyed while it was put away; its QPointer is then null and it
        // is skipped.
        if (part) part->show();
      }
      withdrawn_.clear();
      return;
    }
    // A second change that still refuses must stop here. Going on would stack another cover and
    // add the first one to the parts to be shown again later; the existing view updates its own
    // texts.
    if (cover_) return;
    // Its parts are put away under the cover (still holding what she typed): nothing of the page shows,
    // is read out or takes the keys while she may not use it.
    for (QWidget *part : page_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
      // Parts the page had hidden itself are not recorded, so they stay hidden when the others
      // return. Separate windows such as dialogs are left alone. Only direct children are hidden,
      // since their own children disappear with them.
      if (!part->isWindow() && part->isVisibleTo(page_)) {
        withdrawn_.append(part);
        part->hide();
      }
    }
    cover_ = new QWidget(page_);
    cover_->setObjectName(QStringLiteral("permission-withdrawn"));
    // The selector names the cover alone; a bare background rule would pass down to the widgets of
    // the explanation inside it.
    bindStyleSheet(cover_, [](const ViraroziColors &colors) {
      return QStringLiteral("#permission-withdrawn { background: %1; }").arg(cssColor(colors, ColorToken::bg));
    });
    cover_->setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QVBoxLayout(cover_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view gets the same permission and floor flag as the test above, so its reason matches
    // the decision. It is a child of the cover and is deleted with it.
    auto *denied = new PermissionDeniedView(container_, router_, permission_, screenEn_, cover_, floorCoversPage_, screenBn_);
    layout->addWidget(denied);
    // Sets the first size only; later resizes of the page reach the cover through eventFilter.
    cover_->setGeometry(page_->rect());
    cover_->show();
    cover_->raise();
    // What she types from now on goes nowhere near the page she may no longer use.
    cover_->setFocusPolicy(Qt::StrongFocus);
    cover_->setFocus(Qt::OtherFocusReason);
  }

  QPointer<QWidget> page_;
  ProviderContainer &container_;
  Router *router_;
  QString permission_;
  QString screenEn_;
  QString screenBn_;
  bool floorCoversPage_ = false;
  // Set exactly while the page counts as covered, so follow() uses it as its state as well as its
  // handle.
  QPointer<QWidget> cover_;
  // The parts follow() hid itself, and so the only ones it may show again.
  QList<QPointer<QWidget>> withdrawn_;
};

}  // namespace permission_denied_view_detail

// Wraps a route's page builder in another of the same type, with the strings and the builder moved
// into the closure so that it can be called for each visit. The gate is tested at each call. A
// page refused at that moment is not built at all, and the view returned instead refreshes its
// texts but does not turn into the page.
RoutePage permissionGatedPage(QString permission, QString screenEn, QString screenBn, RoutePage page, bool floorCoversPage) {
  return [permission = std::move(permission), screenEn = std::move(screenEn), screenBn = std::move(screenBn),
          page = std::move(page), floorCoversPage](const RouterState &state, ProviderContainer &container, Router &router,
                                                   QWidget *parent) -> QWidget * {
    if (permissionGateOpens(container, permission, floorCoversPage)) {
      QWidget *built = page(state, container, router, parent);
      // The builder may return null; that is passed on as it is, since there would be no page to
      // watch.
      if (built) {
        // Not stored anywhere on purpose of ownership: the page passed first becomes its parent
        // and deletes it.
        new permission_denied_view_detail::RightsWithdrawnCover(built, container, router, permission, screenEn, screenBn,
                                                                floorCoversPage);
      }
      return built;
    }
    return new PermissionDeniedView(container, &router, permission, screenEn, parent, floorCoversPage, screenBn);
  };
}

// Leaves the floor flag false and gives no Bengali screen name, so screenName is shown in both
// languages and a feature-scoped floor brings no warning.
QWidget *makePermissionDeniedView(ProviderContainer &container, Router *router, QString permission, QString screenName,
                                  QWidget *parent) {
  return new PermissionDeniedView(container, router, std::move(permission), std::move(screenName), parent);
}

// Builds only the frame that stays: a scroll area and, inside it, an empty column. What the column
// holds comes from rebuild(). The container is kept by reference and must outlive the view.
PermissionDeniedView::PermissionDeniedView(ProviderContainer &container, Router *router, QString permission,
                                           QString screenName, QWidget *parent, bool floorCoversPage,
                                           QString screenNameBn)
    : QWidget(parent),
      container_(container),
      router_(router),
      permission_(std::move(permission)),
      screenName_(std::move(screenName)),
      screenNameBn_(std::move(screenNameBn)),
      floorCoversPage_(floorCoversPage) {
  setObjectName(QStringLiteral("permission-denied"));
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Makes the area, its viewport and the widget inside transparent, so the background of whatever
  // holds the view shows through.
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  auto *holder = new QWidget(scroll);
  holder->setObjectName(QStringLiteral("permission-denied-holder"));
  holder->setStyleSheet(QStringLiteral("#permission-denied-holder { background: transparent; }"));
  auto *centre = new QHBoxLayout(holder);
  centre->setContentsMargins(20, 20, 20, 20);
  column_ = new QWidget(holder);
  column_->setMaximumWidth(480);
  centre->addStretch();
  // The column has the only stretch factor, so it takes the width first, up to its 480 pixels;
  // beyond that the spacers on both sides share the rest and keep it centred.
  centre->addWidget(column_, 1);
  centre->addStretch();
  scroll->setWidget(holder);
  holder->setAutoFillBackground(false);
  // The texts depend on the vertical, the user and the language, so each of these has a watch that
  // rebuilds the column. A new input to permissionDeniedTexts would need one too, or the view
  // would show old wording.
  watch(this, container_, isNonViraroziProvider, [this](bool) { rebuild(); });
  watch(this, container_, isMotorsProvider, [this](bool) { rebuild(); });
  watch(this, container_, currentUserProvider, [this](const auto &) { rebuild(); });
  watchLocale(this, [this] { rebuild(); });
}

// Throws away the column's content and makes it anew, which is simpler than updating labels
// because the warning and the role detail may come or go. Pointers to widgets inside the column
// are not valid after this call; the column itself stays.
void PermissionDeniedView::rebuild() {
  using namespace permission_denied_detail;
  const bool bn = isBengaliContext(this);
  // The Bengali name is used only when the language is Bengali and a name was given; otherwise
  // screenName stands in.
  texts_ = permissionDeniedTexts(container_, permission_, bn && !screenNameBn_.isEmpty() ? screenNameBn_ : screenName_, bn,
                                 floorCoversPage_);
  // The old layout has to go before the new one is made, because a widget that already has a
  // layout does not accept another. Deleting a layout leaves its widgets alive, so the next line
  // deletes them separately. On the first run there is no layout and the delete does nothing.
  delete column_->layout();
  qDeleteAll(column_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
  auto *column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Together with the stretch at the end this centres the content vertically when the view is
  // taller than it; in a lower view both shrink to nothing and the area scrolls.
  column->addStretch();

  auto *header = new QHBoxLayout();
  header->setSpacing(12);
  auto *disc = new Box(ColorToken::surfaceSunken, std::nullopt, column_);
  disc->setFixedSize(40, 40);
  auto *discLayout = new QVBoxLayout(disc);
  discLayout->setContentsMargins(0, 0, 0, 0);
  auto *icon = new QLabel(disc);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(themedPixmap(QStringLiteral("lock"), ColorToken::fgMuted, 18, this));
  discLayout->addWidget(icon);
  header->addWidget(disc, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout();
  lines->setSpacing(2);
  auto *title = text(texts_.title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, column_);
  title->setObjectName(QStringLiteral("permission-denied-title"));
  lines->addWidget(title);
  lines->addWidget(text(texts_.subtitle, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, column_));
  header->addLayout(lines, 1);
  column->addLayout(header);
  column->addSpacing(16);
  column->addWidget(fact(texts_.needsLabel, texts_.permission, std::nullopt, "permission-denied-needs", column_));
  column->addSpacing(8);
  column->addWidget(fact(texts_.roleLabel, texts_.role, texts_.roleDetail, "permission-denied-role", column_));
  // The space above belongs to the box and is added with it, so a text without a warning leaves no
  // gap.
  if (texts_.warning) {
    column->addSpacing(12);
    auto *box = new Box(ColorToken::warningSubtle, std::nullopt, column_);
    box->setObjectName(QStringLiteral("permission-denied-warning"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto *warnIcon = new QLabel(box);
    warnIcon->setPixmap(themedPixmap(QStringLiteral("exclamation-triangle"), ColorToken::warning, 16, this));
    row->addWidget(warnIcon, 0, Qt::AlignTop);
    auto *warnText = text(*texts_.warning, kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, box);
    warnText->setObjectName(QStringLiteral("permission-denied-warning-text"));
    row->addWidget(warnText, 1);
    column->addWidget(box);
  }
  column->addSpacing(16);
  auto *advice = text(texts_.advice, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, column_);
  advice->setObjectName(QStringLiteral("permission-denied-advice"));
  column->addWidget(advice);
  column->addSpacing(20);
  auto *button = new QPushButton(themedIcon(QStringLiteral("arrow-right"), ColorToken::accentFg, this), texts_.button, column_);
  button->setObjectName(QStringLiteral("permission-denied-cta"));
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 0 16px; }"
                          "QPushButton:hover { background: %3; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentFg),
             cssColor(colors, ColorToken::accentHover));
  });
  // The handler keeps its own copy of the target. A rebuild replaces the button along with its
  // connection, so the new button carries the new target.
  const QString target = texts_.target;
  connect(button, &QPushButton::clicked, this, [this, target] {
    // The router is held by a QPointer, so a click does nothing when none was given or it has
    // since been destroyed.
    if (router_) router_->go(target);
  });
  column->addWidget(button);
  column->addStretch();
}

}  // namespace tavro
