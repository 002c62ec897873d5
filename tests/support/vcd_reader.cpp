/*
 * Parses a Value Change Dump word by word into one list of changes per signal, from which levels
 * and rising edges are looked up. Declarations must come first, as they map the identifier codes
 * to names; each time mark then sets the tick stamped on the changes after it. The lookups rely on
 * lists in tick order, so check `error` before using them.
 */
#include "support/vcd_reader.h"

#include <sstream>

namespace tavrik::test {

char VcdDump::value_at(const std::string& name, uint64_t tick) const
{
    char v = 'x';
    auto it = changes.find(name);
    if (it == changes.end())
        return v;
    for (const VcdChange& c : it->second) {
        if (c.tick > tick)
            break;
        v = c.value;
    }
    return v;
}

std::vector<uint64_t> VcdDump::rises(const std::string& name) const
{
    std::vector<uint64_t> out;
    auto it = changes.find(name);
    if (it == changes.end())
        return out;
    char before = 'x';
    for (const VcdChange& c : it->second) {
        // The level before the first change is 'x', so a signal that starts at '1' counts as a
        // rise there.
        if (c.value == '1' && before != '1')
            out.push_back(c.tick);
        before = c.value;
    }
    return out;
}

VcdDump read_vcd(const std::string& text)
{
    VcdDump d;
    std::map<std::string, std::string> name_of;
    std::istringstream in(text);
    std::string word;
    uint64_t tick = 0;
    uint64_t last_tick = 0;
    while (in >> word) {
        if (word == "$timescale") {
            std::string part;
            while (in >> part && part != "$end")
                d.timescale += (d.timescale.empty() ? "" : " ") + part;
        } else if (word == "$var") {
            std::string type, width, id, name, end;
            in >> type >> width >> id >> name >> end;
            name_of[id] = name;
            d.names.push_back(name);
            // Creates an empty list, so has() is true even for a signal that never changes.
            d.changes[name];
        } else if (word[0] == '$') {
            // $version, $comment, $scope ... up to their $end; $dumpvars and
            // its $end only bracket value changes.
            if (word == "$dumpvars" || word == "$end" || word == "$enddefinitions")
                continue;
            std::string part;
            while (in >> part && part != "$end") {
            }
        } else if (word[0] == '#') {
            tick = std::stoull(word.substr(1));
            if (tick < last_tick)
                d.error = "time goes back at #" + word.substr(1);
            last_tick = tick;
        } else {
            // A change is one value character and the identifier: `1!` sets the signal declared as
            // `!` to '1'.
            auto it = name_of.find(word.substr(1));
            if (it == name_of.end()) {
                d.error = "change of an undeclared signal: " + word;
                continue;
            }
            d.changes[it->second].push_back({tick, word[0]});
        }
    }
    return d;
}

} // namespace tavrik::test
