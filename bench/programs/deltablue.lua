-- deltablue: an incremental solver of dataflow constraints with strengths, in
-- the manner of the DeltaBlue algorithm. Constraints tie variables together
-- (equal, one scaled and offset from the other, kept as they are, or set from
-- outside); the planner keeps for every variable the constraint that
-- determines it, so that the strongest constraints hold, and gives plans that
-- carry a change through. The chain test ties a long chain of variables by
-- equalities and feeds the first; the projection test ties pairs by scales
-- and changes both ends, the scale and the offset. Constraints are objects of
-- three classes with the same methods; the two binary classes inherit their
-- shared work. Prints checksums of the values seen.

-- Strengths, strongest first: a constraint holds over a weaker one.
local required, strong_preferred, preferred, strong_default, normal, weak_default, weakest = 0, 1, 2, 3, 4, 5, 6

-- A binary constraint computes its second variable from its first (forward),
-- the first from the second (backward), or nothing.
local forward, backward = 1, 2

local current_mark = 0
local failures = 0

local function new_variable(value)
    return { value = value, constraints = {}, determined_by = nil, mark = 0, walk_strength = weakest, stay = true }
end

local function add_constraint_to(variable, constraint)
    local held = variable.constraints
    held[#held + 1] = constraint
end

local function remove_constraint_from(variable, constraint)
    local held = variable.constraints
    for i = 1, #held do
        if held[i] == constraint then
            table.remove(held, i)
            break
        end
    end
    if variable.determined_by == constraint then variable.determined_by = nil end
end

local add_propagate, incremental_add, incremental_remove

-- A unary constraint: a stay (it keeps its variable as it is) or, with
-- input_flag set, an edit (its variable is set from outside).
local UnaryConstraint = {}
UnaryConstraint.__index = UnaryConstraint
function UnaryConstraint:is_input() return self.input_flag end
function UnaryConstraint:choose_method(mark)
    self.satisfied = self.output_var.mark ~= mark and self.strength < self.output_var.walk_strength
end
function UnaryConstraint:is_satisfied() return self.satisfied end
function UnaryConstraint:mark_inputs(mark) end
function UnaryConstraint:output() return self.output_var end
function UnaryConstraint:recalculate()
    local out = self.output_var
    out.walk_strength = self.strength
    out.stay = not self.input_flag
end
function UnaryConstraint:mark_unsatisfied() self.satisfied = false end
function UnaryConstraint:inputs_known(mark) return true end
function UnaryConstraint:add_to_graph()
    add_constraint_to(self.output_var, self)
    self.satisfied = false
end
function UnaryConstraint:remove_from_graph()
    remove_constraint_from(self.output_var, self)
    self.satisfied = false
end
function UnaryConstraint:execute() end

-- The work the two binary classes share.
local BinaryConstraint = {}
BinaryConstraint.__index = BinaryConstraint
function BinaryConstraint:is_input() return false end
function BinaryConstraint:input()
    if self.direction == forward then return self.v1 end
    return self.v2
end
function BinaryConstraint:output()
    if self.direction == forward then return self.v2 end
    return self.v1
end
-- The direction in which the constraint can hold given the mark: toward the
-- variable that is not marked and is determined more weakly than the
-- constraint is strong.
function BinaryConstraint:choose_method(mark)
    local first, second, strength = self.v1, self.v2, self.strength
    if first.mark == mark then
        self.direction = (second.mark ~= mark and strength < second.walk_strength) and forward or 0
        return
    end
    if second.mark == mark then
        self.direction = (first.mark ~= mark and strength < first.walk_strength) and backward or 0
        return
    end
    if first.walk_strength > second.walk_strength then
        self.direction = strength < first.walk_strength and backward or 0
        return
    end
    self.direction = strength < second.walk_strength and forward or backward
end
function BinaryConstraint:is_satisfied() return self.direction ~= 0 end
function BinaryConstraint:mark_inputs(mark) self:input().mark = mark end
-- The walk strength and stay of the output from the input; whether the
-- output stays.
function BinaryConstraint:recalculate_binary()
    local input, out = self:input(), self:output()
    local weakest_strength = self.strength
    if input.walk_strength > weakest_strength then weakest_strength = input.walk_strength end
    out.walk_strength = weakest_strength
    out.stay = input.stay
    return input.stay
end
function BinaryConstraint:recalculate()
    if self:recalculate_binary() then self:execute() end
end
function BinaryConstraint:mark_unsatisfied() self.direction = 0 end
function BinaryConstraint:inputs_known(mark)
    local input = self:input()
    return input.mark == mark or input.stay or input.determined_by == nil
end
function BinaryConstraint:add_to_graph()
    add_constraint_to(self.v1, self)
    add_constraint_to(self.v2, self)
    self.direction = 0
end
function BinaryConstraint:remove_from_graph()
    remove_constraint_from(self.v1, self)
    remove_constraint_from(self.v2, self)
    self.direction = 0
end

local EqualityConstraint = setmetatable({}, { __index = BinaryConstraint })
EqualityConstraint.__index = EqualityConstraint
function EqualityConstraint:execute() self:output().value = self:input().value end

-- A scale constraint: v2 is v1 times scale_var plus offset_var.
local ScaleConstraint = setmetatable({}, { __index = BinaryConstraint })
ScaleConstraint.__index = ScaleConstraint
function ScaleConstraint:mark_inputs(mark)
    self:input().mark = mark
    self.scale_var.mark = mark
    self.offset_var.mark = mark
end
function ScaleConstraint:recalculate()
    local input_stays = self:recalculate_binary()
    local stays = input_stays and self.scale_var.stay and self.offset_var.stay
    self:output().stay = stays
    if stays then self:execute() end
end
function ScaleConstraint:add_to_graph()
    BinaryConstraint.add_to_graph(self)
    add_constraint_to(self.scale_var, self)
    add_constraint_to(self.offset_var, self)
end
function ScaleConstraint:remove_from_graph()
    BinaryConstraint.remove_from_graph(self)
    remove_constraint_from(self.scale_var, self)
    remove_constraint_from(self.offset_var, self)
end
function ScaleConstraint:execute()
    local scale_value, offset_value = self.scale_var.value, self.offset_var.value
    if self.direction == forward then
        self.v2.value = self.v1.value * scale_value + offset_value
    elseif self.direction == backward then
        self.v1.value = (self.v2.value - offset_value) // scale_value
    end
end

-- The planner.

local function new_mark()
    current_mark = current_mark + 1
    return current_mark
end

-- Lets the constraint hold if it can, given the mark, and gives the
-- constraint it overrides, or nil.
local function satisfy(constraint, mark)
    constraint:choose_method(mark)
    if not constraint:is_satisfied() then
        if constraint.strength == required then failures = failures + 1 end
        return nil
    end
    constraint:mark_inputs(mark)
    local out = constraint:output()
    local overridden = out.determined_by
    if overridden then overridden:mark_unsatisfied() end
    out.determined_by = constraint
    if not add_propagate(constraint, mark) then failures = failures + 1 end
    out.mark = mark
    return overridden
end

function incremental_add(constraint)
    local mark = new_mark()
    local overridden = satisfy(constraint, mark)
    while overridden do overridden = satisfy(overridden, mark) end
end

-- The constraints that hold and take the variable as input, all but the one
-- that determines it.
local function consuming(variable)
    local consumers = {}
    local determining = variable.determined_by
    for _, constraint in ipairs(variable.constraints) do
        if constraint ~= determining and constraint:is_satisfied() then consumers[#consumers + 1] = constraint end
    end
    return consumers
end

-- Frees the variable and carries that downstream; gives the constraints that
-- no longer hold.
local function remove_propagate_from(variable)
    variable.determined_by = nil
    variable.walk_strength = weakest
    variable.stay = true
    local unsatisfied, todo = {}, { variable }
    while #todo > 0 do
        local walked = table.remove(todo, 1)
        for _, constraint in ipairs(walked.constraints) do
            if not constraint:is_satisfied() then unsatisfied[#unsatisfied + 1] = constraint end
        end
        local determining = walked.determined_by
        for _, constraint in ipairs(walked.constraints) do
            if constraint ~= determining and constraint:is_satisfied() then
                constraint:recalculate()
                todo[#todo + 1] = constraint:output()
            end
        end
    end
    return unsatisfied
end

-- Takes the constraint out and lets the constraints it held back hold again,
-- strongest first.
function incremental_remove(constraint)
    local out = constraint:output()
    constraint:mark_unsatisfied()
    constraint:remove_from_graph()
    local unsatisfied = remove_propagate_from(out)
    for level = required, weakest - 1 do
        for _, held_back in ipairs(unsatisfied) do
            if held_back.strength == level then incremental_add(held_back) end
        end
    end
end

-- Carries the walk strengths and stays from the constraint downstream; false
-- when that meets a variable marked with the mark again, a cycle.
function add_propagate(constraint, mark)
    local todo = { constraint }
    while #todo > 0 do
        local propagated = table.remove(todo, 1)
        if propagated:output().mark == mark then
            incremental_remove(constraint)
            return false
        end
        propagated:recalculate()
        for _, consumer in ipairs(consuming(propagated:output())) do todo[#todo + 1] = consumer end
    end
    return true
end

-- The constraints to run, in order, to carry a change of the inputs of the
-- given constraints through.
local function make_plan(sources)
    local mark = new_mark()
    local plan, todo = {}, {}
    for i, source in ipairs(sources) do todo[i] = source end
    while #todo > 0 do
        local planned = table.remove(todo, 1)
        local out = planned:output()
        if out.mark ~= mark and planned:inputs_known(mark) then
            plan[#plan + 1] = planned
            out.mark = mark
            for _, consumer in ipairs(consuming(out)) do todo[#todo + 1] = consumer end
        end
    end
    return plan
end

local function extract_plan(constraints)
    local sources = {}
    for _, constraint in ipairs(constraints) do
        if constraint:is_input() and constraint:is_satisfied() then sources[#sources + 1] = constraint end
    end
    return make_plan(sources)
end

local function execute_plan(plan)
    for _, constraint in ipairs(plan) do constraint:execute() end
end

-- Making constraints: each joins the graph and the planner at once.
local function add_constraint(constraint)
    constraint:add_to_graph()
    incremental_add(constraint)
    return constraint
end

local function destroy_constraint(constraint)
    if constraint:is_satisfied() then
        incremental_remove(constraint)
    else
        constraint:remove_from_graph()
    end
end

local function new_unary(variable, strength, input_flag)
    return add_constraint(setmetatable(
        { strength = strength, output_var = variable, satisfied = false, input_flag = input_flag }, UnaryConstraint))
end

local function new_equality(first, second, strength)
    return add_constraint(setmetatable({ strength = strength, v1 = first, v2 = second, direction = 0 }, EqualityConstraint))
end

local function new_scale(first, scale, offset, second, strength)
    return add_constraint(setmetatable(
        { strength = strength, v1 = first, v2 = second, direction = 0, scale_var = scale, offset_var = offset },
        ScaleConstraint))
end

-- Sets the variable through an edit constraint and its plan, ten times, then
-- takes the edit out again.
local function change(variable, value)
    local edit = new_unary(variable, preferred, true)
    local plan = extract_plan({ edit })
    for _ = 1, 10 do
        variable.value = value
        execute_plan(plan)
    end
    destroy_constraint(edit)
end

-- A chain of n + 1 variables, each equal to the next, the last kept; the
-- first is edited a hundred times and the last must follow. Gives the sum of
-- the values the last took.
local function chain_test(n)
    local chain = {}
    for i = 0, n do chain[i] = new_variable(0) end
    for i = 0, n - 1 do new_equality(chain[i], chain[i + 1], required) end
    local first, last = chain[0], chain[n]
    new_unary(last, strong_default, false)
    local edit = new_unary(first, preferred, true)
    local plan = extract_plan({ edit })
    local sum = 0
    for fed = 0, 99 do
        first.value = fed
        execute_plan(plan)
        if last.value ~= fed then failures = failures + 1 end
        sum = sum + last.value
    end
    return sum
end

-- n pairs of variables, the second of each the first scaled and offset, the
-- first kept; then both ends of the last pair, the scale and the offset
-- change, and all pairs but the last, whose first variable the change of its
-- second moved, must follow. Gives the sum of the second variables at the end.
local function projection_test(n)
    local scale, offset = new_variable(10), new_variable(1000)
    local src, dst
    local dests = {}
    for i = 0, n - 1 do
        src = new_variable(i)
        dst = new_variable(i)
        dests[#dests + 1] = dst
        new_unary(src, normal, false)
        new_scale(src, scale, offset, dst, required)
    end
    change(src, 17)
    if dst.value ~= 1170 then failures = failures + 1 end
    change(dst, 1050)
    if src.value ~= 5 then failures = failures + 1 end
    change(scale, 5)
    for i = 0, n - 2 do
        if dests[i + 1].value ~= i * 5 + 1000 then failures = failures + 1 end
    end
    change(offset, 2000)
    local sum = 0
    for i = 0, n - 1 do
        if i < n - 1 and dests[i + 1].value ~= i * 5 + 2000 then failures = failures + 1 end
        sum = sum + dests[i + 1].value
    end
    return sum
end

local chain_total, projection_total = 0, 0
for _ = 1, 80 do
    chain_total = chain_total + chain_test(100)
    projection_total = projection_total + projection_test(100)
end
print("chain: " .. chain_total .. ", projection: " .. projection_total .. ", failures: " .. failures)
print("marks used: " .. current_mark)
