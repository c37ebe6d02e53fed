-- 100,000 sets of the keys key0 to key99999 in a Lua table, then 100,000 gets.
local d = {}
local size = 0
for i = 0, 99999 do
    local key = "key" .. i
    if d[key] == nil then size = size + 1 end
    d[key] = i
end
local total = 0
for i = 0, 99999 do
    total = total + (d["key" .. i] or 0)
end
print(size)
print(total)
