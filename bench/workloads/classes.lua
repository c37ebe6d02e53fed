-- 100,000 instances of a two-member class, both members set and a method
-- called on each.
local Point = {}
Point.__index = Point
function Point.new() return setmetatable({x = 0, y = 0}, Point) end
function Point:sum() return self.x + self.y end
local total = 0
for i = 0, 99999 do
    local p = Point.new()
    p.x = i
    p.y = 1
    total = total + p:sum()
end
print(total)
