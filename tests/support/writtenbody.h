#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace testsupport {

// A body that a table writes out, made by the case that reads it: every
// process of a test program registers every case of every table, and runs
// few of them. Built as each process began, the leaving tables' bodies took
// more than half of the process's start.
class WrittenBody
{
public:
    WrittenBody() = default;
    // `make` gives the body when the case reads it.
    template <typename Make, typename = std::enable_if_t<std::is_invocable_r_v<QString, const Make&>>>
    WrittenBody(Make make)
        : m_make(std::move(make))
    {}

    QString operator()() const { return m_make ? m_make() : QString(); }

private:
    std::function<QString()> m_make;
};

}  // namespace testsupport
