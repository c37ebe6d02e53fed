// base/name.cpp — the process-wide table of interned names.
#include "base/name.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

std::uint64_t g_name_generation = 0;
std::uint64_t g_names_like_calls = 0;

namespace {

struct NameTable {
    std::unordered_map<std::string_view, NameRecord*> by_text;
    std::vector<std::unique_ptr<NameRecord>> records;
    std::size_t longest = 0;  // no text longer than this has a record
};

NameTable& names() {
    static NameTable table;
    return table;
}

}  // namespace

Name intern_name(std::string_view text) {
    NameTable& table = names();
    auto found = table.by_text.find(text);
    if (found != table.by_text.end()) return found->second;
    auto record = std::make_unique<NameRecord>();
    record->text = std::string(text);
    // Bits go round in turn, so the 65th name (records.size() == 64) gets bit 1 again, the same as
    // the first; a set bit in a table therefore never proves a hit, only a clear one proves a
    // miss.
    record->bit = std::uint64_t{1} << (table.records.size() % 64);
    NameRecord* raw = record.get();
    table.records.push_back(std::move(record));
    // The key views the record's own text, which stays in place because each record is held by a
    // unique_ptr and none is ever removed.
    table.by_text.emplace(std::string_view(raw->text), raw);
    ++g_name_generation;
    if (!text.empty() && text.front() == '$') ++g_names_like_calls;
    if (text.size() > table.longest) table.longest = text.size();
    return raw;
}

Name find_name(std::string_view text) {
    NameTable& table = names();
    // Any text longer than the longest interned one cannot be in the map, so the hash is skipped.
    if (text.size() > table.longest) return nullptr;  // long texts (whole expressions) need no hashing
    auto found = table.by_text.find(text);
    return found == table.by_text.end() ? nullptr : found->second;
}

void set_global_slot(Name name, int slot) { const_cast<NameRecord*>(name)->global_slot = slot; }

namespace {

}  // namespace

Name g_first_argument_names[kFirstArgumentNames] = {};

Name make_argument_name(int index) {
    Name name = intern_name("arg" + std::to_string(index));
    // Index 3 fills slot 3 with "arg3"; index 20 is interned again on each call, which returns the
    // same record.
    if (index < kFirstArgumentNames) g_first_argument_names[index] = name;
    return name;
}
