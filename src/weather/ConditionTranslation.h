#pragma once

#include <QString>

// Open Weather Map condition codes in the World Weather Online family, for the readings that
// other users see.
namespace ConditionTranslation {
// The World Weather Online code of an Open Weather Map code; empty when there is none.
QString traductor1to0(const QString& owmCode);
int rowCount();
} // namespace ConditionTranslation
