-- json: writes a JSON text of records (numbers, strings, true and false,
-- arrays and nested objects), then parses it again, several times, with a
-- recursive descent parser that reads it character by character. JSON
-- objects become tables with their keys, arrays sequences. Prints the size
-- of the text and checksums of what the parser found.

local quote, newline = '"', "\n"
local digit_of = {}
for d = 0, 9 do digit_of[tostring(d)] = d end

-- The pseudo-random numbers that fill the records: a linear congruential
-- generator modulo 2 to the 31st.
local seed = 42
local modulus = 65536 * 32768
local function next_random()
    seed = (seed * 1103515245 + 12345) % modulus
    return seed // 65536
end

-- The JSON text of the record number i.
local function record_text(i)
    local piece = '{"id": ' .. i .. ', "name": "item ' .. i .. '", '
    piece = piece .. '"price": ' .. (next_random() - 16384) .. ', "active": '
    local flag = next_random()
    if flag % 2 == 0 then piece = piece .. "true" else piece = piece .. "false" end
    piece = piece .. ', "tags": ['
    local tag_count = next_random() // 8192
    for tag = 0, tag_count - 1 do
        if tag > 0 then piece = piece .. ", " end
        piece = piece .. quote .. "tag" .. next_random() .. quote
    end
    piece = piece .. '], "parts": ['
    local part_count = next_random() // 6554
    for part = 0, part_count - 1 do
        if part > 0 then piece = piece .. ", " end
        piece = piece .. '{"code": ' .. next_random() .. ', "count": ' .. next_random() // 1000 .. "}"
    end
    return piece .. "]}"
end

-- The parser reads the text source from the position at, which every parsing
-- function moves past what it read.
local source, source_size, at

local function skip_spaces()
    while at <= source_size do
        local found = source:sub(at, at)
        if found ~= " " and found ~= newline then return end
        at = at + 1
    end
end

local parse_value

local function parse_array()
    at = at + 1
    local items = {}
    skip_spaces()
    if source:sub(at, at) == "]" then
        at = at + 1
        return items
    end
    local going = true
    while going do
        items[#items + 1] = parse_value()
        skip_spaces()
        local separator = source:sub(at, at)
        at = at + 1
        going = separator == ","
    end
    return items
end

-- The text between the quote at the position at and the next quote.
local function parse_string()
    at = at + 1
    local text = ""
    local char = source:sub(at, at)
    while char ~= quote do
        text = text .. char
        at = at + 1
        char = source:sub(at, at)
    end
    at = at + 1
    return text
end

local function parse_object()
    at = at + 1
    local made = {}
    skip_spaces()
    if source:sub(at, at) == "}" then
        at = at + 1
        return made
    end
    local going = true
    while going do
        skip_spaces()
        local key = parse_string()
        skip_spaces()
        at = at + 1
        made[key] = parse_value()
        skip_spaces()
        local separator = source:sub(at, at)
        at = at + 1
        going = separator == ","
    end
    return made
end

local function parse_number()
    local number, sign = 0, 1
    if source:sub(at, at) == "-" then
        sign = -1
        at = at + 1
    end
    local digit = digit_of[source:sub(at, at)]
    while digit do
        number = number * 10 + digit
        at = at + 1
        digit = digit_of[source:sub(at, at)]
    end
    return number * sign
end

function parse_value()
    skip_spaces()
    local first = source:sub(at, at)
    if first == "{" then return parse_object() end
    if first == "[" then return parse_array() end
    if first == quote then return parse_string() end
    if first == "t" then
        at = at + 4
        return 1
    end
    if first == "f" then
        at = at + 5
        return 0
    end
    return parse_number()
end

-- The checksums of one parse: ids, prices, active records, characters of the
-- tags, and the codes of the parts weighed by their counts.
local ids, prices, actives, tag_chars, part_weight = 0, 0, 0, 0, 0
local function check_records(records)
    for _, record in ipairs(records) do
        ids = ids + record.id
        prices = prices + record.price
        actives = actives + record.active
        for _, tag in ipairs(record.tags) do tag_chars = tag_chars + #tag end
        for _, part in ipairs(record.parts) do part_weight = part_weight + part.code * part.count end
    end
end

local pieces = {}
for record = 0, 1499 do
    pieces[#pieces + 1] = record_text(record)
end
source = "[" .. table.concat(pieces, "," .. newline) .. "]" .. newline
source_size = #source
print("text of " .. source_size .. " characters")

local records
for _ = 1, 8 do
    at = 1
    records = parse_value()
    check_records(records)
end
print("records: " .. #records .. ", ids: " .. ids .. ", prices: " .. prices)
print("active: " .. actives .. ", tag characters: " .. tag_chars .. ", part weight: " .. part_weight)
