-- nbody: the sun and the four giant planets moved by their gravity in small
-- time steps, with objects of a class for the bodies and floats for every
-- quantity. Prints the energy of the system before and after, in
-- billionths. VELK has no square root, so the VELK program takes its roots
-- by Newton steps; this program does the same, so that both do the same work.

local pi = 3.141592653589793
local solar_mass = 4 * pi * pi
local days_per_year = 365.24

local Body = {}
Body.__index = Body

function Body.new(x, y, z, vx, vy, vz, mass)
    return setmetatable({
        x = x, y = y, z = z,
        vx = vx * days_per_year, vy = vy * days_per_year, vz = vz * days_per_year,
        mass = mass * solar_mass,
    }, Body)
end

-- The square root of a positive number, by Newton steps from above until a
-- step changes the guess by less than its 15th digit.
local function root(value)
    local guess = (value + 1.0) / 2
    local step = guess
    while step > guess * 1.0e-15 do
        local next_guess = (guess + value / guess) / 2
        step = guess - next_guess
        guess = next_guess
    end
    return guess
end

local bodies = {
    Body.new(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0),
    Body.new(4.84143144246472090, -1.16032004402742839, -0.103622044471123109,
        0.00166007664274403694, 0.00769901118419740425, -0.0000690460016972063023, 0.000954791938424326609),
    Body.new(8.34336671824457987, 4.12479856412430479, -0.403523417114321381,
        -0.00276742510726862411, 0.00499852801234917238, 0.0000230417297573763929, 0.000285885980666130812),
    Body.new(12.8943695621391310, -15.1111514016986312, -0.223307578892655734,
        0.00296460137564761618, 0.00237847173959480950, -0.0000296589568540237556, 0.0000436624404335156298),
    Body.new(15.3796971148509165, -25.9193146099879641, 0.179258772950371181,
        0.00268067772490389322, 0.00162824170038242295, -0.0000951592254519715870, 0.0000515138902046611451),
}
local count = #bodies

-- Gives the sun the velocity that makes the total momentum zero.
local function offset_momentum()
    local px, py, pz = 0.0, 0.0, 0.0
    for _, body in ipairs(bodies) do
        px = px + body.vx * body.mass
        py = py + body.vy * body.mass
        pz = pz + body.vz * body.mass
    end
    local sun = bodies[1]
    sun.vx = 0.0 - px / solar_mass
    sun.vy = 0.0 - py / solar_mass
    sun.vz = 0.0 - pz / solar_mass
end

-- The kinetic energy of the bodies less their potential energy.
local function energy()
    local total = 0.0
    for i, body in ipairs(bodies) do
        local speed2 = body.vx * body.vx + body.vy * body.vy + body.vz * body.vz
        total = total + 0.5 * body.mass * speed2
        for j = i + 1, count do
            local other = bodies[j]
            local dx, dy, dz = body.x - other.x, body.y - other.y, body.z - other.z
            local distance = root(dx * dx + dy * dy + dz * dz)
            total = total - body.mass * other.mass / distance
        end
    end
    return total
end

-- One time step: the velocities change by the pull of every pair, then the
-- positions by the velocities.
local function advance(dt)
    for i, body in ipairs(bodies) do
        for j = i + 1, count do
            local other = bodies[j]
            local dx, dy, dz = body.x - other.x, body.y - other.y, body.z - other.z
            local distance2 = dx * dx + dy * dy + dz * dz
            local magnitude = dt / (distance2 * root(distance2))
            local pull = other.mass * magnitude
            body.vx = body.vx - dx * pull
            body.vy = body.vy - dy * pull
            body.vz = body.vz - dz * pull
            pull = body.mass * magnitude
            other.vx = other.vx + dx * pull
            other.vy = other.vy + dy * pull
            other.vz = other.vz + dz * pull
        end
    end
    for _, body in ipairs(bodies) do
        body.x = body.x + dt * body.vx
        body.y = body.y + dt * body.vy
        body.z = body.z + dt * body.vz
    end
end

-- Truncates toward zero, as VELK's int does.
local function truncate(x)
    if x >= 0 then return math.floor(x) end
    return math.ceil(x)
end

offset_momentum()
print("energy before: " .. truncate(energy() * 1000000000.0))
for _ = 1, 70000 do
    advance(0.01)
end
print("energy after: " .. truncate(energy() * 1000000000.0))
