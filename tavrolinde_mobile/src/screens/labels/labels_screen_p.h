// The widgets behind labels_screen.h (LabelsScreen), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen_p.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen.h"
#include "tavrolinde_mobile/src/state/labels.h"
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

// One page that holds everything the print and template flows share: the loaded templates, the
// picked one, the ticked products and the layout override. State changes first and a render method
// then copies it into the widgets, so code that alters a member must also call the render method
// that shows it. The coroutines hold a QPointer to the screen and stop after a wait if it has
// gone.
class LabelsScreen final : public QWidget {
  Q_OBJECT

 public:
  LabelsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~LabelsScreen() override;

  // Loads the list and picks the default template again; a failure becomes the screen's error with Retry.
  QCoro::Task<void> loadTemplates();
  QCoro::Task<void> print();
  // Does nothing without a selected template and an override, or while an earlier save is still
  // running.
  QCoro::Task<void> saveOverrideAsTemplate();
  // Takes the template by value because the coroutine waits for an answer, and the list it came
  // from may be replaced meanwhile.
  QCoro::Task<void> deleteTemplate(LabelTemplate label);

  const QList<LabelTemplate> &templates() const { return templates_; }
  // A copy of the picked template; empty when nothing is picked or the picked id is no longer in
  // the list.
  std::optional<LabelTemplate> selectedTemplate() const;
  // The picked template with the override's layout put in its place. Only the returned copy is
  // changed, so dropping the override brings the stored layout back.
  std::optional<LabelTemplate> effectiveTemplate() const;
  const std::optional<QList<LabelElement>> &layoutOverride() const { return override_; }
  bool isAdjusting() const { return adjusting_; }
  bool isPrinting() const { return printing_; }
  bool isSaving() const { return saving_; }
  double zoom() const { return zoom_; }
  const QList<LabelSelection> &selection() const { return selection_; }
  // Built from the first ticked product, or from the vertical's sample while none is ticked.
  LabelData previewData() const;
  QString errorText() const { return error_; }
  // The editor page when one is open.
  LabelTemplateEditorScreen *editor() const { return editor_; }

  // Takes a template's id, the same key that selectedTemplate() looks up.
  void selectTemplate(const QString &id);
  void setTab(int tab);
  void startCustomizing();
  void autoArrangeOverride();
  // An empty argument opens the editor for a new template. The call is ignored while an editor is
  // already open.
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
  // An empty text clears the error and hides its label.
  void setError(const QString &text);
  void onQueryChanged(const QString &text);
  QCoro::Task<void> runSearch(QString text);
  void toggle(const LabelProductRow &row);
  void setCopies(const QString &id, int copies);
  void setCopiesFromText(const QString &id, const QString &text);
  void setName(const QString &id, const QString &text);
  QWidget *buildSelectionBlock(const LabelSelection &entry);
  void removeSelectionBlock(const QString &id);
  // An empty optional drops the override; an empty list is still an override, of a layout without
  // elements.
  void setOverride(std::optional<QList<LabelElement>> layout);
  QSet<QString> allowedFields() const;
  bool bn() const { return bn_; }
  QString mrpCaption() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  BusinessVertical vertical_ = BusinessVertical::virarozi;

  QList<LabelTemplate> templates_;
  // Starts true so the loading view stands until the first answer, whether templates or a failure.
  bool loading_ = true;
  // Worded when shown, so a language switched while the failure shows turns it too.
  std::optional<LabelsError> loadError_;
  // An id rather than an index or pointer, because each load replaces the whole list.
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
  // A factor, shown as a percentage: 1.5 reads 150%.
  double zoom_ = 1.5;
  std::optional<QList<LabelElement>> override_;
  // Separate from override_: an override can outlast adjust mode, and the preview title then says
  // "customized".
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
  // Made the first time adjust mode is shown, then kept and updated.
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
