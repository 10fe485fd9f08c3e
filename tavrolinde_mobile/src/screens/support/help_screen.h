// The help centre ("/home/help"): the introduction, the support desk's contact card, the article search
// with its category chips and reader, and the assistant. The search waits 250 ms after the last change of
// its trimmed text; the conversation and the quota last as long as the page.
#pragma once

#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// One entry of the conversation: a question (`isUser`, `text`), an answer (`reply`) or an error notice.
struct HelpChatTurn {
  std::optional<QString> error;
  bool isUser = false;
  QString text;
  std::optional<AssistantReply> reply;
};

// The assistant's history of `turns`: questions and answers as sent and received, error notices left out.
QList<AssistantTurn> helpChatHistory(const QList<HelpChatTurn> &turns);

}  // namespace tavro
