#pragma once
// The shared view filters for QML: the singleton Filters is the ViewFilters of
// the current window content. The header's search field and menus write it.
#include "model/view_filters.h"

#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

struct FiltersSingleton {
    Q_GADGET
    QML_FOREIGN(kivora::ViewFilters)
    QML_NAMED_ELEMENT(Filters)
    QML_SINGLETON
public:
    static ViewFilters* create(QQmlEngine* engine, QJSEngine*);
};

} // namespace kivora
