-- 100,000 appends to a list, then a sum over its elements.
local numbers = {}
for i = 0, 99999 do
    numbers[#numbers + 1] = i
end
local sum = 0
for _, element in ipairs(numbers) do
    sum = sum + element
end
print(sum)
