// The widget class of access_tokens_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/security/access_tokens_screen.h"
#include "tavrolinde_mobile/src/state/access_tokens.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class CardColumn;
class LazyRowFiller;
class ProviderContainer;
class Router;
template <class T>
class AsyncValue;

class AccessTokensScreen final : public QWidget {
 public:
  AccessTokensScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Reloads the list and waits for it; a failure shows as the error view.
  QCoro::Task<void> refresh();
  QCoro::Task<void> mint(std::optional<AccessToken> replacing = std::nullopt);
  QCoro::Task<void> revoke(AccessToken token);

  bool isMinting() const { return minting_; }
  bool isRevoking(const QString &id) const { return revoking_.contains(id); }
  // Cards made so far (they are made as the list scrolls).
  int madeCards() const;
  // Back out of the page, unless a mint is in flight.
  void goBack();

 private:
  struct CardControls {
    QString id;
    QPointer<QWidget> card;
    QHBoxLayout *row = nullptr;  // the card's buttons, owned by the card
    QPointer<QPushButton> replace;
    QPointer<QPushButton> revoke;
    QPointer<QWidget> spinner;  // made the first time the token's cancel runs
    bool revokingShown = false;
  };

  void showDenied();
  void render(const AsyncValue<AccessTokenPage> &value);
  void setContent(QWidget *content);
  void showList(const AccessTokenPage &page);
  QWidget *tokenCard(const AccessToken &token, QWidget *parent);
  void applyFlags();
  void showCardFlags(CardControls &controls);
  QCoro::Task<bool> confirm(const AccessToken &token);
  void notice(const QString &text);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool owner_ = false;
  bool denied_ = false;  // the user may not see the tokens
  bool minting_ = false;
  QSet<QString> revoking_;
  QList<AccessToken> shown_;
  QHash<QString, CardControls> cards_;

  QAbstractButton *back_;
  QVBoxLayout *body_;
  QWidget *content_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QVBoxLayout *rows_ = nullptr;
  CardColumn *column_ = nullptr;  // the one the next card goes into
  QWidget *footer_ = nullptr;
  QPushButton *create_ = nullptr;
  ButtonSpinner *createSpinner_ = nullptr;
  LazyRowFiller *filler_ = nullptr;
};

}  // namespace tavro
