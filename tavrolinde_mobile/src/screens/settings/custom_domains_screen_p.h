// The widgets behind custom_domains_screen.h (CustomDomainsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/custom_domains_screen.h"

#include "tavrolinde_mobile/src/screens/settings/domain_dns_steps.h"
#include "tavrolinde_mobile/src/state/custom_domains.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;
template <class T>
class AsyncValue;

class CustomDomainsScreen final : public QWidget {
  Q_OBJECT
 public:
  CustomDomainsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Reloads the list and waits for it; a failure shows as the error panel.
  QCoro::Task<void> refresh();
  QCoro::Task<void> add();
  QCoro::Task<void> verify(QString hostname);
  QCoro::Task<void> remove(QString hostname);

  bool isAdding() const { return adding_; }
  bool isVerifying(const QString &hostname) const { return verifying_.contains(hostname); }
  bool isRemoving(const QString &hostname) const { return removing_.contains(hostname); }

 private:
  struct CardControls {
    QPointer<QPushButton> verify;
    QPointer<QPushButton> remove;
    QPointer<ButtonSpinner> verifySpinner;
    QPointer<ButtonSpinner> removeSpinner;
  };

  void render();
  QWidget *makeHeader();
  void setBody(QWidget *body);
  void showPage(const QList<CustomHostname> &hosts);
  QWidget *canonicalCard(QWidget *parent);
  QWidget *domainCard(const CustomHostname &host, QWidget *parent);
  QWidget *addForm();
  void tellAddForm();  // its texts, in the page's language
  QWidget *limitNotice(QWidget *parent);
  QWidget *guideCard(QWidget *parent);
  void applyFlags();
  void copy(const QString &text);
  void notice(const QString &text);
  QCoro::Task<bool> confirmRemove(const QString &hostname);
  QString canonicalUrl() const;
  QString canonicalSuffix() const;
  void goBack();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;

  // What the page watches.
  std::optional<QList<CustomHostname>> hosts_;
  bool loadFailed_ = false;
  bool allowed_ = false;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  QString slug_;

  // The page's own working state.
  bool adding_ = false;
  QSet<QString> verifying_;
  QSet<QString> removing_;
  QHash<QString, DomainValidation> validations_;
  QHash<QString, DomainClaimRecord> claims_;
  QSet<QString> claimRequired_;

  QVBoxLayout *body_ = nullptr;
  QPointer<QWidget> current_;
  QWidget *header_ = nullptr;
  QPointer<QScrollArea> scroll_;
  QHash<QString, CardControls> cards_;
  // The add form outlives the list's rebuilds, so typing is never lost to a reload.
  QPointer<QWidget> addForm_;
  QLabel *addTitle_ = nullptr;
  QLineEdit *hostInput_ = nullptr;
  QLabel *addError_ = nullptr;
  QPushButton *addButton_ = nullptr;
  ButtonSpinner *addSpinner_ = nullptr;
};

}  // namespace tavro
