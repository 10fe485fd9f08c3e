/*
 * Turns staff data into what the pages show: labels, pill tones, the painted avatar and list card,
 * and the text of a failed load. The card works out its strings in its constructor and paints from
 * them, so showsSame tells whether an existing card still fits the data. It paints its own content
 * except the invite pill, a child widget that resizeEvent places with the same margins sizeHint
 * counts. The two error functions rethrow the stored exception to learn its type and call
 * themselves again on a wrapped one; staffUserFailedView shows the resulting text.
 */
#include "tavrolinde_mobile/src/screens/users/staff_widgets_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"
#include "tavrolinde_mobile/src/screens/users/invite/invite_status_p.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <exception>

namespace tavro {

QString staffRoleLabel(UserRole role) { return staffRoleLabel(role, false); }

QString staffRoleLabel(UserRole role, bool bengali) { return roleLabel(wireName(role), bengali, false, true); }

// A tone's strong shade on its subtle one: the plain tone is too dim on the subtle fill in the dark theme.
TokenPill::Look staffRoleLook(UserRole role) {
  // Each look leaves its text empty: StaffCard hands its own role text to the paint call, so a
  // custom role can borrow the base role's tones.
  switch (role) {
    case UserRole::owner: return {QString(), ColorToken::accent, ColorToken::accentSubtle};
    case UserRole::admin:
    case UserRole::supervisor: return {QString(), ColorToken::infoStrong, ColorToken::infoSubtle};
    case UserRole::pharmacist: return {QString(), ColorToken::successStrong, ColorToken::successSubtle};
    case UserRole::cashier: return {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
    case UserRole::manager: return {QString(), ColorToken::infoStrong, ColorToken::infoSubtle};
    case UserRole::viewer: return {QString(), ColorToken::warningStrong, ColorToken::warningSubtle};
  }
  // Reached only by a value outside the roles above; the look is then a default-built one.
  return {};
}

QList<UserRole> staffRoles(bool pharmacy) {
  QList<UserRole> roles{UserRole::owner, UserRole::admin, UserRole::manager, UserRole::pharmacist, UserRole::supervisor,
                        UserRole::cashier, UserRole::viewer};
  // Outside a pharmacy six roles remain: owner, admin, manager, supervisor, cashier and viewer,
  // still in that order.
  if (!pharmacy) roles.removeAll(UserRole::pharmacist);
  return roles;
}

QString staffGradeLabel(PharmacistGrade grade, bool bengali) {
  return (bengali ? QStringLiteral("শ্রেণি ") : QStringLiteral("Class ")) + pharmacistGradeLetter(grade);
}

QString staffInitial(const QString &displayName) {
  // Trimming comes first, so a leading space cannot become the initial: "  rana" gives "R".
  const QString initial = firstGraphemeUpper(trimText(displayName));
  return initial.isEmpty() ? QStringLiteral("?") : initial;
}

void setStaffChoiceLook(QPushButton *choice, bool chosen) {
  // Set before the early return below, because a click may have toggled the checked state while
  // the variant was already right.
  choice->setChecked(chosen);
  const QString variant = chosen ? QStringLiteral("filled") : QStringLiteral("outlined");
  // Polishing again is costly, so a choice that already has the right variant is left alone.
  if (choice->property("variant").toString() == variant) return;
  choice->setProperty("variant", variant);
  // Style sheet rules that match on a property are evaluated when a widget is polished; without
  // this pair the button would keep its old look.
  choice->style()->unpolish(choice);
  choice->style()->polish(choice);
}

QString staffLocation(const QString &id) {
  // The encoding also covers "/", so an id cannot add a path segment: "a/b" becomes
  // "/home/users/a%2Fb". The encoded bytes are plain ASCII, which makes fromLatin1 lossless.
  return QStringLiteral("/home/users/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

StaffAvatar::StaffAvatar(const QString &displayName, int size, QWidget *parent)
    : QWidget(parent), initial_(staffInitial(displayName)), size_(size) {
  setFixedSize(size, size);
  // The letter is painted, not held by a label, so it is also given as a property and as the
  // accessible name.
  setProperty("initial", initial_);
  setAccessibleName(initial_);
}

void StaffAvatar::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath rounded;
  // The corner radius is a quarter of the side: 14 for the 56 pixel avatar of the profile page.
  rounded.addRoundedRect(QRectF(rect()), size_ / 4.0, size_ / 4.0);
  painter.fillPath(rounded, colors.get(ColorToken::accentSubtle));
  // From 56 pixels up the initial takes the headline style; smaller squares take the title style
  // so the letter still fits.
  QFont font = kitFont(size_ >= 56 ? kitTextTheme().headlineSmall : kitTextTheme().titleMedium, QFont::DemiBold);
  painter.setFont(font);
  painter.setPen(colors.get(ColorToken::accent));
  painter.drawText(rect(), Qt::AlignCenter, initial_);
}

namespace staff_card_detail {

constexpr int kCardMarginX = 14;
constexpr int kCardMarginY = 12;
constexpr int kCardAvatar = 44;
constexpr int kCardGap = 12;

// Built on first use, when the application object exists, and shared by the cards from then on, so
// that a long list does not build the fonts again for each paint. The three functions below work
// the same way.
const QFont &cardNameFont() {
  static const QFont font = kitFont(kitTextTheme().titleSmall, QFont::DemiBold);
  return font;
}
const QFont &cardLineFont() {
  static const QFont font = kitFont(kitTextTheme().bodySmall);
  return font;
}
const QFont &cardPillFont() {
  static const QFont font = kitFont(kitTextTheme().labelSmall, 600);
  return font;
}
const QFont &cardInitialFont() {
  static const QFont font = kitFont(kitTextTheme().titleMedium, QFont::DemiBold);
  return font;
}

}  // namespace staff_card_detail

namespace scd = staff_card_detail;

// The tones come from the base role even when a custom role gives the text. The user, role name,
// language and minute are kept only so that showsSame can compare them later.
StaffCard::StaffCard(const User &user, const std::optional<QString> &customRole, const QDateTime &now, bool bn,
                     std::function<void()> onOpen, QWidget *parent)
    : QFrame(parent),
      onOpen_(std::move(onOpen)),
      initial_(staffInitial(user.displayName())),
      name_(user.displayName()),
      email_(user.email),
      roleText_(customRole ? *customRole : staffRoleLabel(user.role, bn)),
      roleLook_(staffRoleLook(user.role)),
      user_(user),
      customRole_(customRole),
      minute_(now.toSecsSinceEpoch() / 60),
      bengali_(bn) {
  // A screen reader hears the card as a button that opens the person, named by the name and told the role.
  announceAsButton(this, [this] {
    // An empty callback makes the card do nothing, here as on a mouse release.
    if (onOpen_) onOpen_();
  });
  setObjectName(QStringLiteral("users-card-") + user.id);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(name_);
  // Set before the description below, which reads it. The base role is named after the word in
  // Bengali and before it in English.
  if (customRole) roleNote_ = bn ? QStringLiteral("বেস: ") + staffRoleLabel(user.role, true) : staffRoleLabel(user.role) + QStringLiteral(" base");
  setAccessibleDescription(roleNote_.isEmpty() ? roleText_ : roleText_ + QStringLiteral(" · ") + roleNote_);
  // Decided once, for the given time. Without an outstanding invite the pointer stays null, and
  // sizeHint and resizeEvent then leave no room for the pill.
  if (user.invite && user.invite->isOutstanding(now)) invite_ = new InviteStatusPill(user.invite, now, this);
}

bool StaffCard::showsSame(const User &user, const std::optional<QString> &customRole, const QDateTime &now, bool bengali) const {
  // Minutes are whole ones since the epoch, not sixty seconds from when the card was made: a card
  // from 10:05:59 no longer matches at 10:06:00, while one from 10:05:00 still does at 10:05:59.
  return user == user_ && customRole == customRole_ && now.toSecsSinceEpoch() / 60 == minute_ && bengali == bengali_;
}

QSize StaffCard::sizeHint() const {
  // 12 + 44 + 12 = 68 without an invite. A pill 30 high adds 30 and a gap of 8, which makes 106.
  int height = scd::kCardMarginY + scd::kCardAvatar + scd::kCardMarginY;
  if (invite_) height += invite_->sizeHint().height() + 8;
  return {400, height};
}

QRect StaffCard::pillBox() const {
  const QFontMetrics metrics(scd::cardPillFont());
  // The pill takes at most a third of the card, so that a long custom role name leaves room for
  // the person's name: on a card 400 wide it stops at 133.
  const int width = std::min(metrics.horizontalAdvance(roleText_) + 2 * TokenPill::kPaddingX, this->width() / 3);
  const int height = metrics.height() + 2 * TokenPill::kPaddingY;
  return {this->width() - scd::kCardMarginX - width, scd::kCardMarginY, width, height};
}

void StaffCard::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  if (invite_) {
    // The gap of 8 must match the one in sizeHint. With a pill 30 high it spans 64 to 94, and the
    // bottom margin of 12 ends at the hinted 106.
    const int top = scd::kCardMarginY + scd::kCardAvatar + 8;
    invite_->setGeometry(scd::kCardMarginX, top, width() - 2 * scd::kCardMarginX, invite_->sizeHint().height());
  }
}

void StaffCard::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  // A one pixel pen is centred on its path, so on the bare edge half the line would fall outside
  // the widget. The half pixel inset keeps it whole and sharp.
  outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(outline, colors.get(ColorToken::surface));
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.drawPath(outline);

  const QRect square(scd::kCardMarginX, scd::kCardMarginY, scd::kCardAvatar, scd::kCardAvatar);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(square), 10, 10);
  painter.fillPath(rounded, colors.get(ColorToken::accentSubtle));
  painter.setFont(scd::cardInitialFont());
  painter.setPen(colors.get(ColorToken::accent));
  painter.drawText(square, Qt::AlignCenter, initial_);

  const QRect pill = pillBox();
  // The font pillBox() measured with; another one would not fit the box.
  painter.setFont(scd::cardPillFont());
  TokenPill::paint(painter, pill, roleLook_, roleText_, this);
  int noteWidth = 0;
  if (!roleNote_.isEmpty()) {
    painter.setFont(scd::cardLineFont());
    const QFontMetrics metrics(scd::cardLineFont());
    // The note obeys the same limit of a third of the width and is elided beyond it. It stays 0
    // wide for a base role.
    noteWidth = std::min(metrics.horizontalAdvance(roleNote_), width() / 3);
    painter.setPen(colors.get(ColorToken::fgMuted));
    painter.drawText(QRect(width() - scd::kCardMarginX - noteWidth, pill.bottom() + 4, noteWidth, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(roleNote_, Qt::ElideRight, noteWidth));
  }

  // QRect::right() is one less than x plus width: the square ends at 57, so the text starts at 57
  // + 1 + 12 = 70.
  const int left = square.right() + 1 + scd::kCardGap;
  // The text keeps clear of the wider of pill and note. On a card 400 wide with a pill of 80 and a
  // note of 100 it ends at 400 - 14 - 100 - 12 = 274, which leaves 204 for the name.
  const int right = width() - scd::kCardMarginX - std::max(pill.width(), noteWidth) - scd::kCardGap;
  // On a very narrow card the right edge can pass the left one; a width of 0 then elides the text
  // instead of going negative.
  const int textWidth = std::max(0, right - left);
  const QFontMetrics nameMetrics(scd::cardNameFont());
  const QFontMetrics lineMetrics(scd::cardLineFont());
  const int linesHeight = nameMetrics.height() + 2 + lineMetrics.height();
  // Centres the two lines on the avatar: heights of 20 and 16 with the gap of 2 make 38, so they
  // start 3 below its top.
  int y = square.top() + (scd::kCardAvatar - linesHeight) / 2;
  painter.setFont(scd::cardNameFont());
  painter.setPen(colors.get(ColorToken::fg));
  painter.drawText(QRect(left, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(name_, Qt::ElideRight, textWidth));
  y += nameMetrics.height() + 2;
  painter.setFont(scd::cardLineFont());
  painter.setPen(colors.get(ColorToken::fgMuted));
  painter.drawText(QRect(left, y, textWidth, lineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   lineMetrics.elidedText(email_, Qt::ElideRight, textWidth));
}

void StaffCard::mouseReleaseEvent(QMouseEvent *event) {
  // The release counts, not the press, so dragging off the card before letting go opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
}


// Rethrowing is the way to reach the type behind an exception_ptr, so `error` must hold an
// exception. The handlers are tried from top to bottom: the one for std::exception has to follow
// the specific types, or it would take those that derive from it.
ErrorValue staffErrorValue(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ErrorValue &failure) {
    return failure;
  } catch (const ProviderException &failure) {
    // The provider's wrapper says nothing to a reader, so the failure inside it is converted
    // instead, however many wrappers there are.
    return staffErrorValue(failure.original());
  } catch (const UserDetailError &failure) {
    // The cause is preferred because it carries the error's details; the message alone is used
    // when there is none.
    return failure.cause() ? ErrorValue(*failure.cause()) : ErrorValue(failure.message());
  } catch (const std::exception &fault) {
    return ErrorValue(QString::fromUtf8(fault.what()));
  } catch (...) {
  }
  // Reached for a thrown type that none of the handlers above names.
  return ErrorValue(QStringLiteral("unknown"));
}

QString staffLoadErrorText(const std::exception_ptr &error, bool bn) {
  try {
    std::rethrow_exception(error);
  } catch (const UserDetailError &failure) {
    // The server's answer says why (an outage is not a missing user); without one the user is not known here.
    if (!failure.cause()) return trEnBn(bn, QStringLiteral("This user was not found."), QStringLiteral("এই ব্যবহারকারীকে পাওয়া যায়নি।"));
    // Wrapped again as an ErrorValue so that the handler below chooses the text, the same way as
    // for an error that arrived directly.
    return staffLoadErrorText(std::make_exception_ptr(ErrorValue(*failure.cause())), bn);
  } catch (const ProviderException &failure) {
    return staffLoadErrorText(failure.original(), bn);
  } catch (const ErrorValue &failure) {
    // An empty server message counts as none, and the error is then put into words by
    // humanErrorText.
    if (failure.authApi() && !failure.authApi()->message().isEmpty()) return failure.authApi()->message();
    return humanErrorText(failure, bn);
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return trEnBn(bn, QStringLiteral("Unknown error"), QStringLiteral("অজানা ত্রুটি"));
}

// The parent gives the language as well as owning the view, so it must not be null.
QWidget *staffUserFailedView(const QString &key, const std::exception_ptr &error, QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("person");
  setup.title = trEnBn(isBengaliContext(parent), QStringLiteral("Could not load user"), QStringLiteral("ব্যবহারকারী লোড হয়নি"));
  setup.message = staffLoadErrorText(error, isBengaliContext(parent));
  setup.tone = EmptyTone::danger;
  auto *failed = new EmptyState(setup, parent);
  failed->setObjectName(key);
  return failed;
}

}  // namespace tavro
