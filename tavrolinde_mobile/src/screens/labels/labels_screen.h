// Barcode labels ("/home/labels"): on the Print tab staff pick one of the shop's label templates, tick the
// products to label, set each one's text and copies, check a live preview (whose layout they may adjust for
// this run, or keep as a new template) and print; products without a barcode get one from the server in the
// same step. The Templates tab lists the templates with thumbnails and opens the template editor.
#pragma once

#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/state/labels.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/widgets/page_words.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class LabelDesigner;
class LabelPreview;
class ProviderContainer;
class Router;
class Timer;

// The catalogue sources a vertical's default template comes from, most preferred first.
QStringList labelPreferredCatalogSources(BusinessVertical vertical);
// The template picked for the vertical: the preferred sources' (default first), then those without a
// source, then the first default, then the first.
std::optional<QString> pickDefaultLabelTemplateId(const QList<LabelTemplate> &templates, BusinessVertical vertical);
// Minor units as the label prints them: "Tk 6800", "Tk 123.45"; in Bengali "৳6800".
QString labelTaka(qint64 minor, bool bengali);
// The label of a product row with its codes and the typed text (blank: the row's display name).
LabelData labelRowData(const LabelProductRow &row, const QString &barcode, const QString &labelCode, const QString &text,
                       bool bengali);
// The row's Bengali name in Bengali when it has one, else its name.
QString labelRowDisplayName(const LabelProductRow &row, bool bengali);
// What the preview shows before anything is ticked.
LabelData labelPreviewSample(BusinessVertical vertical, bool bengali);
// The copies a typed text stands for: its trimmed whole number (1 when it is none), within 1 to 500.
int labelCopiesFromText(const QString &text);

struct LabelSelection {
  QString productId;
  int copies = 1;
  QString name;
  LabelProductRow row;
};

class LabelsScreen final : public QWidget {
  Q_OBJECT

 public:
  LabelsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~LabelsScreen() override;

  // Loads the list and picks the default template again; a failure becomes the screen's error with Retry.
  QCoro::Task<void> loadTemplates();
  QCoro::Task<void> print();
  QCoro::Task<void> saveOverrideAsTemplate();
  QCoro::Task<void> deleteTemplate(LabelTemplate label);

  const QList<LabelTemplate> &templates() const { return templates_; }
  std::optional<LabelTemplate> selectedTemplate() const;
  std::optional<LabelTemplate> effectiveTemplate() const;
  const std::optional<QList<LabelElement>> &layoutOverride() const { return override_; }
  bool isAdjusting() const { return adjusting_; }
  bool isPrinting() const { return printing_; }
  bool isSaving() const { return saving_; }
  double zoom() const { return zoom_; }
  const QList<LabelSelection> &selection() const { return selection_; }
  LabelData previewData() const;
  QString errorText() const { return error_; }
  // The editor page when one is open.
  LabelTemplateEditorScreen *editor() const { return editor_; }

  void selectTemplate(const QString &id);
  void setTab(int tab);
  void startCustomizing();
  void autoArrangeOverride();
  void openEditor(std::optional<LabelTemplate> label);

 private:
  void buildPrintTab(QWidget *page);
  void buildTemplatesTab(QWidget *page);
  QWidget *buildPreviewPanel(QWidget *parent);
  QWidget *buildFailedState();
  void retranslate();
  void showBody();
  void renderTemplates();
  void renderTemplateCards();
  void renderPanel();
  void renderResults();
  void renderPrintButton();
  void setError(const QString &text);
  void onQueryChanged(const QString &text);
  QCoro::Task<void> runSearch(QString text);
  void toggle(const LabelProductRow &row);
  void setCopies(const QString &id, int copies);
  void setCopiesFromText(const QString &id, const QString &text);
  void setName(const QString &id, const QString &text);
  QWidget *buildSelectionBlock(const LabelSelection &entry);
  void removeSelectionBlock(const QString &id);
  void setOverride(std::optional<QList<LabelElement>> layout);
  QSet<QString> allowedFields() const;
  bool bn() const { return bn_; }
  QString mrpCaption() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  BusinessVertical vertical_ = BusinessVertical::virarozi;

  QList<LabelTemplate> templates_;
  bool loading_ = true;
  std::optional<QString> loadError_;
  std::optional<QString> selectedId_;
  int tab_ = 0;
  std::unique_ptr<Timer> debounce_;
  QString pendingQuery_;
  int searchSeq_ = 0;
  bool searching_ = false;
  QList<LabelProductRow> rows_;
  QList<LabelSelection> selection_;
  QHash<QString, QLineEdit *> copiesFields_;
  bool printing_ = false;
  QString error_;
  double zoom_ = 1.5;
  std::optional<QList<LabelElement>> override_;
  bool adjusting_ = false;
  bool saving_ = false;

  QStackedWidget *pages_ = nullptr;
  QStackedWidget *body_ = nullptr;
  QWidget *loadingView_ = nullptr;
  QWidget *errorView_ = nullptr;
  QWidget *failed_ = nullptr;
  QLabel *errorMessage_ = nullptr;
  PageWords words_;  // the page's fixed words, set again on a language switch
  QStackedWidget *tabPages_ = nullptr;
  QComboBox *templateBox_ = nullptr;
  QWidget *panel_ = nullptr;
  QLabel *panelTitle_ = nullptr;
  QLabel *panelSize_ = nullptr;
  QWidget *previewMode_ = nullptr;
  QWidget *adjustMode_ = nullptr;
  LabelPreview *preview_ = nullptr;
  QSlider *zoomSlider_ = nullptr;
  QLabel *zoomValue_ = nullptr;
  QPushButton *adjust_ = nullptr;
  QPushButton *reset_ = nullptr;
  QVBoxLayout *designerHost_ = nullptr;
  LabelDesigner *designer_ = nullptr;
  QPushButton *saveAsTemplate_ = nullptr;
  QLineEdit *search_ = nullptr;
  QProgressBar *searchBar_ = nullptr;
  QWidget *results_ = nullptr;
  QVBoxLayout *resultsLayout_ = nullptr;
  QWidget *selectedSection_ = nullptr;
  QLabel *selectedHeading_ = nullptr;
  QVBoxLayout *selectedLayout_ = nullptr;
  QLabel *errorLabel_ = nullptr;
  QPushButton *printButton_ = nullptr;
  QWidget *cards_ = nullptr;
  QVBoxLayout *cardsLayout_ = nullptr;
  QPointer<LabelTemplateEditorScreen> editor_;
};

}  // namespace tavro
