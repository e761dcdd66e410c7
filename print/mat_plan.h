#pragma once
// The mat plan: the day's totals at the top (fights, the end of every mat), then
// per mat its pools in running order with start, end, class label, athletes and
// fights, pauses in between; pools of one athlete at the end. Also the texts the
// day plan view shares with it ("Matte 2", "6 Kämpfe", "U12 · m -32kg").
#include "pools/day_plan.h"
#include "print/print_document.h"
#include "print/print_language.h"
#include "print/print_source.h"

#include <QDate>

namespace kivora::print {

// "Matte 2" / "Mat 2"; mat counts from 0.
QString matName(int mat, const PrintLanguage& language);
// "1 Kampf", "6 Kämpfe" / "1 fight", "6 fights".
QString fightCount(int fights, const PrintLanguage& language);
// "U12 · m -32kg": the age class and the class label, as a pool card shows them.
QString poolLabel(const PoolAssociation& pool, const PrintLanguage& language);
// "Lastname, Firstname; …" in the pool's athlete order.
QString athleteNames(const PoolAssociation& pool);
// "Matte 2, 10:40–11:05, U12 · m -32kg, 6 Kämpfe", with a note on a hard violation.
QString plannedPoolName(const PlannedPool& planned, const PoolAssociation& pool, const PrintLanguage& language);

// The plan must be made from source.analysis.
Document layOutMatPlan(const PrintSource& source, const DayPlan& plan, const PrintLanguage& language,
                       const PrintStyle& style, const QDate& printDate);

} // namespace kivora::print
