-- interp: a small interpreter. An assembler reads a program written for a
-- stack machine (one instruction a line; label NAME marks a jump target),
-- resolves its labels and variable names, and gives the instructions as
-- numbers; the machine then runs them, dispatching every instruction through
-- a table of functions. The program sums the primes below a limit, found by
-- trial division in a subroutine, and adds up the steps of the Collatz
-- sequences of the first numbers.

local program = [[
        push 0
        store total
        push 0
        store count
        push 2
        store n
label next_n
        load n
        push 12000
        lt
        jumpf primes_done
        load n
        call is_prime
        jumpf not_prime
        load total
        load n
        add
        store total
        load count
        push 1
        add
        store count
label not_prime
        load n
        push 1
        add
        store n
        jump next_n
label is_prime
        store candidate
        push 2
        store divisor
label try_divisor
        load divisor
        load divisor
        mul
        load candidate
        le
        jumpf is_prime_yes
        load candidate
        load divisor
        mod
        push 0
        eq
        jumpf try_next
        push 0
        ret
label try_next
        load divisor
        push 1
        add
        store divisor
        jump try_divisor
label is_prime_yes
        push 1
        ret
label primes_done
        load count
        print
        load total
        print
        push 0
        store steps
        push 1
        store start
label next_start
        load start
        push 3000
        lt
        jumpf collatz_done
        load start
        store walk
label collatz_step
        push 1
        load walk
        lt
        jumpf start_done
        load steps
        push 1
        add
        store steps
        load walk
        push 2
        mod
        jumpf walk_even
        load walk
        push 3
        mul
        push 1
        add
        store walk
        jump collatz_step
label walk_even
        load walk
        push 2
        div
        store walk
        jump collatz_step
label start_done
        load start
        push 1
        add
        store start
        jump next_start
label collatz_done
        load steps
        print
        halt
]]

-- The assembler.

-- The words of a line.
local function words_of(line)
    local found, current = {}, ""
    for i = 1, #line do
        local char = line:sub(i, i)
        if char == " " then
            if current ~= "" then found[#found + 1] = current end
            current = ""
        else
            current = current .. char
        end
    end
    if current ~= "" then found[#found + 1] = current end
    return found
end

-- The lines of a text that hold a word, as lists of words.
local function lines_of(text)
    local found, current = {}, ""
    text = text .. "\n"
    for i = 1, #text do
        local char = text:sub(i, i)
        if char == "\n" then
            local words = words_of(current)
            if #words > 0 then found[#found + 1] = words end
            current = ""
        else
            current = current .. char
        end
    end
    return found
end

local op_names = words_of("push load store add sub mul div mod lt le eq jump jumpf call ret print halt")
local code_of = {}
for code, name in ipairs(op_names) do code_of[name] = code end

local codes, operands = {}, {}
local variable_names, slot_named = {}, {}
local label_position = {}

-- The number of the variable of that name, given on first use.
local function slot_of(name)
    local slot = slot_named[name]
    if not slot then
        variable_names[#variable_names + 1] = name
        slot = #variable_names
        slot_named[name] = slot
    end
    return slot
end

local lines = lines_of(program)
local position = 1
for _, words in ipairs(lines) do
    if words[1] == "label" then
        label_position[words[2]] = position
    else
        position = position + 1
    end
end
for _, words in ipairs(lines) do
    local word = words[1]
    if word ~= "label" then
        codes[#codes + 1] = code_of[word]
        local operand = 0
        local text = words[2]
        if text then
            if word == "push" then operand = tonumber(text)
            elseif word == "load" or word == "store" then operand = slot_of(text)
            elseif word == "jump" or word == "jumpf" or word == "call" then operand = label_position[text]
            end
        end
        operands[#operands + 1] = operand
    end
end
print("assembled " .. #codes .. " instructions, " .. #variable_names .. " variables")

-- The machine: a stack of values, the variables' slots, a stack of return
-- positions, and one function per instruction.
local stack, returns, slots = {}, {}, {}
for i = 1, #variable_names do slots[i] = 0 end
local pc, running = 1, true

local function pop()
    local top = stack[#stack]
    stack[#stack] = nil
    return top
end

local function push(value) stack[#stack + 1] = value end
local function truth(condition) if condition then return 1 end return 0 end

local handlers = {
    push = function(operand) push(operand) end,
    load = function(operand) push(slots[operand]) end,
    store = function(operand) slots[operand] = pop() end,
    add = function() local right = pop() push(pop() + right) end,
    sub = function() local right = pop() push(pop() - right) end,
    mul = function() local right = pop() push(pop() * right) end,
    div = function() local right = pop() push(pop() // right) end,
    mod = function() local right = pop() push(pop() % right) end,
    lt = function() local right = pop() push(truth(pop() < right)) end,
    le = function() local right = pop() push(truth(pop() <= right)) end,
    eq = function() local right = pop() push(truth(pop() == right)) end,
    jump = function(operand) pc = operand end,
    jumpf = function(operand) if pop() == 0 then pc = operand end end,
    call = function(operand)
        returns[#returns + 1] = pc
        pc = operand
    end,
    ret = function()
        pc = returns[#returns]
        returns[#returns] = nil
    end,
    print = function() print(pop()) end,
    halt = function() running = false end,
}
local dispatch = {}
for code, name in ipairs(op_names) do dispatch[code] = handlers[name] end

local executed = 0
while running do
    local handler = dispatch[codes[pc]]
    local operand = operands[pc]
    pc = pc + 1
    handler(operand)
    executed = executed + 1
end
print("executed " .. executed .. " instructions")
