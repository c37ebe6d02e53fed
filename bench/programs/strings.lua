-- strings: builds a text of made-up words from syllables, cuts it into words
-- again, turns every word around, wraps the words into lines of at most sixty
-- characters, sets each line flush right, and joins the lines into one text.
-- Prints sizes, counts and a few of the lines.

local syllables = { "ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "qua", "e" }

local seed = 7
local modulus = 65536 * 32768
local function next_random()
    seed = (seed * 1103515245 + 12345) % modulus
    return seed // 65536
end

-- One to three syllables chosen at random.
local function make_word()
    local word = ""
    for _ = 1, 1 + next_random() // 10923 do
        word = word .. syllables[next_random() // 3277 + 1]
    end
    return word
end

-- The words of a text whose words are separated by spaces.
local function words_of(text)
    local found, current = {}, ""
    for i = 1, #text do
        local char = text:sub(i, i)
        if char == " " then
            found[#found + 1] = current
            current = ""
        else
            current = current .. char
        end
    end
    if current ~= "" then found[#found + 1] = current end
    return found
end

local function turned(word)
    local result = ""
    for i = 1, #word do result = word:sub(i, i) .. result end
    return result
end

-- The words in lines of at most width characters, each set flush right by
-- spaces in front.
local function wrapped(words, width)
    local lines, line = {}, ""
    for _, word in ipairs(words) do
        if #line + 1 + #word > width then
            lines[#lines + 1] = string.rep(" ", width - #line) .. line
            line = ""
        end
        if line ~= "" then line = line .. " " end
        line = line .. word
    end
    lines[#lines + 1] = string.rep(" ", width - #line) .. line
    return lines
end

local parts = {}
for count = 1, 140000 do parts[count] = make_word() end
local text = table.concat(parts, " ")
print("text: " .. #text .. " characters")

local words = words_of(text)
print("words: " .. #words)
local turned_words = {}
for i, word in ipairs(words) do turned_words[i] = turned(word) end
local lines = wrapped(turned_words, 60)
print("lines: " .. #lines)

local page = table.concat(lines, "\n") .. "\n"
local vowels = 0
for i = 1, #page do
    local char = page:sub(i, i)
    if char == "a" or char == "e" or char == "i" or char == "o" or char == "u" then vowels = vowels + 1 end
end
print("page: " .. #page .. " characters, " .. vowels .. " vowels")
print(lines[1])
print(lines[#lines])
