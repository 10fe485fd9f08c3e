// "/home/settings/domains": the shop's own hostnames for its public website, beside the canonical address
// every workspace has. An owner or admin adds a hostname (two count against the limit), asks the server to
// check its DNS and ownership, removes one after a confirmation and copies the DNS values; the steps under
// each hostname that is not live yet say what to publish. The list lives in customDomainsProvider; what the
// last checks answered (records to publish, claims asked for) lives here as long as the page is shown.
#pragma once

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

// The example texts of a vertical: its noun ("pharmacy", "shop", "store", "dealership"), a three-label
// example hostname ("www.mypharmacy.com"), an example bare domain under the commercial bd zone
// ("mypharmacy.com.bd") and that zone (".com.bd").
struct CustomDomainExamples {
  QString noun;
  QString hostname;
  QString bareDomain;
  QString zone;
};
CustomDomainExamples customDomainExamplesFor(BusinessVertical vertical);

// The hostname a typed text stands for: trimmed and lower-cased, without a leading "http://" or "https://",
// trailing slashes and anything from the first remaining slash. Nothing else changes (a port, a trailing dot
// or a space inside stay, for the rules to refuse).
QString normalizeCustomHost(const QString &text);
// None when the normalised `host` may be sent, else the message to show.
std::optional<QString> validateCustomHost(const QString &host, const QString &canonicalSuffix, const CustomDomainExamples &examples,
                                          bool bn);
// The notice under a hostname that is not connected yet and will be dropped at `expiresAt` (Unix seconds).
QString customDomainExpiryNotice(qint64 expiresAt, const QDateTime &now, bool bn);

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
  QLineEdit *hostInput_ = nullptr;
  QLabel *addError_ = nullptr;
  QPushButton *addButton_ = nullptr;
  ButtonSpinner *addSpinner_ = nullptr;
};

}  // namespace tavro
