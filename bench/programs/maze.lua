-- maze: makes mazes on a grid by a randomised depth-first walk that knocks
-- down walls, with an explicit stack, then finds the shortest way from the
-- top left to the bottom right corner by a breadth-first search. The grid is
-- one table of wall flags, row after row. Prints a small maze and the length
-- of the way through each of a number of larger ones.

local seed = 1
local modulus = 65536 * 32768
local function next_random()
    seed = (seed * 1103515245 + 12345) % modulus
    return seed // 65536
end

local width, height, columns, rows

-- The position in the grid of a cell, where cells are counted row after
-- row, width to a row; both count from 0.
local function grid_of(cell)
    local row = cell // width
    local column = cell - row * width
    return (2 * row + 1) * columns + 2 * column + 1
end

-- The cells next to the cell that the walk has not visited yet.
local function unvisited_neighbours(cell, visited)
    local found = {}
    local row = cell // width
    local column = cell - row * width
    if column > 0 and not visited[cell - 1] then found[#found + 1] = cell - 1 end
    if column < width - 1 and not visited[cell + 1] then found[#found + 1] = cell + 1 end
    if row > 0 and not visited[cell - width] then found[#found + 1] = cell - width end
    if row < height - 1 and not visited[cell + width] then found[#found + 1] = cell + width end
    return found
end

-- The grid of a maze of width by height cells.
local function make_maze()
    columns = 2 * width + 1
    rows = 2 * height + 1
    local grid, visited = {}, {}
    for position = 0, columns * rows - 1 do grid[position] = 1 end
    for position = 0, width * height - 1 do visited[position] = false end
    grid[grid_of(0)] = 0
    visited[0] = true
    local stack = { 0 }
    while #stack > 0 do
        local cell = stack[#stack]
        local options = unvisited_neighbours(cell, visited)
        if #options == 0 then
            stack[#stack] = nil
        else
            local chosen = options[next_random() % #options + 1]
            visited[chosen] = true
            local from_grid, to_grid = grid_of(cell), grid_of(chosen)
            grid[(from_grid + to_grid) // 2] = 0
            grid[to_grid] = 0
            stack[#stack + 1] = chosen
        end
    end
    return grid
end

-- The number of steps of the shortest way through the maze from the top left
-- cell to the bottom right one.
local function way_length(grid)
    local distances = {}
    for position = 0, columns * rows - 1 do distances[position] = -1 end
    local steps = { 1, -1, columns, -columns }
    local start = columns + 1
    local goal = (rows - 2) * columns + columns - 2
    local queue = { start }
    distances[start] = 0
    local head = 1
    while head <= #queue do
        local here = queue[head]
        local here_distance = distances[here]
        for _, step in ipairs(steps) do
            local next_cell = here + step
            if grid[next_cell] == 0 and distances[next_cell] < 0 then
                distances[next_cell] = here_distance + 1
                queue[#queue + 1] = next_cell
            end
        end
        head = head + 1
    end
    return distances[goal]
end

-- The grid as text, a line per row.
local function drawing(grid)
    local lines = {}
    for row = 0, rows - 1 do
        local line = {}
        for column = 0, columns - 1 do
            line[#line + 1] = grid[row * columns + column] == 1 and "#" or " "
        end
        lines[#lines + 1] = table.concat(line) .. "\n"
    end
    return table.concat(lines)
end

width, height = 12, 5
local grid = make_maze()
io.write(drawing(grid))
print("way through: " .. way_length(grid))

width, height = 100, 80
local total = 0
for round = 0, 23 do
    grid = make_maze()
    local length = way_length(grid)
    print("maze " .. round .. ": way of " .. length .. " steps")
    total = total + length
end
print("total: " .. total)
