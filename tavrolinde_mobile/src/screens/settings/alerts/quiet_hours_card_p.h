// The quiet hours card of the alerts page: a switch for the nightly window during which the server holds
// alerts back (and delivers them when it ends), and the window's start and end in Dhaka time. It holds no
// state: the page gives it the window and the saving flag and performs every change.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace tavro {

class TappableRow;

class QuietHoursCard final : public QWidget {
  Q_OBJECT
 public:
  explicit QuietHoursCard(QWidget *parent = nullptr);

  void setInputs(std::optional<int> start, std::optional<int> end, bool saving);
  void setOnToggle(std::function<void(bool)> callback) { onToggle_ = std::move(callback); }
  void setOnPickStart(std::function<void()> callback) { onPickStart_ = std::move(callback); }
  void setOnPickEnd(std::function<void()> callback) { onPickEnd_ = std::move(callback); }

  // "HH:mm" from whole minutes; the hours do not wrap at 24 (1440 is "24:00").
  static QString formatMinutes(int minutes);

 private:
  TappableRow *timeTile(const QString &key, const QString &icon, const QString &title, QLabel *&time);

  bool bn_ = false;
  QCheckBox *switch_ = nullptr;
  QWidget *times_ = nullptr;
  TappableRow *start_ = nullptr;
  TappableRow *end_ = nullptr;
  QLabel *startTime_ = nullptr;
  QLabel *endTime_ = nullptr;
  std::function<void(bool)> onToggle_;
  std::function<void()> onPickStart_;
  std::function<void()> onPickEnd_;
};

}  // namespace tavro
