// The widgets behind help_assistant_panel.h (HelpTypingBubble, HelpAssistantPanel), for this folder's files and
// the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/help/help_assistant_panel.h"
#include "tavrolinde_mobile/src/screens/support/help_screen.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class FlowLayout;

// The three dots of the typing indicator, or its text when motion is reduced ("ai-typing").
class HelpTypingBubble final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCycleMs = 1200;
  explicit HelpTypingBubble(bool bengali, QWidget *parent = nullptr);
  // Dot `index` (0–2) at animation value `t` in [0, 1): between 0.3 and 1.
  static qreal dotOpacity(qreal t, int index);
  bool animates() const { return animation_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QVariantAnimation *animation_ = nullptr;
  QWidget *dots_ = nullptr;
};

class HelpAssistantPanel final : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void()> send;  // the field's text
    std::function<void(const QString &)> askText;
    std::function<void()> contactHuman;
    std::function<void(const QString &slug)> openArticle;
  };

  HelpAssistantPanel(Callbacks callbacks, bool bengali, QWidget *parent = nullptr);

  QPlainTextEdit *questionField() const { return input_; }
  QScrollArea *thread() const { return thread_; }
  // Rebuilds the conversation.
  void setConversation(const QList<HelpChatTurn> &turns, bool busy, const std::optional<QString> &brand);
  // Ask follows the field's text and the busy flag.
  void setSendEnabled(bool canSend);
  void setQuota(std::optional<qint64> remaining, std::optional<qint64> limit);
  void setThreadMaxHeight(int height);
  // Scrolls the conversation to its end once the next frame has laid it out.
  void scrollToEnd();

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *assistantBubble(const HelpChatTurn &turn, bool latest, const std::optional<QString> &brand, QWidget *parent);
  void fitThread();

  Callbacks callbacks_;
  bool bn_;
  bool busy_ = false;
  bool canSend_ = false;
  int threadMaxHeight_ = 360;
  QWidget *suggestions_ = nullptr;
  QScrollArea *thread_ = nullptr;
  QWidget *threadContent_ = nullptr;
  QPlainTextEdit *input_ = nullptr;
  QPushButton *send_ = nullptr;
  QLabel *sendLabel_ = nullptr;
  ButtonSpinner *sendSpinner_ = nullptr;
  QWidget *quota_ = nullptr;
  QLabel *quotaIcon_ = nullptr;
  QLabel *quotaText_ = nullptr;
};

}  // namespace tavro
