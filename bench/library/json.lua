-- The 1 MB JSON document of doc.json decoded and encoded again in Lua: a
-- recursive descent decoder that keeps the keys of objects in their order,
-- and an encoder that writes the same compact form as the VELK library.
local byte, sub, find, char, concat = string.byte, string.sub, string.find, string.char, table.concat
local escapes = { [34] = '"', [92] = "\\", [47] = "/", [98] = "\b", [102] = "\f", [110] = "\n", [114] = "\r", [116] = "\t" }
local null = {}

local function utf8_of(code)
    if code < 0x80 then return char(code) end
    if code < 0x800 then return char(0xC0 + code // 64, 0x80 + code % 64) end
    if code < 0x10000 then return char(0xE0 + code // 4096, 0x80 + (code // 64) % 64, 0x80 + code % 64) end
    return char(0xF0 + code // 262144, 0x80 + (code // 4096) % 64, 0x80 + (code // 64) % 64, 0x80 + code % 64)
end

local function decode(s)
    local pos = 1
    local value
    local function skip()
        pos = find(s, "[^ \t\r\n]", pos) or #s + 1
    end
    local function fail(what) error(what .. " at position " .. (pos - 1)) end
    local function string_value()
        local parts = {}
        pos = pos + 1
        while true do
            local stop = find(s, '["\\]', pos)
            if not stop then fail("unclosed string") end
            parts[#parts + 1] = sub(s, pos, stop - 1)
            pos = stop + 1
            if byte(s, stop) == 34 then return concat(parts) end
            local e = byte(s, pos)
            if e == 117 then
                local code = tonumber(sub(s, pos + 1, pos + 4), 16)
                pos = pos + 5
                if code >= 0xD800 and code < 0xDC00 then
                    local low = tonumber(sub(s, pos + 2, pos + 5), 16)
                    code = 0x10000 + (code - 0xD800) * 1024 + (low - 0xDC00)
                    pos = pos + 6
                end
                parts[#parts + 1] = utf8_of(code)
            else
                parts[#parts + 1] = escapes[e] or fail("bad escape")
                pos = pos + 1
            end
        end
    end
    function value()
        skip()
        local c = byte(s, pos)
        if c == 34 then return string_value() end
        if c == 91 then
            local list = { kind = "array" }
            pos = pos + 1
            skip()
            if byte(s, pos) == 93 then pos = pos + 1; return list end
            while true do
                list[#list + 1] = value()
                skip()
                local d = byte(s, pos)
                pos = pos + 1
                if d == 93 then return list end
                if d ~= 44 then fail("expected , or ]") end
            end
        end
        if c == 123 then
            local object = { kind = "object", keys = {}, values = {} }
            pos = pos + 1
            skip()
            if byte(s, pos) == 125 then pos = pos + 1; return object end
            while true do
                skip()
                local key = string_value()
                skip()
                if byte(s, pos) ~= 58 then fail("expected :") end
                pos = pos + 1
                object.keys[#object.keys + 1] = key
                object.values[#object.values + 1] = value()
                skip()
                local d = byte(s, pos)
                pos = pos + 1
                if d == 125 then return object end
                if d ~= 44 then fail("expected , or }") end
            end
        end
        local word = find(s, "^true", pos) and 1 or find(s, "^false", pos) and 0
        if word then pos = pos + (word == 1 and 4 or 5); return word end
        if find(s, "^null", pos) then pos = pos + 4; return null end
        local first, last = find(s, "^-?%d+%.?%d*[eE]?[-+]?%d*", pos)
        if not first then fail("unexpected character") end
        local text = sub(s, first, last)
        pos = last + 1
        if find(text, "[.eE]") then return tonumber(text) end
        return math.tointeger(tonumber(text))
    end
    local result = value()
    skip()
    if pos <= #s then fail("unexpected character") end
    return result
end

local function encode_string(s, out)
    out[#out + 1] = '"'
    out[#out + 1] = (string.gsub(s, '[%c"\\]', function(c)
        local b = byte(c)
        if b == 34 then return '\\"' end
        if b == 92 then return "\\\\" end
        if b == 8 then return "\\b" end
        if b == 9 then return "\\t" end
        if b == 10 then return "\\n" end
        if b == 12 then return "\\f" end
        if b == 13 then return "\\r" end
        if b == 127 then return c end
        return string.format("\\u%04x", b)
    end))
    out[#out + 1] = '"'
end

local function encode(v, out)
    local t = type(v)
    if t == "string" then return encode_string(v, out) end
    if t == "number" then
        out[#out + 1] = math.type(v) == "integer" and tostring(v) or string.format("%.17g", v)
        return
    end
    if v == null then out[#out + 1] = "null"; return end
    if v.kind == "array" then
        out[#out + 1] = "["
        for i = 1, #v do
            if i > 1 then out[#out + 1] = "," end
            encode(v[i], out)
        end
        out[#out + 1] = "]"
        return
    end
    out[#out + 1] = "{"
    for i = 1, #v.keys do
        if i > 1 then out[#out + 1] = "," end
        encode_string(v.keys[i], out)
        out[#out + 1] = ":"
        encode(v.values[i], out)
    end
    out[#out + 1] = "}"
end

local file = io.open("doc.json", "rb")
local text = file:read("a")
file:close()
local value = decode(text)
local out = {}
encode(value, out)
local again = concat(out)
print(#text)
print(#value)
print(#again)
print(again == text and 1 or 0)
