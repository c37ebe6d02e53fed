-- The 1 MB text of text.txt split on spaces and joined again with dashes, in
-- Lua: the pieces found with string.find (plain) and cut with string.sub,
-- joined with table.concat.
local file = io.open("text.txt", "rb")
local s = file:read("a")
file:close()
local parts = {}
local start = 1
while true do
    local at = string.find(s, " ", start, true)
    if not at then
        parts[#parts + 1] = string.sub(s, start)
        break
    end
    parts[#parts + 1] = string.sub(s, start, at - 1)
    start = at + 1
end
local joined = table.concat(parts, "-")
print(#s)
print(#parts)
print(#joined)
