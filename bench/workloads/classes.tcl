# A point as a dict with two members and a method as a proc over it, made
# 100,000 times, the method called on each one.
proc point_new {} {
    return [dict create x 0 y 0]
}
proc point_sum {point} {
    return [expr {[dict get $point x] + [dict get $point y]}]
}
proc classes {} {
    set total 0
    for {set i 0} {$i < 100000} {incr i} {
        set p [point_new]
        dict set p x $i
        dict set p y 1
        incr total [point_sum $p]
    }
    return $total
}
puts [classes]
