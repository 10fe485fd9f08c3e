#include "tavrolinde_shared/src/widgets/app_snack_bar_queued.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tavro {

namespace snack_bar_queue_detail {

// The waiting line of one messenger, kept beside it; it follows the notice showing and, once that has
// gone, shows the next in line.
class SnackBarQueue final : public QObject {
 public:
  explicit SnackBarQueue(AppSnackBarMessenger &messenger) : QObject(&messenger), messenger_(messenger) {
    setObjectName(QStringLiteral("app-snack-bar-queue"));
  }

  static SnackBarQueue &of(AppSnackBarMessenger &messenger) {
    // Found by its unique name: the class has no meta-object of its own to be looked up by.
    if (QObject *existing = messenger.findChild<QObject *>(QStringLiteral("app-snack-bar-queue"), Qt::FindDirectChildrenOnly)) {
      return *static_cast<SnackBarQueue *>(existing);
    }
    return *new SnackBarQueue(messenger);
  }

  void add(const ViraroziColors &colors, const QString &message) {
    if (!messenger_.currentNotice() && waiting_.isEmpty()) {
      showNow(colors, message);
      return;
    }
    waiting_.append({QPointer<const ViraroziColors>(&colors), message});
    follow(messenger_.currentNotice());
  }

  QStringList messages() const {
    QStringList texts;
    for (const Waiting &entry : waiting_) texts.append(entry.message);
    return texts;
  }

 private:
  struct Waiting {
    QPointer<const ViraroziColors> colors;
    QString message;
  };

  void showNow(const ViraroziColors &colors, const QString &message) {
    showAppSnackBarVia(messenger_, colors, message);
    follow(messenger_.currentNotice());
  }

  // Hears of the notice's end: the messenger hides it and deletes it later in every case.
  void follow(QWidget *notice) {
    if (!notice || notice == followed_) return;
    followed_ = notice;
    connect(notice, &QObject::destroyed, this, [this] { next(); });
  }

  void next() {
    if (messenger_.currentNotice()) {
      follow(messenger_.currentNotice());
      return;
    }
    if (waiting_.isEmpty()) return;
    const Waiting entry = waiting_.takeFirst();
    // The page that asked may be gone: the notice then takes the window's colours.
    const ViraroziColors &colors = entry.colors ? *entry.colors : ViraroziColors::of(static_cast<QWidget *>(messenger_.parent()));
    showNow(colors, entry.message);
  }

  AppSnackBarMessenger &messenger_;
  QList<Waiting> waiting_;
  QPointer<QWidget> followed_;
};

}  // namespace snack_bar_queue_detail

void showAppSnackBarQueuedVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message) {
  snack_bar_queue_detail::SnackBarQueue::of(messenger).add(colors, message);
}

QStringList queuedAppSnackBars(AppSnackBarMessenger &messenger) { return snack_bar_queue_detail::SnackBarQueue::of(messenger).messages(); }

}  // namespace tavro
