/*
 * Keeps named queries in a map and answers lookups by name, treating an unknown name as an empty
 * result and not as an error.
 */
#include "application/framework/ReadOuts.h"

void ReadOuts::add(const std::string& name, std::string about, Query query, Check check) {
    _queries[name] = Entry{std::move(about), std::move(query), std::move(check)};
}

std::string ReadOuts::check(const std::string& name, const std::vector<std::string>& args) const {
    auto it = _queries.find(name);
    // The check is optional, and calling an empty std::function would throw, so a query without
    // one passes here.
    if (it == _queries.end() || !it->second.check) return {};
    return it->second.check(args);
}

std::string ReadOuts::about(const std::string& name) const {
    auto it = _queries.find(name);
    return it == _queries.end() ? std::string() : it->second.about;
}

ReadOuts::Answer ReadOuts::ask(const std::string& name, const std::vector<std::string>& args) const {
    auto it = _queries.find(name);
    if (it == _queries.end() || !it->second.query) return std::nullopt;
    return it->second.query(args);
}

std::vector<std::string> ReadOuts::names() const {
    std::vector<std::string> out;
    out.reserve(_queries.size());
    // The map is ordered by key, so names come out sorted whatever the order of registration.
    for (const auto& [name, entry] : _queries) out.push_back(name);
    return out;
}
