// The editor of a product's specification sheet: titled sections of label and value rows ("Battery",
// "5000 mAh"). It is embedded by the website page editor, which hands it the sections and receives the whole
// list back after every change, texts as typed (it never trims or drops anything itself). It steers prose
// away from the sheet: notices on titles that read like a description or a sentence, on values that read
// like a sentence (checked when the value field loses focus), and on titled sections without a complete row.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ProductSpecsEditor final : public QWidget {
 public:
  static constexpr int kMaxSections = 12;
  static constexpr int kMaxRows = 40;
  static constexpr int kTitleLength = 60;
  static constexpr int kLabelLength = 120;
  static constexpr int kValueLength = 512;

  using OnChanged = std::function<void(const QList<SpecSection> &)>;

  ProductSpecsEditor(const QList<SpecSection> &sections, OnChanged onChanged, std::function<void()> onGoToDescription,
                     QWidget *parent = nullptr);
  ~ProductSpecsEditor() override;

  // A new list from the host: the fields are rebuilt only when its shape differs from the editor's own, so the
  // host's echo of what the editor gave it never resets a field or the cursor.
  void setSections(const QList<SpecSection> &sections);
  // The sections as typed, blank rows and untitled sections included.
  QList<SpecSection> readBack() const;
  // "{title}|{rows}" per section, joined with "/".
  static QString shapeOf(const QList<SpecSection> &sections);
  // Turns every text to the language now in force, keeping what was typed; nothing when it has not changed.
  void relabel();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct RowCtl;
  struct SectionCtl;

  void labelOwnTexts();
  void syncControllers(const QList<SpecSection> &sections);
  void addSection();
  void removeSection(SectionCtl *section);
  void addRow(SectionCtl *section);
  void removeRow(SectionCtl *section, RowCtl *row);
  SectionCtl *buildSection(const SpecSection &section);
  RowCtl *buildRow(SectionCtl *section, const SpecRow &row);
  void setProseFlag(RowCtl *row, bool flagged);
  void emitChange();
  // Keys by position, the notices, the empty state and the add buttons.
  void refresh();

  OnChanged onChanged_;
  std::function<void()> onGoToDescription_;
  std::vector<std::unique_ptr<SectionCtl>> sections_;
  bool building_ = false;
  bool bn_ = false;
  QLabel *emptyText_ = nullptr;
  QPushButton *start_ = nullptr;
  QVBoxLayout *sectionsColumn_ = nullptr;
  QWidget *empty_ = nullptr;
  QPushButton *addSection_ = nullptr;
};

}  // namespace tavro
