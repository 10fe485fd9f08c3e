// The widgets behind distribution_new_screen.h (DistributionNewScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/db/distribution_batches.h"
#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class DistributionLineTile;
class ProviderContainer;
class Router;

class DistributionNewScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNotesMax = 200;

  DistributionNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~DistributionNewScreen() override;

  QCoro::Task<void> addLine();
  void removeLine(int position);
  QCoro::Task<void> create(QString source);

  const QList<DistributionDraftLine> &lines() const { return lines_; }
  std::optional<QString> resolvedSource() const { return source_; }

 private:
  void render();
  QWidget *buildForm();
  void refreshForm();
  // The refusal shown, told in the language in force and again after a switch; null clears it.
  void setError(std::function<QString(bool bengali)> told);
  // A fixed text put now and again when the language is switched.
  void told(std::function<void(bool bengali)> put);
  void tellAgain();
  QList<Branch> destinations() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_;
  std::optional<QString> sourcePick_;
  std::optional<QString> source_;
  QList<Branch> active_;
  QList<DistributionDraftLine> lines_;
  bool saving_ = false;
  std::optional<QString> error_;
  std::function<QString(bool bengali)> errorTold_;
  QList<std::function<void(bool bengali)>> told_;

  QStackedWidget *body_ = nullptr;
  QWidget *loadingPage_ = nullptr;
  QWidget *needTwoPage_ = nullptr;
  QWidget *formPage_ = nullptr;
  QComboBox *from_ = nullptr;
  QPushButton *add_ = nullptr;
  QVBoxLayout *linesColumn_ = nullptr;
  QLabel *noLines_ = nullptr;
  QHash<QString, DistributionLineTile *> tiles_;
  QPlainTextEdit *notes_ = nullptr;
  QLabel *notesCounter_ = nullptr;
  QLabel *errorBanner_ = nullptr;
  QPushButton *create_ = nullptr;
  ButtonSpinner *createSpinner_ = nullptr;
};

}  // namespace tavro
