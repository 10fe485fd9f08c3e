/*
 * Builds the form that creates or edits one label template, with a live preview and a
 * drag-and-drop layout. The controls store their values in members, apart from the name, which is
 * read from its field, and call render(), which makes a draft template for the preview and
 * refreshes the chips and buttons. Layout changes have a single path: the designer, auto-arrange
 * and the clear button all end in replaceLayout(). Saving turns the same draft into the template
 * to store, waits in a coroutine and emits closed(true) on success; the back button emits
 * closed(false).
 */
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen_p.h"

#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_mobile/src/state/labels.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace tavro {

namespace label_editor_detail {

QLabel *editorCaption(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(kitTextTheme().labelLarge));
  bindTextColor(label, ColorToken::fgMuted);
  return label;
}

// The whole number a size field holds, or none.
std::optional<qint64> editorWholeNumber(const QString &text) {
  // toLongLong() sets ok to false for an empty text, for letters, for a fraction such as 4.5 and
  // for a number too large for 64 bits, so none of these counts as a size.
  bool ok = false;
  const qint64 value = trimText(text).toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace label_editor_detail

using namespace label_editor_detail;

// The order of this list is the order of the chips, whatever the order in the set. An allowed key
// that is absent here gets no chip.
QStringList labelEditorFieldKeys(const QSet<QString> &allowed) {
  QStringList keys;
  for (const char *key : {"name", "name_bn", "price", "mrp", "sku", "barcode", "variant", "batch", "expiry", "store", "generic", "strength",
                          "imei", "condition", "warranty", "plu"}) {
    if (allowed.contains(QString::fromLatin1(key))) keys.append(QString::fromLatin1(key));
  }
  return keys;
}

LabelTemplateEditorScreen::LabelTemplateEditorScreen(ProviderContainer &container, std::optional<LabelTemplate> edited, QWidget *parent)
    : QWidget(parent), container_(container), edited_(std::move(edited)) {
  setObjectName(QStringLiteral("label-template-editor"));
  bn_ = isBengaliContext(parent ? parent : this);
  allowed_ = allowedFieldsForVertical(businessVerticalWireName(container_.read(businessTypeProvider)));
  // The edited template is copied into working members and edited_ itself stays as it was, so
  // previewTemplate() and templateToSave() can still take from it what the form has no control
  // for, such as the gap and the sheet's columns and rows.
  if (edited_) {
    media_ = edited_->media;
    symbology_ = edited_->symbology;
    widthMm_ = edited_->widthMm;
    heightMm_ = edited_->heightMm;
    isDefault_ = edited_->isDefault;
    layout_ = edited_->fields.layout;
    fields_ = edited_->fields.fields;
  }
  // Each text is put in the language now in force, and again whenever the language is switched.
  QList<std::function<void(bool)>> tellers;
  // The texts are captured as QString copies and the setter by value, since these functions run
  // again long after the constructor's locals are gone. A text registered here appears only when
  // tell() runs.
  const auto told = [&tellers](auto put, const char *en, const char *bnText) {
    tellers.append([put, en = QString::fromUtf8(en), bnText = QString::fromUtf8(bnText)](bool bn) { put(trEnBn(bn, en, bnText)); });
  };
  const auto caption = [&](const char *en, const char *bnText, QWidget *parent) {
    QLabel *label = editorCaption(QString(), parent);
    told([label](const QString &text) { label->setText(text); }, en, bnText);
    return label;
  };
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("lbltpl_back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  told([back](const QString &text) { back->setToolTip(text); }, "Back", "ফিরে যান");
  connect(back, &QToolButton::clicked, this, [this] { emit closed(false); });
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  outer->addWidget(header);
  told([title = header->titleLabel()](const QString &text) { title->setText(text); }, edited_ ? "Edit label template" : "New label template",
       edited_ ? "লেবেল টেমপ্লেট এডিট" : "নতুন লেবেল টেমপ্লেট");
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  auto *page = new QWidget(scroll);
  scroll->setWidget(page);
  // After setWidget, which turns the fill on: filled, the page would paint the toolkit's light grey under a
  // dark theme's texts.
  page->setAutoFillBackground(false);
  outer->addWidget(scroll, 1);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(8);

  column->addWidget(caption("Template name", "টেমপ্লেটের নাম", page));
  name_ = new QLineEdit(edited_ ? edited_->name : QString(), page);
  name_->setObjectName(QStringLiteral("lbltpl_name"));
  connect(name_, &QLineEdit::textChanged, this, [this] { render(); });
  column->addWidget(name_);

  auto *sizes = new QHBoxLayout;
  sizes->setSpacing(12);
  // Every edit counts: typing 45 for the width passes through 4, which gives 10, and then gives
  // 45. An emptied field leaves the last size in force. The handler copies low, high and target
  // because it outlives this call; target points to a member of the screen.
  const auto sizeField = [&](const char *key, const char *en, const char *bnText, qint64 start, qint64 low, qint64 high, qint64 *target) {
    auto *box = new QVBoxLayout;
    box->addWidget(caption(en, bnText, page));
    auto *field = new QLineEdit(QString::number(start), page);
    field->setObjectName(QString::fromLatin1(key));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(field, &QLineEdit::textEdited, this, [this, low, high, target](const QString &text) {
      // The typed text stays as it is; only a whole number changes the size, kept within its bounds.
      if (const std::optional<qint64> value = editorWholeNumber(text)) {
        *target = std::clamp(*value, low, high);
        if (designer_) designer_->setLabelSize(widthMm_, heightMm_);
        render();
      }
    });
    box->addWidget(field);
    sizes->addLayout(box, 1);
  };
  sizeField("lbltpl_width", "Width (mm)", "প্রস্থ (মিমি)", widthMm_, 10, 210, &widthMm_);
  sizeField("lbltpl_height", "Height (mm)", "উচ্চতা (মিমি)", heightMm_, 10, 297, &heightMm_);
  column->addLayout(sizes);

  auto *choices = new QHBoxLayout;
  choices->setSpacing(12);
  auto *mediaBox = new QVBoxLayout;
  mediaBox->addWidget(caption("Media", "মিডিয়া", page));
  auto *media = new QComboBox(page);
  media->setObjectName(QStringLiteral("lbltpl_media"));
  media->addItem(QString());
  media->addItem(QString());
  told([media](const QString &text) { media->setItemText(0, text); }, "Thermal roll", "থার্মাল রোল");
  told([media](const QString &text) { media->setItemText(1, text); }, "A4 sheet", "A4 শিট");
  media->setCurrentIndex(media_ == LabelMedia::sheet ? 1 : 0);
  connect(media, &QComboBox::activated, this, [this](int index) {
    media_ = index == 1 ? LabelMedia::sheet : LabelMedia::roll;
    render();
  });
  mediaBox->addWidget(media);
  choices->addLayout(mediaBox, 1);
  auto *symbologyBox = new QVBoxLayout;
  symbologyBox->addWidget(caption("Symbology", "সিম্বোলজি", page));
  auto *symbology = new QComboBox(page);
  symbology->setObjectName(QStringLiteral("lbltpl_symbology"));
  for (LabelSymbology value : {LabelSymbology::code128, LabelSymbology::ean13, LabelSymbology::qr}) symbology->addItem(labelSymbologyDisplayName(value));
  // A stored DataMatrix shows as QR and stays DataMatrix until an entry is picked.
  symbology->setCurrentIndex(symbology_ == LabelSymbology::code128 ? 0 : symbology_ == LabelSymbology::ean13 ? 1 : 2);
  // activated fires for the user's pick and not for setCurrentIndex(), which is what lets a stored
  // DataMatrix stay. It also fires when the entry already shown is picked again, so picking QR
  // then does turn DataMatrix into QR.
  connect(symbology, &QComboBox::activated, this, [this](int index) {
    symbology_ = index == 0 ? LabelSymbology::code128 : index == 1 ? LabelSymbology::ean13 : LabelSymbology::qr;
    render();
  });
  symbologyBox->addWidget(symbology);
  choices->addLayout(symbologyBox, 1);
  column->addLayout(choices);

  auto *isDefault = new QCheckBox(page);
  told([isDefault](const QString &text) { isDefault->setText(text); }, "Default template", "ডিফল্ট টেমপ্লেট");
  isDefault->setObjectName(QStringLiteral("lbltpl_default"));
  isDefault->setChecked(isDefault_);
  connect(isDefault, &QCheckBox::toggled, this, [this](bool on) {
    isDefault_ = on;
    render();
  });
  column->addWidget(isDefault);

  column->addWidget(caption("Fields to show", "দেখানোর ফিল্ড", page));
  auto *chipHost = new QWidget(page);
  auto *chipFlow = new FlowLayout(6, 6, chipHost);
  for (const QString &key : labelEditorFieldKeys(allowed_)) {
    auto *chip = new FilterChip(QString(), fields_.contains(key), [this, key] { toggleField(key); }, chipHost);
    tellers.append([chip, key](bool bn) { chip->setText(labelFieldName(key, bn)); });
    // The object name carries the key: render() cuts off this prefix to learn which field a chip
    // stands for, so both places must use the same prefix.
    chip->setObjectName(QStringLiteral("lbltpl_field_") + key);
    chipFlow->addWidget(chip);
    chips_.append(chip);
  }
  column->addWidget(chipHost);

  column->addWidget(caption("Preview", "প্রিভিউ", page));
  // Drawn at a fixed 4 pixels per millimetre with sample data, so 40 × 30 mm takes 160 × 120
  // pixels. previewTemplate() reads name_, which exists by now.
  preview_ = new LabelPreview(previewTemplate(), labelSampleData(), 4, QStringLiteral("MRP"), page);
  preview_->setObjectName(QStringLiteral("lbltpl_preview"));
  column->addWidget(preview_, 0, Qt::AlignLeft);

  auto *designRow = new QHBoxLayout;
  designRow->addWidget(caption("Design layout (drag & drop)", "লেআউট ডিজাইন (টেনে সাজান)", page), 1);
  clear_ = new QPushButton(page);
  told([clear = clear_](const QString &text) { clear->setText(text); }, "Clear (auto-stack)", "ক্লিয়ার (অটো-স্ট্যাক)");
  clear_->setObjectName(QStringLiteral("lbltpl_clear_layout"));
  clear_->setProperty("variant", QStringLiteral("text"));
  connect(clear_, &QPushButton::clicked, this, [this] { replaceLayout({}); });
  designRow->addWidget(clear_);
  column->addLayout(designRow);
  // A change made in the designer arrives through the first callback as a whole new list.
  // Auto-arrange goes the other way: the list is computed by this screen and then given to the
  // designer.
  designer_ = new LabelDesigner(
      widthMm_, heightMm_, layout_, [this](const QList<LabelElement> &next) { replaceLayout(next); }, bn_, allowed_, [this] { autoArrange(); },
      page);
  designer_->setObjectName(QStringLiteral("lbltpl_designer"));
  column->addWidget(designer_);
  auto *note = new QLabel(page);
  told([note](const QString &text) { note->setText(text); }, "Empty = the fields auto-stack. Add + drag elements for a custom layout.",
       "খালি রাখলে ফিল্ডগুলো অটো-স্ট্যাক হবে; কাস্টম লেআউটে টেনে সাজান।");
  note->setWordWrap(true);
  note->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(note, ColorToken::fgSubtle);
  column->addWidget(note);
  errorLabel_ = new QLabel(page);
  errorLabel_->setObjectName(QStringLiteral("lbltpl_error"));
  errorLabel_->setTextFormat(Qt::PlainText);
  errorLabel_->setWordWrap(true);
  bindTextColor(errorLabel_, ColorToken::danger);
  errorLabel_->setVisible(false);
  column->addWidget(errorLabel_);
  saveButton_ = new QPushButton(page);
  saveButton_->setObjectName(QStringLiteral("lbltpl_save"));
  saveButton_->setProperty("variant", QStringLiteral("primary"));
  saveButton_->setMinimumHeight(40);
  // The spinner is a child of the button and is not kept in a member; render() finds it by its
  // object name.
  auto *spinner = new ButtonSpinner(16, std::nullopt, saveButton_);
  spinner->setObjectName(QStringLiteral("lbltpl_save_spinner"));
  spinner->move(14, 12);
  spinner->hide();
  connect(saveButton_, &QPushButton::clicked, this, [this] { fireAndForget(save(), QStringLiteral("labels.template_save")); });
  column->addWidget(saveButton_);
  column->addStretch(1);
  // Copies the list of functions, as the local one ends with the constructor. This has to come
  // after the last told(): a text registered later would be missing from the copy and stay empty.
  const auto tell = [this, tellers] {
    for (const auto &put : tellers) put(bn_);
  };
  tell();
  // The save button's text depends on saving_, so it is set by render() and is not among the
  // tellers.
  render();
  // A language switched while the editor is open: its texts turn to it with the name, sizes, choices, fields
  // and layout as they were (the designer follows on its own).
  watchLocale(this, [this, tell] {
    bn_ = isBengaliContext(this);
    tell();
    render();
  });
}

// Serves the preview and is the base of templateToSave(). The id "draft" and the dash for an empty
// name are for display and are replaced there before saving. A new template gets a gap of 2.
LabelTemplate LabelTemplateEditorScreen::previewTemplate() const {
  LabelTemplate draft;
  draft.id = QStringLiteral("draft");
  const QString name = trimText(name_ ? name_->text() : QString());
  draft.name = name.isEmpty() ? QStringLiteral("—") : name;
  draft.media = media_;
  draft.widthMm = widthMm_;
  draft.heightMm = heightMm_;
  draft.symbology = symbology_;
  draft.sheetCols = edited_ ? edited_->sheetCols : std::nullopt;
  draft.sheetRows = edited_ ? edited_->sheetRows : std::nullopt;
  draft.gapMm = edited_ ? edited_->gapMm : 2;
  // An edited template keeps its large price; a new one starts without.
  draft.fields = LabelFieldsConfig{fields_, edited_ && edited_->fields.showPriceLarge, layout_};
  draft.catalogSource = edited_ ? edited_->catalogSource : std::nullopt;
  draft.isDefault = isDefault_;
  draft.isSystem = false;
  return draft;
}

// A sheet is stored with columns and rows, each falling back on its own to 3 and 8; a roll carries
// neither. An edited sheet of 4 × 10 switched to a roll and back before saving is stored as 4 × 10
// again, since the numbers come from edited_.
LabelTemplate LabelTemplateEditorScreen::templateToSave() const {
  LabelTemplate body = previewTemplate();
  body.id = edited_ ? edited_->id : QString();
  body.name = trimText(name_->text());
  if (media_ == LabelMedia::sheet) {
    body.sheetCols = edited_ && edited_->sheetCols ? *edited_->sheetCols : 3;
    body.sheetRows = edited_ && edited_->sheetRows ? *edited_->sheetRows : 8;
  } else {
    body.sheetCols.reset();
    body.sheetRows.reset();
  }
  return body;
}

// A field switched on goes to the end: with name and price chosen, switching name off and on again
// gives price, name. The layout is not touched, so an element already placed for the field stays
// there.
void LabelTemplateEditorScreen::toggleField(const QString &key) {
  QStringList next = fields_;
  if (next.contains(key)) {
    next.removeAll(key);
  } else {
    next.append(key);
  }
  fields_ = next;
  render();
}

// Built from the chosen fields and the allowed set; the current layout is not an input, so
// positions set by hand are replaced.
void LabelTemplateEditorScreen::autoArrange() { replaceLayout(autoArrangeLayout(fields_, allowed_)); }

// After a change of its own the designer may already hold this list, and the comparison then saves
// handing it back; a list made elsewhere differs and is passed on. layout_ is stored first because
// render() draws the preview from it.
void LabelTemplateEditorScreen::replaceLayout(QList<LabelElement> layout) {
  layout_ = std::move(layout);
  if (designer_ && designer_->elements() != layout_) designer_->setElements(layout_);
  render();
}

void LabelTemplateEditorScreen::render() {
  // saveButton_ is created after the chips, the preview and the clear button, so a call during
  // construction does nothing until all of them exist.
  if (!saveButton_) return;
  // fields_ decides which chips are selected: "lbltpl_field_price" without its 13-character prefix
  // is "price", which is then looked up there.
  for (FilterChip *chip : chips_) chip->setSelectedChip(fields_.contains(chip->objectName().mid(QStringLiteral("lbltpl_field_").size())));
  preview_->setLabel(previewTemplate());
  clear_->setVisible(!layout_.isEmpty());
  saveButton_->setEnabled(!saving_);
  saveButton_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                               : trEnBn(bn_, QStringLiteral("Save template"), QStringLiteral("টেমপ্লেট সংরক্ষণ")));
  saveButton_->setIcon(saving_ ? QIcon() : themedIcon(QStringLiteral("check2"), ColorToken::accentFg, saveButton_));
  if (auto *spinner = saveButton_->findChild<QWidget *>(QStringLiteral("lbltpl_save_spinner"))) spinner->setVisible(saving_);
}

// An empty text hides the label, so save() clears an old message with the same call.
void LabelTemplateEditorScreen::setError(const QString &text) {
  error_ = text;
  errorLabel_->setText(text);
  errorLabel_->setVisible(!text.isEmpty());
}

// The name is checked before saving_ is set, so a missing name leaves the button usable. The rest
// spans a wait during which the page can be deleted, so after it self must be tested before a
// member is used.
QCoro::Task<void> LabelTemplateEditorScreen::save() {
  if (saving_) co_return;
  if (trimText(name_->text()).isEmpty()) {
    setError(trEnBn(bn_, QStringLiteral("Give the template a name."), QStringLiteral("টেমপ্লেটের একটি নাম দিন।")));
    co_return;
  }
  setError(QString());
  saving_ = true;
  render();
  const QPointer<LabelTemplateEditorScreen> self(this);
  // Its destructor runs whichever way the coroutine ends, by success, error or exception, so the
  // button does not stay disabled. closed(true) is emitted while saving_ is still set and a
  // receiver may delete the page; the QPointer is then null and nothing is touched.
  struct EditorSavingReset {
    QPointer<LabelTemplateEditorScreen> page;
    ~EditorSavingReset() {
      if (!page) return;
      page->saving_ = false;
      page->render();
    }
  } reset{self};
  // The template and the language are both taken before the wait: edits made while the save runs
  // do not enter it, and an error message comes in the language in force when it began.
  const LabelTemplate body = templateToSave();
  const bool bengali = bn_;
  // Named before the wait: gcc 12 mis-builds a conditional expression among a co_await's arguments, and the
  // id was copied from memory never written (the sanitizers' misaligned QString when saving an edit).
  const std::optional<QString> editedId = edited_ ? std::optional<QString>(edited_->id) : std::nullopt;
  try {
    const Result<LabelTemplate, LabelsError> saved = co_await saveLabelTemplate(container_, editedId, body);
    if (!self) co_return;
    if (saved.isErr()) {
      setError(humanErrorText(ErrorValue(saved.error()), bengali));
      co_return;
    }
    emit closed(true);
  } catch (const std::exception &failure) {
    // An exception is shown like a refused save, with the page left open and its entries kept, but
    // only if the page still exists.
    if (self) setError(humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bengali));
  }
}

}  // namespace tavro
