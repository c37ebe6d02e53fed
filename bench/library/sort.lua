-- 100,000 integers from the same linear congruential generator, sorted by a
-- stable bottom-up merge sort written in Lua (not table.sort), then checked.
local numbers = {}
local x = 12345
for i = 1, 100000 do
    x = (x * 1103515245 + 12345) % 2147483648
    numbers[i] = x % 1000000
end
local function merge_sort(a)
    local n = #a
    local src, dst = a, {}
    local width = 1
    while width < n do
        local k = 1
        local lo = 1
        while lo <= n do
            local mid = math.min(lo + width, n + 1)
            local hi = math.min(lo + 2 * width, n + 1)
            local l, r = lo, mid
            while l < mid and r < hi do
                if src[r] < src[l] then
                    dst[k] = src[r]; r = r + 1
                else
                    dst[k] = src[l]; l = l + 1
                end
                k = k + 1
            end
            while l < mid do dst[k] = src[l]; l = l + 1; k = k + 1 end
            while r < hi do dst[k] = src[r]; r = r + 1; k = k + 1 end
            lo = hi
        end
        src, dst = dst, src
        width = width * 2
    end
    return src
end
local sorted = merge_sort(numbers)
local ordered = 1
for i = 2, #sorted do
    if sorted[i] < sorted[i - 1] then ordered = 0 end
end
print(#sorted)
print(sorted[1])
print(sorted[#sorted])
print(ordered)
