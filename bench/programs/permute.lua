-- permute: visits every ordering of a list of numbers by swapping its
-- elements in place, recursively, and prints how many orderings and calls
-- there were and a checksum of the first and last element of each; five
-- rounds of it.

local values = {}
local count = 9
for i = 1, count do values[i] = i end
local calls, orderings, checksum = 0, 0, 0

-- Runs through every ordering of the first depth elements of values, the
-- rest staying put.
local function permute(depth)
    calls = calls + 1
    if depth == 0 then
        checksum = checksum + values[1] * 10 + values[count]
        orderings = orderings + 1
        return
    end
    local inner = depth - 1
    permute(inner)
    for position = 1, inner do
        values[position], values[depth] = values[depth], values[position]
        permute(inner)
        values[position], values[depth] = values[depth], values[position]
    end
end

for _ = 1, 5 do
    permute(count)
end
print("orderings: " .. orderings .. ", calls: " .. calls .. ", checksum: " .. checksum)
print("back in order: [" .. table.concat(values, ", ") .. "]")
