// The small building blocks the intake wizard's step views share: what a view reports back to the wizard,
// and the themed texts, fields, choice lists and radio rows they are made of. The step view base is in
// vehicle_intake_parts_p.h.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace tavro {

struct TextStyle;

// What the step views report to the wizard.
struct VehicleIntakeStepHooks {
  // A value changed: the wizard checks its primary button and refreshes the view.
  std::function<void()> changed;
  std::function<void()> requestOtp;
  std::function<void()> verifyOtp;
  std::function<void()> pickDob;
  // The identity step created the vehicle's product.
  std::function<void(const QString &id, const QString &label)> productCreated;
  // The identity step's Change: the product is cleared.
  std::function<void()> changeProduct;
};

using IntakeOptions = QList<QPair<QString, QString>>;

// A step's heading.
QLabel *intakeHeading(const QString &text, QWidget *parent);
// A one-line field holding `text`; every edit is written to `target` and reported.
QLineEdit *intakeField(const QString &key, QString &target, const std::function<void()> &changed, QWidget *parent);
// A two-line text field, likewise.
QPlainTextEdit *intakeMultiLine(const QString &key, QString &target, const std::function<void()> &changed, QWidget *parent);
// The field under its caption.
QWidget *intakeCaptioned(const QString &caption, QWidget *field, QWidget *parent);
// A choice list of (value, label) showing `current`; a pick writes the value to `target` (an empty value
// keeps the current one) and reports it.
QComboBox *intakeChoice(const QString &key, const IntakeOptions &options, QString &target, const std::function<void()> &changed,
                        QWidget *parent);
// A radio choice with a title and a subtitle; the radio itself carries `key`.
QWidget *intakeRadioRow(const QString &key, const QString &title, const QString &subtitle, bool checked, const std::function<void()> &picked,
                        QWidget *parent);
// Strips white space from every edit (phone, ID number, e-mail).
void intakeNoSpaces(QLineEdit *field);

}  // namespace tavro
