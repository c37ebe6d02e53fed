-- bench/library/make_data.lua — writes the inputs of the library workloads
-- into the current folder: text.txt, about 1 MB of words separated by spaces
-- and line feeds, and doc.json, about 1 MB of JSON in the compact form that
-- the library's encoder writes (so that decoding and encoding give it back).
-- Neither ends with a line feed, which _readfile would drop.
local words = { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda" }
local x = 7
local function next_number()
    x = (x * 75 + 74) % 65537
    return x
end
local parts = {}
local size = 0
while size < 1000000 do
    local word = words[next_number() % #words + 1]
    if next_number() % 10 == 0 then word = word .. "\n" .. words[next_number() % #words + 1] end
    parts[#parts + 1] = word
    size = size + #word + 1
end
local file = io.open("text.txt", "wb")
file:write(table.concat(parts, " "))
file:close()

local records = {}
size = 0
local i = 0
while size < 1000000 do
    local n = next_number()
    local record = string.format(
        '{"id":%d,"name":"item %d","tags":["%s","%s"],"score":%d.5,"ratio":0.25,' ..
        '"flags":[1,0,null],"nested":{"depth":[[%d],[]],"quote":"say \\"hi\\"\\n","path":"a\\\\b"},' ..
        '"note":"café %d"}',
        i, n, words[n % #words + 1], words[(n // 7) % #words + 1], n % 1000, n, i)
    records[#records + 1] = record
    size = size + #record + 1
    i = i + 1
end
file = io.open("doc.json", "wb")
file:write("[" .. table.concat(records, ",") .. "]")
file:close()
