-- richards: a task scheduler in the manner of an operating system kernel.
-- Six tasks (an idle task, a worker, two handlers and two devices) pass
-- packets to each other through queues; the scheduler always runs the first
-- task of the list, in priority order, that is neither held nor waiting
-- without a packet. Every task is an object with a method run that takes the
-- packet it was given and returns the task control block to run next. Prints
-- how many packets were queued and how many times a task held itself.

local idle_id, worker_id, handler_a, handler_b, device_a, device_b = 0, 1, 2, 3, 4, 5
local work_kind, device_kind = 1, 0
local queue_count, hold_count = 0, 0
local blocks = {}
local current

-- A packet: the next packet of its queue (link), the task it belongs to, its
-- kind (work or device), a counter and four data cells.
local function new_packet(link, identity, kind)
    return { link = link, identity = identity, kind = kind, datum = 0, data = { 0, 0, 0, 0 } }
end

-- The operations of the tasks on the running block. Each gives the block to
-- run next.
local function hold_self()
    hold_count = hold_count + 1
    current.holding = true
    return current.link
end

local function release(identity)
    local freed = blocks[identity]
    freed.holding = false
    if freed.priority > current.priority then return freed end
    return current
end

local function wait_for_packet()
    current.waiting = true
    return current
end

-- Puts the packet at the end of the queue that begins with first.
local function append_packet(first, packet)
    local last = first
    while last.link do last = last.link end
    last.link = packet
end

-- Sends the packet to the task it names; the packet then names the sender.
local function queue_packet(packet)
    local receiver = blocks[packet.identity]
    queue_count = queue_count + 1
    packet.link = nil
    packet.identity = current.identity
    if not receiver.queue_head then
        receiver.queue_head = packet
        receiver.pending = true
        if receiver.priority > current.priority then return receiver end
        return current
    end
    append_packet(receiver.queue_head, packet)
    return current
end

-- The queue (a packet or nil) with the packet, cut from its own queue, at its end.
local function with_packet(queue, packet)
    packet.link = nil
    if not queue then return packet end
    append_packet(queue, packet)
    return queue
end

-- The idle task releases the two devices in turn, as a shift register of
-- sixteen bits decides, until its count runs out.
local IdleTask = {}
IdleTask.__index = IdleTask
function IdleTask.new(countdown) return setmetatable({ control = 1, countdown = countdown }, IdleTask) end
function IdleTask:run(packet)
    self.countdown = self.countdown - 1
    if self.countdown == 0 then return hold_self() end
    local half = self.control // 2
    if half * 2 == self.control then
        self.control = half
        return release(device_a)
    end
    half = half + 53256
    if half >= 65536 then half = half - 65536 end
    self.control = half
    return release(device_b)
end

-- The worker fills each work packet with the letters of the alphabet as
-- numbers and sends it to the two handlers in turn.
local WorkerTask = {}
WorkerTask.__index = WorkerTask
function WorkerTask.new() return setmetatable({ destination = handler_b, counter = 0 }, WorkerTask) end
function WorkerTask:run(packet)
    if not packet then return wait_for_packet() end
    local next_destination = handler_a
    if self.destination == handler_a then next_destination = handler_b end
    self.destination = next_destination
    packet.identity = next_destination
    packet.datum = 0
    local cells = packet.data
    for i = 1, #cells do
        self.counter = self.counter + 1
        if self.counter > 26 then self.counter = 1 end
        cells[i] = self.counter
    end
    return queue_packet(packet)
end

-- A handler keeps the work packets and device packets it is given and sends
-- the cells of each work packet, one per device packet, to its device; a work
-- packet whose cells are all sent goes back to the worker.
local HandlerTask = {}
HandlerTask.__index = HandlerTask
function HandlerTask.new() return setmetatable({ work_in = nil, device_in = nil }, HandlerTask) end
function HandlerTask:run(packet)
    if packet then
        if packet.kind == work_kind then self.work_in = with_packet(self.work_in, packet) end
        if packet.kind == device_kind then self.device_in = with_packet(self.device_in, packet) end
    end
    local work = self.work_in
    if work then
        local sent = work.datum
        if sent < 4 then
            local device = self.device_in
            if device then
                self.device_in = device.link
                device.datum = work.data[sent + 1]
                work.datum = sent + 1
                return queue_packet(device)
            end
        else
            self.work_in = work.link
            return queue_packet(work)
        end
    end
    return wait_for_packet()
end

-- A device holds the packet it is given until it runs next, then sends it back.
local DeviceTask = {}
DeviceTask.__index = DeviceTask
function DeviceTask.new() return setmetatable({ kept = nil }, DeviceTask) end
function DeviceTask:run(packet)
    if not packet then
        local held = self.kept
        if not held then return wait_for_packet() end
        self.kept = nil
        return queue_packet(held)
    end
    self.kept = packet
    return hold_self()
end

-- A new control block for the task, put at the head of the task list and at
-- its place in blocks.
local head
local function add_block(identity, priority, job, queue)
    local made = {
        link = head, identity = identity, priority = priority, queue_head = queue,
        pending = queue ~= nil, waiting = true, holding = false, job = job,
    }
    head = made
    blocks[identity] = made
end

add_block(idle_id, 0, IdleTask.new(250000), nil)
head.waiting = false
local queue = new_packet(nil, worker_id, work_kind)
queue = new_packet(queue, worker_id, work_kind)
add_block(worker_id, 1000, WorkerTask.new(), queue)
queue = new_packet(nil, device_a, device_kind)
queue = new_packet(queue, device_a, device_kind)
queue = new_packet(queue, device_a, device_kind)
add_block(handler_a, 2000, HandlerTask.new(), queue)
queue = new_packet(nil, device_b, device_kind)
queue = new_packet(queue, device_b, device_kind)
queue = new_packet(queue, device_b, device_kind)
add_block(handler_b, 3000, HandlerTask.new(), queue)
add_block(device_a, 4000, DeviceTask.new(), nil)
add_block(device_b, 5000, DeviceTask.new(), nil)

current = head
while current do
    if current.holding or (current.waiting and not current.pending) then
        current = current.link
    else
        local message = nil
        if current.waiting and current.pending then
            message = current.queue_head
            current.queue_head = message.link
            current.pending = current.queue_head ~= nil
            current.waiting = false
        end
        current = current.job:run(message)
    end
end
print("packets queued: " .. queue_count .. ", holds: " .. hold_count)
