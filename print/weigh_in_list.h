#pragma once
// The weigh-in list: every athlete grouped by team, with an empty box for the
// weight measured at the scales.
#include "print/print_document.h"
#include "print/print_language.h"
#include "print/print_source.h"

#include <QDate>

namespace kivora::print {

// Teams in teamOrder, then team names no team record carries (sorted), then the
// athletes without team; within a team by last name, then first name (the
// collation of the default locale, as the teams' order). Columns: name, sex,
// year of birth, age class, registered weight, weighed weight (empty box), pool.
Document layOutWeighInList(const PrintSource& source, const PrintLanguage& language, const PrintStyle& style,
                           const QDate& printDate);

} // namespace kivora::print
