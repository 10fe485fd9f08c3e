/*
 * Builds the dialog that edits a prescription record and hands the changed copy back to the
 * caller. showRxEditDialog gives the modal a builder that creates RxEditView around its own copy
 * of the record. The view fills its fields from that copy, and then the route ends the wait in one
 * of two ways: cancel dismisses it without a value, and save closes it with a new record. The
 * record held by the view is not altered, so nothing has to be undone on cancel. Storing the
 * answer is left to the caller.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_edit_dialog.h"

#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tavro {

namespace rx_edit_dialog_detail {

// Grows from two lines to four, then scrolls.
class RxNotesEdit final : public QPlainTextEdit {
 public:
  explicit RxNotesEdit(QWidget *parent) : QPlainTextEdit(parent) {
    // Tab moves the focus on to the buttons; by default a QPlainTextEdit would insert a tab
    // character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { fit(); });
    // Sets the two-line height for the still empty document. Text put in later emits textChanged
    // and is measured again.
    fit();
  }

 private:
  void fit() {
    const int line = QFontMetrics(font()).lineSpacing();
    // Blocks are paragraphs, so a long paragraph that wraps still counts as one line. An empty
    // document has one block and gets two lines; seven blocks get four.
    const int lines = std::clamp(int(document()->blockCount()), 2, 4);
    // Adds the document margin and the frame on both sides, plus 4 pixels. With 3 blocks, a line
    // spacing of 18, a margin of 4 and a frame of 1 this gives 54 + 8 + 2 + 4 = 68.
    setFixedHeight(lines * line + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 4);
  }
};

class RxEditView final : public QWidget {
 public:
  // Keeps the route by reference, so the route has to outlive the view: both buttons call it.
  RxEditView(RxRecord record, ModalRoute<RxRecord> &route, QWidget *parent)
      : QWidget(parent), record_(std::move(record)), route_(route) {
    setObjectName(QStringLiteral("rx-edit-dialog"));
    const bool bn = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(6);
    column->addWidget(rxLabel(trEnBn(bn, QStringLiteral("Edit prescription"), QStringLiteral("প্রেসক্রিপশন সম্পাদনা")),
                              kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold));
    column->addSpacing(6);
    doctor_ = field(column, "rx-edit-doctor", trEnBn(bn, QStringLiteral("Doctor full name"), QStringLiteral("ডাক্তারের পুরো নাম")),
                    record_.doctorName);
    regNo_ = field(column, "rx-edit-reg-no",
                   trEnBn(bn, QStringLiteral("BMDC / DGDA registration no."), QStringLiteral("BMDC / DGDA রেজিস্ট্রেশন নং")),
                   record_.doctorRegNo);
    patient_ = field(column, "rx-edit-patient",
                     trEnBn(bn, QStringLiteral("Patient name (optional)"), QStringLiteral("রোগীর নাম (ঐচ্ছিক)")),
                     record_.patientName.value_or(QString()));
    const QString notesLabel = trEnBn(bn, QStringLiteral("Notes (optional)"), QStringLiteral("নোট (ঐচ্ছিক)"));
    QLabel *notesCaption = rxLabel(notesLabel, kitTextTheme().labelMedium, ColorToken::fgMuted, this);
    column->addWidget(notesCaption);
    notes_ = new RxNotesEdit(this);
    notesCaption->setBuddy(notes_);
    notes_->setObjectName(QStringLiteral("rx-edit-notes"));
    notes_->setAccessibleName(notesLabel);
    notes_->setPlainText(record_.notes.value_or(QString()));
    column->addWidget(notes_);
    column->addSpacing(10);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = rxButton(QStringLiteral("rx-edit-cancel"), trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                   RxButtonLook::text, this);
    QPushButton *save = rxButton(QStringLiteral("rx-edit-save"), trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")),
                                 RxButtonLook::filled, this, QStringLiteral("check-lg"));
    actions->addWidget(cancel);
    actions->addWidget(save);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, [this] { route_.dismiss(); });
    connect(save, &QPushButton::clicked, this, [this] { submit(); });
  }

 private:
  // Adds a caption and its input to the column and returns the input, which submit reads later.
  // The key becomes the object name, and the caption's text doubles as the accessible name.
  QLineEdit *field(QVBoxLayout *column, const char *key, const QString &label, const QString &value) {
    QLabel *caption = rxLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, this);
    column->addWidget(caption);
    auto *edit = new QLineEdit(value, this);
    caption->setBuddy(edit);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setAccessibleName(label);
    edit->setMinimumHeight(40);
    column->addWidget(edit);
    column->addSpacing(4);
    return edit;
  }

  // Turns blank text into no value, so a field holding only spaces counts as empty, and "  Rina "
  // becomes "Rina".
  static std::optional<QString> nonEmpty(const QString &text) {
    const QString trimmed = trimText(text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
  }

  void submit() {
    const QString doctor = trimText(doctor_->text());
    const QString regNo = trimText(regNo_->text());
    // Without a doctor or a registration number the save is ignored and the dialog stays open with
    // what was typed. The test runs on the trimmed text, so spaces alone do not pass.
    if (doctor.isEmpty() || regNo.isEmpty()) return;
    RxRecord::Changes changes;
    changes.doctorName = doctor;
    changes.doctorRegNo = regNo;
    changes.patientName = nonEmpty(patient_->text());
    changes.notes = nonEmpty(notes_->toPlainText());
    route_.close(record_.copyWith(changes));
  }

  RxRecord record_;
  ModalRoute<RxRecord> &route_;
  QLineEdit *doctor_;
  QLineEdit *regNo_;
  QLineEdit *patient_;
  QPlainTextEdit *notes_;
};

}  // namespace rx_edit_dialog_detail

QCoro::Task<std::optional<RxRecord>> showRxEditDialog(QWidget *context, RxRecord record) {
  // The builder captures the record by copy, because the view is made when the modal calls it and
  // takes its own copy from there.
  ModalContentBuilder<RxRecord> build = [record](ModalRoute<RxRecord> &route) -> QWidget * {
    return new rx_edit_dialog_detail::RxEditView(record, route, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  options.scrollableContent = true;
  co_return co_await showAppModalSheet<RxRecord>(context, std::move(build), options);
}

}  // namespace tavro
