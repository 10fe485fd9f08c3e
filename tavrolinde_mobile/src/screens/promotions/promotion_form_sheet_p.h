// The widget classes of promotion_form_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/promotions/promotion_form_sheet.h"
#include "tavrolinde_mobile/src/state/promotions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class Debouncer;
class FilterChip;
class FlowLayout;
class ProviderContainer;

class PromotionFormSheet final : public QWidget {
  Q_OBJECT

 public:
  PromotionFormSheet(ProviderContainer &container, std::optional<PromotionAdmin> editing, std::function<void(bool)> close,
                     QWidget *parent = nullptr);
  ~PromotionFormSheet() override;

  bool isEdit() const { return editing_.has_value(); }
  QDate startDay() const { return startDay_; }
  QDate endDay() const { return endDay_; }
  const QString &scopeType() const { return scopeType_; }
  QString errorText() const;

  // The wire body of what the form holds, or none with the error shown.
  std::optional<Json> buildBody();
  QCoro::Task<void> submit();
  QCoro::Task<void> pickDate(bool start);
  QCoro::Task<void> pickBranch();
  void setScope(const QString &scopeType);
  void setDiscountType(const QString &discountType);

 private:
  void buildScopeSection(QVBoxLayout *column);
  void buildDiscountSection(QVBoxLayout *column);
  void buildDatesAndBranch(QVBoxLayout *column);
  void refreshScope();
  void refreshDiscountLabels();
  void refreshDates();
  // Puts a text in the language now in force, and again whenever the language is switched.
  void told(std::function<void(bool bengali)> put);
  // A label in both languages, told so.
  QLabel *toldLabel(const char *en, const char *bn, QWidget *parent);
  void refreshBranch();
  void showFacets(const QStringList &facets);
  void showHits();
  void choose(const PromotionProductHit &hit);
  QCoro::Task<void> runSearch(QString text);
  QCoro::Task<void> lookUpBranchName(QString branchId);
  // Shows the error these words give in the sheet's language (and again after a switch); none hides it.
  void showError(std::function<QString(bool bengali)> words);
  void setSubmitting(bool submitting);

  ProviderContainer &container_;
  std::optional<PromotionAdmin> editing_;
  std::function<void(bool)> close_;
  bool bengali_ = false;
  QList<std::function<void(bool)>> tellers_;
  bool pharmacy_ = true;
  QString scopeType_ = QStringLiteral("all");
  QString discountType_ = QStringLiteral("percent");
  std::optional<QString> scopeValue_;
  std::optional<QString> productName_;
  std::optional<QString> branchId_;
  std::optional<QString> branchName_;
  std::optional<QString> branchLookedUp_;
  QList<PromotionProductHit> hits_;
  int searchGeneration_ = 0;
  QDate startDay_;
  QDate endDay_;
  std::unique_ptr<Debouncer> debouncer_;

  QLineEdit *name_ = nullptr;
  QList<FilterChip *> scopeChips_;
  QWidget *categoryPart_ = nullptr;
  QLineEdit *category_ = nullptr;
  QWidget *facets_ = nullptr;
  FlowLayout *facetsLayout_ = nullptr;
  QWidget *productPart_ = nullptr;
  QLineEdit *search_ = nullptr;
  QWidget *searching_ = nullptr;
  QWidget *hitsBox_ = nullptr;
  QVBoxLayout *hitsLayout_ = nullptr;
  QWidget *chosen_ = nullptr;
  QLabel *chosenName_ = nullptr;
  QList<FilterChip *> discountChips_;
  QLabel *discountLabel_ = nullptr;
  QLineEdit *discount_ = nullptr;
  QPushButton *startTile_ = nullptr;
  QPushButton *endTile_ = nullptr;
  QPushButton *branchTile_ = nullptr;
  QToolButton *branchClear_ = nullptr;
  QLineEdit *priority_ = nullptr;
  QLabel *error_ = nullptr;
  std::function<QString(bool)> errorWords_;
  QPushButton *cancel_ = nullptr;
  QPushButton *submit_ = nullptr;
};

}  // namespace tavro
