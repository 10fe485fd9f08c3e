// Which workspace this device is about to join: its name and slug (or the slug typed on the pairing
// screen), an initial tile, and badges for the secure workspace and the signed-in role.
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tavro {

class LineCappedLabel;

// "Owner", "Admin", ...; another role as it is.
QString pairingRoleLabel(const QString &role, bool bengali);

class WorkspaceIdentityCard final : public QWidget {
 public:
  WorkspaceIdentityCard(const std::optional<Workspace> &workspace, const std::optional<QString> &role,
                        const QString &fallback, bool bengali, QWidget *parent = nullptr);

  QLabel *avatar() const { return avatar_; }
  // One line each, cut with an ellipsis: a long name never widens the card.
  LineCappedLabel *title() const { return title_; }
  // Null when there is no subtitle.
  LineCappedLabel *subtitle() const { return subtitle_; }
  QLabel *roleBadge() const { return role_; }

 private:
  QLabel *avatar_;
  LineCappedLabel *title_;
  LineCappedLabel *subtitle_ = nullptr;
  QLabel *role_ = nullptr;
};

}  // namespace tavro
