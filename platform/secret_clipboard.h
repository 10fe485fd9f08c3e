// Copying a secret (an access token, a two-factor key or link) so that the platform treats it as one: on
// Windows the clipboard formats that keep it out of the clipboard history, out of cloud clipboard sync and out
// of clipboard monitors; elsewhere the hint password managers set, which clipboard managers honour. The copy is
// cleared after a short time if the clipboard still holds it.
#pragma once

#include <QString>

#include <chrono>

class QMimeData;

namespace tavro {

// A widget whose text is a secret shown once (a token, a two-factor key, a new PIN) carries this property
// set to true: nothing that records what the screens show writes its text.
inline constexpr const char *kSecretTextProperty = "tavroSecretText";

// How long a copied secret stays on the clipboard.
inline constexpr std::chrono::milliseconds kSecretClipboardLifetime{45000};

// The clipboard content for a secret: its text, and the formats that mark it as a secret on every platform.
QMimeData *secretClipboardData(const QString &secret);

// Puts `secret` on the application's clipboard as above and clears the clipboard after `lifetime` unless
// something else was copied meanwhile.
void copySecretToClipboard(const QString &secret, std::chrono::milliseconds lifetime = kSecretClipboardLifetime);

}  // namespace tavro
