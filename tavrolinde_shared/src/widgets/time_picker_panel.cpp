#include "tavrolinde_shared/src/widgets/time_picker_panel.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Hours and minutes as a clock writes them: two digits each.
class TwoDigitSpinBox final : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

}  // namespace

QCoro::Task<std::optional<QTime>> showTimePickerPanel(QWidget *context, QString heading, QTime initial) {
  ModalContentBuilder<QTime> build = [heading = std::move(heading), initial](ModalRoute<QTime> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *title = new QLabel(heading, panel);
    title->setObjectName(QStringLiteral("time-picker-heading"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    const auto spin = [panel](const char *name, int top, int value) {
      auto *box = new TwoDigitSpinBox(panel);
      box->setObjectName(QString::fromLatin1(name));
      box->setRange(0, top);
      box->setWrapping(true);
      box->setValue(value);
      box->setAlignment(Qt::AlignCenter);
      box->setMinimumSize(88, 48);
      box->setFont(kitFont(kitTextTheme().headlineSmall));
      box->setLocale(QLocale::c());  // a clock reads in ASCII digits, zero-padded
      return box;
    };
    const QTime start = initial.isValid() ? initial : QTime(0, 0);
    QSpinBox *hours = spin("time-picker-hour", 23, start.hour());
    QSpinBox *minutes = spin("time-picker-minute", 59, start.minute());
    auto *colon = new QLabel(QStringLiteral(":"), panel);
    colon->setFont(kitFont(kitTextTheme().headlineSmall));
    bindTextColor(colon, ColorToken::fg);
    row->addStretch(1);
    row->addWidget(hours);
    row->addWidget(colon);
    row->addWidget(minutes);
    row->addStretch(1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(panel, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("time-picker-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(trEnBn(panel, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("time-picker-ok"));
    ok->setProperty("variant", QStringLiteral("text"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel,
                     [&route, hours, minutes] { route.close(QTime(hours->value(), minutes->value())); });
    return panel;
  };
  return showAppModalSheet<QTime>(context, std::move(build));
}

}  // namespace tavro
