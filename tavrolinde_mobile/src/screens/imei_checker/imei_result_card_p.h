// Where one IMEI check order stands, on the checker screen: waiting for the payment, paid and being checked,
// payment failed or expired, check failed with its reason, or complete with the provider's report laid out
// as an indented tree of labelled values. Texts with the provider's light markup are drawn as lines of
// coloured runs of plain text: no tag of theirs is ever interpreted beyond line breaks and font colours.
#pragma once

#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QTextLayout;

namespace tavro {

class ImeiCheckResultCard final : public QWidget {
  Q_OBJECT

 public:
  ImeiCheckResultCard(const ImeiCheckOrderDetail &order, bool bengali, QWidget *parent = nullptr);
};

// The report's entries one below the other: a name beside its value (4 : 5 of the width, 8 apart), or a
// heading over the entries nested under it, each level 12 further in. One widget holds the entries as texts
// and paints them itself: a report of a few hundred entries made two styled labels each, and styling,
// measuring and placing those took several frames before the first one showed. A text on one line that fits
// takes its font's line height (measured once per font); any other is laid out once for each width it is
// asked about. Only the entries that meet the area to paint are painted, in the theme's colours of that moment.
class ImeiResultTree final : public QWidget {
  Q_OBJECT

 public:
  // Its keys in the words of the page's language (`bengali`); the values as the provider wrote them.
  ImeiResultTree(const std::optional<Json> &value, int depth, bool bengali, QWidget *parent = nullptr);
  static constexpr int kIndentPerLevel = 12;

  // One line of the report as shown: a name and its value, a heading (no value) or a value alone (no name).
  struct Entry {
    QString name;
    // The value's text; a provider's lines joined by "\n".
    QString value;
    // The provider's lines of the value, each of its coloured runs; empty for a plain value.
    QList<imei_checker_detail::ProviderLine> lines;
    ColorToken nameTone = ColorToken::fg;
    ColorToken valueTone = ColorToken::fg;
    int indent = 0;
    // Where the texts are painted at the tree's width; empty where there is no such text.
    QRect nameRect;
    QRect valueRect;
  };
  QList<Entry> entries() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  // One text of an entry, with what was measured of it (kept until the font or the style changes).
  struct Text {
    Text(QString text, int face, ColorToken tone, Qt::Alignment alignment)
        : text(std::move(text)), face(face), tone(tone), alignment(alignment) {}
    QString text;
    int face = 0;  // which of the tree's fonts
    ColorToken tone = ColorToken::fg;
    Qt::Alignment alignment;
    QList<imei_checker_detail::ProviderLine> lines;  // a provider's lines, painted as runs; else empty
    // Latin: letters below U+0250 only, in the font's own line height; shaped: other scripts, which may take
    // a fallback font's taller lines; breaks: tabs or line breaks (or nothing), measured and painted as a label does.
    enum class Kind { unknown, latin, shaped, breaks };
    mutable Kind kind = Kind::unknown;
    // A Latin text stays on one line at any width wider than this (its advance and a line's height to spare).
    mutable qreal oneLineBelow = -1;
    // The text laid out in lines at `laidAt` (-1: not yet), and the height those lines take.
    mutable std::shared_ptr<QTextLayout> laid;
    mutable int laidAt = -1;
    mutable qreal laidHeight = 0;
    mutable std::pair<int, int> heightAt{-1, 0};  // (width, height) of texts measured as a label does
    // Each provider line found on one line: the least width it surely stays so at (infinite before) and its height.
    mutable QList<std::pair<qreal, qreal>> lineFits;
  };
  struct Row {
    Row(std::optional<Text> name, std::optional<Text> value, int indent, int gapAfter)
        : name(std::move(name)), value(std::move(value)), indent(indent), gapAfter(gapAfter) {}
    std::optional<Text> name;
    std::optional<Text> value;
    int indent = 0;
    int gapAfter = 0;
    mutable QRect nameRect;
    mutable QRect valueRect;
    mutable int bottom = 0;  // below both texts, before the gap
  };
  void add(const std::optional<Json> &value, int depth);
  Text scalar(const std::optional<Json> &value, int face, Qt::Alignment alignment) const;
  // The text's font as the tree's own font completes it (resolved once for all the texts in it).
  const QFont &fontOf(const Text &text) const;
  int preferredWidth() const;
  void classify(const Text &text) const;
  int textHeight(const Text &text, int width) const;
  int providerHeight(const Text &text, int width, QPainter *painter) const;
  const QTextLayout &laidOut(const Text &text, const QFont &font, int width) const;
  void paintText(QPainter &painter, const Text &text, const QRect &box) const;
  int leastWidth(const Text &text) const;
  // The entries' height at `width`, placing them there when `apply`.
  int place(int width, bool apply) const;
  void placeNow() const;
  void forgetSizes() const;

  bool bengali_ = false;
  QList<Row> rows_;
  static constexpr int kWidths = 4;
  mutable std::array<std::pair<int, int>, kWidths> heights_{};  // (width, height); width 0 is empty
  mutable int next_ = 0;
  mutable int minimumWidth_ = -1;
  mutable int preferredWidth_ = -1;
  mutable int placedAt_ = -1;  // the width the rows' rectangles are for
  // The entries' fonts: the body's, the headings' and the values'; as given, and completed by the tree's font.
  enum Face { body, heading, value, faces };
  std::array<QFont, faces> fonts_;
  mutable std::array<std::optional<QFont>, faces> resolved_;
  mutable std::array<int, faces> lineHeights_{};  // a Latin line's height in each; 0 before it is measured
  // The advance of each Latin letter in each font; -1 before it is measured.
  static constexpr char16_t kLatinEnd = 0x250;
  mutable std::array<std::vector<qreal>, faces> advances_;
};

}  // namespace tavro
