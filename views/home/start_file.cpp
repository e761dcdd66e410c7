/*
 * Wraps a pending start path in an object parented to the content scope, leaving the caller's
 * string empty.
 */
#include "views/home/start_file.h"
#include "host/ui/content_scope.h"

namespace kivora {

void StartFile::offer(ContentScope& scope, QString& pending)
{
    if (!pending.isEmpty())
        new StartFile(std::exchange(pending, QString()), &scope);
}

} // namespace kivora
