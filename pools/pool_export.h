#pragma once
// The pool-derived sections of the session file: the nested class catalog with
// the virtual classes added, the pools with their weight class, and rejectImport.
#include "model/json/json_writer.h"
#include "model/session_file.h"
#include "model/uuid_source.h"

namespace kivora {

class PoolAnalysisResult;

// The catalog's nested form: age classes in catalog order, each followed by its
// weight classes in catalog order without ageClassUuid; orphans left out.
Json nestedCatalog(const Json& ageClasses, const Json& weightClasses);

// The sections of a file saved now from this result; draws a fresh identifier
// from `uuids` (a random one when empty) for every virtual class at each call.
SessionExport exportSessionSections(const PoolAnalysisResult& result, const UuidSource& uuids);

} // namespace kivora
