// The widget classes of activity_log_rows.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/activity/activity_log_rows.h"
#include "tavrolinde_mobile/src/state/activity_log.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <functional>
#include <optional>

class QPainter;
class QTextLayout;

namespace tavro {

// One entry as a card: the title in at most two lines, the actor and target, the note of a warning or
// critical entry in at most three lines, and on the right the severity (a pill for warning and critical,
// plain muted text for information) over the time. Everything is painted, its lines broken once per width:
// a page of cards of five widgets each was most of the cost of showing the log. What is painted is also
// given to screen readers through the accessible name and description.
class ActivityRow final : public QWidget {
  Q_OBJECT

 public:
  ActivityRow(const AuditLogEntry &entry, const std::optional<QString> &brand, const QLocale &locale, std::function<void()> onOpen,
              QWidget *parent = nullptr);

  const QString &title() const { return title_.text; }
  const QString &subtitle() const { return subtitle_.text; }
  // Only a warning or critical entry with a note shows one.
  std::optional<QString> note() const;
  AuditSeverity severity() const { return severity_; }
  const QString &severityText() const { return severityText_; }
  const QString &timeText() const { return time_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  // A text of at most `maxLines` lines. A text that fits its width on one line is shaped once, to measure
  // it and to paint it; one that does not is broken for the last few widths it was asked about (the
  // laid-out one and those a layout tries) and its lines shaped once for painting.
  struct Block {
    QString text;
    QFont font;
    int maxLines = 1;
    mutable std::optional<QStaticText> shapedWhole;
    mutable qreal natural = -1;
    mutable std::array<std::pair<int, QStringList>, 4> known{{{-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}}};
    mutable int next = 0;
    // Laid out at the last few widths its height was asked at: how many lines, whether they hold it all, and
    // the layout that paints them.
    struct Wrapped {
      int width = -1;
      int count = 0;
      bool whole = false;
      std::shared_ptr<QTextLayout> layout;
    };
    mutable std::array<Wrapped, 4> wrapped;
    mutable int nextWrapped = 0;
    const Wrapped &wrappedAt(int width) const;
    mutable int paintedWidth = -1;
    mutable QList<QStaticText> painted;

    // One paragraph without blanks at its ends: shown whole when it fits.
    bool plain() const;
    const QStaticText &whole() const;
    qreal naturalWidth() const;
    bool fitsWhole(int width) const;
    const QStringList &linesAt(int width) const;
    int lineCount(int width) const;
    // The lines at `width` judged by the text's width alone, without breaking it.
    int estimatedLines(int width) const;
    // Paints the lines at `width` from `top`; gives back where they end.
    int paint(QPainter &painter, int left, int top, int width) const;
  };

  int heightAt(int width, bool estimated) const;
  int textWidth(int width) const;
  int rightWidth() const;
  QSize badgeSize() const;

  std::function<void()> onOpen_;
  AuditSeverity severity_;
  Block title_;
  Block subtitle_;
  std::optional<Block> note_;
  QString severityText_;
  QFont badgeFont_;
  QString time_;
  QFont timeFont_;
  QStaticText badgeStatic_;
  QStaticText timeStatic_;
  QSize badgeSize_;
  QSize timeSize_;
  int titleWidth_ = 0;
};

}  // namespace tavro
