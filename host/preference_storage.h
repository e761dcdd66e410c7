#pragma once
#include "host/text_storage.h"

#include <memory>

class QSettings;

namespace kivora {

// Persistent preferences on disk through QSettings. The default constructor uses
// the user's configuration folder; tests pass a file of their own.
class PreferenceStorage final : public TextStorage {
public:
    PreferenceStorage();
    explicit PreferenceStorage(const QString& iniFile);
    ~PreferenceStorage() override;

    std::optional<QString> get(const QString& key) const override;
    void set(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kivora
