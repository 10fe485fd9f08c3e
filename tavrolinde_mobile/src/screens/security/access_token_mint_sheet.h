// The form in which the owner describes a new access token before it is created: its name, what it may do
// (a ready-made choice or a pick one by one), whether it sees cost prices, whether it may change existing
// records without asking, and how long it lives. It sends nothing: it closes with the request, or with
// nothing when cancelled, and the tokens page mints.
#pragma once

#include "tavrolinde_mobile/src/state/access_tokens.h"

#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavro {

class ProviderContainer;

// The permissions and the act flag the sheet's choices give.
struct AccessTokenGrant {
  QStringList permissions;
  bool write = false;
};

class AccessTokenMintSheet final : public QWidget {
 public:
  static constexpr int kMaxNameLength = 64;

  // `gadgetOrMotors`: the workspace's stock records hold repair and warranty records too.
  AccessTokenMintSheet(std::optional<AccessToken> replacing, bool bengali, bool gadgetOrMotors, bool pharmacy,
                       std::function<void(AccessTokenMintRequest)> onSubmit, std::function<void()> onCancel,
                       QWidget *parent = nullptr);

  AccessTokenGrant grant() const;
  bool canSubmit() const;
  bool replaceWording() const { return replaceWording_; }
  void submit();

 private:
  bool stillAdds(const AccessTokenGrant &grant) const;
  bool stillPays(const AccessTokenGrant &grant) const;
  void refresh();

  std::optional<AccessToken> replacing_;
  bool bengali_;
  bool replaceWording_;
  std::function<void(AccessTokenMintRequest)> onSubmit_;

  QString presetId_ = QStringLiteral("stock");
  bool costPrices_ = false;
  bool consequential_ = false;
  bool custom_ = false;
  QSet<QString> customSet_;
  bool customWrite_ = false;
  int ttlDays_ = 90;

  QLineEdit *name_;
  QWidget *presets_;
  QWidget *customBox_;
  QLabel *grantError_;
  QLabel *moneySubtitle_;
  QLabel *sensitiveSubtitle_;
  QPushButton *submit_;
  std::vector<std::function<void(bool bn)>> tellers_;  // each puts one part's words in a language
};

// Opens the sheet over `context`'s window; `replacing` is the token the new one takes the place of.
QCoro::Task<std::optional<AccessTokenMintRequest>> showAccessTokenMintSheet(QWidget *context, ProviderContainer &container,
                                                                            std::optional<AccessToken> replacing = std::nullopt);

}  // namespace tavro
