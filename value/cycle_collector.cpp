// value/cycle_collector.cpp — trial deletion over the heap of Values.
#include "value/cycle_collector.h"

#include <unordered_map>
#include <vector>

#include "value/value.h"

namespace {

enum class NodeKind : unsigned char { Value, Items, Table };

struct Node {
    NodeKind kind;
    long outside_refs;  // the count, less the references from other nodes
    bool reachable = false;
};

using Graph = std::unordered_map<const void*, Node>;

template <typename Visit>
void for_each_child(const void* key, NodeKind kind, Visit&& visit) {
    switch (kind) {
    case NodeKind::Value: static_cast<const Value*>(key)->for_each_reference(visit); break;
    case NodeKind::Items:
        for (const ValueRef& item : static_cast<const ItemData*>(key)->refs) visit(item.get());
        break;
    case NodeKind::Table:
        for (const Binding& binding : static_cast<const TableData*>(key)->entries) visit(binding.value.get());
        break;
    }
}

void add_container(Graph& graph, const ItemData* items) { graph.try_emplace(items, Node{NodeKind::Items, items->ref_count}); }
void add_container(Graph& graph, const TableData* table) { graph.try_emplace(table, Node{NodeKind::Table, table->ref_count}); }
void add_container(Graph&, const Value*) {}

// The Values that can refer to others, and the containers they hold.
Graph build_graph() {
    Graph graph;
    std::vector<const Value*> values;
    for_each_heap_value([&](const Value& value) {
        if (value.ref_count > 0 && value.may_refer_to_values()) values.push_back(&value);
    });
    graph.reserve(values.size() * 2);
    for (const Value* value : values) graph.try_emplace(value, Node{NodeKind::Value, value->ref_count});
    for (const Value* value : values) {
        value->for_each_reference([&graph](const auto* child) { add_container(graph, child); });
    }
    return graph;
}

void subtract_inner_references(Graph& graph) {
    for (auto& [key, node] : graph) {
        for_each_child(key, node.kind, [&graph](const void* child) {
            auto found = graph.find(child);
            if (found != graph.end()) --found->second.outside_refs;
        });
    }
}

void mark_reachable(Graph& graph) {
    std::vector<std::pair<const void*, Node*>> pending;
    for (auto& [key, node] : graph) {
        if (node.outside_refs > 0) {
            node.reachable = true;
            pending.emplace_back(key, &node);
        }
    }
    while (!pending.empty()) {
        auto [key, node] = pending.back();
        pending.pop_back();
        for_each_child(key, node->kind, [&](const void* child) {
            auto found = graph.find(child);
            if (found != graph.end() && !found->second.reachable) {
                found->second.reachable = true;
                pending.emplace_back(found->first, &found->second);
            }
        });
    }
}

// Holds every unreachable Value, empties each one (which breaks the cycles
// and frees the lists and tables only they held), then lets them go.
std::size_t free_unreachable(const Graph& graph) {
    std::vector<Value*> garbage;
    for (const auto& [key, node] : graph) {
        if (node.kind == NodeKind::Value && !node.reachable) {
            auto* value = const_cast<Value*>(static_cast<const Value*>(key));
            ++value->ref_count;
            garbage.push_back(value);
        }
    }
    for (Value* value : garbage) value->drop_contents();
    for (Value* value : garbage) Ref<Value>::drop(value);
    return garbage.size();
}

}  // namespace

std::size_t collect_cycles() {
    Graph graph = build_graph();
    subtract_inner_references(graph);
    mark_reachable(graph);
    std::size_t freed = free_unreachable(graph);
    // The next collection is due when as many Values again have been made as
    // can refer to others now (at least a fixed number): collecting costs time
    // in proportion to the heap, so that keeps it in proportion to the work.
    std::size_t remaining = graph.size() - freed;
    g_values_made = 0;
    g_values_allowed = remaining > 20000 ? remaining : 20000;
    return freed;
}
