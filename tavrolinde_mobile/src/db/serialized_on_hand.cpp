/*
 * Fills the shared on-hand subquery with run-time SQL expressions, spliced in as text, so values
 * belong in bound placeholders.
 */
#include "tavrolinde_mobile/src/db/serialized_on_hand.h"

namespace tavro {

QString serializedOnHandSql(const QString &productIdExpression, const QString &workspaceIdExpression) {
  QString sql = QString::fromUtf8(TAVRO_SERIALIZED_ON_HAND_SQL("%1")).arg(productIdExpression);
  if (!workspaceIdExpression.isEmpty()) {
    // The last character is the subquery's closing parenthesis; the condition must land before it
    // to be part of the WHERE clause.
    sql.insert(sql.size() - 1, QStringLiteral(" AND su.workspace_id = ") + workspaceIdExpression);
  }
  return sql;
}

}  // namespace tavro
