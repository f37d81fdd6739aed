#pragma once
// Result<T>: a value, or the reason there is none. Returned by every operation that can fail
// for an expected reason (a file, a parse, the network, a database); programmer errors assert
// instead. Result<void> carries only success or a reason.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace vv {

// Wraps a reason so that Result<std::string> can tell a value from a failure.
struct Failure {
    std::string reason;
};

inline Failure fail(std::string reason) { return Failure{std::move(reason)}; }

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_reason(std::move(failure.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok() && "value() of a failed Result"); return *m_value; }
    const T& value() const& { assert(ok() && "value() of a failed Result"); return *m_value; }
    T&& value() && { assert(ok() && "value() of a failed Result"); return std::move(*m_value); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    template <typename U>
    T valueOr(U&& fallback) const& { return ok() ? *m_value : static_cast<T>(std::forward<U>(fallback)); }

    // Empty when the result holds a value.
    const std::string& reason() const { return m_reason; }

private:
    std::optional<T> m_value;
    std::string m_reason;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_reason(std::move(failure.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& reason() const { return m_reason; }

private:
    bool m_failed = false;
    std::string m_reason;
};

} // namespace vv
