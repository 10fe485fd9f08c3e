// What the help sheet reads of the workspace's server: a topic's help settings, the articles of its category
// and one article's body. Each answers none without the active workspace, and then nothing is sent.
#pragma once

#include "tavrolinde_mobile/src/net/help_content.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether a workspace is active, so that help can be read at all.
bool helpReachable(ProviderContainer &container);

QCoro::Task<std::optional<HelpConfig>> readHelpConfig(ProviderContainer &container, QString topic);
QCoro::Task<std::optional<QList<HelpArticleItem>>> readHelpArticles(ProviderContainer &container, QString category);
QCoro::Task<std::optional<HelpArticleBody>> readHelpArticleBody(ProviderContainer &container, QString slug);

}  // namespace tavro
