#pragma once

#include <cstdint>
#include <set>

// The ids of the records that a picker's listings leave out: the host names
// them before init(), and every listing asks the server to leave them out.
class ExcludedIds
{
public:
    void insert(int id) { m_ids.insert(id); }

    // Puts each id on the request through the adder of its exclude field
    // (`&SelectUserRequest::add_exclude_user_id`).
    template <typename Request>
    void putOn(Request& request, void (Request::*addId)(std::int32_t)) const
    {
        for (const int id : m_ids) {
            (request.*addId)(id);
        }
    }

private:
    std::set<int> m_ids;
};
