// The widget classes of branch_form_fields.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/branches/branch_form_fields.h"
#include "tavrolinde_mobile/src/net/branch.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace tavro {

class Clock;
class DetailTapArea;
class TonePanel;

// The grade, the branch type and the three expiries of the form; each setter tells only a change.
class BranchFormState final : public QObject {
  Q_OBJECT

 public:
  explicit BranchFormState(QObject *parent = nullptr) : QObject(parent) {}

  BranchLicenseGrade grade() const { return grade_; }
  const QString &branchKind() const { return branchKind_; }
  const std::optional<QDateTime> &dgdaExpiry() const { return dgdaExpiry_; }
  const std::optional<QDateTime> &tradeExpiry() const { return tradeExpiry_; }
  const std::optional<QDateTime> &ncdExpiry() const { return ncdExpiry_; }

  void setGrade(BranchLicenseGrade grade);
  void setBranchKind(const QString &kind);
  void setDgdaExpiry(const std::optional<QDateTime> &expiry);
  void setTradeExpiry(const std::optional<QDateTime> &expiry);
  void setNcdExpiry(const std::optional<QDateTime> &expiry);

 signals:
  void changed();

 private:
  void setDate(std::optional<QDateTime> &held, const std::optional<QDateTime> &next);

  BranchLicenseGrade grade_ = BranchLicenseGrade::c;
  QString branchKind_ = QStringLiteral("retail");
  std::optional<QDateTime> dgdaExpiry_;
  std::optional<QDateTime> tradeExpiry_;
  std::optional<QDateTime> ncdExpiry_;
};

// A tappable date row: calendar glyph, caption, the Dhaka day in bold (or "Select date (optional)"), and a
// clear button while a date is set. The row carries `key`; the clear button `key` + "-clear".
class BranchDateField final : public QWidget {
  Q_OBJECT

 public:
  BranchDateField(const QString &label, const QString &key, const Clock &clock,
                  std::function<void(std::optional<QDateTime>)> onChanged, QWidget *parent = nullptr);

  void setValue(const std::optional<QDateTime> &value);
  void setRowEnabled(bool enabled);
  QString shownText() const;

 private:
  QCoro::Task<void> pick();
  void refresh();

  const Clock &clock_;
  std::function<void(std::optional<QDateTime>)> onChanged_;
  std::optional<QDateTime> value_;
  bool enabled_ = true;
  QString key_;
  TonePanel *frame_ = nullptr;
  DetailTapArea *tap_ = nullptr;
  QLabel *glyph_ = nullptr;
  QLabel *valueLabel_ = nullptr;
  QLabel *caption_ = nullptr;
  QToolButton *clear_ = nullptr;
};

class BranchFormFields final : public QWidget {
  Q_OBJECT

 public:
  BranchFormFields(BranchFormState &state, bool pharmacy, const Clock &clock, QWidget *parent = nullptr);

  QLineEdit *name() const { return name_; }
  QPlainTextEdit *address() const { return address_; }
  QLineEdit *phone() const { return phone_; }
  QLineEdit *dgdaNo() const { return dgdaNo_; }
  QLineEdit *tradeNo() const { return tradeNo_; }
  QLineEdit *ncdNo() const { return ncdNo_; }
  bool pharmacy() const { return pharmacy_; }

 signals:
  // The name or the address changed.
  void textsChanged();

 private:
  void followState();
  void refreshChecks();

  BranchFormState &state_;
  bool pharmacy_;
  bool nameTouched_ = false;
  bool addressTouched_ = false;
  QLineEdit *name_ = nullptr;
  QLabel *nameError_ = nullptr;
  QPlainTextEdit *address_ = nullptr;
  QLabel *addressError_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QComboBox *kind_ = nullptr;
  QRadioButton *grades_[3] = {nullptr, nullptr, nullptr};
  QLineEdit *dgdaNo_ = nullptr;
  BranchDateField *dgdaExpiry_ = nullptr;
  QLineEdit *tradeNo_ = nullptr;
  BranchDateField *tradeExpiry_ = nullptr;
  QLineEdit *ncdNo_ = nullptr;
  BranchDateField *ncdExpiry_ = nullptr;
  QLabel *saveHint_ = nullptr;
};

}  // namespace tavro
