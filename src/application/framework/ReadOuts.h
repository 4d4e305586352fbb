#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Read-outs a tool such as the driver can ask of the running game, each registered by the part of the game that
// owns it. An answer is name=value lines, or nothing when what the query reads is not on view.
class ReadOuts final {
public:
    using Answer = std::optional<std::vector<std::string>>;
    using Query = std::function<Answer(const std::vector<std::string>& args)>;
    // What is wrong with a query's words, empty when nothing is: a tool rejects the script before it runs.
    using Check = std::function<std::string(const std::vector<std::string>& args)>;

    // about: what the query reads, for the line that says nothing of it is on view. Replaces a query of that name.
    void add(const std::string& name, std::string about, Query query, Check check = {});
    // Empty for a query without a check or with fitting words.
    std::string check(const std::string& name, const std::vector<std::string>& args) const;
    bool has(const std::string& name) const { return _queries.count(name) != 0; }
    // Empty for an unknown name.
    std::string about(const std::string& name) const;
    // Nothing for an unknown name or when what it reads is not on view.
    Answer ask(const std::string& name, const std::vector<std::string>& args) const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string about;
        Query query;
        Check check;
    };
    std::map<std::string, Entry> _queries;
};
