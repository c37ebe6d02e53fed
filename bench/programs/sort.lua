-- sort: sorts lists of pseudo-random numbers in place: a quicksort that
-- recurses on both sides of a pivot, and a bubble sort for shorter lists.
-- Checks that each result is in order and prints checksums.

local seed = 3
local modulus = 65536 * 32768
local function next_random()
    seed = (seed * 1103515245 + 12345) % modulus
    return seed // 16
end

-- A list of n pseudo-random numbers.
local function random_list(n)
    local made = {}
    for i = 1, n do made[i] = next_random() end
    return made
end

-- Sorts the elements of numbers from the position low to the position high.
local function quicksort(numbers, first, last)
    local low, high = first, last
    local pivot = numbers[(low + high) // 2]
    while low <= high do
        while numbers[low] < pivot do low = low + 1 end
        while numbers[high] > pivot do high = high - 1 end
        if low <= high then
            numbers[low], numbers[high] = numbers[high], numbers[low]
            low = low + 1
            high = high - 1
        end
    end
    if first < high then quicksort(numbers, first, high) end
    if low < last then quicksort(numbers, low, last) end
end

local function bubble_sort(numbers)
    for last = #numbers - 1, 1, -1 do
        for position = 1, last do
            if numbers[position] > numbers[position + 1] then
                numbers[position], numbers[position + 1] = numbers[position + 1], numbers[position]
            end
        end
    end
end

-- 0 when numbers is out of order somewhere, otherwise the sum of its elements
-- weighed by their positions, modulo a large prime.
local function checksum(numbers)
    local sum, previous = 0, -1
    for weight, element in ipairs(numbers) do
        if element < previous then return 0 end
        previous = element
        sum = (sum + element * weight) % 1000000007
    end
    return sum
end

for round = 0, 19 do
    local numbers = random_list(30000)
    quicksort(numbers, 1, #numbers)
    print("quicksort " .. round .. ": " .. checksum(numbers))
end
local numbers = random_list(1000)
bubble_sort(numbers)
print("bubble sort: " .. checksum(numbers))
