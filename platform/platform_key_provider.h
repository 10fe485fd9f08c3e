// Where the secure store's master key is kept on this machine: never beside the sealed values, whose folder
// may be copied with the user's profile (on Windows it roams), so that a copy of that folder alone opens
// nothing.
//
// - Windows: a key file in the local, not roaming, application data folder, holding only what the
//   data-protection API made of the key for the signed-in user.
// - Elsewhere, where a secret service answers on the session bus: the keychain; a marker file in the key
//   folder records that it holds the key, so that a keychain that does not answer later fails the store
//   rather than a second key being made.
// - Elsewhere, where none answers (as in CI) or a key file was made before: a key file in the key folder,
//   readable by its owner alone.
//
// A key file "master.key" beside the values (where older versions kept it) is moved into the chosen place
// and removed, so stores written by them still open.
#pragma once

#include "platform/secret_key_provider.h"

#include <QString>

#include <memory>

namespace tavro {

// The folder the key file or the keychain marker lives in: the local application data folder + "/keys"
// on Windows; elsewhere the XDG state folder ($XDG_STATE_HOME, by default ~/.local/state) + "/Tavrolinde/keys".
QString defaultKeyFolder();

// The master key for the values in `valueFolder`, kept as described above under `keyFolder`.
std::unique_ptr<SecretKeyProvider> platformSecretKeyProvider(const QString &valueFolder,
                                                              const QString &keyFolder = defaultKeyFolder());

}  // namespace tavro
