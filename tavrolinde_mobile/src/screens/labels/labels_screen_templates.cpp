// The labels screen's Templates tab and the layout-adjust mode of its preview: the templates with their
// thumbnails, the editor opened as a page of its own, deleting after a question, and keeping an adjusted
// layout as a new template.
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen_p.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tavro {

namespace labels_templates_detail {

// A template's card: a press anywhere on it but its buttons calls `onTap` (none for a system template).
class TemplateCard final : public QWidget {
 public:
  // An empty function makes the card inert, which is how system templates are kept out of the
  // editor.
  TemplateCard(std::function<void()> onTap, QWidget *parent) : QWidget(parent), onTap_(std::move(onTap)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Acts on release, and only inside the card, so dragging off it before letting go cancels the
    // tap. The tool buttons handle their own mouse events, so pressing Edit or Delete doesn't also
    // count as a tap on the card.
    if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// The template drawn small, scaled down to fit a 44-pixel square and clipped to it.
QWidget *templateThumb(const LabelTemplate &label, const QString &caption, QWidget *parent) {
  auto *frame = new QWidget(parent);
  frame->setObjectName(QStringLiteral("lbltpl_thumb_") + label.id);
  frame->setFixedSize(44, 44);
  const qreal natural = 2.2;
  // The smallest factor wins, so the longer side decides and a small label isn't blown up past
  // 2.2. A 50 by 25 mm label gives 0.88 and 1.76, so 0.88 is used; a 15 by 10 mm one stays at 2.2.
  // The floor of 1 avoids dividing by zero for a label without a size.
  const qreal fit = std::min({natural, 44.0 / std::max<qint64>(1, label.widthMm), 44.0 / std::max<qint64>(1, label.heightMm)});
  auto *preview = new LabelPreview(label, labelSampleData(), fit, caption, frame);
  // Centred from the preview's real size, so a 44 by 22 preview sits at 0, 11.
  preview->move((44 - preview->width()) / 2, (44 - preview->height()) / 2);
  return frame;
}

}  // namespace labels_templates_detail

using namespace labels_templates_detail;

// Builds only the fixed parts: the button for a new template and an empty list. The cards come
// from renderTemplateCards(), which needs cardsLayout_ to exist, so this has to run before the
// first renderTemplates().
void LabelsScreen::buildTemplatesTab(QWidget *page) {
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 4, 0, 16);
  column->setSpacing(10);
  auto *create = words_.add(new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, page), QString(), page),
                            QStringLiteral("New template"), QStringLiteral("নতুন টেমপ্লেট"));
  create->setObjectName(QStringLiteral("lbltpl_new"));
  create->setProperty("variant", QStringLiteral("primary"));
  connect(create, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
  column->addWidget(create, 0, Qt::AlignLeft);
  cards_ = new QWidget(page);
  cards_->setObjectName(QStringLiteral("lbltpl_list"));
  cardsLayout_ = new QVBoxLayout(cards_);
  cardsLayout_->setContentsMargins(0, 0, 0, 0);
  cardsLayout_->setSpacing(8);
  column->addWidget(cards_);
  column->addStretch(1);
}

// Throws all cards away and builds them again from templates_, in list order, so no card has to be
// kept in step with a changed template.
void LabelsScreen::renderTemplateCards() {
  while (QLayoutItem *item = cardsLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // Deletion waits for the event loop, since a card or button may still be handling the event
      // that led here. Until then the old widget is hidden and loses its name, so it neither shows
      // beside its successor nor turns up in a search by object name.
      widget->hide();
      widget->setObjectName(QString());
      widget->deleteLater();
    }
    // takeAt() hands over the layout item, which is separate from the widget it holds and has to
    // be deleted here.
    delete item;
  }
  const QString caption = mrpCaption();
  for (const LabelTemplate &label : templates_) {
    // The handlers below keep their own copy, because a reload replaces templates_ and would leave
    // a reference to the loop's element dangling.
    const LabelTemplate copy = label;
    std::function<void()> onTap;
    if (!label.isSystem) onTap = [this, copy] { openEditor(copy); };
    auto *card = new TemplateCard(onTap, cards_);
    card->setObjectName(QStringLiteral("lbltpl_card_") + label.id);
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
    card->setAttribute(Qt::WA_StyledBackground);
    // The style sheet selects on this property, so the border and background stay on the card and
    // aren't inherited by the labels and buttons inside it.
    card->setProperty("labelTemplateCard", true);
    bindStyleSheet(card, [](const ViraroziColors &colors) {
      return QStringLiteral("QWidget[labelTemplateCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
          .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
    });
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(templateThumb(label, caption, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(label.name, card);
    // Names are typed by staff, so they are shown as plain text and any markup in them appears
    // literally.
    title->setTextFormat(Qt::PlainText);
    title->setFont(kitFont(kitTextTheme().titleSmall));
    // Lets the title shrink below the width of its text, so a long name doesn't force the card
    // wider than the page.
    title->setMinimumWidth(1);
    bindTextColor(title, ColorToken::fg);
    QString subtitle = toBengaliDigits(QString::number(label.widthMm) + QStringLiteral("×") + QString::number(label.heightMm), bn_) +
                       QStringLiteral("mm · ") +
                       labelSymbologyDisplayName(label.symbology);
    // An empty layout means the template has no stored arrangement of its own; startCustomizing()
    // reads it the same way.
    if (!label.fields.layout.isEmpty()) subtitle += trEnBn(bn_, QStringLiteral(" · custom layout"), QStringLiteral(" · কাস্টম লেআউট"));
    auto *sub = new QLabel(subtitle, card);
    sub->setObjectName(QStringLiteral("lbltpl_subtitle_") + label.id);
    sub->setTextFormat(Qt::PlainText);
    sub->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(sub, ColorToken::fgMuted);
    texts->addWidget(title);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    // System templates get a lock in place of the Edit and Delete buttons, matching the missing
    // tap handler above.
    if (label.isSystem) {
      auto *lock = new QLabel(card);
      lock->setObjectName(QStringLiteral("lbltpl_system_") + label.id);
      lock->setPixmap(themedIcon(QStringLiteral("lock"), ColorToken::fgMuted, lock).pixmap(18, 18));
      lock->setToolTip(trEnBn(bn_, QStringLiteral("Built-in template"), QStringLiteral("বিল্ট-ইন টেমপ্লেট")));
      row->addWidget(lock);
    } else {
      auto *edit = new QToolButton(card);
      edit->setObjectName(QStringLiteral("lbltpl_edit_") + label.id);
      edit->setProperty("variant", QStringLiteral("icon"));
      edit->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::fg, edit));
      edit->setToolTip(trEnBn(bn_, QStringLiteral("Edit"), QStringLiteral("এডিট")));
      connect(edit, &QToolButton::clicked, this, [this, copy] { openEditor(copy); });
      auto *remove = new QToolButton(card);
      remove->setObjectName(QStringLiteral("lbltpl_delete_") + label.id);
      remove->setProperty("variant", QStringLiteral("icon"));
      remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, remove));
      remove->setToolTip(trEnBn(bn_, QStringLiteral("Delete"), QStringLiteral("মুছুন")));
      connect(remove, &QToolButton::clicked, this, [this, copy] { fireAndForget(deleteTemplate(copy), QStringLiteral("labels.delete")); });
      row->addWidget(edit);
      row->addWidget(remove);
    }
    cardsLayout_->addWidget(card);
  }
}

// Enters adjust mode with a full override in place, so the designer and the preview start from the
// same elements. Without a picked template nothing changes.
void LabelsScreen::startCustomizing() {
  const std::optional<LabelTemplate> label = selectedTemplate();
  if (!label) return;
  // Always seeded from the template itself, so "Edit layout" after "Done" starts over.
  override_ = label->fields.layout.isEmpty() ? autoArrangeLayout(label->fields.fields, allowedFields()) : label->fields.layout;
  adjusting_ = true;
  renderPanel();
}

// Arranges from the template's fields even when it has a stored layout, so it discards that layout
// as well as the edits made so far. The change goes through setOverride(), which redraws the
// preview and updates the designer.
void LabelsScreen::autoArrangeOverride() {
  const std::optional<LabelTemplate> label = selectedTemplate();
  if (!label) return;
  setOverride(autoArrangeLayout(label->fields.fields, allowedFields()));
}

// Shows the saving state, sends a changed copy of the picked template, then reloads the list. A
// failure goes to the screen's error text, and the override stays so the work isn't lost.
QCoro::Task<void> LabelsScreen::saveOverrideAsTemplate() {
  // Held as a copy across the waits below, since the reload replaces the list it was taken from.
  const std::optional<LabelTemplate> selected = selectedTemplate();
  // The saving_ check stops a second press from creating the template twice.
  if (!selected || !override_ || saving_) co_return;
  saving_ = true;
  renderPanel();
  const QPointer<LabelsScreen> self(this);
  // Clears the saving state however the coroutine ends: success, an error answer, an exception or
  // an early return. It goes through a QPointer because the screen may be gone by then.
  struct SavingReset {
    QPointer<LabelsScreen> screen;
    ~SavingReset() {
      if (!screen) return;
      screen->saving_ = false;
      screen->renderPanel();
    }
  } reset{self};
  LabelTemplate copy = *selected;
  // The copy drops the original's id and is sent with an empty id argument, so it is saved as a
  // new template and the picked one keeps its own layout.
  copy.id.clear();
  copy.name = selected->name + trEnBn(bn_, QStringLiteral(" (custom)"), QStringLiteral(" (কাস্টম)"));
  copy.fields.layout = *override_;
  // The new template doesn't inherit the default flag, so it doesn't compete with the original
  // when a default is picked.
  copy.isDefault = false;
  // A copy of a built-in template belongs to the shop, so its card offers Edit and Delete.
  copy.isSystem = false;
  // Fixed before the first wait, so the messages of this save keep the language it was started in.
  const bool bengali = bn_;
  try {
    const auto created = co_await saveLabelTemplate(container_, std::nullopt, copy);
    if (!self) co_return;
    if (created.isErr()) {
      setError(humanErrorText(ErrorValue(created.error()), bengali));
      co_return;
    }
    co_await loadTemplates();
    // Checked again because the reload was another wait during which the screen may have closed.
    if (!self) co_return;
    for (const LabelTemplate &label : templates_) {
      if (label.name.startsWith(selected->name) && !label.isSystem && !label.fields.layout.isEmpty()) {
        selectedId_ = label.id;
        break;
      }
    }
    override_.reset();
    adjusting_ = false;
    renderTemplates();
    showAppSnackBarOn(this, trEnBn(bengali, QStringLiteral("Saved as a new template."), QStringLiteral("নতুন টেমপ্লেট হিসেবে সংরক্ষিত।")));
  } catch (const std::exception &failure) {
    // An exception ends up in the same place as an error answer, unless the screen has already
    // gone.
    if (self) setError(humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bengali));
  }
}

// Adds the editor to the screen's own page stack and shows it there, so the labels page stays
// alive underneath with its ticked products. The editor reports back through closed, which takes
// it off the stack again.
void LabelsScreen::openEditor(std::optional<LabelTemplate> label) {
  // One editor at a time: a second tap while one is open would otherwise stack another page on
  // top.
  if (editor_) return;
  auto *editor = new LabelTemplateEditorScreen(container_, std::move(label), pages_);
  editor_ = editor;
  pages_->addWidget(editor);
  pages_->setCurrentWidget(editor);
  const QPointer<LabelsScreen> self(this);
  connect(editor, &LabelTemplateEditorScreen::closed, this, [this, editor](bool saved) {
    // Cleared at once rather than when the deferred deletion runs, so a new editor can be opened
    // straight away.
    editor_ = nullptr;
    pages_->setCurrentIndex(0);
    pages_->removeWidget(editor);
    editor->hide();
    // The editor is still emitting the signal being handled, so it can't be deleted directly here.
    editor->deleteLater();
    // Closing without saving leaves the list, and the template picked in it, untouched.
    if (saved) fireAndForget(loadTemplates(), QStringLiteral("labels.reload"));
  });
}

// Asks first, deletes on the server, then reloads instead of removing the card locally. The list
// changes only once the server has confirmed.
QCoro::Task<void> LabelsScreen::deleteTemplate(LabelTemplate label) {
  const QPointer<LabelsScreen> self(this);
  const bool bengali = bn_;
  const auto tr = [bengali](const char *en, const char *bnText) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bnText)); };
  const QString name = label.name;
  // The builder captures the wording function and the name by value and nothing of the screen, so
  // it doesn't depend on the screen's state when it runs.
  ModalContentBuilder<bool> build = [tr, name](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("lbltpl_delete_dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(tr("Delete template?", "টেমপ্লেট মুছবেন?"), content);
    title->setFont(kitFont(kitTextTheme().titleMedium));
    bindTextColor(title, ColorToken::fg);
    auto *body = new QLabel(name, content);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    bindTextColor(body, ColorToken::fgMuted);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel", "বাতিল"), content);
    cancel->setObjectName(QStringLiteral("lbltpl_delete_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *confirm = new QPushButton(tr("Delete", "মুছুন"), content);
    confirm->setObjectName(QStringLiteral("lbltpl_delete_confirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
    bindButtonTextColor(confirm, ColorToken::danger);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addWidget(title);
    column->addWidget(body);
    column->addLayout(actions);
    // The connections use the content widget as context, so they end with the dialog.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, std::move(build));
  // Only an explicit Delete goes on. Cancel gives false and a sheet closed without an answer gives
  // an empty optional; both differ from true and stop here.
  if (!self || answer != true) co_return;
  const auto removed = co_await deleteLabelTemplate(container_, label.id);
  if (!self) co_return;
  if (removed.isErr()) {
    // Shown in a snack bar, unlike a failed save. The list is left as it was, so the template can
    // be deleted again.
    showAppSnackBarOn(this, humanErrorText(ErrorValue(removed.error()), bengali));
    co_return;
  }
  // The reload also makes the pick again, so deleting the picked template moves the selection to
  // the default among those left.
  co_await loadTemplates();
}

}  // namespace tavro
