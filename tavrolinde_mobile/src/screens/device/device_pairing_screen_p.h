// Binding this installation to a branch of a workspace as a managed device. The pairing token an admin
// minted elsewhere comes in by the QR code (scanned, then reviewed and confirmed) or typed; the device then
// registers itself straight with the server, before anyone has signed in here, and keeps the device token
// it gets under the workspace's slug.
//
// A QR code only ever aims the registration at this build's API origin or the active workspace's: any
// other server named in it is refused, so a planted code cannot collect the token or replace this
// workspace's device credentials.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/pairing_error_texts.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_method_selector_p.h"
#include "tavrolinde_mobile/src/state/device_pairing.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

class DeviceTypeSelector;
class PairCardFrame;
class PairPrimaryButton;
class PairingSuccessView;
class PairingTokenField;
class ProviderContainer;
class Router;
struct TextStyle;

class DevicePairingScreen final : public QWidget {
 public:
  enum class Layout { desktop, tablet, mobile };

  // Without a router, leaving does nothing.
  DevicePairingScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  static Layout layoutForWidth(int width);
  Layout currentLayout() const { return layout_; }
  PairMethod method() const { return method_; }
  bool isReviewing() const { return reviewing_; }
  bool isRegistering() const { return registering_; }
  const QString &kind() const { return kind_; }
  QVariantAnimation *entrance() const { return entrance_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  std::optional<Workspace> activeWorkspace() const;
  QString defaultDeviceName(const QString &kind) const;
  QString typedSlug() const;
  bool manualReady() const;

  void chooseMethod(PairMethod method);
  void chooseKind(const QString &kind);
  QCoro::Task<void> scan();
  void confirmScanned();
  void submitManual();
  QCoro::Task<void> registerDevice(QString baseUrl, std::optional<QString> branchId, QString kind,
                                   std::optional<QString> slug, QString token);
  // A refusal, worded in the language the page shows.
  using Words = std::function<QString(bool bengali)>;
  void failRegistration(PairRegisterErrorKind kind, const QString &message);
  void refuse(Words text);
  void cancelReview();
  void pairAnother();
  void recover();
  void handleBack();
  void leave();

  void buildCard();
  // Puts a text in the page's language now and again after a language switch.
  void told(std::function<void(bool bengali)> put);
  QLabel *toldLabel(const char *en, const char *bn, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt);
  // A language switched while the page is open.
  void retell();
  void arrange(Layout layout);
  void refreshIdentity();
  // The review's rows and its locked kind, for the code under review (none: both go).
  void refreshReview();
  void fillReviewRows();
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  bool tablet_ = false;
  bool cameraScanner_ = false;
  bool keyboardScanner_ = false;

  PairMethod method_ = PairMethod::qr;
  std::optional<PairPayload> scanned_;
  bool reviewing_ = false;
  std::optional<QString> workerUrl_;
  QString kind_ = QStringLiteral("mobile_owner");
  bool nameEdited_ = false;
  bool registering_ = false;
  Words error_;
  std::optional<PairRegisterErrorKind> errorKind_;
  std::optional<PairSuccess> success_;
  std::optional<QString> successWorkspace_;

  Layout layout_ = Layout::desktop;
  bool arranged_ = false;
  QVariantAnimation *entrance_;
  QPushButton *back_;
  QVBoxLayout *body_;
  QWidget *scaffold_ = nullptr;
  QVBoxLayout *identitySlot_ = nullptr;
  QWidget *identity_ = nullptr;
  QWidget *sticky_ = nullptr;
  QVBoxLayout *stickySlot_ = nullptr;
  QList<std::function<void(bool)>> tellers_;

  PairCardFrame *card_;
  QWidget *primaryHolder_;
  QVBoxLayout *cardPrimarySlot_;
  PairingMethodSelector *methodSelector_;
  QWidget *reviewHeader_;
  QVBoxLayout *reviewRows_;
  QWidget *qrPanel_;
  QPushButton *scanButton_;
  QWidget *manualPanel_;
  QWidget *slugHint_;
  QWidget *slugBlock_;
  QLineEdit *slugField_;
  PairingTokenField *tokenField_;
  DeviceTypeSelector *kindSelector_;
  QWidget *lockedHolder_;
  QVBoxLayout *lockedKindSlot_;
  DeviceTypeSelector *lockedKind_ = nullptr;
  QWidget *nameBlock_;
  QLineEdit *nameField_;
  QWidget *errorBox_;
  QLabel *errorText_;
  QPushButton *recoveryButton_;
  QWidget *primaryBlock_;
  PairPrimaryButton *primary_;
  QLabel *primaryHint_;
  QPushButton *cancelReview_;
  QLabel *registeringNote_;
  PairingSuccessView *successView_ = nullptr;
};

}  // namespace tavro
