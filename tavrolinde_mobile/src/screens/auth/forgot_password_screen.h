// "/forgot-password": the workspace slug and the account's e-mail address, sent to ask for a reset link.
// The server answers alike whether or not the account exists and may say how many requests are left.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The page, for the route tables outside this folder.
QWidget *makeForgotPasswordScreen(ProviderContainer &container, Router &router, std::optional<QString> slug,
                                  QWidget *parent = nullptr);

}  // namespace tavro
