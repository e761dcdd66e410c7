#pragma once
// A navigator for view-model tests: keeps the paths asked for and the view that
// registered itself as the leave guard.
#include "views/navigation.h"

#include <QStringList>

namespace kivora::test {

class RecordingNavigator final : public Navigator {
public:
    void navigate(const QString& path) override { paths << path; }
    void registerLeaveGuard(QObject* view) override { guard = view; }
    QStringList paths;
    QObject* guard = nullptr;
};

} // namespace kivora::test
