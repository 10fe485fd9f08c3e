// The product ids the counter's quick keys show, in key order. The shop pins them in its site configuration;
// each time the server's configuration is read the list is kept on the device (sync_meta, per workspace), so
// a counter started without the network, which has only the built-in configuration, still shows every key
// the shop pinned rather than the default ones.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

class ProviderContainer;

// "pos_quick_keys:" + workspace.
QString counterQuickKeysMetaKey(const QString &workspaceId);

// The configuration's pinned ids when the server's configuration is loaded (kept on the device as it goes);
// the kept ids while only the built-in one is at hand; empty without either.
QStringList counterQuickKeyIds(ProviderContainer &container);

}  // namespace tavro
