-- 100,000 appends of one character to a string.
local s = ""
for i = 1, 100000 do
    s = s .. "a"
end
print(#s)
