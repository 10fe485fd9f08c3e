// Moving the device to another saved workspace, and forgetting one: the switch reuses the workspace's stored
// sign-in while the server still accepts it, and keeps it when the server cannot be asked.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Where a switch leaves the user.
enum class WorkspaceSwitchEnd {
  signedIn,     // the stored sign-in holds: the landing page
  needsSignIn,  // no stored token, or the server refused it: the sign-in page for the workspace
  noClient,     // the workspace has no API client: the launcher
};

// Makes the saved workspace active and checks its stored token with the server ("/api/auth/me"). A token the
// server refuses (unauthorised or invalid) is deleted. One the server cannot be asked about (offline, timed
// out, failing) is kept and the session restored from it without the server.
QCoro::Task<WorkspaceSwitchEnd> switchToSavedWorkspace(ProviderContainer &container, QString slug);

// Forgets a saved workspace on this device; for the active one its bearer token goes first.
QCoro::Task<void> forgetSavedWorkspace(ProviderContainer &container, QString slug);

}  // namespace tavro
