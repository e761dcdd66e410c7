/*
 * Lets the QML engine obtain its ViewFilters through ContentScope instead of constructing one.
 */
#include "model/ui/filters_singleton.h"
#include "host/ui/content_scope.h"

namespace kivora {

ViewFilters* FiltersSingleton::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<ViewFilters>(engine);
}

} // namespace kivora
