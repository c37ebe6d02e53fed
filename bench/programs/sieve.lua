-- sieve: the primes below a limit, found by crossing out the multiples of
-- each prime in a table of flags; the sieve runs several rounds and prints
-- the count and the sum of the primes of the last round.

local function sieve(limit)
    local flags = {}
    for i = 0, limit - 1 do
        flags[i] = true
    end
    local count, total = 0, 0
    for i = 2, limit - 1 do
        if flags[i] then
            count = count + 1
            total = total + i
            for j = i * i, limit - 1, i do
                flags[j] = false
            end
        end
    end
    return count, total
end

local count, total
for _ = 1, 40 do
    count, total = sieve(200000)
end
print("primes below 200000: " .. count .. ", their sum " .. total)
