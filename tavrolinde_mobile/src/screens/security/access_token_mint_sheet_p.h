// The widget class of access_token_mint_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/security/access_token_mint_sheet.h"
#include "tavrolinde_mobile/src/state/access_tokens.h"

#include <QSet>
#include <QWidget>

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

}  // namespace tavro
