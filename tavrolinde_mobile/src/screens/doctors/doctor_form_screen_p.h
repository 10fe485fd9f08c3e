// The widget classes of doctor_form_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/doctors/doctor_form_screen.h"
#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class ProviderContainer;
class ProviderWatch;
class Router;

class DoctorFormScreen final : public QWidget {
  Q_OBJECT

 public:
  // No id (or an empty one from a path without it): a new doctor.
  DoctorFormScreen(ProviderContainer &container, Router *router, std::optional<QString> id, QWidget *parent = nullptr);

  bool isEditing() const { return id_.has_value(); }
  bool canSave() const;
  // What Save would send: trimmed texts, blanks as none, the existing doctor's notes.
  DoctorInput input() const;

 private:
  void showDoctor(const AsyncValue<DoctorDetailSnapshot> &value);
  void showContent(QWidget *content);
  QWidget *buildForm();
  void prefill(const Doctor &doctor);
  void refreshChecks();
  QCoro::Task<void> submit();
  void leave();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> id_;
  std::optional<Doctor> existing_;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  ProviderWatch *detailWatch_ = nullptr;
  QLineEdit *name_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *bmdc_ = nullptr;
  QLineEdit *specialty_ = nullptr;
  QPlainTextEdit *chamber_ = nullptr;
  QLabel *nameError_ = nullptr;
  QLabel *phoneError_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  bool nameTouched_ = false;
  bool phoneTouched_ = false;
  bool saving_ = false;
  bool prefilled_ = false;
};

}  // namespace tavro
