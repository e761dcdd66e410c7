#pragma once
// How a printout names a pool and words its violations, as the pools view does:
// the age class, the class label ("m -32kg"), the violation messages.
#include "pools/pool_association.h"
#include "print/print_language.h"
#include "model/value_text.h"

namespace kivora::print {

// The pool's effective age class label; "—" when it has none.
QString poolAgeClassText(const PoolAssociation& pool);
// The short sex form, a blank and the label of the defined class, else of the
// virtual class; the label alone when the sex has no short form; "" for neither.
QString poolClassText(const PoolAssociation& pool, const PrintLanguage& language);
// "U12 m -32kg": how the weigh-in list points to a pool.
QString poolReference(const PoolAssociation& pool, const PrintLanguage& language);
// The messages of the violations, in their order, joined by " · ".
QString violationsText(const ViolationList& violations, const PrintLanguage& language);

// A record member for print, as the views show it (shownValue()).
QString fieldText(const Json& record, std::string_view key, const PrintLanguage& language);

inline const QString& kNone = kNoValue;

} // namespace kivora::print
