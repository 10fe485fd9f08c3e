// The widget class of workspace_identity_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card.h"
#include "tavrolinde_mobile/src/state/workspace.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tavro {

class LineCappedLabel;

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
  void retell(bool bengali);

  std::optional<QString> shownTitle_;  // none: the placeholder of no workspace
  std::optional<QString> roleName_;
  QLabel *avatar_;
  LineCappedLabel *title_;
  LineCappedLabel *subtitle_ = nullptr;
  QLabel *secure_;
  QLabel *role_ = nullptr;
};

}  // namespace tavro
