// The side panel of the wide pairing screen: what pairing does, the workspace the device joins, the
// security points and the four steps.
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/widgets/page_words.h"

#include <QWidget>

#include <optional>

namespace tavro {

class WorkspaceIdentityCard;

class PairingInformationPanel final : public QWidget {
 public:
  PairingInformationPanel(const std::optional<Workspace> &workspace, const std::optional<QString> &role,
                          const QString &typedSlug, bool bengali, QWidget *parent = nullptr);

  WorkspaceIdentityCard *identityCard() const { return identity_; }

 private:
  PageWords words_;
  WorkspaceIdentityCard *identity_;
};

}  // namespace tavro
