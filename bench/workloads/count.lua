-- 1,000,000 passes of a loop that adds one.
local i = 0
while i < 1000000 do
    i = i + 1
end
print(i)
