-- linked: lists linked from cells, tables with a value and the rest of the
-- list, built and walked recursively. The main work is Takeuchi's function
-- on lists (tail, which recurses three ways until the second list is no
-- shorter than the first); then long lists are reversed, summed and measured.

-- A new cell holding value in front of the list rest.
local function cons(value, rest)
    return { value = value, rest = rest }
end

-- The list n, n - 1, ..., 1.
local function count_down(n)
    if n == 0 then return nil end
    return cons(n, count_down(n - 1))
end

local function length_of(list)
    if not list then return 0 end
    return 1 + length_of(list.rest)
end

local function sum_of(list)
    if not list then return 0 end
    return list.value + sum_of(list.rest)
end

-- Whether the list x has fewer cells than the list y.
local function is_shorter(x, y)
    local x_rest, y_rest = x, y
    while y_rest do
        if not x_rest then return true end
        x_rest = x_rest.rest
        y_rest = y_rest.rest
    end
    return false
end

local function tail(x, y, z)
    if is_shorter(y, x) then
        return tail(tail(x.rest, y, z), tail(y.rest, z, x), tail(z.rest, x, y))
    end
    return z
end

local function reversed(list)
    local result, walk = nil, list
    while walk do
        result = cons(walk.value, result)
        walk = walk.rest
    end
    return result
end

local checks = 0
for _ = 1, 400 do
    checks = checks + length_of(tail(count_down(15), count_down(10), count_down(6)))
end
print("tail lengths: " .. checks)

local long = count_down(2000)
local total = 0
for _ = 1, 100 do
    long = reversed(long)
    total = total + sum_of(long) + length_of(long)
end
print("sums and lengths: " .. total .. ", first value: " .. long.value)
