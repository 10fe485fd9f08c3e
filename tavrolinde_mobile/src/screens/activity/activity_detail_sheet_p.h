// The widget class of activity_detail_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavro {

class DraggableSheetController;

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

}  // namespace tavro
