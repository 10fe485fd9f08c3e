// The product's website page, the last section of the product edit screen: the description and, for gadget
// shops, key points, questions and answers and the shop's own specification sheet. It reads and writes the
// server directly and queues nothing (offline it says so); its Save is its own, apart from the edit screen's
// save bar, and after a save it watches the storefront until the new page is published.
//
// Unsaved page edits hold an UnsavedChangesGuard of the section dirty, so leaving the edit screen asks first
// even while the form itself has nothing to save.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_specs.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_checklist_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_views_p.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProductSpecsEditor;
class ProviderContainer;
class SectionCard;
class UnsavedChangesGuard;

class ProductWebsitePageSection final : public QWidget {
  Q_OBJECT

 public:
  // The probe asks the storefront for its version this many milliseconds after a save answered.
  static constexpr std::array<int, 4> kProbeSchedule{20000, 40000, 70000, 110000};
  static constexpr int kPublishedMs = 2500;

  ProductWebsitePageSection(ProviderContainer &container, QString productId, bool bengali, QWidget *parent = nullptr);
  ~ProductWebsitePageSection() override;

  bool isLoading() const { return loading_; }
  bool isOffline() const { return offline_; }
  bool isDirty() const { return dirty_; }
  bool isSaving() const { return saving_; }
  bool saveEnabled() const;
  WebsitePagePhase phase() const { return phase_; }
  const WebsitePageOffers &offers() const { return offers_; }
  const QList<SpecSection> &specSheet() const { return specSheet_; }
  QList<ChecklistRowState> checklist() const;
  std::optional<ChecklistRowId> openRow() const { return openRow_; }

  // Runs the Save button's work.
  QCoro::Task<void> save();

 private:
  QCoro::Task<void> load();
  void applyDetail(const Json &detail);
  void buildStateCards();
  void buildBodies();
  void relabel();
  void seedFaq(const QList<FaqEntry> &entries);
  void addFaq();
  void removeFaq(int index);
  QList<FaqEntry> faqEntries() const;
  QStringList keyPoints() const;
  QList<SaveBlocker> blockers() const;
  WebsitePageCatalogState catalogState() const;
  void markDirty();
  void toggleRow(ChecklistRowId id);
  void openRowNow(ChecklistRowId id);
  void goToDescription();
  void applyRescue();
  void undoRescue();
  void setSpecSheetFromHost(QList<SpecSection> sections);
  std::optional<QString> storefrontHostNow() const;
  void openStorefront();
  void cancelProbe();
  void scheduleProbe();
  QCoro::Task<void> probeStep(QString host, int generation);
  // Brings every view in line with the state.
  void refresh();

  ProviderContainer &container_;
  QString productId_;
  bool bn_;
  TimerFactory &timers_;

  bool loading_ = true;
  bool offline_ = false;
  bool loaded_ = false;
  WebsitePageOffers offers_;
  bool hasGallery_ = false;
  bool hasPhoto_ = false;
  std::optional<QString> catalogProductId_;
  std::optional<QString> catalogSource_;
  std::optional<StorefrontBlock> block_;
  PageTextEdit *description_ = nullptr;
  PageTextEdit *keyPointsField_ = nullptr;
  FaqCtlList faq_;
  QList<SpecSection> specSheet_;
  std::optional<ChecklistRowId> openRow_;
  bool dirty_ = false;
  bool saving_ = false;
  std::optional<QString> error_;
  bool rescueDismissed_ = false;
  std::optional<RescueSnapshot> snapshot_;
  WebsitePagePhase phase_ = WebsitePagePhase::idle;
  std::optional<QString> versionBefore_;
  bool probeEnabled_ = false;
  QString probeHost_;
  std::unique_ptr<Timer> probeTimer_;
  int probeAttempt_ = 0;
  int probeGeneration_ = 0;
  AsyncValue<std::optional<CatalogSpecs>> catalogFetch_ = AsyncValue<std::optional<CatalogSpecs>>::loading();
  bool filling_ = false;  // fields are being set by the program: no dirtiness

  UnsavedChangesGuard *guard_ = nullptr;
  SectionCard *loadingCard_ = nullptr;
  SectionCard *offlineCard_ = nullptr;
  SectionCard *card_ = nullptr;
  QVBoxLayout *rescueSlot_ = nullptr;
  QWidget *rescueOffer_ = nullptr;
  std::optional<SpecRescueCandidate> shownCandidate_;
  QWidget *undo_ = nullptr;
  WebsitePageProgress *progress_ = nullptr;
  QLabel *neededHeading_ = nullptr;
  QLabel *betterHeading_ = nullptr;
  std::array<WebsitePageChecklistRow *, 5> rows_{};
  std::array<WebsitePageNotice *, 4> blockerNotices_{};
  WebsitePageNotice *errorNotice_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  ButtonSpinner *saveSpinner_ = nullptr;
  WebsitePageStatusStrip *status_ = nullptr;
  WebsitePageDescriptionField *descriptionView_ = nullptr;
  WebsitePageFaqField *faqView_ = nullptr;
  ProductSpecsEditor *specsEditor_ = nullptr;
};

}  // namespace tavro
