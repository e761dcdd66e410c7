#pragma once
// The class catalog in the nested shape of the session file: the age classes in
// catalog order, each followed by its weight classes (catalog order, without
// ageClassUuid). One rule for the classes store and the saved file.
#include "model/json/json_writer.h"

namespace kivora {

// A weight class belongs to the first age class whose uuid equals its
// ageClassUuid (of any type; a missing one matches an age class without uuid), so
// two age classes with one uuid never both get it and a save never multiplies
// it. Weight classes that are no objects or name no age class are left out; age
// classes that are no objects are written as they are. The entries of an age
// class's own `weightClasses` member that are no records (what a session load
// kept there) follow its weight classes.
Json nestCatalog(const Json& ageClasses, const Json& weightClasses);

} // namespace kivora
