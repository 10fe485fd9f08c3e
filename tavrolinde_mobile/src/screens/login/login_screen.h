// The sign-in screen ("/login"): e-mail and password, then a six-digit authenticator code when the server
// asks for one; the browser's human check when the server demands it (the request is repeated once with
// its token); a second-by-second countdown while the server limits attempts; and sign-in with an outside
// account, with a small form that creates a workspace when no account matches the identity.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The page, for the route tables outside this folder.
QWidget *makeLoginScreen(ProviderContainer &container, Router &router, std::optional<QString> slug,
                         QWidget *parent = nullptr);

}  // namespace tavro
