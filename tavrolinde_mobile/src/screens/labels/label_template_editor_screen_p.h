// The widgets behind label_template_editor_screen.h (LabelTemplateEditorScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class FilterChip;
class LabelDesigner;
class LabelPreview;
class ProviderContainer;

// The members below are the draft being edited. fields() and layout() hand out references into
// them, so a caller that needs the old value must copy it before toggleField() or autoArrange()
// runs.
class LabelTemplateEditorScreen final : public QWidget {
  Q_OBJECT

 public:
  // An empty edited means a new template is being created; otherwise it carries the one to change.
  LabelTemplateEditorScreen(ProviderContainer &container, std::optional<LabelTemplate> edited, QWidget *parent = nullptr);

  // A coroutine, so control can come back to the caller before the save has ended; isSaving()
  // tells whether one is under way.
  QCoro::Task<void> save();
  // The template as it would be sent now.
  LabelTemplate templateToSave() const;
  // The draft the preview shows.
  LabelTemplate previewTemplate() const;
  const QStringList &fields() const { return fields_; }
  const QList<LabelElement> &layout() const { return layout_; }
  qint64 widthMm() const { return widthMm_; }
  qint64 heightMm() const { return heightMm_; }
  LabelSymbology symbology() const { return symbology_; }
  LabelMedia media() const { return media_; }
  bool isSaving() const { return saving_; }
  QString errorText() const { return error_; }

  void toggleField(const QString &key);
  void autoArrange();

 signals:
  void closed(bool saved);

 private:
  void replaceLayout(QList<LabelElement> layout);
  void render();
  void setError(const QString &text);

  // Held by reference, so the container must outlive the screen.
  ProviderContainer &container_;
  std::optional<LabelTemplate> edited_;
  bool bn_ = false;
  QSet<QString> allowed_;
  // A draft starts from these values: code128 on a roll, 50 mm wide and 30 mm high, showing name,
  // price and barcode.
  LabelMedia media_ = LabelMedia::roll;
  LabelSymbology symbology_ = LabelSymbology::code128;
  qint64 widthMm_ = 50;
  qint64 heightMm_ = 30;
  bool isDefault_ = false;
  QList<LabelElement> layout_;
  QStringList fields_{QStringLiteral("name"), QStringLiteral("price"), QStringLiteral("barcode")};
  bool saving_ = false;
  QString error_;

  // Null until the widgets are built, so code that can run earlier must test them first.
  QLineEdit *name_ = nullptr;
  LabelPreview *preview_ = nullptr;
  LabelDesigner *designer_ = nullptr;
  QPushButton *clear_ = nullptr;
  QLabel *errorLabel_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QList<FilterChip *> chips_;
};

}  // namespace tavro
