-- queens: counts the ways to put n queens on an n by n board so that no two
-- attack each other. The search puts one queen in each row and keeps the
-- columns and both diagonals in use as flags in three tables. It counts the
-- boards of sizes 4 to 10, eighteen times over, and prints each count once.

-- The number of ways to finish a board whose rows before row hold a queen each.
local function place(row, board, columns, rising, falling)
    if row == board then return 1 end
    local found = 0
    for column = 0, board - 1 do
        local r, f = row + column, row - column + board - 1
        if not columns[column] and not rising[r] and not falling[f] then
            columns[column], rising[r], falling[f] = true, true, true
            found = found + place(row + 1, board, columns, rising, falling)
            columns[column], rising[r], falling[f] = false, false, false
        end
    end
    return found
end

local function solutions(board)
    local columns, rising, falling = {}, {}, {}
    for i = 0, 2 * board - 1 do
        columns[i], rising[i], falling[i] = false, false, false
    end
    return place(0, board, columns, rising, falling)
end

local total = 0
for round = 0, 17 do
    for board_size = 4, 10 do
        local count = solutions(board_size)
        if round == 0 then print(board_size .. " queens: " .. count) end
        total = total + count
    end
end
print("total: " .. total)
