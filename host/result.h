#pragma once
// Failures are values: a Result holds either a value or an error (a text unless
// the caller needs more, as the write of a file does).
#include <QString>
#include <optional>
#include <utility>

namespace kivora {

struct Unit {};

template <class T, class E = QString>
class Result {
public:
    static Result ok(T value) { Result r; r.m_value = std::move(value); return r; }
    static Result fail(E error) { Result r; r.m_error = std::move(error); return r; }

    bool isOk() const { return m_value.has_value(); }
    explicit operator bool() const { return isOk(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const E& error() const { return m_error; }

private:
    std::optional<T> m_value;
    E m_error{};
};

using Status = Result<Unit>;
inline Status okStatus() { return Status::ok(Unit{}); }

} // namespace kivora
