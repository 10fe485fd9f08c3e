// The widgets behind license_doc_form_screen.h (LicenseDocFormScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// Names alone are enough while these classes appear here only as pointers, references or a
// QPointer; a file that calls into them has to include their own headers.
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tavro {

class AppSaveBar;
class PickField;
class ProviderContainer;
class Router;

class LicenseDocFormScreen final : public QWidget {
  Q_OBJECT

 public:
  // No id (or an empty one): a new document.
  LicenseDocFormScreen(ProviderContainer &container, Router *router, std::optional<QString> id, QWidget *parent = nullptr);

  // Only the presence of an id counts, so an empty id has to be held as nullopt for the form to
  // count as new.
  bool isEditing() const { return id_.has_value(); }
  bool canSubmit() const;
  // What Save would send.
  LicenseDocInput input() const;
  // A reference into the screen itself: it lasts no longer than the screen and shows later
  // changes. Copy it to keep a value.
  const std::optional<QString> &branchId() const { return branchId_; }
  const std::optional<PickedFile> &chosenFile() const { return file_; }
  std::optional<QDate> issuedDay() const { return issued_; }
  std::optional<QDate> expiryDay() const { return expires_; }
  QString errorText() const;

  void pickFile();
  // Which: the issue day (true) or the expiry day (false).
  QCoro::Task<void> pickDate(bool issued);
  void clearDate(bool issued);
  QCoro::Task<void> submit();

 private:
  QWidget *buildForm();
  void showDocument(const AsyncValue<LicenseDoc> &value);
  void showBranches(const AsyncValue<BranchesSnapshot> &value);
  void fillBranchList();
  void prefill(const LicenseDoc &doc);
  void showDates();
  void showFile();
  void setError(const std::optional<QString> &text);
  // An error in both languages, told again when the language is switched.
  void setError(const QString &en, const QString &bn);
  void refresh();

  // Held by reference, so the container has to outlive the screen.
  ProviderContainer &container_;
  // Turns null by itself when the router is destroyed, so test it before use.
  QPointer<Router> router_;
  std::optional<QString> id_;
  QStackedWidget *pages_ = nullptr;
  QComboBox *type_ = nullptr;
  QComboBox *branch_ = nullptr;
  QWidget *branchLoading_ = nullptr;
  QLineEdit *title_ = nullptr;
  QLineEdit *number_ = nullptr;
  PickField *issuedField_ = nullptr;
  PickField *expiresField_ = nullptr;
  QPlainTextEdit *note_ = nullptr;
  QLabel *noteCounter_ = nullptr;
  QLabel *fileName_ = nullptr;
  QLabel *fileHint_ = nullptr;
  QToolButton *fileClear_ = nullptr;
  QPushButton *filePick_ = nullptr;
  QWidget *errorBox_ = nullptr;
  QLabel *error_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;

  // The type and branch here are the form's own copies, apart from what the combo boxes display. A
  // fresh form already has a type, drugLicense, while branch, days and file start unset.
  QList<Branch> offered_;
  // Starts true, so a branch list that has not arrived yet is not taken for an empty one.
  bool branchesLoading_ = true;
  LicenseDocType docType_ = LicenseDocType::drugLicense;
  std::optional<QString> branchId_;
  std::optional<QDate> issued_;
  std::optional<QDate> expires_;
  std::optional<PickedFile> file_;
  bool prefilled_ = false;
  bool submitting_ = false;
  TwoLanguageTexts words_{false};
  // Both wordings are held together, since a label showing one language could not be turned to the
  // other.
  std::optional<std::pair<QString, QString>> errorWords_;
};

}  // namespace tavro
