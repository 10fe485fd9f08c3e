#include "tavrolinde_mobile/src/screens/users/staff_widgets.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_workspace_header.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

QString staffRoleLabel(UserRole role) {
  switch (role) {
    case UserRole::owner: return QStringLiteral("Owner");
    case UserRole::admin: return QStringLiteral("Admin");
    case UserRole::pharmacist: return QStringLiteral("Pharmacist");
    case UserRole::supervisor: return QStringLiteral("Supervisor");
    case UserRole::cashier: return QStringLiteral("Cashier");
    case UserRole::viewer: return QStringLiteral("Viewer");
  }
  return QStringLiteral("Viewer");
}

TokenPill::Look staffRoleLook(UserRole role) {
  switch (role) {
    case UserRole::owner: return {QString(), ColorToken::accent, ColorToken::accentSubtle};
    case UserRole::admin:
    case UserRole::supervisor: return {QString(), ColorToken::info, ColorToken::infoSubtle};
    case UserRole::pharmacist: return {QString(), ColorToken::success, ColorToken::successSubtle};
    case UserRole::cashier: return {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
    case UserRole::viewer: return {QString(), ColorToken::warning, ColorToken::warningSubtle};
  }
  return {};
}

QList<UserRole> staffRoles(bool pharmacy) {
  QList<UserRole> roles{UserRole::owner, UserRole::admin, UserRole::pharmacist, UserRole::supervisor, UserRole::cashier,
                        UserRole::viewer};
  if (!pharmacy) roles.removeAll(UserRole::pharmacist);
  return roles;
}

QString staffGradeLabel(PharmacistGrade grade) { return QStringLiteral("Class ") + pharmacistGradeLetter(grade); }

QString staffInitial(const QString &displayName) {
  const QString initial = firstGraphemeUpper(trimText(displayName));
  return initial.isEmpty() ? QStringLiteral("?") : initial;
}

void setStaffChoiceLook(QPushButton *choice, bool chosen) {
  choice->setChecked(chosen);
  const QString variant = chosen ? QStringLiteral("filled") : QStringLiteral("outlined");
  if (choice->property("variant").toString() == variant) return;
  choice->setProperty("variant", variant);
  choice->style()->unpolish(choice);
  choice->style()->polish(choice);
}

QString staffLocation(const QString &id) {
  return QStringLiteral("/home/users/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

StaffAvatar::StaffAvatar(const QString &displayName, int size, QWidget *parent)
    : QWidget(parent), initial_(staffInitial(displayName)), size_(size) {
  setFixedSize(size, size);
  setProperty("initial", initial_);
  setAccessibleName(initial_);
}

void StaffAvatar::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(rect()), size_ / 4.0, size_ / 4.0);
  painter.fillPath(rounded, colors.get(ColorToken::accentSubtle));
  QFont font = kitFont(size_ >= 56 ? kitTextTheme().headlineSmall : kitTextTheme().titleMedium, QFont::DemiBold);
  painter.setFont(font);
  painter.setPen(colors.get(ColorToken::accent));
  painter.drawText(rect(), Qt::AlignCenter, initial_);
}

StaffRolePill::StaffRolePill(UserRole role, const std::optional<QString> &customName, bool bn, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  pill_ = new TokenPill(this);
  pill_->setLook(staffRoleLook(role));
  pill_->setText(customName ? *customName : staffRoleLabel(role));
  column->addWidget(pill_, 0, Qt::AlignRight);
  if (customName) {
    note_ = new QLabel(bn ? QStringLiteral("বেস: ") + staffRoleLabel(role) : staffRoleLabel(role) + QStringLiteral(" base"), this);
    note_->setTextFormat(Qt::PlainText);
    note_->setFont(kitFont(kitTextTheme().labelSmall));
    bindLabelColor(note_, ColorToken::fgMuted);
    column->addWidget(note_, 0, Qt::AlignRight);
  }
}


ErrorValue staffErrorValue(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ErrorValue &failure) {
    return failure;
  } catch (const ProviderException &failure) {
    return staffErrorValue(failure.original());
  } catch (const UserDetailError &failure) {
    return failure.cause() ? ErrorValue(*failure.cause()) : ErrorValue(failure.message());
  } catch (const std::exception &fault) {
    return ErrorValue(QString::fromUtf8(fault.what()));
  } catch (...) {
  }
  return ErrorValue(QStringLiteral("unknown"));
}

QString staffLoadErrorText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const UserDetailError &failure) {
    return failure.message();
  } catch (const ProviderException &failure) {
    return staffLoadErrorText(failure.original());
  } catch (const ErrorValue &failure) {
    if (failure.authApi() && !failure.authApi()->message().isEmpty()) return failure.authApi()->message();
    return humanErrorText(failure, false);
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

}  // namespace tavro
