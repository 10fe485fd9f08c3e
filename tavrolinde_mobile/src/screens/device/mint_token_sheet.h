// Adding a device: the admin picks a branch and a device kind and mints a short-lived pairing token, shown
// as text (with a copy button), its lifetime and the QR code the new device scans. The token lives only
// in this sheet; nothing is stored on this device.
#pragma once

#include "tavrolinde_mobile/src/state/devices.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class ProviderWatch;
struct BranchesSnapshot;
template <class T>
class AsyncValue;

// Whole minutes of a lifetime in seconds, halves away from zero (630 s → 11).
qint64 pairTokenLifetimeMinutes(qint64 seconds);

// A QR code drawn dark on a white rounded tile.
class PairQrView final : public QWidget {
  Q_OBJECT

 public:
  explicit PairQrView(QString text, int side = 180, QWidget *parent = nullptr);
  const QString &text() const { return text_; }
  QSize sizeHint() const override { return {side_ + 2 * kPadding, side_ + 2 * kPadding}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  static constexpr int kPadding = 12;
  QString text_;
  int side_;
};

// The minted token: caption, the token with its copy button, the lifetime line and the QR code.
class MintedTokenView final : public QWidget {
 public:
  MintedTokenView(const PairTokenResult &minted, bool bengali, std::function<void()> onCopy, QWidget *parent = nullptr);
};

class MintTokenSheet final : public QWidget {
 public:
  MintTokenSheet(ProviderContainer &container, std::function<void()> onClose, QWidget *parent = nullptr);

  const std::optional<QString> &selectedBranchId() const { return branchId_; }
  const QString &selectedKind() const { return kind_; }
  const std::optional<PairTokenResult> &minted() const { return minted_; }
  bool isMinting() const { return minting_; }

 private:
  void showBranches(const AsyncValue<BranchesSnapshot> &value);
  void refresh();
  QCoro::Task<void> generate();
  void copyToken();

  ProviderContainer &container_;
  bool bengali_;
  QVBoxLayout *formSlot_;
  QLabel *branchState_;
  QComboBox *branch_;
  QComboBox *kindBox_;
  QLabel *error_;
  QVBoxLayout *tokenSlot_;
  QWidget *tokenView_ = nullptr;
  QPushButton *close_;
  QPushButton *generate_;
  ButtonSpinner *spinner_;
  std::optional<QString> branchId_;
  QString kind_ = QStringLiteral("desktop_pos");
  std::optional<PairTokenResult> minted_;
  bool minting_ = false;
  bool branchesLoaded_ = false;
};

QCoro::Task<void> showMintTokenSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
