/*
 * Leaves the given scope unchanged; its parameter is only marked as used.
 */
#include "app/app_content.h"
#include "host/ui/content_scope.h"

namespace kivora {

void populateAppContent(ContentScope& scope)
{
    Q_UNUSED(scope);
}

} // namespace kivora
