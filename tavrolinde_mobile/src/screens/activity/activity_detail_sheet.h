// One audit entry told in full, in a draggable sheet opened from its row: the sentence and note, who, when,
// what, the event key and the target, the device, the IP address for owners and admins, the changed fields,
// and the raw record (secrets masked) for auditors. It reads nothing from the server.
#pragma once

#include "tavrolinde_mobile/src/state/activity_log.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavro {

class DraggableSheetController;

// A plain-text label in a kit style whose words wrap (server and user texts are never read as markup).
QLabel *activityLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                      std::optional<int> weight = std::nullopt);

class ActivityDetailSheet final : public QWidget {
  Q_OBJECT

 public:
  // `privileged`: the signed-in user is an owner or an admin (who see the IP address).
  ActivityDetailSheet(AuditLogEntry entry, bool privileged, std::optional<QString> brand, DraggableSheetController *scroll,
                      std::function<void()> onClose, QWidget *parent = nullptr);

  bool rawExpanded() const { return expanded_; }
  QSize sizeHint() const override;

 private:
  // Makes the body (everything below the title) in the language given.
  void fill(bool bn);
  void toggleRaw();

  AuditLogEntry entry_;
  bool privileged_ = false;
  std::optional<QString> brand_;
  QString pretty_;
  bool expanded_ = false;
  QLabel *title_ = nullptr;
  QToolButton *close_ = nullptr;
  QScrollArea *area_ = nullptr;
  QPushButton *toggle_ = nullptr;
  QLabel *raw_ = nullptr;
  std::function<void()> onClose_;
};

// Opens the sheet (60 % of the height at first, 40 % to 92 %) and returns when it closes; callers need not
// wait for it.
QCoro::Task<void> openActivityDetail(QWidget *context, AuditLogEntry entry, bool privileged, std::optional<QString> brand);

}  // namespace tavro
