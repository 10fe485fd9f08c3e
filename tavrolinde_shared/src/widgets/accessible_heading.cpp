/*
 * Makes chosen labels report the heading role to accessibility services. Marking a label sets a
 * dynamic property, and a factory registered with Qt on the first call builds the heading
 * interface for labels that carry it. The property must be set before the interface is queried, or
 * the factory would pass the label over.
 */
#include "tavrolinde_shared/src/widgets/accessible_heading.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace tavro {

namespace heading_detail {

constexpr const char *kHeadingProperty = "accessibleHeading";

class HeadingInterface final : public QAccessibleWidget {
 public:
  explicit HeadingInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::Heading) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const auto *label = static_cast<const QLabel *>(widget());
      // An explicit accessible name wins over the visible text, so a label can be announced
      // differently from what it shows.
      if (!label->accessibleName().isEmpty()) return label->accessibleName();
      return label->text();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface *headingFactory(const QString &, QObject *object) {
  auto *label = qobject_cast<QLabel *>(object);
  if (label && label->property(kHeadingProperty).toBool()) return new HeadingInterface(label);
  // Null tells Qt that this factory does not handle the object, leaving it to the other factories.
  return nullptr;
}

}  // namespace heading_detail

void markAccessibleHeading(QLabel *label) {
  static const bool installed = [] {
    QAccessible::installFactory(&heading_detail::headingFactory);
    return true;
  }();
  (void)installed;
  label->setProperty(heading_detail::kHeadingProperty, true);
  // An interface made before the mark (accessibility services were already asking) is dropped, so that
  // the next query makes the heading one.
  QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(label);
  if (existing && existing->role() != QAccessible::Heading) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
  }
}

}  // namespace tavro
