// The account side of the Settings area: who is signed in (name, e-mail, role), signing out after a
// confirmation, and the active workspace with the way to switch to another.
#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class AccountCard final : public QWidget {
  Q_OBJECT

 public:
  AccountCard(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();

  ProviderContainer &container_;
  QVBoxLayout *column_;
};

class SignOutCard final : public QWidget {
  Q_OBJECT

 public:
  SignOutCard(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Asks, then signs out and opens the launcher in place of the current page; nothing when cancelled or
  // when the card is gone by the answer.
  QCoro::Task<void> confirm();

 private:
  ProviderContainer &container_;
  QPointer<Router> router_;
};

class WorkspaceCard final : public QWidget {
  Q_OBJECT

 public:
  WorkspaceCard(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QVBoxLayout *column_;
};

}  // namespace tavro
