// value/cycle_collector.cpp — trial deletion over the heap of Values.
//
// While a collection runs nothing else touches a reference count, so each
// record taken into the graph lends its count field to the collection: it
// holds the record's place in the node list (the count itself is kept in the
// node and put back before anything is freed). Finding a record's node is
// then one load instead of a search.
#include "value/cycle_collector.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "value/value.h"

namespace {

enum class NodeKind : unsigned char { Value, Items, Table };

struct Node {
    RefCounted* record;
    NodeKind kind;
    bool reachable = false;
    std::uint32_t count;  // the record's own reference count
    long outside_refs;    // the count, less the references from other nodes
};

struct Graph {
    std::vector<Node> nodes;
    std::size_t live_values = 0;  // every live Value of the heap, nodes or not

    static bool taken(const Value* value) { return value->in_collection(); }
    static bool taken(const ItemData* items) { return items->in_collection; }
    static bool taken(const TableData* table) { return table->in_collection; }
    static void set_taken(Value* value, bool taken) { value->set_in_collection(taken); }
    static void set_taken(ItemData* items, bool taken) { items->in_collection = taken; }
    static void set_taken(TableData* table, bool taken) { table->in_collection = taken; }

    template <typename Record>
    void take(Record* record, NodeKind kind) {
        if (taken(record)) return;
        set_taken(record, true);
        nodes.push_back(Node{record, kind, false, record->ref_count, static_cast<long>(record->ref_count)});
        record->ref_count = static_cast<std::uint32_t>(nodes.size() - 1);
    }
    // The node of a record, or nullptr when the record is not in the graph.
    template <typename Record>
    Node* node_of(const Record* record) {
        return taken(record) ? &nodes[record->ref_count] : nullptr;
    }
};

template <typename Visit>
void for_each_child(const Node& node, Visit&& visit) {
    switch (node.kind) {
    case NodeKind::Value: static_cast<const Value*>(node.record)->for_each_reference(visit); break;
    case NodeKind::Items:
        for (const ValueRef& item : static_cast<const ItemData*>(node.record)->refs) visit(item.get());
        break;
    case NodeKind::Table:
        for (const Binding& binding : static_cast<const TableData*>(node.record)->entries) visit(binding.value.get());
        break;
    }
}

// The Values that can refer to others, and the lists and tables they hold.
void build(Graph& graph) {
    for_each_heap_value([&graph](Value& value) {
        if (value.ref_count == 0) return;
        ++graph.live_values;
        if (value.may_refer_to_values()) graph.take(&value, NodeKind::Value);
    });
    std::size_t values = graph.nodes.size();
    for (std::size_t i = 0; i < values; ++i) {
        static_cast<const Value*>(graph.nodes[i].record)->for_each_reference([&graph](auto* child) {
            using Child = std::remove_const_t<std::remove_pointer_t<decltype(child)>>;
            if constexpr (std::is_same_v<Child, ItemData>) graph.take(const_cast<ItemData*>(child), NodeKind::Items);
            if constexpr (std::is_same_v<Child, TableData>) graph.take(const_cast<TableData*>(child), NodeKind::Table);
        });
    }
}

void subtract_inner_references(Graph& graph) {
    for (const Node& node : graph.nodes) {
        for_each_child(node, [&graph](const auto* child) {
            if (Node* target = graph.node_of(child)) --target->outside_refs;
        });
    }
}

void mark_reachable(Graph& graph) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
        if (graph.nodes[i].outside_refs > 0) {
            graph.nodes[i].reachable = true;
            pending.push_back(i);
        }
    }
    while (!pending.empty()) {
        const Node& node = graph.nodes[pending.back()];
        pending.pop_back();
        for_each_child(node, [&](const auto* child) {
            Node* target = graph.node_of(child);
            if (target && !target->reachable) {
                target->reachable = true;
                pending.push_back(static_cast<std::size_t>(target - graph.nodes.data()));
            }
        });
    }
}

void give_counts_back(Graph& graph) {
    for (Node& node : graph.nodes) {
        node.record->ref_count = node.count;
        switch (node.kind) {
        case NodeKind::Value: Graph::set_taken(static_cast<Value*>(node.record), false); break;
        case NodeKind::Items: Graph::set_taken(static_cast<ItemData*>(node.record), false); break;
        case NodeKind::Table: Graph::set_taken(static_cast<TableData*>(node.record), false); break;
        }
    }
}

// Holds every unreachable Value, empties each one (which breaks the cycles
// and frees the lists and tables only they held), then lets them go.
std::size_t free_unreachable(const Graph& graph) {
    std::vector<Value*> garbage;
    for (const Node& node : graph.nodes) {
        if (node.kind == NodeKind::Value && !node.reachable) {
            auto* value = static_cast<Value*>(node.record);
            ++value->ref_count;
            garbage.push_back(value);
        }
    }
    for (Value* value : garbage) value->drop_contents();
    for (Value* value : garbage) Ref<Value>::drop(value);
    return garbage.size();
}

// How many Values may be alive before the next collection. Reference counts
// free every Value that is no part of a cycle as soon as it is dropped, so
// the heap grows past what the last collection left only by what is alive
// and by cycles dropped since: a collection is due when the heap has grown
// by as much again as was alive, or by a quarter of the blocks ever carved
// (those are there already, so filling them costs no memory, and a
// collection walks them all), whichever is more. A program that drops no
// cycles then collects only as its heap doubles, however many Values it
// makes and drops on the way; one that drops cycles collects after as much
// garbage as it keeps alive, so its heap stays within about twice that.
// The floor is small on purpose: garbage collected soon is garbage whose
// blocks are used again while they are still in the cache, and a program
// making cycles in a loop stays in a few pages of memory instead of spreading
// over new ones.
std::size_t values_allowed_after(std::size_t live_values) {
    constexpr std::size_t floor = 2000;
    std::size_t growth = std::max(live_values, carved_value_blocks() / 4);
    return live_values + std::max(growth, floor);
}

// The scaffold that the table's members refer to (a method's owner), when
// those references are all that hold it, the members that make them are held
// by the table alone, and the table is that scaffold's own; otherwise null.
Value* owner_held_only_by_its_methods(const TableData& table) {
    Value* owner = nullptr;
    std::uint32_t references = 0;
    for (const Binding& binding : table.entries) {
        const Value& member = *binding.value;
        bool refers = false;
        member.for_each_reference([&](const auto* child) {
            if constexpr (std::is_same_v<std::remove_const_t<std::remove_pointer_t<decltype(child)>>, Value>) {
                if (!owner) owner = const_cast<Value*>(child);
                if (child == owner) {
                    ++references;
                    refers = true;
                }
            }
        });
        if (refers && member.ref_count != 1) return nullptr;
    }
    if (!owner || owner->ref_count != references || owner->type() != Tag::Scaffold) return nullptr;
    return owner->attributes().data.get() == &table ? owner : nullptr;
}

}  // namespace

void release_object_table(VariableTable& table) {
    TableData* data = table.data.get();
    bool one_holder_left = data && data->ref_count == 2;
    table.~VariableTable();
    if (!one_holder_left) return;
    if (Value* owner = owner_held_only_by_its_methods(*data)) {
        ValueRef held(owner);
        owner->drop_contents();  // frees the table, its methods, and so the last references to the owner
    }
}

std::size_t collect_cycles() {
    // The node list keeps its room from one collection to the next: the heap,
    // and so the graph, is about as large each time.
    static std::vector<Node> node_room;
    Graph graph;
    graph.nodes.swap(node_room);
    graph.nodes.clear();
    build(graph);
    subtract_inner_references(graph);
    mark_reachable(graph);
    give_counts_back(graph);
    std::size_t freed = free_unreachable(graph);
    graph.nodes.swap(node_room);
    g_values_allowed = values_allowed_after(graph.live_values - freed);
    return freed;
}
