-- mandelbrot: iterates z = z * z + c for every point c of a grid over the
-- Mandelbrot set, in floats, until z leaves the circle of radius 2 or the
-- iteration limit is reached. Prints how many points stayed inside and the
-- sum of the iteration counts, per band of rows and in all.

local size, limit = 500, 100
local inside, iterations = 0, 0
for y = 0, size - 1 do
    local ci = 2.0 * y / size - 1.0
    for x = 0, size - 1 do
        local cr = 2.5 * x / size - 2.0
        local zr, zi, zr2, zi2 = 0.0, 0.0, 0.0, 0.0
        local i = 0
        while i < limit and zr2 + zi2 <= 4.0 do
            zi = 2.0 * zr * zi + ci
            zr = zr2 - zi2 + cr
            zr2 = zr * zr
            zi2 = zi * zi
            i = i + 1
        end
        if i == limit then inside = inside + 1 end
        iterations = iterations + i
    end
    if (y + 1) % 50 == 0 then
        print("rows to " .. (y + 1) .. ": " .. inside .. " inside, " .. iterations .. " iterations")
    end
end
print("inside: " .. inside .. ", iterations: " .. iterations)
