// The form of a new or edited branch: name, address, phone, branch type, and the licences a branch holds
// (in a pharmacy its drug-law grade, the DGDA drug licence and, for grade A only, the NCD permit; every
// branch its trade licence), each licence with a number and an optional expiry day.
#pragma once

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

// "Required" for a blank name, "Max 128 characters" over 128 after trimming; none when fine.
std::optional<QString> branchNameProblem(const QString &name);
// "Required", "Max 512 characters".
std::optional<QString> branchAddressProblem(const QString &address);
// The instant as whole epoch seconds (truncated); none for none.
std::optional<qint64> branchExpirySeconds(const std::optional<QDateTime> &instant);
// The picker's days: from 1 January of five years before the Dhaka year of `now` to 1 January of 25 years
// after it; the first day offered is the shown one (else a year from now) kept inside them.
struct BranchDateRange {
  QDate first;
  QDate last;
  QDate initial;
};
BranchDateRange branchDateRange(const std::optional<QDateTime> &shown, const QDateTime &now);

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
