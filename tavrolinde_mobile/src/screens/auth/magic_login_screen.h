// The magic sign-in page ("/login/magic"): takes the link the app-link controller parked, finds the saved
// workspace it belongs to, and shows that workspace before anything happens. Only the user's press makes it
// the active workspace and redeems the link's token (asking for the authenticator code when the account
// has one), so a link someone else sent, or a stale one, neither signs the till in nor moves it to another
// workspace. Leaving without a session puts back the workspace that was active before (none when none was).
#pragma once

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The page, for the route tables outside this folder.
QWidget *makeMagicLoginScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

}  // namespace tavro
