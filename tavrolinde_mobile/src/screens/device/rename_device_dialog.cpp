/*
 * Asks for a new device name in a modal sheet and answers with the trimmed name, or with none on
 * Cancel. showRenameDeviceDialog() builds the content widget inside the sheet's route, and the
 * widget reports through one callback that finishes that route. Save and the Return key both go
 * through submit(), and isDirty() decides both whether Save is enabled and whether submit() does
 * anything.
 */
#include "tavrolinde_mobile/src/screens/device/rename_device_dialog_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

// currentName is kept as passed in, for isDirty() to compare with. onClose is called without a
// check, so it must hold a callable.
RenameDeviceDialogContent::RenameDeviceDialogContent(QString currentName, bool bengali,
                                                     std::function<void(std::optional<QString>)> onClose,
                                                     QWidget *parent)
    : QWidget(parent), current_(std::move(currentName)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("device-rename-dialog"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  auto *title = new QLabel(this);
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title, ColorToken::fg);
  column->addWidget(title);
  auto *note = new QLabel(this);
  note->setWordWrap(true);
  note->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(note, ColorToken::fgMuted);
  column->addWidget(note);

  auto *caption = new QLabel(this);
  caption->setFont(kitFont(kitTextTheme().labelMedium));
  bindTextColor(caption, ColorToken::fgMuted);
  column->addWidget(caption);
  input_ = new QLineEdit(current_, this);
  input_->setObjectName(QStringLiteral("device-rename-input"));
  input_->setMaxLength(kMaxNameLength);
  column->addWidget(input_);
  auto *counter = new QLabel(this);
  counter->setObjectName(QStringLiteral("device-rename-counter"));
  counter->setAlignment(Qt::AlignRight);
  counter->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(counter, ColorToken::fgMuted);
  column->addWidget(counter);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  auto *cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("device-rename-cancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  // In a QDialog an auto-default button can be pressed by Return in a text field; here Return
  // belongs to returnPressed below.
  cancel->setAutoDefault(false);
  save_ = new QPushButton(this);
  save_->setObjectName(QStringLiteral("device-rename-save"));
  save_->setProperty("variant", QStringLiteral("filled"));
  save_->setAutoDefault(false);
  buttons->addWidget(cancel);
  buttons->addWidget(save_);
  column->addLayout(buttons);

  // The texts are told again when the language is switched with the dialog open; the typed name stays.
  const auto tell = [this, title, note, caption, cancel](bool bn) {
    title->setText(trEnBn(bn, QStringLiteral("Rename device"), QStringLiteral("ডিভাইসের নাম বদলান")));
    note->setText(trEnBn(bn,
                         QStringLiteral("The name a device registers with comes from its installer, so it is often a machine "
                                        "hostname. Rename it to whatever the counter staff call it."),
                         QStringLiteral("ডিভাইস পেয়ার করার সময় নামটি আসে তার ইনস্টলার থেকে, তাই সেটি প্রায়ই মেশিনের হোস্টনেম হয়। "
                                        "কাউন্টারের স্টাফ যে নামে চেনে, সেই নাম দিন।")));
    caption->setText(trEnBn(bn, QStringLiteral("Device name"), QStringLiteral("ডিভাইসের নাম")));
    input_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. Counter 1"), QStringLiteral("যেমন কাউন্টার ১")));
    cancel->setText(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
    save_->setText(trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সেভ")));
  };
  // Runs after all the widgets exist, since it writes into input_ and save_ too.
  tell(bengali);
  watchLocale(this, [this, tell] { tell(isBengaliContext(this)); });

  const auto refresh = [this, counter] {
    save_->setEnabled(isDirty());
    // Counts the text as typed, in UTF-16 units and with its outer spaces: " ab " shows 4/128
    // though "ab" is what would be saved.
    counter->setText(QStringLiteral("%1/%2").arg(input_->text().size()).arg(kMaxNameLength));
  };
  connect(input_, &QLineEdit::textChanged, this, refresh);
  connect(input_, &QLineEdit::returnPressed, this, [this] { submit(); });
  connect(save_, &QPushButton::clicked, this, [this] { submit(); });
  connect(cancel, &QPushButton::clicked, this, [this] { onClose_(std::nullopt); });
  // The field got its text before textChanged was connected, so Save and the counter need this
  // first run.
  refresh();
  // Typing replaces the whole current name.
  input_->selectAll();
  // Repeated on the next turn of the event loop, when the sheet has had a chance to show the
  // field. With input_ as context the call is dropped if the field is destroyed first.
  QTimer::singleShot(0, input_, [input = input_] {
    input->setFocus(Qt::OtherFocusReason);
    input->selectAll();
  });
}

// With "Counter 1" as the current name, " Counter 1 " and a blank text are not dirty, while
// "counter 1" is.
bool RenameDeviceDialogContent::isDirty() const {
  const QString trimmed = trimText(input_->text());
  return !trimmed.isEmpty() && trimmed != current_;
}

void RenameDeviceDialogContent::submit() {
  // Return can arrive while Save is disabled, so the check is made here as well; a blank or
  // unchanged name leaves the dialog open.
  if (isDirty()) onClose_(trimText(input_->text()));
}

QCoro::Task<std::optional<QString>> showRenameDeviceDialog(QWidget *context, QString currentName, bool bengali) {
  ModalContentBuilder<QString> build = [currentName, bengali](ModalRoute<QString> &route) -> QWidget * {
    // The callback holds the route by reference and must not be called once the route is gone.
    return new RenameDeviceDialogContent(
        currentName, bengali,
        [&route](std::optional<QString> name) { route.finish(std::move(name)); },
        route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 440;
  return showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace tavro
