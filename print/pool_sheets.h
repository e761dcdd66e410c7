#pragma once
// The pool sheets for the mat tables: one section per pool with its age class,
// class, violations, athletes and an empty round-robin result grid.
#include "print/print_document.h"
#include "print/print_language.h"
#include "print/print_source.h"

#include <QDate>

namespace kivora::print {

struct PoolSheetOptions {
    // Every pool on a page of its own (else sections follow each other and a
    // section moves to the next page only when it does not fit).
    bool pagePerPool = false;
};

// Pools in pools-list order; pools without athletes are left out. A section that
// fits on one page is never split; a longer one continues on the next page with
// its heading and the table headings repeated.
Document layOutPoolSheets(const PrintSource& source, const PrintLanguage& language, const PrintStyle& style,
                          const QDate& printDate, const PoolSheetOptions& options = {});

} // namespace kivora::print
