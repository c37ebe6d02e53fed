-- trees: builds complete binary trees of tables and walks them again. A node
-- is a table of its two subtrees, a leaf an empty table. One tree of the
-- greatest depth lives through the whole run while many short-lived trees of
-- smaller depths are made and counted.

-- A complete tree of the given depth.
local function make_tree(depth)
    if depth == 0 then return {} end
    return { make_tree(depth - 1), make_tree(depth - 1) }
end

-- The number of nodes of a tree.
local function nodes_of(tree)
    if #tree == 0 then return 1 end
    return 1 + nodes_of(tree[1]) + nodes_of(tree[2])
end

local min_depth, max_depth = 4, 14
local stretch = max_depth + 1
print("stretch tree of depth " .. stretch .. ": " .. nodes_of(make_tree(stretch)) .. " nodes")
local long_lived = make_tree(max_depth)
for depth = min_depth, max_depth, 2 do
    local trees = 1 << (max_depth - depth + min_depth)
    local counted = 0
    for _ = 1, trees do
        counted = counted + nodes_of(make_tree(depth))
    end
    print(trees .. " trees of depth " .. depth .. ": " .. counted .. " nodes")
end
print("long-lived tree of depth " .. max_depth .. ": " .. nodes_of(long_lived) .. " nodes")
