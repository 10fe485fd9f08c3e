// The widgets behind mint_token_sheet.h (MintedTokenView, MintTokenSheet), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/mint_token_sheet.h"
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
  // Tells every text again in the language now in force: what was chosen and the minted token stay.
  void retell();
  void showError(std::function<QString(bool)> text);
  void showMinted();
  QCoro::Task<void> generate();
  void copyToken();

  ProviderContainer &container_;
  bool bengali_;
  QVBoxLayout *formSlot_;
  ButtonSpinner *branchesLoading_;
  QLabel *branchState_;
  QComboBox *branch_;
  QComboBox *kindBox_;
  QLabel *title_;
  QLabel *intro_;
  QLabel *branchCaption_;
  QLabel *kindCaption_;
  QLabel *error_;
  std::function<QString(bool)> errorText_;  // the shown error in either language; empty: none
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

}  // namespace tavro
