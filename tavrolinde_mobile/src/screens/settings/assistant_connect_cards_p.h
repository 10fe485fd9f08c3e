// The Settings cards that invite an owner or admin to connect an outside AI assistant to the shop: Claude
// through its connector link and ChatGPT through the shop's app and its ready-made chat. The links come with
// the tenant settings; a card without its link says the connection is not there yet. Other users see no card.
#pragma once

#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/widgets/vendor_mark.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavro {

// The brand mark on its dark tile beside the assistant's name.
class AssistantCardHeader final : public QWidget {
  Q_OBJECT
 public:
  AssistantCardHeader(VendorMark mark, const QString &title, const QString &markKey, QWidget *parent = nullptr);
};

// The base of both cards: visible to an owner or admin only, rebuilt when the user or the tenant settings
// change; opens and copies its links with the page's notices.
class AssistantConnectCard : public QWidget {
  Q_OBJECT
 public:
  AssistantConnectCard(ProviderContainer &container, const QString &name, QWidget *parent);

 protected:
  // The card's content for the links as they stand now.
  virtual QWidget *content(QWidget *parent) = 0;
  // The tenant settings' link in `field` (trimmed, none when blank); none while the settings have no value.
  std::optional<QString> link(std::optional<QString> TenantSettings::*field) const;
  // A wrapping row holding the card's buttons, 8 apart both ways.
  static QWidget *buttonRow(const QList<QWidget *> &buttons, QWidget *parent);
  // A filled or outlined button named `key` that opens or copies `url`.
  QWidget *openButton(const QString &text, const QString &key, bool filled, const QString &url, QWidget *parent);
  QWidget *copyButton(const QString &text, const QString &key, const QString &url, QWidget *parent);
  void rebuild();

  ProviderContainer &container_;

 private:
  QVBoxLayout *column_ = nullptr;
};

class ClaudeConnectCard final : public AssistantConnectCard {
  Q_OBJECT
 public:
  ClaudeConnectCard(ProviderContainer &container, QWidget *parent = nullptr);

 protected:
  QWidget *content(QWidget *parent) override;
};

class ChatGptConnectCard final : public AssistantConnectCard {
  Q_OBJECT
 public:
  ChatGptConnectCard(ProviderContainer &container, QWidget *parent = nullptr);

 protected:
  QWidget *content(QWidget *parent) override;
};

}  // namespace tavro
