// The text of the journal's calls, taken apart.
#pragma once

#include <string>
#include <vector>

namespace v1calls {

// The arguments of a journal line, as text: split at the commas outside
// quoted names and outside nested parentheses (a vector is one argument).
inline std::vector<std::string> Args(const std::string& call)
{
    std::vector<std::string> out;
    const std::size_t open = call.find('(');
    const std::size_t close = call.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
        return out;
    const std::string inner = call.substr(open + 1, close - open - 1);
    std::string cur;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (quoted) {
            cur += c;
            if (c == '\\' && i + 1 < inner.size())
                cur += inner[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
            if (i + 1 < inner.size() && inner[i + 1] == ' ')
                ++i;
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

} // namespace v1calls
